/*
 * Applies a device file to a TDeviceModel one line at a time. Line finds the line's kind and hands
 * the text after its last '=' to a ValueScanner. Act dispatches on the kind to parameter setters,
 * PAR coefficients or column definitions. Column definitions end in Column, which stores the type,
 * scale and offset and counts the field. AfterColumn then copies that pair to the device's
 * engineering scale when the column is the one "iengrscaleoffset=" named, so that line must come
 * before the column it names.
 */
#include "app/core/DeviceFileReader.h"

#include "app/core/CFormat.h"
#include "app/core/DeviceQuantities.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace {

using namespace TypeCode;

ColumnForm FormOf(int kind)
{
    const TDeviceQuantity* q = QuantityOf(kind);
    return q ? q->Form : ColumnForm::None;
}

std::string ValueText(const std::string& line)
{
    // With no '=' the whole line is scanned; for "CHL=3 1.5 0.2" the scanner gets "3 1.5 0.2".
    size_t eq = line.rfind('=');
    return eq == std::string::npos ? line : line.substr(eq + 1);
}

std::string PrintablePrefix(const std::string& text, size_t max)
{
    size_t n = 0;
    // Stops at the first control character or DEL, so a trailing "\r\n" never reaches the record.
    while (n < text.size() && n < max && static_cast<unsigned char>(text[n]) >= 32 && text[n] != 127)
        ++n;
    return text.substr(0, n);
}

// Columns are numbered from 1 in the file and stored at index n - 1.
bool ValidColumn(int n) { return n >= 1 && n <= kMaxColumns; }

}  // namespace

// A scanf-like reader of the value text, range-checked: a number that does not fit its
// type counts as one that does not convert.
class TDeviceFileReader::ValueScanner {
public:
    // m_at is set after m_text only because m_text is declared first. It points into this
    // scanner's own buffer, so a scanner is used where it is built.
    explicit ValueScanner(std::string text) : m_text(std::move(text)), m_at(m_text.c_str()) {}

    std::optional<int> Int()
    {
        char* end = nullptr;
        errno = 0;
        // strtol skips leading blanks, so successive reads walk "3 1.5 0.2" field by field. m_at
        // moves only on success.
        long v = std::strtol(m_at, &end, 10);
        // Where long is 64 bits, "3000000000" converts but exceeds INT_MAX and is refused.
        if (end == m_at || errno == ERANGE || v < INT_MIN || v > INT_MAX)
            return std::nullopt;
        m_at = end;
        return int(v);
    }
    std::optional<float> Float()
    {
        char* end = nullptr;
        float v = std::strtof(m_at, &end);
        // An overflowing value such as "1e40" gives infinity and a "nan" text gives NaN; both are
        // refused like text that does not convert.
        if (end == m_at || !std::isfinite(v))
            return std::nullopt;
        m_at = end;
        return v;
    }
    std::optional<double> Double()
    {
        char* end = nullptr;
        double v = std::strtod(m_at, &end);
        if (end == m_at || !std::isfinite(v))
            return std::nullopt;
        m_at = end;
        return v;
    }

private:
    std::string m_text;
    const char* m_at;
};

TDeviceFileReader::Result TDeviceFileReader::Line(const std::string& line)
{
    m_line = line;
    int kind = KeywordKind(line);
    if (kind == kNoKeyword)
        return Result::Ok;
    ValueScanner scan(ValueText(line));
    Result r = Act(kind, scan);
    if (r == Result::Invalid) {
        // Only the PAR column and coefficient lines get the PAR caption.
        bool par = kind == PAR || kind == PARIm || kind == PARA0 || kind == PARA1;
        // The line end stays out of the quotes: inside them it breaks the message in two.
        const std::string shown = line.substr(0, line.find_last_not_of("\r\n") + 1);
        m_warning = {par ? "PAR Device File Error" : "ZUV Device File Error",
                     CFormat("Invalid Line '%s' in *.dev file", shown.c_str())};
    }
    return r;
}

TDeviceFileReader::Result TDeviceFileReader::Act(int kind, ValueScanner& scan)
{
    switch (kind) {
    case kWaterPureLine: m_model.Record.WaterKind = Water::Pure; return Result::Ok;
    case kWaterSeaLine: m_model.Record.WaterKind = Water::Sea; return Result::Ok;
    case SalinityParam: return Param(scan, [&](float v) { m_model.Record.Salinity = v; });
    case ChiParam: return Param(scan, [&](float v) { m_model.Record.Chi = v; });
    // Degrees to radians with the same 3.1415 the formulas use: 90 becomes 1.57075.
    case ThetaParam: return Param(scan, [&](float v) { m_model.Record.Theta = v * 3.1415 / 180; });
    case TypeCode::MaxVoltage: return Param(scan, [&](float v) { m_model.Record.MaxVoltage = v; });
    case ASV1: return Param(scan, [&](float v) { m_model.Record.ASV1Range = v; });
    case ASV2: return Param(scan, [&](float v) { m_model.Record.ASV2Range = v; });
    case ASV4: return Param(scan, [&](float v) { m_model.Record.ASV4Range = v; });
    case EngrScaleOffset: {
        auto n = scan.Int();
        if (!n)
            return Result::Invalid;
        // Not range-checked: a column number that names no column simply never matches in
        // AfterColumn.
        m_model.Record.EngrScaleColumn = *n;
        return Result::Ok;
    }
    case EngrUnitsLine: m_model.Record.EngrUnits = PrintablePrefix(ValueText(m_line), 83); return Result::Ok;
    case PARIm: return ParCoefficient(scan, m_model.Record.PARIm, m_model.ParImRead);
    case PARA0: return ParCoefficient(scan, m_model.Record.PARa0, m_model.ParA0Read);
    case PARA1: return ParCoefficient(scan, m_model.Record.PARa1, m_model.ParA1Read);
    case Columns: {
        auto n = scan.Int();
        if (!n)
            return Result::Invalid;
        // A bad number is Invalid, with the line's warning; an out-of-range column is Fail, with
        // no warning from this line.
        if (!ValidColumn(*n))
            return Result::Fail;
        m_model.Record.ExpectedColumns = *n;
        // "Columns=5" sets the count to 5 and marks ColumnTypes[4] with the Columns code.
        m_model.Record.ColumnTypes[*n - 1] = Columns;
        return Result::Ok;
    }
    case LambdaLine: return LambdaRow(scan);
    case LambdaRefLine: return LambdaRefRow(scan);
    case PAR: {
        auto n = scan.Int();
        if (!n)
            return Result::Invalid;
        if (!ValidColumn(*n))
            return Result::Fail;
        m_model.Record.ColumnTypes[*n - 1] = PAR;
        m_model.ShowParPage = true;
        AfterColumn(*n, PAR);
        return Result::Ok;
    }
    default: break;
    }
    if (FormOf(kind) == ColumnForm::Calibrated) {
        auto n = scan.Int();
        // Each read runs only if the previous one succeeded, so the single test of offset covers
        // all three.
        auto scale = n ? scan.Float() : std::nullopt;
        auto offset = scale ? scan.Float() : std::nullopt;
        if (!offset)
            return Result::Invalid;
        // A turbidity column also opens the PAR page.
        if (kind == NTU)
            m_model.ShowParPage = true;
        return Column(*n, TTypeCode(kind), *scale, *offset);
    }
    if (FormOf(kind) == ColumnForm::Plain) {
        auto n = scan.Int();
        if (!n)
            return Result::Invalid;
        return Column(*n, TTypeCode(kind), 1.0, 0.0);
    }
    return Result::Ok;
}

template <typename F>
TDeviceFileReader::Result TDeviceFileReader::Param(ValueScanner& scan, F set)
{
    auto v = scan.Float();
    if (!v)
        return Result::Invalid;
    set(*v);
    return Result::Ok;
}

TDeviceFileReader::Result TDeviceFileReader::ParCoefficient(ValueScanner& scan, double& field, bool& read)
{
    auto v = scan.Double();
    if (!v)
        return Result::Invalid;
    field = *v;
    read = true;
    return Result::Ok;
}

TDeviceFileReader::Result TDeviceFileReader::Column(int n, TTypeCode type, double scale, double offset)
{
    if (!ValidColumn(n))
        return Result::Fail;
    m_model.Record.ColumnTypes[n - 1] = type;
    // Scale and offset are kept per type, so two columns of one type share the later line's pair.
    m_model.Record.TypeScale[type] = scale;
    m_model.Record.TypeOffset[type] = offset;
    // Counts every column line that reaches here, repeated columns included; "Columns=" and "PAR="
    // lines are not counted.
    ++m_model.Record.DataFieldCount;
    AfterColumn(n, type);
    return Result::Ok;
}

TDeviceFileReader::Result TDeviceFileReader::LambdaRow(ValueScanner& scan)
{
    auto n = scan.Int();
    auto scale = n ? scan.Float() : std::nullopt;
    auto dark = scale ? scan.Float() : std::nullopt;
    auto wavelength = dark ? scan.Float() : std::nullopt;
    auto colorWavelength = wavelength ? scan.Float() : std::nullopt;
    // The 1e6 bound keeps both wavelengths within int for the conversions below.
    if (!colorWavelength || std::fabs(*wavelength) > 1e6f || std::fabs(*colorWavelength) > 1e6f)
        return Result::Invalid;
    // The count rises before any other check, so the tenth "Lambda=" line fails and the nine
    // accepted ones become lambdas 1 to 9.
    if (++m_model.Lambdas > 9) {
        m_warning = {"Device File Error", "Unable to Process more that 9 lambdas"};
        return Result::Fail;
    }
    TTypeCode t = Lambda(m_model.Lambdas);
    if (Column(*n, t, *scale, *dark) == Result::Fail)
        return Result::Fail;
    m_model.Record.TypeWavelength[t] = int(*wavelength);
    m_model.Record.TypeColor[t] = WavelengthToColor(int(*colorWavelength));
    return Result::Ok;
}

TDeviceFileReader::Result TDeviceFileReader::LambdaRefRow(ValueScanner& scan)
{
    auto n = scan.Int();
    auto scale = n ? scan.Float() : std::nullopt;
    auto offset = scale ? scan.Float() : std::nullopt;
    if (!offset)
        return Result::Invalid;
    if (!ValidColumn(*n))
        return Result::Fail;
    // Columns 2 to 10 name the reference of that lambda; any other keeps the column's quantity.
    TTypeCode type = (*n >= 2 && *n <= 10) ? LambdaRef(*n - 1) : m_model.Record.ColumnTypes[*n - 1];
    return Column(*n, type, *scale, *offset);
}

void TDeviceFileReader::AfterColumn(int n, int type)
{
    // Only a column defined after the "iengrscaleoffset=" line can match here.
    if (n == m_model.Record.EngrScaleColumn) {
        m_model.Record.DevEngrScale = float(m_model.Record.TypeScale[type]);
        m_model.Record.DevEngrOffset = float(m_model.Record.TypeOffset[type]);
    }
}
