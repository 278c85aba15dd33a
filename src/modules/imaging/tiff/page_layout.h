#pragma once

#include <vector>

#include "modules/imaging/tiff/tiff_file.h"
#include "platform/graphics/color.h"
#include "platform/graphics/geometry.h"

namespace velk::imaging {

enum class ColorModel : uint8_t {
    Indexed,  // Gray of either sense, or a palette: one level looked up in a table.
    Rgb,
    Cmyk,
    Other,  // YCbCr, CIELab, LogLuv: what only libtiff's RGBA reader can turn into RGB.
};

enum class AlphaKind : uint8_t { None, Straight, Premultiplied };

// How the pixels of a page are stored.
struct PageLayout {
    TSize Size;
    // Of a tile or a strip.
    TSize BlockSize;
    bool Tiled = false;
    bool Planar = false;
    uint16_t Compression = COMPRESSION_NONE;
    unsigned BitsPerSample = 0, SamplesPerPixel = 0;

    ColorModel Model = ColorModel::Other;
    // Indexed by a sample as it is stored, or by its 8-bit level where it has more bits.
    ColorTable Colors{};
    AlphaKind Alpha = AlphaKind::None;
    // The samples of a pixel that count: the colours, then alpha.
    std::vector<uint16_t> Channels;
};

// Describes the current page and readies its codec. Throws EBadData for a page that cannot be decoded, or only at a
// cost out of all proportion to the file.
PageLayout PreparePage(const TiffFile& file);

}  // namespace velk::imaging
