#pragma once

#include <optional>

#include "platform/base/byte_reader.h"
#include "platform/graphics/color.h"
#include "platform/graphics/geometry.h"

namespace velk {

inline constexpr std::string_view kBmpSignature = "BM";
inline constexpr uint32_t kBmpFileHeaderSize = 14;
inline constexpr uint32_t kDibCoreHeaderSize = 12, kDibInfoHeaderSize = 40, kDibOs2HeaderSize = 64;

enum class DibCompression : uint32_t { None = 0, Rle8 = 1, Rle4 = 2, BitFields = 3, AlphaBitFields = 6 };

struct DibMasks {
    uint32_t Red = 0, Green = 0, Blue = 0, Alpha = 0;
    friend constexpr bool operator==(DibMasks, DibMasks) = default;
};

inline constexpr DibMasks kMasks555 = {0x7C00, 0x03E0, 0x001F};
inline constexpr DibMasks kMasks565 = {0xF800, 0x07E0, 0x001F};
inline constexpr DibMasks kMasks888 = {0xFF0000, 0x00FF00, 0x0000FF};

// In run-length data, a count of 0 is followed by one of these or by the number of literal pixels.
enum DibEscape : uint8_t { kEndOfLine, kEndOfBitmap, kDelta, kFewestLiterals };

// A header's fields as they are stored, of any version.
struct DibInfoFields {
    uint32_t Size;
    int32_t Width, Height;
    uint16_t Planes, Bits;
    DibCompression Compression;
    uint32_t ImageBytes;
    int32_t PixelsPerMetreX, PixelsPerMetreY;
    uint32_t ColorsUsed, ColorsImportant;
    DibMasks Masks;
};

// `stored` starts at the header's size field. The later versions only append fields, and an OS/2 2.x header may stop
// after any: what is missing counts as zero.
DibInfoFields ParseDibInfoFields(ByteView stored);

// As many whole entries of `entryBytes` as `table` holds, up to 256, each starting with blue, green and red.
std::vector<Bgr> ParseDibColors(ByteView table, size_t entryBytes);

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
