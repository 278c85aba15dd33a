#include "core/util/arithmetic.h"

#include <bit>
#include <limits>
#include <utility>

namespace velk {
namespace {

template <std::floating_point Real>
Real WholePower(Real base, int64_t exponent) {
    Real result = 1;
    for (int64_t rest = std::abs(exponent); rest != 0; rest /= 2, base *= base)
        if (rest % 2 != 0) result *= base;
    return exponent < 0 ? 1 / result : result;
}

// Extended precision throughout, so that a double result is rounded only once.
long double ByLogarithm(long double base, long double exponent) { return std::exp2(exponent * std::log2(base)); }

// Wide enough for the numbers below: x is at least 2^-33, so its exact value p / q has q of at most 2^85, and each
// product of q with a term of at most 2^32 stays below 2^117.
using Wide = __int128_t;

// Whether b lies nearer to p / q than a does, both being convergents or semiconvergents next to each other.
bool IsNearer(Fraction b, Fraction a, Wide p, Wide q) {
    const auto distance = [&](Fraction f, uint32_t scale) {
        const Wide gap = p * f.Denominator - q * f.Numerator;
        return (gap < 0 ? -gap : gap) * scale;
    };
    const Wide byA = distance(a, b.Denominator), byB = distance(b, a.Denominator);
    return byB < byA || (byB == byA && b.Denominator < a.Denominator);
}

}  // namespace

std::optional<Fraction> NearestFraction(double x, uint32_t largestNumerator, uint32_t largestDenominator) {
    if (!(x >= 0) || x > largestNumerator) return std::nullopt;
    // Nothing lies nearer to so small a value than 0.
    if (x * 2 * largestDenominator < 1) return Fraction{0, 1};
    constexpr int kDigits = std::numeric_limits<double>::digits;
    int exponent = 0;
    auto mantissa = static_cast<uint64_t>(std::ldexp(std::frexp(x, &exponent), kDigits));
    int shift = kDigits - exponent;
    if (shift <= 0) return Fraction{static_cast<uint32_t>(mantissa << -shift), 1};
    const int twos = std::min(std::countr_zero(mantissa), shift);
    mantissa >>= twos;
    shift -= twos;
    const Wide p = mantissa, q = Wide{1} << shift;

    // The convergents h / k, each with the one before it; they start as 0 / 1 and 1 / 0.
    Wide h0 = 0, h1 = 1, k0 = 1, k1 = 0;
    for (Wide top = p, bottom = q; bottom != 0;) {
        const Wide term = top / bottom;
        Wide steps = term;
        if (h1 != 0) steps = std::min(steps, (largestNumerator - h0) / h1);
        if (k1 != 0) steps = std::min(steps, (largestDenominator - k0) / k1);
        if (steps < term) {
            // The next convergent has a term too large: the answer is the last one or the largest semiconvergent.
            const Fraction last{static_cast<uint32_t>(h1), static_cast<uint32_t>(k1)};
            const Fraction semi{static_cast<uint32_t>(steps * h1 + h0), static_cast<uint32_t>(steps * k1 + k0)};
            return k1 == 0 || IsNearer(semi, last, p, q) ? semi : last;
        }
        h0 = std::exchange(h1, term * h1 + h0);
        k0 = std::exchange(k1, term * k1 + k0);
        top = std::exchange(bottom, top - term * bottom);
    }
    return Fraction{static_cast<uint32_t>(h1), static_cast<uint32_t>(k1)};
}

long double IntPowerExt(long double base, int exponent) { return WholePower(base, exponent); }

long double PowerExt(long double base, long double exponent) {
    if (base == 0 && exponent > 0) return 0;
    const bool isWhole = std::trunc(exponent) == exponent && std::abs(exponent) <= INT32_MAX;
    return isWhole ? WholePower(base, static_cast<int64_t>(exponent)) : ByLogarithm(base, exponent);
}

double FastPower(double base, double exponent) {
    if (std::abs(exponent) >= INT32_MAX) return base == 0 ? 0 : static_cast<double>(ByLogarithm(base, exponent));
    if (std::trunc(exponent) == exponent) return WholePower(base, static_cast<int64_t>(exponent));
    return static_cast<double>(ByLogarithm(base, exponent));
}

}  // namespace velk
