#include "core/util/arithmetic.h"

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

}  // namespace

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
