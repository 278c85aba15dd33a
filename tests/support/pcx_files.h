#pragma once

#include "support/pictures.h"

// PCX pictures, and DCX files of them.
namespace velk {

struct PcxLayout {
    TSize Size;
    int Bits, Planes, LineBytes;
    std::string_view Colors = "K";  // As in Sketch, for the header's palette.
    int Encoding = 1;
};

// Red, green and blue of each colour, padded with black to `count` of them.
Bytes PaletteBytes(std::string_view colors, size_t count);

Bytes PcxFile(const PcxLayout& layout, const Bytes& data);

// One pixel of three planes.
Bytes GrayDot(uint8_t level);

Bytes DcxFile(const std::vector<Bytes>& pages);

}  // namespace velk
