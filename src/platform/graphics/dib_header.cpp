/*
 * Reads a bitmap's header, masks and colours, and leaves the reader right behind them, where a
 * packed bitmap has its bits. ReadDibHeader checks the header's size, then the dimensions and
 * layout, before it reads masks and colours, which must be taken in that order because they lie so
 * in the data.
 */
#include "platform/graphics/dib_header.h"

namespace velk {
namespace {

constexpr uint32_t kV2HeaderSize = 52, kV3HeaderSize = 56, kV4HeaderSize = 108, kV5HeaderSize = 124;
constexpr uint32_t kShortestOs2Header = 16;

bool IsWindowsHeader(uint32_t size) {
    return size == kDibInfoHeaderSize || size == kV2HeaderSize || size == kV3HeaderSize || size == kV4HeaderSize ||
           size == kV5HeaderSize;
}

bool IsKnownLayout(const DibInfoFields& fields, uint32_t headerSize) {
    const bool direct = fields.Bits == 16 || fields.Bits == 24 || fields.Bits == 32;
    switch (fields.Compression) {
        // Allows 1, 2, 4 and 8 bits besides the direct formats; 0 and 3 fail the single-bit test.
        case DibCompression::None: return direct || (fields.Bits <= 8 && std::has_single_bit(fields.Bits));
        case DibCompression::Rle8: return fields.Bits == 8;
        case DibCompression::Rle4: return fields.Bits == 4;
        // OS/2 gave these numbers other meanings.
        case DibCompression::BitFields:
        case DibCompression::AlphaBitFields: return direct && IsWindowsHeader(headerSize);
    }
    // Reached by numbers outside the enumeration, since the field is cast from the file unchecked.
    return false;
}

DibMasks ReadMasks(ByteReader& in, const DibInfoFields& fields, uint32_t headerSize) {
    DibMasks masks = fields.Bits == 16 ? kMasks555 : kMasks888;
    if (fields.Compression == DibCompression::None) {
        // Without bit fields, a header can still declare that the spare bits are alpha.
        const uint32_t spare = fields.Bits == 16 ? 0x8000 : 0xFF000000;
        // Only a mask of exactly the spare bits counts as alpha; with any other the pixels are
        // read as opaque.
        if (IsWindowsHeader(headerSize) && fields.Bits != 24 && fields.Masks.Alpha == spare) masks.Alpha = spare;
        return masks;
    }
    masks = fields.Masks;
    // The shortest Windows header has its masks behind it, longer ones inside. One of 52 bytes
    // ends before the alpha mask, which the padding in ParseDibInfoFields makes zero.
    if (headerSize == kDibInfoHeaderSize) {
        masks = {in.U32LE(), in.U32LE(), in.U32LE()};
        if (fields.Compression == DibCompression::AlphaBitFields) masks.Alpha = in.U32LE();
    }
    Require((masks.Red | masks.Green | masks.Blue) != 0, "bit fields without a colour");
    return masks;
}

// A metafile's bitmap may index its logical palette in place of colours.
ColorTable ParseLogicalColors(ByteView table, std::span<const Bgr> palette) {
    ColorTable colors{};
    ByteReader in(table);
    for (size_t i = 0; i < colors.size() && in.Left() >= sizeof(uint16_t) && !palette.empty(); ++i)
        colors[i] = palette[in.U16LE() % palette.size()];
    return colors;
}

}  // namespace

DibInfoFields ParseDibInfoFields(ByteView stored) {
    // Zero padding lets a short header be read like a long one: fields that it lacks become 0,
    // which for the compression means none.
    std::array<uint8_t, kV3HeaderSize> padded{};
    CopyBytes(stored, padded);
    ByteReader in(padded);
    const uint32_t size = in.U32LE();
    if (size == kDibCoreHeaderSize)
        return {.Size = size, .Width = in.U16LE(), .Height = in.U16LE(), .Planes = in.U16LE(), .Bits = in.U16LE()};
    // Braced initializers are evaluated from left to right, so the fields must stay in their
    // stored order.
    return {.Size = size,
            .Width = in.I32LE(),
            .Height = in.I32LE(),
            .Planes = in.U16LE(),
            .Bits = in.U16LE(),
            .Compression = DibCompression{in.U32LE()},
            .ImageBytes = in.U32LE(),
            .PixelsPerMetreX = in.I32LE(),
            .PixelsPerMetreY = in.I32LE(),
            .ColorsUsed = in.U32LE(),
            .ColorsImportant = in.U32LE(),
            .Masks = {in.U32LE(), in.U32LE(), in.U32LE(), in.U32LE()}};
}

std::vector<Bgr> ParseDibColors(ByteView table, size_t entryBytes) {
    std::vector<Bgr> colors;
    for (ByteReader in(table); colors.size() < std::tuple_size_v<ColorTable> && in.Left() >= entryBytes;) {
        // Each entry has its own reader, so a fourth byte is skipped and the next entry starts in
        // the right place.
        ByteReader entry(in.Take(entryBytes));
        colors.push_back({.B = entry.U8(), .G = entry.U8(), .R = entry.U8()});
    }
    return colors;
}

DibHeader ReadDibHeader(ByteReader& in, LogicalPalette palette) {
    // Reads through a copy, so the size is still there when the whole header is taken below.
    const uint32_t size = ByteReader(in).U32LE();
    const bool core = size == kDibCoreHeaderSize;
    Require(core || IsWindowsHeader(size) || (size >= kShortestOs2Header && size <= kDibOs2HeaderSize),
            "unknown bitmap header");
    const DibInfoFields fields = ParseDibInfoFields(in.Take(size));
    // INT32_MIN has no positive counterpart, so std::abs could not turn it into a height.
    Require(fields.Width > 0 && fields.Height != 0 && fields.Height != INT32_MIN, "bitmap without a size");
    Require(IsKnownLayout(fields, size), "unknown bitmap layout");

    DibHeader header{.Size = {fields.Width, std::abs(fields.Height)},
                     .TopDown = fields.Height < 0,
                     .BitsPerPixel = fields.Bits,
                     .Compression = fields.Compression};
    if (!header.IsIndexed()) header.Masks = ReadMasks(in, fields, size);
    // A count of 0 means a full table for indexed formats, 16 colours at 4 bits. Direct formats
    // may carry a table too, and it is taken so that the reader ends at the bits.
    const uint32_t colorCount = fields.ColorsUsed == 0 && header.IsIndexed() ? 1u << fields.Bits : fields.ColorsUsed;
    const size_t entryBytes = palette ? sizeof(uint16_t) : core ? sizeof(Bgr) : sizeof(Bgra);
    // The product needs 64 bits, as the count comes unchecked from the file. A table cut short
    // gives the entries that are there.
    const ByteView table = in.TakeAtMost(uint64_t{colorCount} * entryBytes);
    header.Colors = palette ? ParseLogicalColors(table, *palette) : TableOf(ParseDibColors(table, entryBytes));
    return header;
}

}  // namespace velk
