#include "components/iClasses.h"

#include "platform/core/Conversions.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Filer.h"
#include "platform/core/Scoped.h"
#include "platform/core/StrUtils.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

PRAVIX_PUBLISH(TiUserSchemeList)
PRAVIX_PUBLISH(TiPravixSchemeList)

namespace {

constexpr std::size_t MaxLineLength = 255;

bool IsOrdinalTextKind(TTypeKind kind)
{
    return kind == tkInteger || kind == tkChar || kind == tkEnumeration || kind == tkSet;
}

// The sub-object an object-valued property contributes to the text: owned ones only, so
// references to other components are never followed.
TPersistent* OwnedPersistent(TObject& instance, const TPropInfo& p)
{
    if (p.Kind() != tkClass || !p.IsOwnedObject() || !p.HasGetter())
        return nullptr;
    return ClassCast<TPersistent>(p.GetObject(instance));
}

// "#" followed by one of these two digits starts an escape.
bool IsEscapeAt(std::string_view s, std::size_t i)
{
    if (i + 3 > s.size() || s[i] != '#')
        return false;
    const std::string_view code = s.substr(i + 1, 2);
    return code == "13" || code == "10" || code == "35";
}

// Appends the text with CR, LF and a "#" that would start an escape written as escapes.
void AppendEncodedText(std::string& out, std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\r')
            out += "#13";
        else if (c == '\n')
            out += "#10";
        else if (c == '#' && IsEscapeAt(text, i))
            out += "#35";
        else
            out += c;
    }
}

std::string DecodeText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (IsEscapeAt(text, i)) {
            const std::string_view code = text.substr(i + 1, 2);
            out += code == "13" ? '\r' : code == "10" ? '\n' : '#';
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Cuts the line that starts at `start` of `out`, its value at `valueStart`, after 255
// characters; an escape in the value that the cut would split is left out whole.
void CutLine(std::string& out, std::size_t start, std::size_t valueStart)
{
    const std::string_view line = std::string_view(out).substr(start);
    if (line.size() <= MaxLineLength)
        return;
    std::size_t cut = MaxLineLength;
    for (std::size_t at = MaxLineLength - 2; at < MaxLineLength; ++at)
        if (at >= valueStart && IsEscapeAt(line, at)) {
            cut = at;
            break;
        }
    out.resize(start + cut);
}

// A decimal integer for a 32-bit property; 0..4294967295 is taken too and wraps, so colours
// written unsigned by other tools read back. Anything else raises the conversion error.
std::int64_t ParseOrdinal(std::string_view text)
{
    int value = 0;
    if (TryStrToInt(text, value))
        return value;
    std::string_view s = TrimView(text);
    if (!s.empty() && s[0] == '+')
        s.remove_prefix(1);
    if (!s.empty() && s.size() <= 10 && s.find_first_not_of("0123456789") == std::string_view::npos) {
        const std::uint64_t big = std::stoull(std::string(s));
        if (big <= 0xFFFFFFFFull)
            return std::int32_t(std::uint32_t(big));
    }
    return StrToInt(text);  // raises
}

// The property a name, a path of owned objects' properties, leads to from `holder`, which
// becomes the object that holds it; nullptr when there is none.
const TPropInfo* FindPath(TObject*& holder, std::string_view name)
{
    for (std::size_t dot = name.find('.'); dot != std::string_view::npos; dot = name.find('.')) {
        const TPropInfo* p = holder->ClassInfo().FindProperty(name.substr(0, dot));
        TPersistent* object = p ? OwnedPersistent(*holder, *p) : nullptr;
        if (!object)
            return nullptr;
        holder = object;
        name = name.substr(dot + 1);
    }
    return holder->ClassInfo().FindProperty(name);
}

// What a line's value came to for its property, as its setter took it: a replay of the line
// needs no second conversion. Nothing for a value the property takes none of (no setter, a
// character out of range).
struct TAssignedValue {
    enum TKind : unsigned char { Nothing, Ordinal, Float, Text } Kind = Nothing;
    union {
        std::int64_t Ordinal;
        double Float;
    } Value{0};
};

void SetAssigned(TObject& holder, const TPropInfo& p, const TAssignedValue& assigned, std::string_view text)
{
    switch (assigned.Kind) {
    case TAssignedValue::Ordinal:
        p.SetOrd(holder, assigned.Value.Ordinal);  // refuses enumeration ordinals out of range, masks sets
        break;
    case TAssignedValue::Float: p.SetFloat(holder, assigned.Value.Float); break;
    case TAssignedValue::Text: p.SetString(holder, DecodeText(text)); break;
    case TAssignedValue::Nothing: break;
    }
}

// Converts the value for the property and assigns it to `holder`; says what it assigned.
TAssignedValue AssignValue(TObject& holder, const TPropInfo& p, std::string_view value)
{
    TAssignedValue assigned;
    if (!p.HasSetter())
        return assigned;
    if (IsOrdinalTextKind(p.Kind())) {
        assigned.Value.Ordinal = ParseOrdinal(value);
        if (p.Kind() != tkChar || (assigned.Value.Ordinal >= 0 && assigned.Value.Ordinal <= 255))
            assigned.Kind = TAssignedValue::Ordinal;
    } else if (p.Kind() == tkFloat) {
        assigned.Value.Float = FileStrToFloat(value);
        assigned.Kind = TAssignedValue::Float;
    } else if (p.Kind() == tkString) {
        assigned.Kind = TAssignedValue::Text;
    }
    SetAssigned(holder, p, assigned, value);
    return assigned;
}

void AssignProperty(TObject& instance, std::string_view name, std::string_view value)
{
    TObject* holder = &instance;
    if (const TPropInfo* p = FindPath(holder, name))
        AssignValue(*holder, *p, value);
}

// The name without its first segment when that segment is `prefix`; false when the line
// does not belong to the prefix.
bool StripPrefix(std::string_view& name, std::string_view prefix)
{
    if (prefix.empty())
        return true;
    const std::size_t dot = name.find('.');
    if (!SameText(name.substr(0, dot), prefix))
        return false;
    name = dot == std::string_view::npos ? std::string_view() : name.substr(dot + 1);
    return true;
}

// Hands lines `index`, `index` + 1 ... to `assign`(name, value) while they belong to `prefix`;
// `line`(i) gives line i.
template <typename LineAt, typename Assign>
void ReadLines(std::string_view prefix, std::size_t count, LineAt line, std::size_t& index, Assign assign)
{
    for (; index < count; ++index) {
        const auto text = line(index);
        std::string_view name;
        std::string_view value;
        SeparateViews(text, "=", name, value);
        if (!StripPrefix(name, prefix))
            return;
        assign(name, value);
    }
}

void DeleteFirstLines(TStrings& lines, int count)
{
    for (; count > 0; --count)
        lines.Delete(0);
}

// Appends " = " and the property's value to its line; false for a property that has no line of
// its own (an ordinal at its default, a kind without a text).
bool AppendValue(std::string& out, TObject& instance, const TPropInfo& p)
{
    const TTypeKind kind = p.Kind();
    if (IsOrdinalTextKind(kind)) {
        if (p.IsDefaultValue(instance))
            return false;
        out += " = ";
        out += IntToStr(p.GetOrd(instance));
    } else if (kind == tkFloat) {
        char number[kFloatToCharsSize];
        out += " = ";
        out.append(number, FloatToChars(number, double(p.GetFloat(instance)), '.'));
    } else if (kind == tkString) {
        out += " = ";
        AppendEncodedText(out, p.GetString(instance));
    } else {
        return false;
    }
    return true;
}

// Appends the property lines of `instance`, and those of its owned objects under their paths,
// to `out`, calling `lineEnded`(out) after each line: a list takes the line away, a text ends
// it. Each line is made in place, not from strings of its own for its path and its value: a
// file of thousands of objects holds a line for each of their dozens of properties.
template <typename LineEnded>
void AppendPropertyLines(TObject& instance, std::string_view prefix, const TStrings* skip, std::string& out,
                         const LineEnded& lineEnded)
{
    const bool hasPrefix = !TrimView(prefix).empty();
    for (const TPropInfo* p : instance.ClassInfo().Properties()) {
        if (!p->HasGetter() || !p->HasSetter() || !p->IsStored(instance))
            continue;
        const std::size_t start = out.size();
        if (hasPrefix) {
            out += prefix;
            out += '.';
        }
        out += p->Name();
        if (out.size() - start > MaxLineLength)
            out.resize(start + MaxLineLength);
        const std::size_t valueStart = out.size() - start + 3;
        if (skip && skip->IndexOf(std::string_view(out).substr(start)) >= 0) {
            out.resize(start);
        } else if (TPersistent* object = OwnedPersistent(instance, *p)) {
            const std::string path = out.substr(start);
            out.resize(start);
            AppendPropertyLines(*object, path, skip, out, lineEnded);
        } else if (AppendValue(out, instance, *p)) {
            CutLine(out, start, valueStart);
            lineEnded(out);
        } else {
            out.resize(start);
        }
    }
}

}  // namespace

void SaveObjectToStringList(TObject* instance, const std::string& prefix, TStrings& lines, const TStrings* skip)
{
    if (!instance)
        return;
    std::string line;
    AppendPropertyLines(*instance, prefix, skip, line, [&lines](std::string& out) {
        lines.Add(out);
        out.clear();
    });
}

void SaveObjectToText(TObject* instance, const std::string& prefix, std::string& text, const TStrings* skip)
{
    if (instance)
        AppendPropertyLines(*instance, prefix, skip, text, [](std::string& out) { out += "\r\n"; });
}

void LoadObjectFromStringList(TObject* instance, const std::string& prefix, TStrings& lines)
{
    if (!instance)
        return;
    // The lines applied go, also when a later one raises.
    std::size_t taken = 0;
    TScopeExit deleteTaken([&] { DeleteFirstLines(lines, int(taken)); });
    ReadLines(
        prefix, std::size_t(lines.Count()), [&](std::size_t i) { return lines.Get(int(i)); }, taken,
        [&](std::string_view name, std::string_view value) { AssignProperty(*instance, name, value); });
}

// What each line of an object's block came to. An entry with no property is read in full
// again (a path into an owned object, a name no property has); Value.Kind is then Nothing.
struct TPropertyLinesMemo::TData {
    struct TEntry {
        const TPropInfo* Property = nullptr;
        TAssignedValue Value;
        // Where a text value lies in its line.
        std::uint32_t TextStart = 0;
        std::uint32_t TextLength = 0;
    };
    struct TBlock {
        std::string Prefix;
        const TClassInfo* Class = nullptr;
        std::size_t End = 0;
    };
    std::vector<TEntry> Entries;
    std::unordered_map<std::size_t, TBlock> Blocks;  // by their first line
};

TPropertyLinesMemo::TPropertyLinesMemo(std::span<const std::string_view> lines)
    : m_lines(lines), m_data(std::make_unique<TData>())
{
    m_data->Entries.resize(lines.size());
}

TPropertyLinesMemo::~TPropertyLinesMemo() = default;

namespace {

using TMemoEntry = TPropertyLinesMemo::TData::TEntry;

// Reads an object's lines in full, keeping what each came to.
void RecordLines(TObject& instance, std::string_view prefix, std::span<const std::string_view> lines,
                 std::size_t& index, std::vector<TMemoEntry>& entries)
{
    ReadLines(
        prefix, lines.size(), [&](std::size_t i) { return lines[i]; }, index,
        [&](std::string_view name, std::string_view value) {
            TObject* holder = &instance;
            const TPropInfo* p = FindPath(holder, name);
            if (!p)
                return;
            const TAssignedValue assigned = AssignValue(*holder, *p, value);
            if (holder == &instance)
                entries[index] = {p, assigned, std::uint32_t(value.data() - lines[index].data()),
                                  std::uint32_t(value.size())};
        });
}

// Assigns what was kept of the lines [index, end) of an object of the class recorded.
void ReplayLines(TObject& instance, std::string_view prefix, std::span<const std::string_view> lines,
                 std::size_t& index, std::size_t end, const std::vector<TMemoEntry>& entries)
{
    for (; index < end; ++index) {
        const TMemoEntry& entry = entries[index];
        if (entry.Property) {
            SetAssigned(instance, *entry.Property, entry.Value, lines[index].substr(entry.TextStart, entry.TextLength));
            continue;
        }
        std::size_t one = index;
        ReadLines(
            prefix, index + 1, [&](std::size_t i) { return lines[i]; }, one,
            [&](std::string_view name, std::string_view value) { AssignProperty(instance, name, value); });
    }
}

}  // namespace

void LoadObjectFromLines(TObject* instance, std::string_view prefix, std::span<const std::string_view> lines,
                         std::size_t& index, TPropertyLinesMemo* memo)
{
    if (!instance)
        return;
    if (memo && memo->m_lines.data() == lines.data() && memo->m_lines.size() == lines.size()) {
        TPropertyLinesMemo::TData& data = *memo->m_data;
        if (!memo->m_replaying) {
            const std::size_t first = index;
            RecordLines(*instance, prefix, lines, index, data.Entries);
            data.Blocks[first] = {std::string(prefix), &instance->ClassInfo(), index};
            return;
        }
        const auto block = data.Blocks.find(index);
        if (block != data.Blocks.end() && block->second.Prefix == prefix &&
            block->second.Class == &instance->ClassInfo()) {
            ReplayLines(*instance, prefix, lines, index, block->second.End, data.Entries);
            return;
        }
    }
    ReadLines(
        prefix, lines.size(), [&](std::size_t i) { return lines[i]; }, index,
        [&](std::string_view name, std::string_view value) { AssignProperty(*instance, name, value); });
}

bool GetPropertyValueString(const std::string& name, std::string& value, TStrings& lines)
{
    for (int i = 0; i < lines.Count(); ++i) {
        std::string left;
        std::string right;
        SeparateStrings(lines.Get(i), "=", left, right);
        if (SameText(left, name)) {
            value = right;
            lines.Delete(i);
            return true;
        }
    }
    return false;
}

void SeparateStrings(std::string_view text, std::string_view separator, std::string& left, std::string& right)
{
    std::string_view leftView;
    std::string_view rightView;
    SeparateViews(text, separator, leftView, rightView);
    left = leftView;
    right = rightView;
}

void SeparateViews(std::string_view text, std::string_view separator, std::string_view& left, std::string_view& right)
{
    // Every property line is cut at one character: that search is the quick one.
    const std::size_t at = separator.size() == 1 ? text.find(separator.front())
                           : separator.empty()   ? std::string_view::npos
                                                 : text.find(separator);
    if (at == std::string_view::npos) {
        left = {};
        right = {};
        return;
    }
    left = TrimView(text.substr(0, at));
    right = TrimView(text.substr(at + separator.size()));
}

TObject* GetObjectProperty(TObject* instance, const std::string& name)
{
    if (!instance)
        return nullptr;
    const TPropInfo* p = instance->ClassInfo().FindProperty(name);
    if (!p || p->Kind() != tkClass || !p->HasGetter())
        return nullptr;
    return p->GetObject(*instance);
}

void WriterWriteProperties(TWriter& writer, TPersistent& instance)
{
    for (const TPropInfo* p : instance.ClassInfo().Properties())
        if (p->HasGetter() && p->HasSetter() && p->IsStored(instance))
            writer.WriteProperty(instance, *p);
    instance.DefineProperties(writer);
}

void AssignObject(TObject* source, TObject* destination)
{
    if (!source || !destination)
        return;
    for (const TPropInfo* from : source->ClassInfo().Properties()) {
        if (!from->HasGetter() || !from->HasSetter() || !from->IsStored(*source))
            continue;
        const TTypeKind kind = from->Kind();
        if (!IsOrdinalTextKind(kind) && kind != tkFloat && kind != tkString)
            continue;
        const TPropInfo* to = destination->ClassInfo().FindProperty(from->Name());
        if (!to || to->Kind() != kind || !to->HasSetter())
            continue;
        if (kind == tkFloat)
            to->SetFloat(*destination, from->GetFloat(*source));
        else if (kind == tkString)
            to->SetString(*destination, from->GetString(*source));
        else
            to->SetOrd(*destination, from->GetOrd(*source));
    }
}

// ---------------------------------------------------------------------------------------

void TiMemoryStream::WriteString(std::string_view s)
{
    if (s.size() > MaxLineLength)
        throw EStreamError("String Exceeds 255 Characters");
    WriteBuffer(s);
}

void TiMemoryStream::WriteCRLF() { WriteString("\r\n"); }

void TiMemoryStream::WriteStringCRLF(std::string_view s)
{
    WriteString(s);
    WriteCRLF();
}

char TiMemoryStream::ReadChar()
{
    char c = 0;
    if (Read(&c, 1) != 1)
        throw EStreamError("EOF");
    return c;
}

void TiXMLMemoryStream::StartElement(std::string_view name) { WriteStringCRLF("<" + std::string(name) + ">"); }

void TiXMLMemoryStream::EndElement(std::string_view name) { WriteStringCRLF("</" + std::string(name) + ">"); }

void TiXMLMemoryStream::WriteElement(std::string_view name, std::string_view value)
{
    const std::string n(name);
    WriteStringCRLF("<" + n + ">" + std::string(value) + "</" + n + ">");
}

void TiXMLMemoryStream::SkipPast(char c)
{
    while (ReadChar() != c) {}
}

// The rest of a tag's name up to ">"; a blank ends the name and the rest of the tag is skipped.
std::string TiXMLMemoryStream::ReadTagName()
{
    std::string name;
    for (char c = ReadChar(); c != '>'; c = ReadChar()) {
        if (c == ' ') {
            SkipPast('>');
            break;
        }
        name += c;
    }
    return name;
}

void TiXMLMemoryStream::GetNameElementStart(std::string& name)
{
    name.clear();
    SkipPast('<');
    for (char c = ReadChar(); c != '>'; c = ReadChar()) {
        if (c == '/') {  // an end tag: go on with the next tag
            name.clear();
            SkipPast('<');
        } else if (c == ' ') {
            SkipPast('>');
            return;
        } else {
            name += c;
        }
    }
}

void TiXMLMemoryStream::GotoElementStart(std::string_view name)
{
    std::string found;
    do {
        GetNameElementStart(found);
    } while (found != name);
}

void TiXMLMemoryStream::GetElementValue(std::string& value)
{
    value.clear();
    for (char c = ReadChar(); c != '<'; c = ReadChar())
        value += c;
    StepBack();
}

void TiXMLMemoryStream::GetNameElementStop(std::string& name)
{
    if (ReadChar() != '<')
        throw EStreamError("XML Parsing Error - \"<\" not Found");
    if (ReadChar() != '/')
        throw EStreamError("XML Parsing Error - \"/\" not Found");
    name = ReadTagName();
}

void TiXMLMemoryStream::GetElement(std::string_view name, std::string& value)
{
    GotoElementStart(name);
    GetElementValue(value);
    std::string stop;
    do {
        GetNameElementStop(stop);
    } while (stop != name);
}

void TiXMLMemoryStream::GetNextPiece(std::string& piece)
{
    piece.clear();
    char c = ReadChar();
    while (c == '\r' || c == '\n')
        c = ReadChar();
    if (c == '<') {
        for (c = ReadChar(); c != '>'; c = ReadChar())
            piece += c;
        return;
    }
    for (; c != '<'; c = ReadChar())
        piece += c;
    StepBack();
}

void TiXMLMemoryStream::PeekNextPiece(std::string& piece)
{
    struct RestorePosition {
        TStream& stream;
        long long position;
        ~RestorePosition() { stream.SetPosition(position); }
    } restore{*this, Position()};
    GetNextPiece(piece);
}
