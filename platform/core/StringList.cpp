/*
 * Implements the text lists. TStrings builds on Get, GetObject, Count, InsertObject and Clear to
 * give search, whole-text and comma-separated forms, file load and save, Assign and change
 * batching. TStringList stores the items as string-and-object pairs in a vector. Each change of
 * TStringList's items reports through NotifyChanged: it calls Changed at once, or, between
 * BeginUpdate and EndUpdate, only records the change so Changed runs once when the outermost
 * update ends. A sorted TStringList keeps its items in CompareText order, which Find's binary
 * search relies on, and an owning list deletes an item's object when the item goes.
 */
#include "platform/core/StringList.h"

#include "platform/core/FileReplacement.h"
#include "platform/core/Scoped.h"
#include "platform/core/StrUtils.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

PRAVIX_PUBLISH(TStrings)
PRAVIX_PUBLISH(TStringList)

namespace {

bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

// An item needs quotes when it holds a blank, a control character, a comma or a quote, since
// SetCommaText would otherwise split at these or read them as quoting.
bool NeedsQuotes(const std::string& s)
{
    return std::any_of(s.begin(), s.end(), [](char c) { return IsBlankOrControl(c) || c == ',' || c == '"'; });
}

// Quotes inside are doubled: a"b becomes "a""b".
std::string Quoted(const std::string& s)
{
    std::string out = "\"";
    for (char c : s) {
        out += c;
        if (c == '"')
            out += '"';
    }
    return out + '"';
}

}  // namespace

std::size_t CountLineFeeds(std::string_view text)
{
    std::size_t count = 0;
    // memchr jumps from one LF to the next, and ++at steps past the one just found.
    for (const char *at = text.data(), *end = at + text.size();
         at != end && (at = static_cast<const char*>(std::memchr(at, '\n', std::size_t(end - at)))) != nullptr; ++at)
        ++count;
    return count;
}

// Splits at CR, LF or CR LF; a final line end adds no empty line. The line ends are searched
// for, not stepped to byte by byte: a settings file holds a few hundred thousand lines.
std::vector<std::string_view> SplitLineViews(std::string_view text)
{
    // A settings file is megabytes long: its lines are counted before the list is sized.
    std::vector<std::string_view> lines;
    // CR-only line ends are not counted, so text using them grows the vector as usual.
    lines.reserve(CountLineFeeds(text) + 1);
    std::size_t lf = 0;  // the next LF at or after `start`, or the text's size
    for (std::size_t start = 0; start < text.size();) {
        // The LF is searched for again only once start has passed it, so several CR-only lines
        // before one LF reuse it. start == 0 covers the first search, when lf still holds its
        // initial 0.
        if (start > lf || start == 0)
            lf = std::min(text.find('\n', start), text.size());
        // A CR before the LF ends the line earlier. Example: "a\rb\r\nc" gives a (CR at 1), then b
        // (the CR at 3 is followed by the LF at 4, so start jumps to 5), then c.
        const std::size_t cr = text.substr(0, lf).find('\r', start);
        if (cr == std::string_view::npos) {
            lines.push_back(text.substr(start, lf - start));
            start = lf + 1;
        } else {
            lines.push_back(text.substr(start, cr - start));
            start = cr + 1 == lf ? lf + 1 : cr + 1;  // CR LF ends one line
        }
    }
    return lines;
}

std::string LoadTextFile(const std::string& fileName)
{
    // The name is opened as given, in binary mode, so CR LF reaches SplitLineViews unchanged.
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        RaiseFileOpenError(fileName);
    std::string bytes;
    // Read to the end rather than trusting the size, which only saves the growing copies.
    std::error_code noSize;
    // file_size with an error_code does not throw; when no size can be had, the string simply
    // grows as it reads.
    if (const std::uintmax_t size = std::filesystem::file_size(fileName, noSize); !noSize)
        bytes.reserve(std::size_t(size));
    char chunk[1 << 16];
    // The last read stops short and sets failbit, but gcount still gives the bytes it did read, so
    // these are appended before the loop ends.
    do {
        in.read(chunk, sizeof chunk);
        bytes.append(chunk, std::size_t(in.gcount()));
    } while (in);
    return bytes;
}

// ---------------------------------------------------------------------------------------
// TStrings

int TStrings::AddObject(const std::string& s, TObject* object)
{
    // Appends by inserting at Count(), and returns that index.
    const int index = Count();
    InsertObject(index, s, object);
    return index;
}

int TStrings::IndexOf(std::string_view s) const
{
    // A linear scan with SameText, so the first case-blind match wins.
    for (int i = 0; i < Count(); ++i)
        if (SameText(Get(i), s))
            return i;
    return -1;
}

int TStrings::IndexOfObject(const TObject* object) const
{
    for (int i = 0; i < Count(); ++i)
        if (GetObject(i) == object)
            return i;
    return -1;
}

std::string TStrings::Text() const
{
    std::string text;
    // Every line, the last included, ends in CR LF, and SplitLineViews drops a final line end.
    // Text and SetText therefore round-trip: ["a", "b"] gives "a\r\nb\r\n".
    for (int i = 0; i < Count(); ++i) {
        text += Get(i);
        text += "\r\n";
    }
    return text;
}

void TStrings::SetText(std::string_view text)
{
    // Replaces the content, since AddStrings clears first; the views are copied into strings
    // before that happens.
    const std::vector<std::string_view> lines = SplitLineViews(text);
    AddStrings(std::vector<std::string>(lines.begin(), lines.end()));
}

std::string TStrings::CommaText() const
{
    std::string text;
    for (int i = 0; i < Count(); ++i) {
        const std::string item = Get(i);
        if (i > 0)
            text += ',';
        // An empty item is written as nothing between its commas, and SetCommaText reads that back
        // as an empty item: "a,,b".
        text += NeedsQuotes(item) ? Quoted(item) : item;
    }
    return text;
}

void TStrings::SetCommaText(std::string_view text)
{
    std::vector<std::string> items;
    std::size_t p = 0;
    auto skipBlanks = [&] {
        while (p < text.size() && IsBlankOrControl(text[p]))
            ++p;
    };
    skipBlanks();
    while (p < text.size()) {
        std::string item;
        // Inside quotes, a doubled quote gives one quote, and commas and blanks are kept. A single
        // quote ends the item, and an unclosed quote runs to the end of the text.
        if (text[p] == '"') {
            for (++p; p < text.size(); ++p) {
                if (text[p] != '"') {
                    item += text[p];
                } else if (p + 1 < text.size() && text[p + 1] == '"') {
                    item += '"';
                    ++p;
                } else {
                    ++p;
                    break;
                }
            }
        } else {
            // An unquoted item ends at a comma or at any blank or control character, so blanks
            // separate items just as commas do: "a b" gives two items.
            while (p < text.size() && text[p] != ',' && !IsBlankOrControl(text[p]))
                item += text[p++];
        }
        items.push_back(std::move(item));
        skipBlanks();
        // After a comma followed by more text, the next pass reads the item; two commas in a row
        // produce an empty item there.
        if (p < text.size() && text[p] == ',') {
            ++p;
            if (p == text.size())
                items.emplace_back();  // "a," ends with an empty item
            skipBlanks();
        }
    }
    AddStrings(items);
}

void TStrings::AddStrings(const std::vector<std::string>& lines)
{
    // The list is replaced, not appended to: it is cleared and refilled inside one update scope.
    TScopedUpdate<TStrings> update(*this);
    Clear();
    for (const std::string& line : lines)
        Add(line);
}

void TStrings::LoadFromFile(const std::string& fileName) { SetText(LoadTextFile(fileName)); }

void TStrings::SaveToFile(const std::string& fileName) const { ReplaceFile(fileName, Text()); }

void TStrings::Assign(const TPersistent& source)
{
    // Anything that is not a TStrings is passed to TPersistent::Assign.
    const auto* strings = dynamic_cast<const TStrings*>(&source);
    if (!strings) {
        TPersistent::Assign(source);
        return;
    }
    // Self-assignment must stop here, because Clear would empty the source before it is read.
    if (strings == this)
        return;
    TScopedUpdate<TStrings> update(*this);
    Clear();
    // Object pointers are shared with the source, not duplicated.
    for (int i = 0; i < strings->Count(); ++i)
        AddObject(strings->Get(i), strings->GetObject(i));
}

void TStrings::BeginUpdate() { ++m_updateCount; }

void TStrings::EndUpdate()
{
    // An EndUpdate without a matching BeginUpdate is ignored. Example: Begin, Begin, a change, End
    // leaves the count at 1 and returns; the second End brings it to 0 and, since a change was
    // recorded, calls Changed once.
    if (m_updateCount == 0 || --m_updateCount > 0 || !m_changedDuringUpdate)
        return;
    m_changedDuringUpdate = false;
    Changed();
}

void TStrings::NotifyChanged()
{
    if (m_updateCount > 0)
        m_changedDuringUpdate = true;
    else
        Changed();
}

// Does nothing here; TStringList overrides it.
void TStrings::Changed() {}

void TStrings::CheckIndex(int index, int count) const
{
    if (index < 0 || index >= count)
        RaiseListIndexError(index);
}

// ---------------------------------------------------------------------------------------
// TStringList

TStringList::~TStringList()
{
    // FreeObject checks ownership as well, so objects are deleted only when the list owns them.
    if (m_ownsObjects)
        for (const Item& item : m_items)
            FreeObject(item.Object);
}

void TStringList::FreeObject(TObject* object) const
{
    if (m_ownsObjects)
        delete object;
}

std::string TStringList::Get(int index) const
{
    CheckIndex(index, Count());
    // Returns a copy of the item's string.
    return m_items[std::size_t(index)].String;
}

TObject* TStringList::GetObject(int index) const
{
    CheckIndex(index, Count());
    return m_items[std::size_t(index)].Object;
}

void TStringList::Put(int index, const std::string& s)
{
    // Setting a string could break the order that Find relies on.
    if (m_sorted)
        throw EListError("Operation not allowed on sorted list");
    CheckIndex(index, Count());
    m_items[std::size_t(index)].String = s;
    NotifyChanged();
}

void TStringList::PutObject(int index, TObject* object)
{
    CheckIndex(index, Count());
    Item& item = m_items[std::size_t(index)];
    // Storing the same object again must not free it, or the item would hold a deleted object.
    if (item.Object != object)
        FreeObject(item.Object);
    item.Object = object;
    NotifyChanged();
}

void TStringList::InsertObject(int index, const std::string& s, TObject* object)
{
    if (m_sorted)
        throw EListError("Operation not allowed on sorted list");
    // index may equal Count(), which appends.
    if (index < 0 || index > Count())
        RaiseListIndexError(index);
    m_items.insert(m_items.begin() + index, Item{s, object});
    NotifyChanged();
}

void TStringList::Delete(int index)
{
    CheckIndex(index, Count());
    TObject* object = m_items[std::size_t(index)].Object;
    // The item is removed from the list before its object is freed.
    m_items.erase(m_items.begin() + index);
    FreeObject(object);
    NotifyChanged();
}

void TStringList::Clear()
{
    if (m_items.empty())
        return;
    // The items are moved out first, so the list is already empty while their objects are freed.
    // An empty list returns early without notifying.
    std::vector<Item> old;
    old.swap(m_items);
    for (const Item& item : old)
        FreeObject(item.Object);
    NotifyChanged();
}

int TStringList::AddObject(const std::string& s, TObject* object)
{
    if (!m_sorted)
        return TStrings::AddObject(s, object);
    int index = 0;
    // Find leaves index at the first item not below s, which is where a new item goes. dupIgnore
    // returns the existing item's index without storing s or object, and dupError throws. Under
    // any other setting, the item is inserted before its equals.
    if (Find(s, index)) {
        if (m_duplicates == dupIgnore)
            return index;
        if (m_duplicates == dupError)
            throw EListError("String list does not allow duplicates");
    }
    m_items.insert(m_items.begin() + index, Item{s, object});
    NotifyChanged();
    return index;
}

int TStringList::IndexOf(std::string_view s) const
{
    // An unsorted list is scanned linearly; a sorted one uses the binary search.
    if (!m_sorted)
        return TStrings::IndexOf(s);
    int index = 0;
    return Find(s, index) ? index : -1;
}

bool TStringList::Find(std::string_view s, int& index) const
{
    // lower_bound by CompareText, so the list must be in that order. Example: with items A and c,
    // Find("B") sets index 1 and returns false.
    auto it = std::lower_bound(m_items.begin(), m_items.end(), s, [](const Item& item, std::string_view key) {
        return CompareText(item.String, key) < 0;
    });
    index = int(it - m_items.begin());
    return it != m_items.end() && CompareText(it->String, s) == 0;
}

void TStringList::SetSorted(bool sorted)
{
    // Sorts only when sorting is turned on; turning it off keeps the present order.
    if (sorted && !m_sorted)
        Sort();
    m_sorted = sorted;
}

void TStringList::Sort()
{
    // The sort is stable, so items that differ only in case keep their order. It notifies even
    // when nothing moved.
    std::stable_sort(m_items.begin(), m_items.end(),
                     [](const Item& a, const Item& b) { return CompareText(a.String, b.String) < 0; });
    NotifyChanged();
}

void TStringList::Changed() { OnChange(this); }
