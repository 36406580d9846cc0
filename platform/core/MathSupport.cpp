/*
 * Turns floating values into 64-bit integers by rounding half to even or truncating, raising an
 * invalid-operation error for NaN or out-of-range results, clamps into int ranges, and maps NaN,
 * zero divisors and infinite results to the library's arithmetic errors.
 */
#include "platform/core/MathSupport.h"

#include "platform/core/Exceptions.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Integer results must lie strictly inside the 64-bit range: 2^63 itself does not.
template <typename F>
long long ToInt64(F integral)
{
    // 2^63 is exact in both double and long double, so the bound itself needs no rounding.
    constexpr F limit = F(9223372036854775808.0L);     // 2^63
    if (!(integral > -limit - 1 && integral < limit))  // also catches NaN
        RaiseInvalidOp();
    return static_cast<long long>(integral);
}

}  // namespace

// nearbyint follows the current rounding mode, which the library never changes from
// round-to-nearest-even.
long long RoundHalfEven(double value) { return ToInt64(std::nearbyint(value)); }
long long RoundHalfEven(long double value) { return ToInt64(std::nearbyintl(value)); }
long long Trunc(double value) { return ToInt64(std::trunc(value)); }
long long Trunc(long double value) { return ToInt64(std::truncl(value)); }

double Int(double value) { return std::trunc(value); }
long double Int(long double value) { return std::truncl(value); }
// The sign of the value is kept: Frac(-2.75) is -0.75.
double Frac(double value) { return value - std::trunc(value); }
long double Frac(long double value) { return value - std::truncl(value); }

int RoundClamp(double value, int lo, int hi)
{
    if (std::isnan(value))
        return lo;
    // Clamping before rounding keeps the cast in range: RoundClamp(3e9, 0, 255) gives 255, and 2.5
    // rounds to 2.
    const double clamped = std::fmin(std::fmax(value, double(lo)), double(hi));
    return static_cast<int>(std::nearbyint(clamped));
}

int ClampToInt(long long value)
{
    return static_cast<int>(
        std::clamp<long long>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

double CheckedDivide(double dividend, double divisor)
{
    if (std::isnan(dividend) || std::isnan(divisor))
        RaiseInvalidOp();
    // 0/0 is an invalid operation; any other number over zero is a division by zero.
    if (divisor == 0) {
        if (dividend == 0)
            RaiseInvalidOp();
        RaiseZeroDivide();
    }
    // A finite quotient can still overflow: 1e308 / 1e-10 is infinite and raises the overflow
    // error.
    return CheckFinite(dividend / divisor);
}

double CheckFinite(double value)
{
    if (std::isnan(value))
        RaiseInvalidOp();
    if (std::isinf(value))
        RaiseOverflow();
    return value;
}
