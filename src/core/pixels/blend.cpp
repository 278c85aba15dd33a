/*
 * Combines two colours by a blend mode. SelectBlendOperator turns the mode into an entry of a
 * table, and the caller then applies that operator to pairs of top and base pixels. Most entries
 * wrap an integer formula on one channel, which EachChannel runs for red, green and blue; others
 * swap the layers, take over a channel, or mix in HSL.
 */
#include "core/pixels/blend.h"

#include <numbers>

#include "core/pixels/color_spaces.h"
#include "platform/base/numbers.h"

// In the formulas s is a channel of the top layer and d the same channel of the base.
namespace velk {
namespace {

// Half a cosine wave that rises from 0 at index 0 to 128 at index 255.
std::array<int, 256> BuildCosineTable() {
    std::array<int, 256> table{};
    for (int i = 0; i < std::ssize(table); ++i) table[i] = Round(64 - std::cos(i * std::numbers::pi / 255) * 64);
    return table;
}

int CosineInterpolation(int s, int d) {
    static const std::array<int, 256> table = BuildCosineTable();
    // Two full channels add up to 256, one more than a byte holds.
    return std::min(table[s] + table[d], 255);
}

// A quotient that ends at 255, where a division by zero ends too.
constexpr int Capped(int dividend, int divisor) { return divisor == 0 ? 255 : std::min(dividend / divisor, 255); }

// Both shifted products are at most 253, so the XOR with 255 is a plain 255 - x. For d = 100, s =
// 64 gives 50 and s = 192 gives 179.
constexpr int HardLight(int s, int d) { return s < 128 ? s * d >> 7 : ((255 - s) * (255 - d) >> 7) ^ 255; }
// A top channel of 255 gives 255 even over black; s = 128 over d = 64 gives 16384 / 127 = 129.
constexpr int Dodge(int s, int d) { return Capped(d * 256, 255 - s); }
// The mirror of Dodge: s = 0 gives 0, even over white.
constexpr int Burn(int s, int d) { return 255 - Capped((255 - d) * 256, s); }
constexpr int SoftDodge(int s, int d) {
    // The branches meet near 128 where s + d is about 255. In the second one d is at least 1, so
    // only s = 255 with d = 0 divides by zero.
    return s + d < 256 ? Capped(d * 128, 255 - s) : 255 - Capped((255 - s) * 128, d);
}
constexpr int Reflect(int s, int d) { return Capped(d * d, 255 - s); }
constexpr int Freeze(int s, int d) { return 255 - Capped((255 - d) * (255 - d), s); }

int SoftLight(int s, int d) {
    // 65025 is 255 * 255. A black top gives d * d / 255, and s near 127 leaves d almost unchanged.
    if (d < 128) return ((255 - 2 * s) * d + 510 * s) * d / 65025;
    // Dividing by 16 stands in for the root of 255, which is slightly less, so the sum can pass
    // the range: s = 0 and d = 255 give -254 + 510 = 256, hence the cap.
    return std::min(Round(std::sqrt(d) * (2 * s - 255)) / 16 + (255 - s) * 2 * d / 255, 255);
}

constexpr int SoftLight2(int s, int d) {
    const int product = d * s >> 8;
    // Moves from the multiplied value towards the screened one by d / 256. For s = 128 and d = 64
    // these are 32 and 161, and the result is 32 + 32 = 64.
    return product + (d * (255 - (255 - d) * (255 - s) / 256 - product) >> 8);
}

// Only the low 8 bits of a result count.
template <auto Formula>
Bgr EachChannel(Bgr top, Bgr base) {
    return MakeRGB(Formula(top.R, base.R), Formula(top.G, base.G), Formula(top.B, base.B));
}

// Makes the base the s of the formula, which matters for the asymmetric ones such as Dodge.
template <auto Formula>
Bgr LayersSwapped(Bgr first, Bgr second) {
    return EachChannel<Formula>(second, first);
}

template <uint8_t Bgr::*Channel>
Bgr ChannelOfTop(Bgr top, Bgr base) {
    base.*Channel = top.*Channel;
    return base;
}

// Parts that are not named keep the base's values.
template <double Hsl::*... Parts>
Bgr HslPartsOfTop(Bgr top, Bgr base) {
    const Hsl from = RGBToHSL(top);
    Hsl mixed = RGBToHSL(base);
    ((mixed.*Parts = from.*Parts), ...);
    return HSLToRGB(mixed);
}

// In the order of TBlendMode.
constexpr BlendOperator kOperators[] = {
    [](Bgr top, Bgr) { return top; },
    EachChannel<[](int s, int d) { return d * s / 256; }>,
    EachChannel<[](int s, int d) { return ((255 - d) * (255 - s) >> 8) ^ 255; }>,
    EachChannel<[](int s, int d) { return std::min(d, s); }>,
    EachChannel<[](int s, int d) { return std::max(d, s); }>,
    EachChannel<[](int s, int d) { return std::abs(d - s); }>,
    EachChannel<[](int s, int d) { return s + d - d * s / 128; }>,
    EachChannel<[](int s, int d) { return 255 - std::abs(255 - s - d); }>,
    EachChannel<CosineInterpolation>,
    EachChannel<[](int s, int d) { return ClampByte(d + 2 * s - 256); }>,
    EachChannel<SoftLight>,
    EachChannel<HardLight>,
    EachChannel<Dodge>,
    EachChannel<Burn>,
    EachChannel<SoftDodge>,
    LayersSwapped<SoftDodge>,
    EachChannel<[](int s, int d) { return ClampByte(d + s); }>,
    EachChannel<[](int s, int d) { return ClampByte(d + s - 255); }>,
    EachChannel<Reflect>,
    LayersSwapped<Reflect>,
    EachChannel<Freeze>,
    LayersSwapped<Freeze>,
    ChannelOfTop<&Bgr::R>,
    ChannelOfTop<&Bgr::G>,
    ChannelOfTop<&Bgr::B>,
    LayersSwapped<HardLight>,
    EachChannel<[](int s, int d) { return d / std::max(s, 1); }>,
    EachChannel<[](int s, int d) { return d | s; }>,
    EachChannel<[](int s, int d) { return d & s; }>,
    EachChannel<[](int s, int d) { return d ^ s; }>,
    EachChannel<[](int s, int d) { return (d + s) / 2; }>,
    EachChannel<SoftLight2>,
    LayersSwapped<Dodge>,
    LayersSwapped<Burn>,
    HslPartsOfTop<&Hsl::Hue>,
    HslPartsOfTop<&Hsl::Saturation>,
    HslPartsOfTop<&Hsl::Hue, &Hsl::Saturation>,
    HslPartsOfTop<&Hsl::Hue, &Hsl::Lightness>,
};
// Catches an entry too many or too few, but not two entries in the wrong order.
static_assert(std::size(kOperators) == static_cast<size_t>(TBlendMode::HueAndLightness) + 1);

}  // namespace

BlendOperator SelectBlendOperator(TBlendMode mode) {
    // Bit 7 of the mode is ignored, so 0x85 selects entry 5. A number past the table falls back to
    // entry 0, which returns the top colour.
    const size_t number = static_cast<size_t>(mode) & 0x7F;
    return kOperators[number < std::size(kOperators) ? number : 0];
}

}  // namespace velk
