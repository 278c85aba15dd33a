#include "picture/color/lab.h"

#include "platform/base/numbers.h"

namespace velk {
namespace {

// The sRGB transfer curve with its rounding, without a power for each sample: a table gives the level at the start of
// a cell, and the cells are so narrow that the level steps at most once inside any of them.
class TransferCurve {
public:
    TransferCurve() {
        for (int level = 0; level < 255; ++level) stepAbove_[level] = ToLinear((level + 0.5) / 255);
        stepAbove_[255] = HUGE_VAL;
        for (int cell = 0; cell <= kCells; ++cell)
            levelOfCell_[cell] = std::ranges::upper_bound(stepAbove_, 1.0 * cell / kCells) - stepAbove_.begin();
    }

    uint8_t operator()(double linear) const {
        linear = std::clamp(linear, 0.0, 1.0);
        const uint8_t level = levelOfCell_[static_cast<int>(linear * kCells)];
        return level + (linear >= stepAbove_[level]);
    }

private:
    static constexpr int kCells = 4096;

    static double ToLinear(double value) {
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    }

    std::array<double, 256> stepAbove_;
    std::array<uint8_t, kCells + 1> levelOfCell_;
};

struct Xyz {
    double X, Y, Z;
};

Xyz ToXyz(double lightness, double a, double b) {
    constexpr double kEndOfLinearPart = 7.9996;
    if (lightness < kEndOfLinearPart) {
        const double y = lightness / 903.3;
        return {y + a / 3893.5, y, y - b / 1557.4};
    }
    const auto cube = [](double value) { return value * value * value; };
    const double f = (lightness + 16) / 116;
    return {cube(f + a / 500), cube(f), cube(f - b / 200)};
}

}  // namespace

Bgr LabToDisplayColor(double lightness, double a, double b) {
    static const TransferCurve curve;
    const auto [x, y, z] = ToXyz(lightness, a, b);
    return {.B = curve(0.099 * x - 0.198 * y + 1.099 * z),
            .G = curve(-0.952 * x + 1.893 * y + 0.059 * z),
            .R = curve(2.998 * x - 1.458 * y - 0.541 * z)};
}

}  // namespace velk
