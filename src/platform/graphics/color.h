#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>

namespace velk {

// One 24-bit pixel as it lies in memory.
struct Bgr {
    uint8_t B = 0, G = 0, R = 0;
    friend constexpr bool operator==(Bgr, Bgr) = default;
};

struct Bgra {
    uint8_t B = 0, G = 0, R = 0, A = 0;
    friend constexpr bool operator==(Bgra, Bgra) = default;
};

// Every byte is a valid index, so a file's pixels can look it up unchecked.
using ColorTable = std::array<Bgr, 256>;

// A platform colour: red in the low byte, then green and blue.
using TColor = uint32_t;

constexpr Bgr MakeRGB(uint8_t red, uint8_t green, uint8_t blue) { return {.B = blue, .G = green, .R = red}; }
constexpr Bgr MakeGray(uint8_t level) { return {level, level, level}; }

constexpr Bgr PlatformColorToRGB(TColor color) { return MakeRGB(color & 0xFF, color >> 8 & 0xFF, color >> 16 & 0xFF); }
constexpr TColor ToPlatformColor(Bgr color) { return color.R | color.G << 8 | color.B << 16; }

inline constexpr Bgr kBlack = MakeGray(0);
inline constexpr Bgr kWhite = MakeGray(255);

// The pixel's colours are not yet multiplied by its alpha.
constexpr Bgr OverWhite(Bgra pixel) {
    const auto blend = [&](uint8_t level) { return static_cast<uint8_t>(255 - ((255 - level) * pixel.A + 127) / 255); };
    return {blend(pixel.B), blend(pixel.G), blend(pixel.R)};
}

// Black where `colors` has no entry.
inline ColorTable TableOf(std::span<const Bgr> colors) {
    ColorTable table{};
    std::ranges::copy(colors.first(std::min(colors.size(), table.size())), table.begin());
    return table;
}

// Entry i of `count` evenly spaced grays from black to white.
constexpr ColorTable GrayRamp(int count = 256) {
    ColorTable table{};
    for (int i = 1; i < count; ++i) table[i] = MakeGray(static_cast<uint8_t>(i * 255 / (count - 1)));
    return table;
}

}  // namespace velk
