#pragma once

#include "platform/graphics/color.h"
#include "platform/graphics/geometry.h"
#include "platform/system/memory.h"

namespace velk {

// pfDevice is the format of a bitmap that was never given one; its pixels lie like those of pf24bit.
enum class TPixelFormat : uint8_t { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit };
using enum TPixelFormat;

// The most bytes that one picture may take. Fuzzing lowers it, since huge pictures only slow the search.
#ifndef VELK_MAX_PICTURE_BYTES
#define VELK_MAX_PICTURE_BYTES INT32_MAX
#endif
inline constexpr uint64_t kMaxPictureBytes = VELK_MAX_PICTURE_BYTES;

constexpr unsigned StoredBitsOf(TPixelFormat format) {
    constexpr unsigned kBits[] = {24, 1, 4, 8, 16, 16, 24, 32};
    return kBits[static_cast<size_t>(format)];
}

constexpr uint64_t CalcRowBytes(uint64_t width, unsigned bitsPerPixel, unsigned alignBits = 32) {
    return (width * bitsPerPixel + alignBits - 1) / alignBits * (alignBits / 8);
}

// The first of the nearest.
uint8_t NearestColorIndex(std::span<const Bgr> colors, Bgr color);

// The pixels behind a bitmap or a handle: top-down rows aligned to four bytes, and the colours of indexed formats.
class DibSection {
public:
    // Every byte starts as zero. Throws ERangeError for a size that is empty or too large.
    DibSection(TSize size, TPixelFormat format);

    TSize Size() const { return size_; }
    TPixelFormat Format() const { return format_; }
    size_t RowBytes() const { return rowBytes_; }
    ByteSpan Memory() const { return memory_.Span(); }
    ByteSpan Row(int y) const { return Memory().subspan(y * rowBytes_, rowBytes_); }

    // One for each value of a pixel; none in the formats above 8 bits.
    std::span<const Bgr> Colors() const;
    void SetColors(std::span<const Bgr> colors);

    // Convert between this format and 24 bits. Writing an indexed format takes the nearest of its colours.
    void ReadRow(int y, std::span<Bgr> pixels) const;
    void WriteRow(int y, int firstX, std::span<const Bgr> pixels);

    void FillRows(int first, int end, Bgr color);
    // For a picture that is read once from the top: its memory goes back to the system as the reading proceeds.
    void GiveUpRow(int y) { memory_.GiveUp(y * rowBytes_, (y + 1) * rowBytes_); }

private:
    TSize size_;
    TPixelFormat format_;
    size_t rowBytes_;
    MemoryBlock memory_;
    ColorTable colors_;
};

}  // namespace velk
