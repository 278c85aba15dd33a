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

template <std::floating_point Real>
Real Power(Real base, Real exponent) {
    if (Trunc(exponent) == exponent) return WholePower(base, Trunc(exponent));
    if (base == 0 && exponent > 0) return 0;
    return std::pow(base, exponent);
}

}  // namespace

long double IntPowerExt(long double base, int exponent) { return WholePower(base, exponent); }
long double PowerExt(long double base, long double exponent) { return Power(base, exponent); }
double FastPower(double base, double exponent) { return Power(base, exponent); }

}  // namespace velk
