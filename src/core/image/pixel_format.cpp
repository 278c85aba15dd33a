/*
 * Converts rows between the stored formats and 24-bit colour, which serves as the common form
 * between them. Each direction picks a per-pixel conversion by format and runs it over as many
 * pixels as the span holds, so row padding is neither read as pixels nor written. Encoding to a
 * gray format goes through RGBToGray and loses the colour.
 */
#include "core/image/pixel_format.h"

#include "core/pixels/color_spaces.h"
#include "core/util/bits.h"
#include "platform/base/numbers.h"

namespace velk {
namespace {

constexpr ColorTable kBlackAndWhite = GrayRamp(2);
constexpr ColorTable kGrays = GrayRamp();
constexpr uint8_t kDarkestWhite = 128;

template <class Stored>
void Decode(ByteView row, std::span<Bgr> pixels, auto colorOf) {
    std::ranges::transform(ViewAs<Stored>(row).first(pixels.size()), pixels.begin(), colorOf);
}

template <class Stored>
void Encode(std::span<const Bgr> pixels, ByteSpan row, auto storedOf) {
    std::ranges::transform(pixels, ViewAs<Stored>(row).begin(), storedOf);
}

// Multiplying by 257 repeats the byte in both halves, so 255 becomes 65535 and 128 becomes 32896.
// The shift by 8 in DecodePixels brings the same byte back.
constexpr uint16_t Widen(uint8_t sample) { return sample * 257; }

// Nudged up where the quotient rounds down, so that truncation brings the same level back.
float ToFraction(uint8_t level) {
    const float fraction = static_cast<float>(level) / 255;
    // The product is truncated just as DecodePixels does it, so the test sees the level that a
    // later decode would give.
    return Trunc(fraction * 255.0) == level ? fraction : std::nextafter(fraction, 1.0F);
}

}  // namespace

void DecodePixels(TPixelFormatKind format, ByteView row, const ColorTable& palette, std::span<Bgr> pixels) {
    switch (format) {
        case pxNoFormat: return std::fill(pixels.begin(), pixels.end(), kBlack);
        // The indexed formats share ExpandRow and differ only in the bits per index and the table;
        // the palette argument matters for px8Palette alone.
        case px1Bit: return ExpandRow(row, 1, kBlackAndWhite, pixels);
        case px8Palette: return ExpandRow(row, 8, palette, pixels);
        case px8Gray: return ExpandRow(row, 8, kGrays, pixels);
        case px16Gray: return Decode<uint16_t>(row, pixels, [](uint16_t gray) { return MakeGray(gray >> 8); });
        case pxRGB24: return Decode<Bgr>(row, pixels, std::identity());
        case px32f: return Decode<float>(row, pixels, [](float gray) { return MakeGray(Trunc(gray * 255.0)); });
        case pxCMYK: return Decode<Cmyk>(row, pixels, CMYKToRGB);
        case pxRGB48: return Decode<Rgb48>(row, pixels, [](Rgb48 p) { return MakeRGB(p.R >> 8, p.G >> 8, p.B >> 8); });
        case pxCIELab: return Decode<Lab>(row, pixels, CIELabToRGBPixel);
        case pxRGB32: return Decode<Bgra>(row, pixels, [](Bgra p) { return MakeRGB(p.R, p.G, p.B); });
    }
}

void EncodePixels(TPixelFormatKind format, std::span<const Bgr> pixels, ByteSpan row) {
    switch (format) {
        case pxNoFormat:
        case px8Palette: return;
        case px1Bit:
            // A gray of 127 gives a 0 bit, black, and 128 gives a 1 bit, white.
            for (size_t x = 0; x < pixels.size(); ++x) SetBit(row, x, RGBToGray(pixels[x]) >= kDarkestWhite);
            return;
        case px8Gray: return Encode<uint8_t>(pixels, row, RGBToGray);
        case px16Gray: return Encode<uint16_t>(pixels, row, [](Bgr c) { return Widen(RGBToGray(c)); });
        case pxRGB24: return Encode<Bgr>(pixels, row, std::identity());
        case px32f: return Encode<float>(pixels, row, [](Bgr c) { return ToFraction(RGBToGray(c)); });
        case pxCMYK: return Encode<Cmyk>(pixels, row, RGBToCMYK);
        case pxRGB48:
            return Encode<Rgb48>(pixels, row, [](Bgr c) { return Rgb48{Widen(c.R), Widen(c.G), Widen(c.B)}; });
        case pxCIELab: return Encode<Lab>(pixels, row, RGBToCIELabPixel);
        case pxRGB32: return Encode<Bgra>(pixels, row, [](Bgr c) { return Bgra{c.B, c.G, c.R, 0}; });
    }
}

}  // namespace velk
