#pragma once
// printf-style formatting into a string, with "." as the decimal point (the process keeps
// the C numeric locale).

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

std::string CFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));

// printf's "%W.Pf" of one value appended to a string: the same characters, without printf's
// cost on paths that run for every data line.
void AppendFixed(std::string& out, double value, int width, int precision);

// The widest text WriteShortFixed writes, and the widest field it pads to.
constexpr int kShortFixedRoom = 32;

// printf's "%W.Pf" of a value below 1e9 with at most nine decimals and a width of at most
// kShortFixedRoom, written at `at`, which must have kShortFixedRoom bytes of room (a padded
// text may fill all of them before its end); returns the text's end, or null, with nothing
// written, for any other value or format. A row of many values is built in place.
char* WriteShortFixed(char* at, double value, int width, int precision);

// WriteShortFixed for a precision known where it is called (0 to 9): a record row's values take
// this path for every data line, with nothing left to decide but the value's own digits.
template <int Precision>
char* WriteShortFixedOf(char* at, double value, int width);

// printf's "%Wd" of one whole number appended to a string, or "%0Wd" with zeros.
void AppendWhole(std::string& out, int value, int width, bool zeros = false);

// AppendWhole's text written at `at`, with the room of WriteShortFixed; null, with nothing
// written, for a width above kShortFixedRoom.
char* WriteShortWhole(char* at, int value, int width, bool zeros = false);

// The text printf would make of a format holding "%d" (for whole), "%f" or "%lf" (for value)
// and "%s" (for text), each with an optional width and precision, and "%%"; built without
// printf for the titles refreshed on every data line. Any other directive is copied as it
// stands, so only formats of that shape may be given.
std::string QuickFormat(const char* format, double value, const char* text = "", int whole = 0);

// The shortest general text of a value: 15 significant digits, fixed notation unless the
// exponent is 15 or more or the value is below 0.00001 ("0.1", "100", "1E15", "1E-6").
std::string ShortFloatText(double value);

// --- The short fixed-point path, written out here so that it is made for each precision -----

namespace CFormatDetail {

// Up to 10^18: a short value scaled by its decimals is at most 1e18, 19 digits.
inline constexpr std::uint64_t kPowersOfTen[19] = {1,
                                                   10,
                                                   100,
                                                   1000,
                                                   10000,
                                                   100000,
                                                   1000000,
                                                   10000000,
                                                   100000000,
                                                   1000000000,
                                                   10000000000,
                                                   100000000000,
                                                   1000000000000,
                                                   10000000000000,
                                                   100000000000000,
                                                   1000000000000000,
                                                   10000000000000000,
                                                   100000000000000000,
                                                   1000000000000000000};

// "00" to "99": the digits before a point are written two per division by a constant (a
// multiplication).
inline constexpr char kDigitPairs[] = "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
                                      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
                                      "8081828384858687888990919293949596979899";

// |value| * 10^precision rounded to a whole number, as printf rounds it (the exact product,
// ties to even), for a finite value below 1e9 and a precision of at most nine: worked out from
// the value's bits in 128 bits. Only the values the rounded product cannot settle come here.
std::uint64_t ExactScaled(double value, int precision);

// The eight decimal digits of n below 10^8, leading zeros kept, as the bytes of a word in the
// order they are written (the first digit in the lowest byte: the machine is little-endian).
// No table is read: the digits are split out of n in lanes of one word, by multiplications that
// stay within their lanes. n is split into two four-digit halves in 32-bit lanes, each half into
// two-digit quarters in 16-bit lanes (v / 100 as v * 10486 >> 20, exact below 10^4), and each
// quarter into digits in bytes (w / 10 as w * 103 >> 10, exact below 100); every product stays
// below its lane's top (10^4 * 10486 < 2^27, 100 * 103 < 2^14), so no lane carries into the next.
inline std::uint64_t EightDigits(std::uint32_t n)
{
    static_assert(std::endian::native == std::endian::little, "the digits are laid out in a little-endian word");
    std::uint64_t x = std::uint64_t(n / 10000) | (std::uint64_t(n % 10000) << 32);
    const std::uint64_t hundreds = ((x * 10486) >> 20) & 0x0000007F0000007FULL;
    x = hundreds | ((x - hundreds * 100) << 16);
    const std::uint64_t tens = ((x * 103) >> 10) & 0x000F000F000F000FULL;
    x = tens | ((x - tens * 10) << 8);
    return x | 0x3030303030303030ULL;
}

// The digits of n below 10^Count, Count of them (leading zeros kept), ending at `at`; returns
// their start.
template <int Count>
char* FixedDigitsBefore(char* at, std::uint32_t n)
{
    static_assert(Count >= 1 && Count <= 9, "a short value has one to nine decimals");
    char* const start = at - Count;
    char* next = start;
    if constexpr (Count == 9) {
        *next++ = char('0' + n / 100000000);
        n %= 100000000;
    }
    const std::uint64_t digits = EightDigits(n);
    constexpr int kTaken = Count < 8 ? Count : 8;
    std::memcpy(next, reinterpret_cast<const char*>(&digits) + 8 - kTaken, kTaken);
    return start;
}

}  // namespace CFormatDetail

// The scale, the split of the scaled value at the point and the decimals' digits are all fixed
// by the precision, so a value takes no loops and no divisions by a variable.
template <int Precision>
inline char* WriteShortFixedOf(char* at, double value, int width)
{
    using namespace CFormatDetail;
    static_assert(Precision >= 0 && Precision <= 9, "a short value has at most nine decimals");
    constexpr std::uint64_t kScale = kPowersOfTen[Precision];
    const double magnitude = std::fabs(value);
    // Neither infinities nor NaN are below 1e9.
    if (!(magnitude < 1e9) || width > kShortFixedRoom)
        return nullptr;
    // Most values are settled by the rounded product alone: it is within half a unit in its
    // last place of the exact one, so a fraction clear of one half by more than that rounds
    // as the exact product does. Only products this close to a tie are worked out exactly.
    // (Below 1e9 with up to six decimals the product is always below 2^53.)
    // The rounding itself takes no branch, as which way a value's last decimal goes is anybody's
    // guess; the conversions go through the signed type, one instruction each way (the product
    // is below 1e18).
    const double product = magnitude * double(kScale);
    const auto whole = std::int64_t(product);
    const double fraction = product - double(whole);  // exact below 2^53
    auto scaled = std::uint64_t(whole + std::int64_t(fraction > 0.5));
    if ((Precision > 6 && !(product < 0x1p53)) || !(std::fabs(fraction - 0.5) > product * 0x1p-50)) [[unlikely]]
        scaled = ExactScaled(value, Precision);
    // At most 1e9 before the point and below 1e9 after it: both fit in 32 bits.
    auto before = std::uint32_t(scaled / kScale);
    const auto decimals = std::uint32_t(scaled % kScale);
    int digits = 1;  // before the point, at least one; at most ten (1e9 rounded up)
    while (before >= kPowersOfTen[digits])
        ++digits;
    const bool negative = std::signbit(value);
    const int length = int(negative) + digits + (Precision > 0 ? 1 + Precision : 0);
    if (length < width) {
        // The room is kShortFixedRoom, the widest field: spaces over all of it cost one store.
        std::memset(at, ' ', kShortFixedRoom);
        at += width - length;
    }
    if (negative)
        *at++ = '-';
    char* const end = at + length - int(negative);
    char* point = end;
    if constexpr (Precision > 0) {
        point = FixedDigitsBefore<Precision>(end, decimals);
        *--point = '.';
    }
    // The digits before the point, two at a time; most values have one or two.
    while (before >= 100) {
        point -= 2;
        std::memcpy(point, kDigitPairs + 2 * (before % 100), 2);
        before /= 100;
    }
    if (before >= 10)
        std::memcpy(point - 2, kDigitPairs + 2 * before, 2);
    else
        point[-1] = char('0' + before);
    return end;
}
