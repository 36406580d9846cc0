/*
 * Keeps string values under key paths for each registry root in one text file, reading the whole
 * file into a list of sections on every call and writing the whole list back after each change.
 * OpenKey and the TRegistryKey methods take one process-wide mutex, load the file through
 * LoadHive, find sections and values by case-insensitive comparison and, to change anything, hand
 * the edited list to StoreHive, which formats it and replaces the file. Text is turned from the
 * file's UTF-8 into 8-bit text on load and back on store.
 */
#include "platform/core/Registry.h"

#include "platform/core/Exceptions.h"
#include "platform/core/FileReplacement.h"
#include "platform/core/StrUtils.h"
#include "platform/core/Streams.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include <pwd.h>
#include <unistd.h>

// File layout, close to the system's registry export files:
//
//   [SOFTWARE\Pravix\OPC]
//   "ComputerName"="Local"
//   @="the key's default value"
//
// Inside quotes, \\ \" \r and \n stand for backslash, quote, CR and LF. Hand-written lines of
// the plain INI form (Name=Value, unquoted) are read too; lines starting with ";" or "#" and
// lines that make no sense are skipped.

namespace {

// An empty name stands for the key's default value, which is written and read as "@".
struct Value {
    std::string name;
    std::string text;
};

// Path has its parts joined by a single backslash; the file may repeat a header, giving several
// sections with the same path.
struct Section {
    std::string path;
    std::vector<Value> values;
};

using Hive = std::vector<Section>;

// Built on first use and held across each load and store, so two threads of this process cannot
// interleave a read-modify-write; other processes are not held off by it.
std::mutex& HiveMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::string EnvironmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string HomeFolder()
{
    // When HOME is unset or empty, the password database entry of the real user is used; the
    // result can still be empty.
    std::string home = EnvironmentValue("HOME");
    if (home.empty())
        if (const passwd* entry = ::getpwuid(::getuid()))
            home = entry->pw_dir;
    return home;
}

// "\a/b\\c\" -> "a\b\c"
std::string NormalizedPath(std::string_view path)
{
    std::string result;
    std::string part;
    // Empty parts are dropped, so repeated, leading and trailing separators vanish and "/" alone
    // gives "".
    auto flush = [&] {
        if (!part.empty())
            result += (result.empty() ? "" : "\\") + std::exchange(part, {});
    };
    for (char c : path) {
        if (c == '\\' || c == '/')
            flush();
        else
            part.push_back(c);
    }
    flush();
    return result;
}

bool IsKeyOrSubKey(const std::string& sectionPath, const std::string& keyPath)
{
    // The empty path is the root and matches every section.
    if (keyPath.empty())
        return true;
    // The separator check keeps "A\Bc" from counting as a sub-key of "A\B", while "a\b\c" is one.
    return SameText(sectionPath, keyPath) ||
           (sectionPath.size() > keyPath.size() && sectionPath[keyPath.size()] == '\\' &&
            SameText(std::string_view(sectionPath).substr(0, keyPath.size()), keyPath));
}

// --- Reading ---------------------------------------------------------------------------

// Reads a quoted text starting at line[pos] == '"'; pos ends after the closing quote.
std::optional<std::string> ReadQuoted(std::string_view line, std::size_t& pos)
{
    std::string text;
    for (++pos; pos < line.size(); ++pos) {
        char c = line[pos];
        if (c == '"') {
            ++pos;
            return text;
        }
        if (c == '\\' && pos + 1 < line.size()) {
            c = line[++pos];
            c = c == 'r' ? '\r' : c == 'n' ? '\n' : c;
        }
        text.push_back(c);
    }
    return std::nullopt;  // no closing quote
}

std::optional<Value> ParseValueLine(std::string_view line)
{
    std::size_t pos = 0;
    Value value;
    // The line is never empty here, as ParseHive skips empty lines before calling.
    if (line[0] == '"') {
        auto name = ReadQuoted(line, pos);
        if (!name)
            return std::nullopt;
        value.name = std::move(*name);
    } else if (line[0] == '@') {
        pos = 1;
    } else {
        // A plain INI line: the name is whatever precedes the first '=', trimmed, and pos rests on
        // that '=' so the check below passes.
        pos = line.find('=');
        if (pos == std::string_view::npos)
            return std::nullopt;
        value.name = Trim(line.substr(0, pos));
    }
    // Allows spaces between a closing quote or "@" and the '='.
    while (pos < line.size() && line[pos] == ' ')
        ++pos;
    if (pos >= line.size() || line[pos] != '=')
        return std::nullopt;
    const std::string rest = Trim(line.substr(pos + 1));
    // Anything after a quoted value's closing quote is ignored, so "A"="x" junk reads as x; an
    // unquoted value is kept whole after trimming.
    if (!rest.empty() && rest[0] == '"') {
        std::size_t at = 0;
        auto text = ReadQuoted(rest, at);
        if (!text)
            return std::nullopt;
        value.text = std::move(*text);
    } else {
        value.text = rest;
    }
    return value;
}

Hive ParseHive(std::string_view text)
{
    Hive hive;
    // Value lines before the first header have no section and are dropped.
    Section* current = nullptr;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string line = Trim(text.substr(start, end - start));
        start = end + 1;
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line[0] == '[' && line.back() == ']') {
            // The header is normalized, so [a/b/] and [a\b] name the same key.
            hive.push_back({NormalizedPath(std::string_view(line).substr(1, line.size() - 2)), {}});
            // Pointing into the vector is sound because current is reset right after every
            // push_back that could move the sections.
            current = &hive.back();
        } else if (current) {
            if (auto value = ParseValueLine(line))
                current->values.push_back(std::move(*value));
        }
    }
    return hive;
}

// The registry file as read. A missing file holds no keys yet; one that is there but cannot be
// read is neither read nor written over, as a save would replace every key it holds.
enum THiveSource { hsMissing, hsRead, hsUnreadable };

struct LoadedHive {
    THiveSource Source;
    Hive Keys;  // empty unless hsRead
    bool Usable() const { return Source != hsUnreadable; }
};

LoadedHive LoadHive(const std::string& fileName)
{
    std::optional<std::string> utf8;
    try {
        utf8 = ReadFileBytesIfAny(fileName, fileName);
    } catch (const EFOpenError&) {
        return {hsUnreadable, {}};
    }
    // No bytes without an exception means the file is missing, which is a hive with no keys rather
    // than an error.
    if (!utf8)
        return {hsMissing, {}};
    // A leading UTF-8 byte-order mark is stripped so it does not become part of the first line.
    if (utf8->starts_with("\xEF\xBB\xBF"))
        utf8->erase(0, 3);
    return {hsRead, ParseHive(Utf8ToWin1252(*utf8))};
}

// --- Writing ---------------------------------------------------------------------------

std::string Quoted(std::string_view text)
{
    // Escapes exactly the characters ReadQuoted turns back, so a name or value survives a store
    // and load unchanged.
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '"': out += "\\\""; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        default: out.push_back(c);
        }
    }
    return out + '"';
}

std::string FormatHive(const Hive& hive)
{
    std::string text;
    for (const Section& section : hive) {
        // Sections are separated by a blank line.
        text += (text.empty() ? "[" : "\n[") + section.path + "]\n";
        for (const Value& value : section.values)
            text += (value.name.empty() ? std::string("@") : Quoted(value.name)) + "=" + Quoted(value.text) + "\n";
    }
    return text;
}

// Replaces the file in one step, so that a reader never sees half of it.
bool StoreHive(const std::string& fileName, const Hive& hive)
{
    // The classes root has no file unless PRAVIX_REGISTRY_DIR is set, so writes to it fail here.
    if (fileName.empty())
        return false;
    std::error_code error;
    // Errors here are left for ReplaceFile to report when the file cannot be made.
    std::filesystem::create_directories(std::filesystem::path(fileName).parent_path(), error);
    try {
        ReplaceFile(fileName, Win1252ToUtf8(FormatHive(hive)));
    } catch (const EFCreateError&) {
        return false;
    }
    return true;
}

Section* FindSection(Hive& hive, const std::string& path)
{
    for (Section& section : hive)
        if (SameText(section.path, path))
            return &section;
    return nullptr;
}

// Looks through every section with this path in order, so a value found in a later repeated
// section is still returned.
const Value* FindValue(const Hive& hive, const std::string& path, const std::string& name)
{
    for (const Section& section : hive)
        if (SameText(section.path, path))
            for (const Value& value : section.values)
                if (SameText(value.name, name))
                    return &value;
    return nullptr;
}

}  // namespace

std::string RegistryFileName(TRegistryRoot root)
{
    const std::string folder = EnvironmentValue("PRAVIX_REGISTRY_DIR");
    if (!folder.empty()) {
        // Indexed by the enum's order: classes 0, user 1, machine 2; with this folder set the
        // classes root gets a file and becomes writable.
        const char* names[] = {"classes.ini", "user.ini", "machine.ini"};
        return folder + "/" + names[root];
    }
    switch (root) {
    case HKEY_LOCAL_MACHINE: return "/etc/xdg/Pravix/machine.ini";
    case HKEY_CURRENT_USER: {
        std::string config = EnvironmentValue("XDG_CONFIG_HOME");
        if (config.empty())
            config = HomeFolder() + "/.config";
        return config + "/Pravix/user.ini";
    }
    case HKEY_CLASSES_ROOT: break;
    }
    return "";
}

std::optional<TRegistryKey> OpenKey(TRegistryRoot root, const std::string& path, bool create)
{
    const std::string keyPath = NormalizedPath(path);
    const std::string fileName = RegistryFileName(root);
    std::lock_guard lock(HiveMutex());
    LoadedHive hive = LoadHive(fileName);
    if (!hive.Usable())
        return std::nullopt;
    // A key exists when any section is it or lies below it, so opening "A" succeeds when only
    // "A\B" is stored, and nothing is written.
    for (const Section& section : hive.Keys)
        if (IsKeyOrSubKey(section.path, keyPath))
            return TRegistryKey(root, keyPath);
    // The root of a root with a file always opens, even on an empty hive.
    if (keyPath.empty() && !fileName.empty())
        return TRegistryKey(root, keyPath);
    if (!create)
        return std::nullopt;
    // The new empty section is stored at once so the key is there for later calls and other
    // instances.
    hive.Keys.push_back({keyPath, {}});
    if (!StoreHive(fileName, hive.Keys))
        return std::nullopt;
    return TRegistryKey(root, keyPath);
}

std::string TRegistryKey::ReadString(const std::string& name) const
{
    std::lock_guard lock(HiveMutex());
    // Not checked for Usable: an unreadable file leaves Keys empty, so every read gives "".
    const LoadedHive hive = LoadHive(RegistryFileName(m_root));
    const Value* value = FindValue(hive.Keys, m_path, name);
    return value ? value->text : std::string();
}

bool TRegistryKey::ValueExists(const std::string& name) const
{
    std::lock_guard lock(HiveMutex());
    const LoadedHive hive = LoadHive(RegistryFileName(m_root));
    return FindValue(hive.Keys, m_path, name) != nullptr;
}

bool TRegistryKey::WriteString(const std::string& name, const std::string& value)
{
    const std::string fileName = RegistryFileName(m_root);
    std::lock_guard lock(HiveMutex());
    LoadedHive hive = LoadHive(fileName);
    if (!hive.Usable())
        return false;
    // OpenKey may have found only a sub-key, so the section is created here when missing.
    Section* section = FindSection(hive.Keys, m_path);
    if (!section) {
        hive.Keys.push_back({m_path, {}});
        section = &hive.Keys.back();
    }
    // Matching ignores case, so writing "name" overwrites a stored "Name" and keeps its spelling.
    auto found = std::find_if(section->values.begin(), section->values.end(),
                              [&](const Value& v) { return SameText(v.name, name); });
    if (found != section->values.end())
        found->text = value;
    else
        section->values.push_back({name, value});
    return StoreHive(fileName, hive.Keys);
}
