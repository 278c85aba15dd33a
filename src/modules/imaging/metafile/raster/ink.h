#pragma once

#include <array>
#include <functional>
#include <optional>

#include "modules/imaging/metafile/raster/geometry.h"
#include "platform/graphics/bitmap.h"

namespace velk::metafile {

// What a shape is filled with. Paint changes a run of pixels, the first of which lies at the given place.
// An ink refers to the bitmaps that it was made from.
struct Ink {
    std::function<void(TPoint, std::span<Bgr>)> Paint;
    double PixelCost = 0;

    explicit operator bool() const { return Paint != nullptr; }
};

// The values are those of the file formats.
enum class Hatch : uint8_t { Horizontal, Vertical, Falling, Rising, Cross, DiagonalCross };

// A truth table over the bits of pattern, source and destination; the destination is the lowest bit of its index.
class RasterOperation {
public:
    static constexpr RasterOperation FromTernaryCode(uint32_t code) { return RasterOperation(code >> 16); }
    // The codes 1 to 16 that combine a pen or a brush with the destination.
    static constexpr RasterOperation FromBinaryCode(uint32_t code) {
        return RasterOperation(((code - 1) & 3) * 0x05 | ((code - 1) >> 2 & 3) * 0x50);
    }

    explicit constexpr RasterOperation(uint32_t table) : table_(static_cast<uint8_t>(table)) {}

    constexpr bool UsesPattern() const { return table_ >> 4 != (table_ & 0x0F); }
    constexpr bool UsesSource() const { return (table_ >> 2 & 0x33) != (table_ & 0x33); }
    constexpr bool UsesDestination() const { return (table_ >> 1 & 0x55) != (table_ & 0x55); }
    constexpr uint8_t Table() const { return table_; }
    friend constexpr bool operator==(RasterOperation, RasterOperation) = default;

private:
    uint8_t table_;
};

inline constexpr RasterOperation kCopyPattern{0xF0}, kCopySource{0xCC}, kKeepDestination{0xAA},
    kInvertDestination{0x55};

struct GradientVertex {
    Point Place;
    Bgr Color;
};

// `amount` is out of 255.
constexpr Bgr Mix(Bgr from, Bgr to, unsigned amount) {
    const auto mix = [&](unsigned a, unsigned b) {
        return static_cast<uint8_t>((a * (255 - amount) + b * amount + 127) / 255);
    };
    return {mix(from.B, to.B), mix(from.G, to.G), mix(from.R, to.R)};
}

Ink SolidInk(Bgr color);
// In these two, one dot of the pattern takes `cell` pixels a side. Without a background, the gaps of a hatch stay.
Ink HatchInk(Hatch hatch, Bgr color, std::optional<Bgr> background, int cell);
// With a pair of colours, they replace the black and the white of the tile.
Ink TileInk(const TBitmap& tile, std::optional<std::array<Bgr, 2>> colors, TPoint origin, int cell);
Ink GradientInk(const std::array<GradientVertex, 3>& triangle);

// Each pixel takes the nearest of the image; `toImage` leads from the one to the other.
Ink ImageInk(const TBitmap& image, const Transform& toImage);
// Lays colours that are already multiplied by their opacity, whose grays an equally large image holds, over the pixels.
Ink BlendInk(const TBitmap& image, const TBitmap& opacity, const Transform& toImage);

// None when the operation changes nothing or needs an ink that is missing.
Ink CombinedInk(RasterOperation operation, Ink pattern, Ink source = {});

}  // namespace velk::metafile
