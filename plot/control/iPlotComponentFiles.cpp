// The plot's own files: the property file, the data files (text columns and the compact
// binary form), the log written while AddDataArray adds rows, and the one reader of data
// files and logs of both forms.
//
// Numbers are written with "." whatever the region, so a comma column separator stays
// unambiguous; reading takes "." or ",". Text lines end with CR LF, the last included.

#include "plot/control/iPlotComponent.h"

#include "components/iClasses.h"
#include "platform/core/Conversions.h"
#include "platform/core/Exceptions.h"
#include "platform/core/FileReplacement.h"
#include "platform/core/Scoped.h"
#include "platform/core/StrUtils.h"
#include "platform/core/Streams.h"
#include "platform/core/StringList.h"
#include "plot/objects/iPlotChannelCustom.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <exception>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

constexpr std::string_view kCompactTitle = "Compact Interval";
// Compact rows: a channel without the row's point writes kCompactMissing for X and Y; the
// data file ends with kCompactEnd. A reader takes anything above 1.5e38 as the end and
// anything from 9e37 on as missing.
constexpr float kCompactMissing = 1e38f;
constexpr float kCompactEnd = 2e38f;
constexpr double kCompactEndAbove = 1.5e38;
constexpr double kCompactMissingFrom = 9e37;
constexpr const char* kCRLF = "\r\n";
// What a data or property file's text gathers before it goes to the file: large enough that
// the writes cost nothing beside the numbers and lines, small enough to stay in the cache.
constexpr std::size_t kSaveBlockBytes = std::size_t(1) << 20;

// The object blocks of the property file, in the order the file holds them.
struct TObjectBlock {
    TiPlotObjectKind Kind;
    const char* Prefix;
    const char* CountName;
};
constexpr TObjectBlock kObjectBlocks[] = {
    {TiPlotObjectKind::Channel, "Channel", "ChannelCount"},
    {TiPlotObjectKind::XAxis, "XAxis", "XAxisCount"},
    {TiPlotObjectKind::YAxis, "YAxis", "YAxisCount"},
    {TiPlotObjectKind::ToolBar, "ToolBar", "ToolBarCount"},
    {TiPlotObjectKind::Legend, "Legend", "LegendCount"},
    {TiPlotObjectKind::Table, "Table", "TableCount"},
    {TiPlotObjectKind::Label, "Label", "LabelCount"},
    {TiPlotObjectKind::DataView, "DataView", "DataViewCount"},
    {TiPlotObjectKind::DataCursor, "DataCursor", "DataCursorCount"},
    {TiPlotObjectKind::Limit, "Limit", "LimitCount"},
};
constexpr std::size_t kObjectBlockCount = std::size(kObjectBlocks);

// The control's own lines leave out what belongs to its place on the form, unless every
// property is to be saved.
constexpr const char* kPlacementProperties[] = {"Left",   "Top",         "Width",      "Height",  "Align",
                                                "Cursor", "ShowHint",    "Tag",        "Visible", "Enabled",
                                                "Hint",   "HelpContext", "HelpKeyword"};

// A number of a data file or log appended to its text: FloatToStr's text with ".".
void AppendFileFloat(std::string& text, double value)
{
    char number[kFloatToCharsSize];
    text.append(number, FloatToChars(number, value, '.'));
}

// The Y cell of a channel's point: "Null", "Empty" or its value.
void AppendYText(std::string& text, const TiPlotChannelCustom& channel, int index)
{
    if (channel.GetDataNull(index))
        text += "Null";
    else if (channel.GetDataEmpty(index))
        text += "Empty";
    else
        AppendFileFloat(text, channel.GetDataY(index));
}

// A double as the compact form's 32-bit float; values beyond the float range become
// infinities instead of an undefined conversion.
float ToFloat32(double value)
{
    if (value > double(std::numeric_limits<float>::max()))
        return std::numeric_limits<float>::infinity();
    if (value < -double(std::numeric_limits<float>::max()))
        return -std::numeric_limits<float>::infinity();
    return float(value);
}

// Appends a column, preceded by the separator unless it is the row's first.
void AppendColumn(std::string& line, int columnIndex, std::string_view text, char separator)
{
    if (columnIndex != 0)
        line += separator;
    line += text;
}

// Passes over the lines of one prefix that have no object to go to.
void DiscardLines(std::string_view prefix, std::span<const std::string_view> lines, std::size_t& index)
{
    for (; index < lines.size(); ++index) {
        std::string_view name, value;
        SeparateViews(lines[index], "=", name, value);
        if (!SameText(name.substr(0, name.find('.')), prefix))
            return;
    }
}

// A line of the control's place on its form ("Left", "Visible" ...).
bool IsPlacementLine(std::string_view line)
{
    std::string_view name, value;
    SeparateViews(line, "=", name, value);
    const std::string_view property = name.substr(0, name.find('.'));
    return std::any_of(std::begin(kPlacementProperties), std::end(kPlacementProperties),
                       [&](const char* placement) { return SameText(property, placement); });
}

// A property or annotation file cut into lines, each a view into the file's text, which it
// holds. The header values are taken out of the lines as they are read.
class TPropertyFileLines {
public:
    explicit TPropertyFileLines(const std::string& fileName)
        : m_text(LoadTextFile(fileName)), m_lines(SplitLineViews(m_text))
    {
    }
    // The lines view the text held here.
    TPropertyFileLines(const TPropertyFileLines&) = delete;
    TPropertyFileLines& operator=(const TPropertyFileLines&) = delete;

    std::span<const std::string_view> Lines() const { return std::span(m_lines).subspan(m_first); }

    // The trimmed value of the first line whose trimmed name equals `name` (ignoring case); the
    // line is taken out. False when there is none.
    bool TakeValue(std::string_view name, std::string_view& value)
    {
        for (std::size_t i = m_first; i < m_lines.size(); ++i) {
            std::string_view left, right;
            SeparateViews(m_lines[i], "=", left, right);
            if (!SameText(left, name))
                continue;
            value = right;
            // The lines above it move down one: header lines stand at the top, so few move.
            std::move_backward(m_lines.begin() + std::ptrdiff_t(m_first), m_lines.begin() + std::ptrdiff_t(i),
                               m_lines.begin() + std::ptrdiff_t(i) + 1);
            ++m_first;
            return true;
        }
        return false;
    }

    // One header value as an integer, taken out of the lines; 0 when absent.
    int TakeIntegerValue(std::string_view name, bool& present)
    {
        std::string_view value;
        present = TakeValue(name, value);
        return present ? StrToInt(value) : 0;
    }

private:
    std::string m_text;
    std::vector<std::string_view> m_lines;
    std::size_t m_first = 0;
};

// ---------------------------------------------------------------------------------------------
// Reading data files and logs

struct TLoadedPoint {
    int Channel;
    double X;
    double Y;
    bool Null;
    bool Empty;
};

// The text of a data file or log, row by row. The text ends at its end or at a NUL byte.
// The row ends are searched for with memchr's wide steps, not tested byte by byte: a data
// file of a million points is some 26 MB.
class TRowReader {
public:
    explicit TRowReader(std::string_view text)
        : m_text(text.substr(0, text.find('\0'))), m_lineFeed(Find('\n', 0, m_text.size()))
    {
    }
    bool AtEnd() const { return m_position >= m_text.size(); }
    int RowNumber() const { return m_rowNumber; }

    // The text up to the next CR or LF; then one CR and one LF are passed.
    std::string_view GetNextRowString()
    {
        const std::size_t start = m_position;
        const std::size_t stop = Find('\r', start, m_lineFeed);
        m_position = stop;
        if (m_position < m_text.size() && m_text[m_position] == '\r')
            ++m_position;
        if (m_position < m_text.size() && m_text[m_position] == '\n')
            ++m_position;
        // The next LF is searched for once the cursor passed the last one found, so a text
        // whose rows end in CR alone is searched once for it, not once a row.
        if (m_position > m_lineFeed)
            m_lineFeed = Find('\n', m_position, m_text.size());
        ++m_rowNumber;
        return m_text.substr(start, stop - start);
    }

private:
    // The first `c` from `from` on, before `limit`; `limit` when there is none.
    std::size_t Find(char c, std::size_t from, std::size_t limit) const
    {
        const void* found = from < limit ? std::memchr(m_text.data() + from, c, limit - from) : nullptr;
        return found ? std::size_t(static_cast<const char*>(found) - m_text.data()) : limit;
    }

    std::string_view m_text;
    std::size_t m_position = 0;
    // The first LF at or after the cursor, or the text's size.
    std::size_t m_lineFeed;
    int m_rowNumber = 0;
};

// The columns of a row: an empty text between two separators is an empty column, a
// separator at the end adds none, an empty row has none.
// The columns are put into `columns`, which a reader keeps from row to row.
void SeperateColumns(std::string_view row, char separator, std::vector<std::string_view>& columns)
{
    columns.clear();
    std::size_t start = 0;
    while (start < row.size()) {
        const std::size_t stop = std::min(row.find(separator, start), row.size());
        columns.push_back(row.substr(start, stop - start));
        start = stop + 1;
    }
}

// Hands each point to its sink as it is read, in the file's order: a parse that raises has
// handed over the points before the fault. The sink is called directly, not through a
// std::function: a data file hands over millions of points.
template <typename Sink>
class TDataFileParser {
public:
    TDataFileParser(int channelCount, Sink sink) : m_channelCount(channelCount), m_sink(std::move(sink)) {}

    void ParseText(std::string_view text)
    {
        TRowReader reader(text);
        const std::string_view header = reader.GetNextRowString();
        m_separator = header.find('\t') != std::string_view::npos ? '\t' : ',';
        const bool logLayout = UpperCase(std::string(header.substr(0, 3))) == "(X)";
        std::vector<std::string_view> columns;
        SeperateColumns(header, m_separator, columns);
        const std::size_t headerColumns = columns.size();
        while (!reader.AtEnd()) {
            const std::string_view row = reader.GetNextRowString();
            if (TrimView(row).empty())
                continue;
            SeperateColumns(row, m_separator, columns);
            try {
                // Rows are never wider than their header: more columns mean a damaged file or
                // another separator, and guessing the channels would file values wrongly.
                if (columns.size() > headerColumns)
                    throw Exception(IntToStr((long long)columns.size()) + " columns where the header has " +
                                    IntToStr((long long)headerColumns));
                if (logLayout)
                    LoadLogData(columns);
                else
                    LoadXYData(columns);
            } catch (Exception& e) {
                e.SetMessage("Line " + IntToStr(reader.RowNumber()) + ": " + e.Message());
                throw;
            }
        }
    }

    void LoadCompactInterval(std::string_view bytes)
    {
        m_bytes = bytes;
        GetStreamRowString();
        const int count = StrToInt(Trim(GetStreamRowString()));
        // A row of no channels consumes no bytes: only an end marker may follow then.
        if (count < 0 || (count == 0 && !OnlyEndMarkerFollows()))
            throw Exception("Invalid Channel Count " + IntToStr(count));
        for (int row = 0; count > 0 && m_position < m_bytes.size(); ++row) {
            for (int c = 0; c < count; ++c) {
                const double x = row < 2 ? GetStreamSingle() : 0.0;
                if (x > kCompactEndAbove)
                    return;
                const double y = GetStreamSingle();
                if (y > kCompactEndAbove)
                    return;
                if (x < kCompactMissingFrom && y < kCompactMissingFrom && c < m_channelCount)
                    m_sink({c, x, y, false, false});
            }
        }
    }

private:
    // Texts come trimmed.
    static double Convert(std::string_view text) { return FileStrToFloat(text); }

    // A Y text: "Null" or "Empty" in any case marks the point, anything else is a number.
    void AddValue(int channel, double x, std::string_view y)
    {
        if (SameText(y, "Null"))
            m_sink({channel, x, 0, true, false});
        else if (SameText(y, "Empty"))
            m_sink({channel, x, 0, false, true});
        else
            m_sink({channel, x, Convert(y), false, false});
    }

    // Columns 2k and 2k + 1 are X and Y of channel k.
    void LoadXYData(const std::vector<std::string_view>& columns)
    {
        for (std::size_t k = 0; k < columns.size() / 2 && int(k) < m_channelCount; ++k) {
            const std::string_view xText = TrimView(columns[2 * k]);
            const std::string_view yText = TrimView(columns[2 * k + 1]);
            if (xText.empty())
                continue;
            const double x = Convert(xText);
            if (yText.empty())
                continue;
            AddValue(int(k), x, yText);
        }
    }

    // Column 0 is X of the row, column k + 1 Y of channel k.
    void LoadLogData(const std::vector<std::string_view>& columns)
    {
        const std::string_view xText = columns.empty() ? std::string_view() : TrimView(columns[0]);
        if (xText.empty())
            return;
        const double x = Convert(xText);
        for (std::size_t k = 0; k + 1 < columns.size() && int(k) < m_channelCount; ++k)
            if (const std::string_view yText = TrimView(columns[k + 1]); !yText.empty())
                AddValue(int(k), x, yText);
    }

    // The bytes up to and including the next LF, without CR and LF.
    std::string GetStreamRowString()
    {
        const std::size_t stop = std::min(m_bytes.find('\n', m_position), m_bytes.size());
        std::string row(m_bytes.substr(m_position, stop - m_position));
        m_position = std::min(stop + 1, m_bytes.size());
        std::erase(row, '\r');
        return row;
    }

    double GetStreamSingle()
    {
        if (m_bytes.size() - m_position < 4)
            throw Exception("Invalid Data");
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits |= std::uint32_t(std::uint8_t(m_bytes[m_position + i])) << (8 * i);
        m_position += 4;
        return double(std::bit_cast<float>(bits));
    }

    bool OnlyEndMarkerFollows()
    {
        const std::size_t left = m_bytes.size() - m_position;
        return left == 0 || (left == 4 && GetStreamSingle() > kCompactEndAbove);
    }

    int m_channelCount;
    char m_separator = ',';
    std::string_view m_bytes;
    std::size_t m_position = 0;
    Sink m_sink;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Property file

void TiPlotComponent::SavePropertiesToFile(const std::string& fileName)
{
    try {
        // Thousands of objects make hundreds of thousands of lines: they go to the file a block
        // at a time, so the text is never held whole and the same block of memory is filled again.
        TFileReplacement file(fileName);
        std::string text = "File Type = Plot Config\r\n";
        text.reserve(2 * kSaveBlockBytes);
        for (const TObjectBlock& block : kObjectBlocks)
            text += std::string(block.CountName) + " = " + IntToStr(Count(block.Kind)) + kCRLF;
        text += "DataViewZHorz = " + IntToStr(DataViewZHorz()) + kCRLF;
        text += "DataViewZVert = " + IntToStr(DataViewZVert()) + kCRLF;
        for (const TObjectBlock& block : kObjectBlocks)
            for (int i = 0; i < Count(block.Kind); ++i) {
                SaveObjectToText(GetObject(block.Kind, i), block.Prefix + IntToStr(i), text);
                if (text.size() >= kSaveBlockBytes) {
                    file.Write(text);
                    text.clear();
                }
            }
        TStringList skip;
        skip.Add("Name");
        if (!OptionSaveAllProperties())
            for (const char* name : kPlacementProperties)
                skip.Add(name);
        SaveObjectToText(this, "", text, &skip);
        file.Write(text);
        file.Commit();
    } catch (const std::exception& e) {
        throw Exception(std::string("Error Saving Properties - ") + e.what());
    }
    OnAfterSaveProperties(this);
}

// The header of a property file, read whole before the plot changes.
struct TiPlotComponent::TPropertyFileHeader {
    std::array<int, kObjectBlockCount> Counts{};
    bool HorzPresent = false;
    bool VertPresent = false;
    int Horz = 0;
    int Vert = 0;
};

void TiPlotComponent::LoadPropertiesFromFile(const std::string& fileName)
{
    OnBeforeLoadProperties(this);
    try {
        TPropertyFileLines file(fileName);
        std::string_view fileType;
        if (!file.TakeValue("File Type", fileType) || !SameText(fileType, "Plot Config"))
            throw Exception("Incompatible Plot Configuration File Type");
        // A file that does not fit leaves the plot as it was. An object counted without lines of
        // its own is made all the same, with its first settings; only counts beyond what a plot
        // can be given are refused.
        TPropertyFileHeader header;
        long long objects = 0;
        for (std::size_t i = 0; i < kObjectBlockCount; ++i) {
            bool present;
            header.Counts[i] = std::max(0, file.TakeIntegerValue(kObjectBlocks[i].CountName, present));
            objects += header.Counts[i];
            if (objects > m_maxFileObjects)
                throw Exception(std::string(kObjectBlocks[i].CountName) + " " + IntToStr(header.Counts[i]) +
                                " exceeds the " + IntToStr(m_maxFileObjects) + " objects a plot file may hold");
        }
        header.Horz = file.TakeIntegerValue("DataViewZHorz", header.HorzPresent);
        header.Vert = file.TakeIntegerValue("DataViewZVert", header.VertPresent);
        TPropertyLinesMemo memo(file.Lines());
        RehearsePropertyLines(header, file.Lines(), memo);
        memo.Replay();
        ApplyPropertyLines(header, file.Lines(), false, memo);
    } catch (const std::exception& e) {
        throw Exception(std::string("Error Loading Properties - ") + e.what());
    }
    OnAfterLoadProperties(this);
}

// A load replaces the plot's objects: a value that does not convert or that a setter refuses,
// found half-way, would leave the plot with part of its objects and settings gone. The file is
// therefore loaded into a new plot of the same class first, which finds those values before
// this plot changes. Each object is made and set there as it will be here: what a setter
// refuses depends on the settings its object already has.
void TiPlotComponent::RehearsePropertyLines(const TPropertyFileHeader& header, std::span<const std::string_view> lines,
                                            TPropertyLinesMemo& memo) const
{
    if (!ClassInfo().CanCreate())
        return;
    std::unique_ptr<TObject> scratch(ClassInfo().Create(nullptr));
    auto* plot = dynamic_cast<TiPlotComponent*>(scratch.get());
    if (!plot)
        return;
    // While logging, the log's settings refuse changes: the rehearsal refuses them alike.
    plot->m_loggingActive = m_loggingActive;
    plot->m_logFileName = m_logFileName;
    plot->m_dataFileFormat = m_dataFileFormat;
    plot->m_dataFileColumnSeparator = m_dataFileColumnSeparator;
    plot->ApplyPropertyLines(header, lines, true, memo);
}

void TiPlotComponent::ApplyPropertyLines(const TPropertyFileHeader& header, std::span<const std::string_view> lines,
                                         bool rehearsal, TPropertyLinesMemo& memo)
{
    DisableLayoutManager();
    BeginUpdate();
    // However the load ends, the plot must lay out and repaint again: the layout manager is on
    // again before the update's end repaints.
    TScopeExit relayout([this] {
        EnableLayoutManager();
        EndUpdate();
    });
    if (header.HorzPresent)
        SetDataViewZHorz(header.Horz);
    if (header.VertPresent)
        SetDataViewZVert(header.Vert);
    RemoveAllLegends();
    RemoveAllTables();
    RemoveAllLabels();
    RemoveAllLimits();
    RemoveAllXAxes();
    RemoveAllYAxes();
    RemoveAllDataViews();
    RemoveAllChannels();
    RemoveAllAnnotations();
    RemoveAllDataCursors();
    // The lines are read in one pass, each object's block where the one before it ended.
    std::size_t index = 0;
    for (std::size_t i = 0; i < kObjectBlockCount; ++i)
        LoadObjectBlocks(kObjectBlocks[i].Kind, kObjectBlocks[i].Prefix, header.Counts[i], lines, index, memo);
    if (!rehearsal) {
        LoadObjectFromLines(this, "", lines, index);
        return;
    }
    // A plot without a parent would show its window for a Visible line: the rehearsal leaves out
    // the control's place (a few plain numbers and flags, the one part of the file it does not
    // check).
    std::vector<std::string_view> own(lines.begin() + std::ptrdiff_t(index), lines.end());
    std::erase_if(own, IsPlacementLine);
    std::size_t ownIndex = 0;
    LoadObjectFromLines(this, "", own, ownIndex);
}

// ---------------------------------------------------------------------------------------------
// Annotation file

void TiPlotComponent::SaveAnnotationsToFile(const std::string& fileName)
{
    try {
        std::string text = "AnnotationCount = " + IntToStr(AnnotationCount()) + kCRLF;
        for (int i = 0; i < AnnotationCount(); ++i)
            SaveObjectToText(GetObject(TiPlotObjectKind::Annotation, i), "Annotation" + IntToStr(i), text);
        ReplaceFile(fileName, text);
    } catch (const std::exception& e) {
        throw Exception(std::string("Error Saving Annotations - ") + e.what());
    }
}

void TiPlotComponent::LoadAnnotationsFromFile(const std::string& fileName)
{
    try {
        TPropertyFileLines file(fileName);
        bool present;
        const int count = std::max(0, file.TakeIntegerValue("AnnotationCount", present));
        // Every saved annotation has lines of its own: a count beyond them is a damaged file.
        if (std::size_t(count) > file.Lines().size())
            throw Exception("AnnotationCount " + IntToStr(count) + " exceeds the annotations in the file");
        // The annotations are replaced only once the whole file has loaded into a scratch plot:
        // a value that does not convert, found half-way, must not leave half of them gone.
        if (ClassInfo().CanCreate()) {
            std::unique_ptr<TObject> scratch(ClassInfo().Create(nullptr));
            if (auto* plot = dynamic_cast<TiPlotComponent*>(scratch.get()))
                plot->ApplyAnnotationLines(count, file.Lines());
        }
        ApplyAnnotationLines(count, file.Lines());
    } catch (const std::exception& e) {
        throw Exception(std::string("Error Loading Annotations - ") + e.what());
    }
}

void TiPlotComponent::ApplyAnnotationLines(int count, std::span<const std::string_view> lines)
{
    TScopedUpdate update(*this);
    RemoveAllAnnotations();
    std::size_t index = 0;
    for (int i = 0; i < count; ++i)
        LoadObjectFromLines(GetObject(TiPlotObjectKind::Annotation, AddAnnotation()), "Annotation" + IntToStr(i), lines,
                            index);
}

void TiPlotComponent::LoadObjectBlocks(TiPlotObjectKind kind, const std::string& kindPrefix, int count,
                                       std::span<const std::string_view> lines, std::size_t& index,
                                       TPropertyLinesMemo& memo)
{
    for (int i = 0; i < count; ++i) {
        const std::string prefix = kindPrefix + IntToStr(i);
        TiPlotObject* target = nullptr;
        if (kind == TiPlotObjectKind::ToolBar) {
            // The toolbar is part of the plot: every toolbar block refills toolbar 0.
            target = ToolBarCount() > 0 ? GetObject(kind, 0) : nullptr;
        } else if (kind == TiPlotObjectKind::Label && i == 0) {
            // Label 0 is the title, kept through the load.
            target = LabelCount() > 0 ? GetObject(kind, 0) : nullptr;
        } else {
            int added = -1;
            switch (kind) {
            case TiPlotObjectKind::Channel: added = AddChannel(); break;
            case TiPlotObjectKind::XAxis: added = AddXAxis(); break;
            case TiPlotObjectKind::YAxis: added = AddYAxis(); break;
            case TiPlotObjectKind::Legend: added = AddLegend(); break;
            case TiPlotObjectKind::Table: added = AddTable(); break;
            case TiPlotObjectKind::Label: added = AddLabel(); break;
            case TiPlotObjectKind::DataView: added = AddDataView(); break;
            case TiPlotObjectKind::DataCursor: added = AddDataCursor(); break;
            case TiPlotObjectKind::Limit: added = AddLimit(); break;
            default: break;
            }
            target = GetObject(kind, added);
        }
        if (!target)
            DiscardLines(prefix, lines, index);
        else
            LoadObjectFromLines(target, prefix, lines, index, &memo);
    }
}

// ---------------------------------------------------------------------------------------------
// Data files

void TiPlotComponent::SaveDataToFile(const std::string& fileName)
{
    try {
        if (m_dataFileFormat == ipdffCompactInterval)
            SaveDataToFileCompactInterval(fileName);
        else
            SaveDataToFileText(fileName);
    } catch (const std::exception& e) {
        throw Exception(std::string("Error Saving Data - ") + e.what());
    }
    OnAfterSaveData(this);
}

void TiPlotComponent::SaveDataToFileText(const std::string& fileName)
{
    const char separator = GetSavingSeparator();
    std::string text;
    std::string line;
    int maxCount = 0;
    // The channels are looked up once, not once a point.
    std::vector<const TiPlotChannelCustom*> channels;
    for (int c = 0; c < ChannelCount(); ++c) {
        const TiPlotChannelCustom& channel = *GetChannelCustom(c);
        channels.push_back(&channel);
        AppendColumn(line, 2 * c, channel.TitleText() + "(X)", separator);
        AppendColumn(line, 2 * c + 1, channel.TitleText() + "(Y)", separator);
        maxCount = std::max(maxCount, channel.GetCount());
    }
    text += line + kCRLF;
    // A million points make two million numbers: the rows go to the file a block at a time,
    // so the text is never held whole and the same block of memory is filled again.
    TFileReplacement file(Win1252ToUtf8(fileName), fileName);
    text.reserve(2 * kSaveBlockBytes);
    for (int r = 0; r < maxCount; ++r) {
        for (std::size_t c = 0; c < channels.size(); ++c) {
            const TiPlotChannelCustom& channel = *channels[c];
            if (c != 0)
                text += separator;
            if (r < channel.GetCount()) {
                AppendFileFloat(text, channel.GetDataX(r));
                text += separator;
                AppendYText(text, channel, r);
            } else {
                text += separator;
            }
        }
        text += kCRLF;
        if (text.size() >= kSaveBlockBytes) {
            file.Write(text);
            text.clear();
        }
    }
    file.Write(text);
    file.Commit();
}

void TiPlotComponent::SaveDataToFileCompactInterval(const std::string& fileName)
{
    TMemoryStream stream;
    const std::string header = std::string(kCompactTitle) + kCRLF + IntToStr(ChannelCount()) + kCRLF;
    stream.Write(header.data(), (long long)header.size());
    int maxCount = 0;
    for (int c = 0; c < ChannelCount(); ++c)
        maxCount = std::max(maxCount, GetChannelCustom(c)->GetCount());
    for (int r = 0; r < maxCount; ++r)
        WriteCompactRow(stream, r);
    WriteFloat32LE(stream, kCompactEnd);
    stream.SaveToFile(fileName);
}

// Row r of the compact form: per channel X for the first two rows (the later ones follow
// from their spacing), then Y; a channel without point r writes the missing marker.
void TiPlotComponent::WriteCompactRow(TStream& stream, int row) const
{
    for (int c = 0; c < Count(TiPlotObjectKind::Channel); ++c) {
        const TiPlotChannelCustom& channel = *GetChannelCustom(c);
        const bool held = row < channel.GetCount();
        if (row < 2)
            WriteFloat32LE(stream, held ? ToFloat32(channel.GetDataX(row)) : kCompactMissing);
        WriteFloat32LE(stream, held ? ToFloat32(channel.GetDataY(row)) : kCompactMissing);
    }
}

void TiPlotComponent::LoadDataFromFile(const std::string& fileName)
{
    BeginUpdate();
    try {
        const std::string bytes = ReadFileBytes(fileName);
        // The channels are looked up once, not once a point.
        std::vector<TiPlotChannelCustom*> channels(static_cast<std::size_t>(ChannelCount()));
        for (int c = 0; c < ChannelCount(); ++c)
            channels[std::size_t(c)] = GetChannelCustom(c);
        // A file damaged part-way still gives the points before the damage, as a file read
        // value by value would: the user of a cut file keeps what it holds. Each point goes
        // into its channel as it is read, and the fault is reported after them.
        TDataFileParser parser(ChannelCount(), [this, &channels](const TLoadedPoint& p) {
            AddPoint(*channels[std::size_t(p.Channel)], p.X, p.Y, p.Null, p.Empty);
        });
        // A text row holds at most one point per channel: each channel's storage for the rows
        // is made at once, instead of growing step by step into fresh memory, and what the
        // points did not take is given back after them, however the load ends.
        TScopeExit fit([&channels] {
            for (TiPlotChannelCustom* channel : channels)
                channel->FitStorage();
        });
        if (SameText(TRowReader(bytes).GetNextRowString(), kCompactTitle)) {
            parser.LoadCompactInterval(bytes);
        } else {
            const auto rows = static_cast<long long>(CountLineFeeds(bytes));
            for (TiPlotChannelCustom* channel : channels)
                channel->ReserveStorage(
                    int(std::min<long long>(channel->GetCount() + rows, channel->GetMaxDataPoints())));
            parser.ParseText(bytes);
        }
    } catch (const std::exception& e) {
        EndUpdate();
        throw Exception(std::string("Error Loading Data - ") + e.what());
    }
    EndUpdate();
    OnAfterLoadData(this);
}

// ---------------------------------------------------------------------------------------------
// Logging

void TiPlotComponent::LogActivate(bool append)
{
    if (Trim(m_logFileName).empty())
        throw Exception("Log File Name not Defined");
    if (m_loggingActive)
        throw Exception("Logging Already Active");
    if (append) {
        // Only checks that the log is there and may be written; each write reopens it.
        TFileStream file(m_logFileName, fmOpenReadWrite);
    } else {
        std::string header;
        if (m_dataFileFormat == ipdffCompactInterval) {
            header = std::string(kCompactTitle) + kCRLF + IntToStr(ChannelCount()) + kCRLF;
        } else {
            header = "(X)";
            for (int c = 0; c < ChannelCount(); ++c)
                header += GetSavingSeparator() + GetChannelCustom(c)->TitleText() + "(Y)";
            header += kCRLF;
        }
        WriteFileBytes(m_logFileName, header.data(), header.size());
    }
    m_loggingActive = true;
    m_pendingLogRowCount = 0;
}

void TiPlotComponent::LogDeactivate()
{
    if (!m_loggingActive)
        throw Exception("Logging not Active");
    m_loggingActive = false;
    if (m_pendingLogRowCount > 0)
        WriteLog();
}

void TiPlotComponent::WriteLogWhenDue()
{
    if (m_loggingActive && m_logBufferSize <= m_pendingLogRowCount)
        WriteLog();
}

// Row r of the text log: X of channel 0's point r, then per channel its Y, "Null" or
// "Empty", or an empty cell when the channel does not hold point r.
std::string TiPlotComponent::LogTextRow(int row, char separator) const
{
    std::string line;
    AppendFileFloat(line, GetChannelCustom(0)->GetDataX(row));
    for (int c = 0; c < Count(TiPlotObjectKind::Channel); ++c) {
        const TiPlotChannelCustom& channel = *GetChannelCustom(c);
        line += separator;
        if (row < channel.GetCount())
            AppendYText(line, channel, row);
    }
    return line + kCRLF;
}

void TiPlotComponent::WriteLog()
{
    // The pending rows are the last ones of channel 0; those a ring has already dropped
    // (or that a plot without channels never had) are gone and skipped.
    const int pending = m_pendingLogRowCount;
    m_pendingLogRowCount = 0;
    const int held = ChannelCount() > 0 ? GetChannelCustom(0)->GetCount() : 0;
    TMemoryStream rows;
    for (int j = 0; j < pending; ++j) {
        const int r = held - pending + j;
        if (r < 0)
            continue;
        if (m_dataFileFormat == ipdffCompactInterval) {
            WriteCompactRow(rows, r);
        } else {
            const std::string line = LogTextRow(r, GetSavingSeparator());
            rows.Write(line.data(), (long long)line.size());
        }
    }
    TFileStream file(m_logFileName, fmOpenReadWrite);
    file.Seek(0, soEnd);
    file.Write(rows.Bytes().data(), (long long)rows.Bytes().size());
}
