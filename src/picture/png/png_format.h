#pragma once

#include <array>
#include <span>

#include "picture/level_table.h"
#include "platform/base/bytes.h"
#include "platform/graphics/geometry.h"

// The facts of the file format that reading and writing share.
namespace velk {

enum class PngColorType : uint8_t { Gray = 0, Rgb = 2, Palette = 3, GrayAlpha = 4, Rgba = 6 };
enum class PngInterlace : uint8_t { None, Adam7 };

// The fields of the header chunk, in their order there.
struct PngHeader {
    uint32_t Width = 0, Height = 0;
    uint8_t BitDepth = 0;
    PngColorType ColorType = PngColorType::Gray;
    uint8_t CompressionMethod = 0, FilterMethod = 0;
    PngInterlace InterlaceMethod = PngInterlace::None;

    TSize Size() const { return {static_cast<int>(Width), static_cast<int>(Height)}; }
    bool IsTrueColor() const { return ColorType == PngColorType::Rgb || ColorType == PngColorType::Rgba; }
    bool HasAlpha() const { return ColorType == PngColorType::GrayAlpha || ColorType == PngColorType::Rgba; }
    // Whether the format has this pair of colour type and bit depth.
    bool HasKnownLayout() const;
};

struct PngRowGeometry {
    size_t RowLength;     // Without the byte that names the filter.
    size_t FilterOffset;  // How far back the filters find the pixel to the left.
};

size_t PngRowBytes(const PngHeader& header, size_t pixels);
PngRowGeometry RowGeometry(const PngHeader& header);

// Every so many of a picture's rows, or of a row's pixels.
struct PngSpacing {
    int Start = 0, Step = 1;

    int CountIn(int total) const { return (total - Start + Step - 1) / Step; }
};

// One sweep over the picture. A picture that is not interlaced is a single pass over every pixel.
struct PngPass {
    PngSpacing Rows, Columns;
};

std::span<const PngPass> PassesOf(PngInterlace interlace);

// What the image data inflates to, filter bytes included.
uint64_t FilteredSize(const PngHeader& header, PngInterlace interlace);

}  // namespace velk
