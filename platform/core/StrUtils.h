#pragma once
// 8-bit text helpers. Text is Windows-1252 held in std::string; every name look-up of the
// library compares ASCII letters without regard to case.

#include <cstddef>
#include <string>
#include <string_view>

std::string UpperCase(std::string_view s);                // ASCII letters only
std::string LowerCase(std::string_view s);                // ASCII letters only
int CompareText(std::string_view a, std::string_view b);  // <0, 0, >0 ignoring ASCII case
// Inline: names mostly come in the case they were declared in, and equal bytes answer at once.
inline bool SameText(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && (a == b || CompareText(a, b) == 0);
}
std::string Trim(std::string_view s);  // drops characters <= blank at both ends
// Trim without a copy. Inline: a property file trims both halves of each of its lines.
inline std::string_view TrimView(std::string_view s)
{
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ')
        s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ')
        s.remove_suffix(1);
    return s;
}
std::string TrimLeft(std::string_view s);
std::string TrimRight(std::string_view s);

// Hash and equality of names compared as SameText does, for hash tables of names.
struct TTextHashIgnoringCase {
    std::size_t operator()(std::string_view s) const;
};
struct TSameTextEqual {
    bool operator()(std::string_view a, std::string_view b) const { return SameText(a, b); }
};

// Windows-1252 <-> Unicode. Characters without a mapping become '?'.
std::u16string Win1252ToUtf16(std::string_view s);
std::string Utf16ToWin1252(std::u16string_view s);
std::string Win1252ToUtf8(std::string_view s);
std::string Utf8ToWin1252(std::string_view s);
