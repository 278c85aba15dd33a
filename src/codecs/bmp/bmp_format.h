#pragma once

#include "core/params/settings.h"
#include "platform/base/byte_reader.h"
#include "platform/base/numbers.h"
#include "platform/graphics/dib_header.h"

// What bitmap files, icons and cursors share.
namespace velk::bmp {

inline constexpr uint32_t kCoreHeaderSize = 12, kOs2HeaderSize = 64;

// In run-length data, a count of 0 is followed by one of these or by the number of literal pixels.
enum Escape : uint8_t { kEndOfLine, kEndOfBitmap, kDelta, kFewestLiterals };

struct InfoHeader {
    uint32_t Size;
    int32_t Width, Height;
    uint16_t Planes, Bits;
    DibCompression Compression;
    uint32_t DataSize;
    int32_t PixelsPerMetreX, PixelsPerMetreY;
    uint32_t ColorsUsed, ColorsImportant;
    DibMasks Masks;
};

// What a short header lacks is zero.
inline InfoHeader ParseInfoHeader(ByteView stored) {
    std::array<uint8_t, kOs2HeaderSize> padded{};
    CopyBytes(stored, padded);
    ByteReader in(padded);
    const uint32_t size = in.U32LE();
    if (size == kCoreHeaderSize) return {size, in.U16LE(), in.U16LE(), in.U16LE(), in.U16LE()};
    return {size,       in.I32LE(), in.I32LE(), in.U16LE(), in.U16LE(), DibCompression{in.U32LE()},
            in.U32LE(), in.I32LE(), in.I32LE(), in.U32LE(), in.U32LE(), {in.U32LE(), in.U32LE(), in.U32LE()}};
}

inline int ToDpi(int32_t pixelsPerMetre, int fallback) {
    const int dpi = Round(pixelsPerMetre / 100.0 * 2.54);
    return dpi > 0 ? dpi : fallback;
}

inline std::vector<Bgr> ParseColors(ByteReader in, size_t entryBytes) {
    std::vector<Bgr> colors;
    while (in.Left() >= entryBytes) colors.push_back(ViewAs<Bgr>(in.Take(entryBytes)).front());
    return colors;
}

inline ColorTable TableOf(std::span<const Bgr> colors) {
    ColorTable table{};
    std::ranges::copy(colors.first(std::min(colors.size(), table.size())), table.begin());
    return table;
}

}  // namespace velk::bmp
