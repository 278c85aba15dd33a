#pragma once

#include <array>
#include <span>
#include <utility>

#include "platform/graphics/packed_rows.h"

// Single pixels, from and to the container's own blue, green, red.
namespace velk {

// Each ink is stored inverted: 255 is none.
struct Cmyk {
    uint8_t C, M, Y, K;
    friend constexpr bool operator==(Cmyk, Cmyk) = default;
};

// L runs from 0 to 255 for a lightness of 0 to 100.
struct Lab {
    uint8_t L;
    int8_t A, B;
    friend constexpr bool operator==(Lab, Lab) = default;
};

struct Rgb48 {
    uint16_t R, G, B;
};

// All from 0 to 1.
struct Hsl {
    double Hue, Saturation, Lightness;
};

// In hundredths.
inline constexpr struct {
    int Red = 21, Green = 71, Blue = 8;
} GrayWeights;

constexpr int WeightedGray(Bgr color) {
    return color.R * GrayWeights.Red + color.G * GrayWeights.Green + color.B * GrayWeights.Blue;
}
constexpr uint8_t RGBToGray(Bgr color) { return static_cast<uint8_t>(WeightedGray(color) / 100); }

// A packed colour has red in its third byte and blue in its first, the other way round from a platform colour.
constexpr uint32_t ToPackedColor(Bgr color) { return color.R << 16 | color.G << 8 | color.B; }
constexpr uint32_t SwapRBColor(uint32_t color) { return ToPackedColor(PlatformColorToRGB(color)); }
constexpr bool RGBEqual(Bgr a, Bgr b) { return a == b; }

constexpr Bgr CMYKToRGB(Cmyk ink) {
    return MakeRGB(ink.K * (ink.C + 1) >> 8, ink.K * (ink.M + 1) >> 8, ink.K * (ink.Y + 1) >> 8);
}

constexpr Cmyk RGBToCMYK(Bgr color) {
    const uint8_t black = std::max({color.R, color.G, color.B, uint8_t{1}});
    const auto share = [&](int channel) { return static_cast<uint8_t>(channel * 255 / black); };
    return {share(color.R), share(color.G), share(color.B), black};
}

Bgr YCbCrToRGBPixel(int y, int cb, int cr);

// sRGB with the D65 white.
Lab RGBToCIELabPixel(Bgr color);
Bgr CIELabToRGBPixel(Lab pixel);

Hsl RGBToHSL(Bgr color);
Bgr HSLToRGB(Hsl color);
double HueToChannel(double hue, double high, double low);

inline void ExchangeBytes(uint8_t& a, uint8_t& b) { std::swap(a, b); }
inline void SwapRB(std::span<Bgr> colors) { CopyRowSwapRB(colors, colors); }
inline void BGRToRGB(ByteSpan row) { SwapRB(ViewAs<Bgr>(row)); }
inline void SwapRB48(std::span<Rgb48> row) {
    for (Rgb48& pixel : row) std::swap(pixel.R, pixel.B);
}

}  // namespace velk
