/*
 * Formatting helpers that give printf's text without always calling printf. CFormat sizes its
 * output with one vsnprintf pass and fills it with a second. AppendFixed first tries the
 * per-precision WriteShortFixedOf path, which calls ExactScaled only for products near a rounding
 * tie, then falls back to to_chars and finally printf. QuickFormat walks a format string and hands
 * each directive to AppendWhole, AppendFixed or AppendPadded. ShortFloatText builds a
 * 15-significant-digit text from printf's exponent form.
 */
#include "app/core/CFormat.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

std::string CFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    va_list copy;
    // The measuring call consumes its va_list, so it gets a copy and the original is kept for the
    // write.
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string out;
    if (n > 0) {
        // The extra byte is for the terminator vsnprintf writes; the resize that follows trims it.
        // A zero or negative count leaves the result empty.
        out.resize(size_t(n) + 1);
        std::vsnprintf(out.data(), out.size(), format, args);
        out.resize(size_t(n));
    }
    va_end(args);
    return out;
}

namespace {

void AppendPadded(std::string& out, const char* text, std::size_t length, int width)
{
    if (length < std::size_t(width))
        out.append(std::size_t(width) - length, ' ');
    out.append(text, length);
}

// Moves `at` past the digits it reads; with no digits it returns 0, so a directive without a width
// gets width 0 and no padding.
int ReadNumber(const char*& at)
{
    int n = 0;
    while (*at >= '0' && *at <= '9')
        n = n * 10 + (*at++ - '0');
    return n;
}

}  // namespace

std::uint64_t CFormatDetail::ExactScaled(double value, int precision)
{
    using Wide = unsigned __int128;
    // |value| = mantissa / 2^shift, read from the value's bits (shift > 23 below 1e9), so the
    // product is computed exactly in 128 bits.
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    // |value| is mantissa * 2^(biased - 1075); subnormals (biased 0) have no implicit bit and use
    // exponent 1. For example, 1.0 has biased 1023 and mantissa 2^52, so shift is 52.
    const int biased = int(bits >> 52) & 0x7FF;
    std::uint64_t mantissa = bits & ((std::uint64_t(1) << 52) - 1);
    if (biased != 0)
        mantissa |= std::uint64_t(1) << 52;
    const int shift = 1075 - std::max(biased, 1);
    std::uint64_t scaled = 0;  // at most 1e18
    // A shift of 128 or more makes the product, below 2^83, smaller than 2^-45, so it rounds to 0
    // and scaled stays 0.
    if (shift < 128) {
        const Wide exact = Wide(mantissa) * CFormatDetail::kPowersOfTen[precision];
        const Wide half = Wide(1) << (shift - 1);
        const Wide rest = exact & ((half << 1) - 1);
        scaled = std::uint64_t(exact >> shift);
        // Ties go to even. For example, 0.125 at precision 2 gives an exact 12.5: scaled is 12 and
        // rest equals half, so it stays 12, matching printf's "0.12".
        if (rest > half || (rest == half && (scaled & 1)))
            ++scaled;
    }
    return scaled;
}

char* WriteShortFixed(char* at, double value, int width, int precision)
{
    // Maps a precision known only at run time onto the compiled instances; any precision outside 0
    // to 9 returns null so the caller falls back.
    switch (precision) {
    case 0: return WriteShortFixedOf<0>(at, value, width);
    case 1: return WriteShortFixedOf<1>(at, value, width);
    case 2: return WriteShortFixedOf<2>(at, value, width);
    case 3: return WriteShortFixedOf<3>(at, value, width);
    case 4: return WriteShortFixedOf<4>(at, value, width);
    case 5: return WriteShortFixedOf<5>(at, value, width);
    case 6: return WriteShortFixedOf<6>(at, value, width);
    case 7: return WriteShortFixedOf<7>(at, value, width);
    case 8: return WriteShortFixedOf<8>(at, value, width);
    case 9: return WriteShortFixedOf<9>(at, value, width);
    default: return nullptr;
    }
}

void AppendFixed(std::string& out, double value, int width, int precision)
{
    char text[kShortFixedRoom];
    if (const char* end = WriteShortFixed(text, value, width, precision)) {
        out.append(text, std::size_t(end - text));
        return;
    }
    // When to_chars reports the buffer too small, the printf path below takes over.
    char digits[400];
    char* const end = digits + sizeof digits;
    // Both print the binary value correctly rounded to the digits asked for; printf only
    // takes over for precisions too long for the buffer.
    const auto [last, error] = std::to_chars(digits, end, value, std::chars_format::fixed, precision);
    if (error == std::errc())
        AppendPadded(out, digits, std::size_t(last - digits), width);
    else
        out += CFormat("%*.*f", width, precision, value);
}

void AppendWhole(std::string& out, int value, int width, bool zeros)
{
    char digits[16];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const auto length = std::size_t(end - digits);
    if (!zeros || length >= std::size_t(width)) {
        AppendPadded(out, digits, length, width);
        return;
    }
    // printf puts the zeros between the sign and the digits.
    const std::size_t sign = value < 0 ? 1 : 0;
    // For example, -5 at width 4 gives "-", then two zeros, then "5": "-005".
    out.append(digits, sign);
    out.append(std::size_t(width) - length, '0');
    out.append(digits + sign, length - sign);
}

char* WriteShortWhole(char* at, int value, int width, bool zeros)
{
    if (width > kShortFixedRoom)
        return nullptr;
    // The meter's dates and times: two digits each, padded with a zero.
    if (zeros && width == 2 && value >= 0 && value < 100) {
        // A table lookup: 7 reads "07" at offset 14.
        std::memcpy(at, CFormatDetail::kDigitPairs + 2 * value, 2);
        return at + 2;
    }
    char digits[16];
    const char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    const int length = int(end - digits);
    const int pad = std::max(0, width - length);
    // printf puts the zeros between the sign and the digits, the spaces before the sign.
    const int sign = zeros && value < 0 ? 1 : 0;
    std::memcpy(at, digits, std::size_t(sign));
    at += sign;
    std::memset(at, zeros ? '0' : ' ', std::size_t(pad));
    at += pad;
    std::memcpy(at, digits + sign, std::size_t(length - sign));
    return at + length - sign;
}

std::string QuickFormat(const char* format, double value, const char* text, int whole)
{
    std::string out;
    // A title is a few dozen characters: one allocation holds it.
    out.reserve(64);
    for (const char* at = format; *at;) {
        if (*at != '%') {
            // The plain text up to the next directive, in one piece.
            const char* run = at;
            while (*at && *at != '%')
                ++at;
            out.append(run, std::size_t(at - run));
            continue;
        }
        // The directive's start is kept so an unknown conversion can be copied whole.
        const char* directive = at++;
        int width = ReadNumber(at);
        int precision = 6;  // printf's precision when none is given
        if (*at == '.') {
            ++at;
            precision = ReadNumber(at);
        }
        // An 'l' length modifier is skipped, so "%lf" is read as "%f".
        const char* conversion = *at == 'l' ? at + 1 : at;
        switch (*conversion) {
        case 'd': AppendWhole(out, whole, width); break;
        case 'f': AppendFixed(out, value, width, precision); break;
        case 's': AppendPadded(out, text, std::strlen(text), width); break;
        case '%': out += '%'; break;
        default: out.append(directive, std::size_t(conversion - directive) + (*conversion ? 1 : 0)); break;
        }
        // Stops at the terminator when the format ends right after '%' or its digits.
        at = *conversion ? conversion + 1 : conversion;
    }
    return out;
}

std::string ShortFloatText(double value)
{
    if (value == 0 || !std::isfinite(value))
        return "0";
    char buf[64];
    // "%.14e" gives 15 significant digits; the exponent is read after the 'e'.
    std::snprintf(buf, sizeof buf, "%.14e", value);
    int exponent = std::atoi(std::strchr(buf, 'e') + 1);
    std::string out;
    if (exponent < 15 && std::fabs(value) >= 0.00001) {
        // Gives 14 - exponent decimals, keeping 15 significant digits: 123.456 (exponent 2) prints
        // with 12 decimals, "123.456000000000", which the trim below cuts to "123.456".
        std::snprintf(buf, sizeof buf, "%.*f", std::max(0, 14 - exponent), value);
        out = buf;
        // Zeros are trimmed only after a point, so "100" keeps its zeros.
        if (out.find('.') != std::string::npos) {
            out.erase(out.find_last_not_of('0') + 1);
            if (out.back() == '.')
                out.pop_back();
        }
        return out;
    }
    // For example, 1e15 gives "1.00000000000000e+15"; the mantissa trims to "1" and the result is
    // "1E15".
    std::string mantissa(buf, std::strchr(buf, 'e'));
    if (mantissa.find('.') != std::string::npos) {
        mantissa.erase(mantissa.find_last_not_of('0') + 1);
        if (mantissa.back() == '.')
            mantissa.pop_back();
    }
    return mantissa + "E" + std::to_string(exponent);
}
