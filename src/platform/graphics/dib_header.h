#pragma once

#include <optional>

#include "platform/base/byte_reader.h"
#include "platform/graphics/color.h"
#include "platform/graphics/geometry.h"

namespace velk {

inline constexpr std::string_view kBmpSignature = "BM";
inline constexpr uint32_t kBmpFileHeaderSize = 14;
inline constexpr uint32_t kDibInfoHeaderSize = 40;

enum class DibCompression : uint32_t { None = 0, Rle8 = 1, Rle4 = 2, BitFields = 3, AlphaBitFields = 6 };

struct DibMasks {
    uint32_t Red = 0, Green = 0, Blue = 0, Alpha = 0;
    friend constexpr bool operator==(DibMasks, DibMasks) = default;
};

inline constexpr DibMasks kMasks555 = {0x7C00, 0x03E0, 0x001F};
inline constexpr DibMasks kMasks565 = {0xF800, 0x07E0, 0x001F};
inline constexpr DibMasks kMasks888 = {0xFF0000, 0x00FF00, 0x0000FF};

// What every version of a device-independent bitmap's header comes down to.
struct DibHeader {
    TSize Size;
    bool TopDown = false;
    unsigned BitsPerPixel = 0;
    DibCompression Compression = DibCompression::None;
    DibMasks Masks;       // Above 8 bits; the usual ones where the header names none.
    ColorTable Colors{};  // Up to 8 bits; black where the file gives none.

    bool IsIndexed() const { return BitsPerPixel <= 8; }
    bool IsRunLengthCoded() const { return Compression == DibCompression::Rle8 || Compression == DibCompression::Rle4; }
};

// A metafile may store 16-bit indexes into its selected palette in place of a bitmap's colours.
using LogicalPalette = std::optional<std::span<const Bgr>>;

// Reads the header with its masks and as much of its colour table as there is, and so stops where the bits of a
// packed bitmap begin. Throws EBadData for a layout that the decoder does not know.
DibHeader ReadDibHeader(ByteReader& in, LogicalPalette palette = {});

}  // namespace velk
