#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>

namespace velk {

// Toward zero, and defined for every value that a file can cause: out of range saturates and NaN gives 0.
template <std::integral T = int, std::floating_point Real>
constexpr T Trunc(Real value) {
    using Limits = std::numeric_limits<T>;
    if (value >= static_cast<Real>(Limits::max())) return Limits::max();
    if (value > static_cast<Real>(Limits::min())) return static_cast<T>(value);
    return value < 0 ? Limits::min() : 0;
}

// To the nearest integer, halves to even.
template <std::integral T = int, std::floating_point Real>
T Round(Real value) {
    return Trunc<T>(std::rint(value));
}

template <std::integral T>
constexpr T DivideRoundingUp(T value, std::type_identity_t<T> divisor) {
    return value / divisor + (value % divisor > 0);
}

constexpr uint8_t ClampByte(int value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); }

}  // namespace velk
