#pragma once

#include <cstdint>
#include <optional>

#include "platform/base/numbers.h"

namespace velk {

constexpr int IMax(int a, int b) { return std::max(a, b); }
constexpr int IMin(int a, int b) { return std::min(a, b); }
constexpr double MaxReal(double a, double b) { return std::max(a, b); }
constexpr double MinReal(double a, double b) { return std::min(a, b); }

// Unlike std::clamp, this has an answer when the limits cross.
constexpr int ILimit(int value, int low, int high) { return value <= low ? low : IMin(value, high); }
inline int ICeil(double value) { return Trunc(std::ceil(value)); }

struct Fraction {
    uint32_t Numerator = 0, Denominator = 1;
    friend bool operator==(const Fraction&, const Fraction&) = default;
};

// The fraction nearest to x >= 0 whose terms lie within the limits, from the continued fraction of x's exact binary
// value; of two as near, the one with the smaller denominator. None when x is larger than the largest numerator, or is
// not a number.
std::optional<Fraction> NearestFraction(double x, uint32_t largestNumerator, uint32_t largestDenominator);

// Whole exponents are worked out by repeated squaring, so that small powers are exact.
long double IntPowerExt(long double base, int exponent);
long double PowerExt(long double base, long double exponent);
double FastPower(double base, double exponent);

}  // namespace velk
