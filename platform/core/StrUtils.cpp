/*
 * Case folding, comparison and trimming for 8-bit text, conversions between Windows-1252 and
 * UTF-16 or UTF-8, and a case-blind hash. The conversions share two helpers. ByteToCodePoint
 * widens a byte, mapping 0x80..0x9F through kHighControlRange and every other byte to the code
 * point of equal value. CodePointToByte reverses it and gives '?' where no byte matches. Case
 * handling touches ASCII letters only, so names that CompareText finds equal also get equal
 * hashes.
 */
#include "platform/core/StrUtils.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace {

// Adding or subtracting 32 moves an ASCII letter between its two cases; bytes from 0x80 up are
// left as they are.
char AsciiUpper(char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; }
char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? char(c + 32) : c; }
// The blank and every control character below it count; bytes from 0x80 up, read unsigned, never
// do.
bool IsBlankOrControl(char c) { return static_cast<unsigned char>(c) <= ' '; }

// Code points of bytes 0x80..0x9F; 0 marks the five unassigned bytes.
constexpr std::array<char16_t, 32> kHighControlRange = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                        0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                                        0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                        0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char16_t ByteToCodePoint(unsigned char b)
{
    if (b >= 0x80 && b <= 0x9F) {
        char16_t cp = kHighControlRange[b - 0x80];
        return cp ? cp : char16_t(b);  // unassigned bytes pass through as C1 controls
    }
    return char16_t(b);
}

// Code points below 0x80 and in 0xA0..0xFF map to the byte of equal value, and the rest are looked
// up in the table. A zero slot stands for its own C1 control, so such a control maps back to the
// byte it came from. Anything else, including every code point above 0xFFFF, gives '?'.
char CodePointToByte(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return char(cp);
    for (std::size_t i = 0; i < kHighControlRange.size(); ++i) {
        if (kHighControlRange[i] == cp || (kHighControlRange[i] == 0 && cp == 0x80 + i))
            return char(0x80 + i);
    }
    return '?';
}

}  // namespace

std::string UpperCase(std::string_view s)
{
    std::string r(s);
    for (char& c : r)
        c = AsciiUpper(c);
    return r;
}

std::string LowerCase(std::string_view s)
{
    std::string r(s);
    for (char& c : r)
        c = AsciiLower(c);
    return r;
}

// Compares byte by byte after upper-casing ASCII letters, with bytes read unsigned so 0x80 and up
// sort after ASCII. When one text is a prefix of the other, the shorter sorts first:
// CompareText("ab", "AbC") is -1.
int CompareText(std::string_view a, std::string_view b)
{
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned char ca = static_cast<unsigned char>(AsciiUpper(a[i]));
        const unsigned char cb = static_cast<unsigned char>(AsciiUpper(b[i]));
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

// Text made only of blanks and controls gives an empty string.
std::string TrimLeft(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && IsBlankOrControl(s[i]))
        ++i;
    return std::string(s.substr(i));
}

std::string TrimRight(std::string_view s)
{
    std::size_t n = s.size();
    while (n > 0 && IsBlankOrControl(s[n - 1]))
        --n;
    return std::string(s.substr(0, n));
}

std::size_t TTextHashIgnoringCase::operator()(std::string_view s) const
{
    // FNV-1a over eight bytes at a time, each with the bit that tells ASCII case apart set:
    // letters that differ in case only hash alike (some other pairs do too, which equality
    // tells apart).
    constexpr std::uint64_t kPrime = 1099511628211ull;
    // The size is mixed into the offset basis, so texts of different lengths start from different
    // states.
    std::uint64_t hash = 14695981039346656037ull ^ s.size();
    std::size_t i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, s.data() + i, sizeof word);
        hash = (hash ^ (word | 0x2020202020202020ull)) * kPrime;
        hash ^= hash >> 32;
    }
    if (i < s.size()) {
        // The last bytes as one word, the rest of it zero: one multiply, not one per byte.
        std::uint64_t word = 0;
        // The word is built from the last byte down, so the first tail byte lands in the lowest
        // eight bits. Each byte gets bit 0x20 set, as the full words do: "AB" and "ab" both give
        // 0x6261.
        for (std::size_t j = s.size(); j > i; --j)
            word = (word << 8) | (static_cast<unsigned char>(s[j - 1]) | 0x20u);
        hash = (hash ^ word) * kPrime;
        hash ^= hash >> 32;
    }
    return std::size_t(hash);
}

std::string Trim(std::string_view s) { return std::string(TrimView(s)); }

// Every byte becomes exactly one UTF-16 unit, since no widened code point lies above 0xFFFF.
std::u16string Win1252ToUtf16(std::string_view s)
{
    std::u16string r;
    r.reserve(s.size());
    for (char c : s)
        r.push_back(ByteToCodePoint(static_cast<unsigned char>(c)));
    return r;
}

std::string Utf16ToWin1252(std::u16string_view s)
{
    std::string r;
    r.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char32_t cp = s[i];
        // A high surrogate followed by any unit is taken as a pair and both units are consumed.
        // 0x10000 is above every mapped code point, so CodePointToByte returns '?'. A high
        // surrogate at the very end, or a lone low one, also becomes '?'.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < s.size()) {
            ++i;  // a surrogate pair never maps to 8 bits
            cp = 0x10000;
        }
        r.push_back(CodePointToByte(cp));
    }
    return r;
}

std::string Win1252ToUtf8(std::string_view s)
{
    std::string r;
    r.reserve(s.size());
    for (char c : s) {
        const char16_t cp = ByteToCodePoint(static_cast<unsigned char>(c));
        // Widened code points never exceed 0xFFFF, so three UTF-8 bytes always suffice. Byte 0xE9
        // widens to code point 0xE9 and is written as 0xC3 0xA9.
        if (cp < 0x80) {
            r.push_back(char(cp));
        } else if (cp < 0x800) {
            r.push_back(char(0xC0 | (cp >> 6)));
            r.push_back(char(0x80 | (cp & 0x3F)));
        } else {
            r.push_back(char(0xE0 | (cp >> 12)));
            r.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
            r.push_back(char(0x80 | (cp & 0x3F)));
        }
    }
    return r;
}

std::string Utf8ToWin1252(std::string_view s)
{
    std::string r;
    r.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        // The lead byte gives the number of continuation bytes: 110xxxxx one, 1110xxxx two,
        // 11110xxx three. Any other byte from 0x80 up, a continuation byte included, gives -1.
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + extra >= s.size()) {
            r.push_back('?');  // stray continuation byte or a sequence cut short
            ++i;
            continue;
        }
        // 0x3F >> extra keeps the lead byte's payload bits: 0x1F, 0x0F or 0x07. Example: C3 A9
        // gives (0x03 << 6) | 0x29 = 0xE9.
        char32_t cp = extra == 0 ? b : (b & (0x3F >> extra));
        bool valid = true;
        for (int k = 1; k <= extra; ++k) {
            const unsigned char cb = static_cast<unsigned char>(s[i + k]);
            if ((cb & 0xC0) != 0x80) {
                valid = false;
                break;
            }
            cp = (cp << 6) | (cb & 0x3F);
        }
        // A bad continuation byte costs only the lead byte: one '?' is written, and the bytes
        // after it are decoded again on their own.
        if (!valid) {
            r.push_back('?');
            ++i;
            continue;
        }
        r.push_back(CodePointToByte(cp));
        i += extra + 1;
    }
    return r;
}
