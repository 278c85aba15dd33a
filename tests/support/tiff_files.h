#pragma once

#include <tiffio.h>

#include <functional>
#include <map>

#include "platform/base/bytes.h"
#include "platform/graphics/geometry.h"

// TIFF files made by libtiff.
namespace velk {

struct TiffPage {
    TSize Size;
    int Photometric, Bits, Samples;
    // Strips or tiles, before compression. Words are in the processor's byte order.
    std::vector<Bytes> Blocks;
    std::map<uint32_t, int> Tags;
    std::vector<uint16_t> ExtraSamples;
    // The blocks are stored as they are, whatever compression the tags name.
    bool Raw = false;
    // For tags that are not one integer.
    std::function<void(TIFF*)> SetMore;
};

// A palette is red, blue, and black for the rest.
Bytes MakeTiff(const std::vector<TiffPage>& pages, ByteOrder order = ByteOrder::Big);

}  // namespace velk
