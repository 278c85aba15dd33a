/*
 * Owns one block of pixel bits and finds rows in it from the width, height and depth that Allocate
 * records, which are reset together with the block.
 */
#pragma once

#include "core/image/allocators.h"
#include "platform/graphics/dib_section.h"

namespace velk {

// A bare buffer of bottom-up rows. Allocating throws std::bad_alloc.
class TWorkBitmap {
public:
    TWorkBitmap() = default;
    TWorkBitmap(int width, int height, unsigned bitsPerPixel) { Allocate(width, height, bitsPerPixel); }

    // An unchanged shape keeps its content; a new one starts as zeros.
    void Allocate(int width, int height, unsigned bitsPerPixel) {
        if (size_ == TSize{width, height} && bitsPerPixel_ == bitsPerPixel) return;
        // The old bits go before new ones are asked for, so the two never take memory at once, and
        // a throw leaves an empty bitmap.
        FreeBits();
        if (width < 1 || height < 1) return;
        bits_ = TaggedAlloc(CalcRowBytes(width, bitsPerPixel) * height);
        if (!bits_) throw std::bad_alloc();
        size_ = {width, height};
        bitsPerPixel_ = bitsPerPixel;
    }
    void FreeBits() { *this = {}; }

    TSize Size() const { return size_; }
    int Width() const { return size_.Width; }
    int Height() const { return size_.Height; }
    unsigned BitsPerPixel() const { return bitsPerPixel_; }
    size_t RowBytes() const { return CalcRowBytes(size_.Width, bitsPerPixel_); }

    ByteSpan GetRow(int y) { return RowAt(y); }
    ByteView GetRow(int y) const { return RowAt(y); }

private:
    // Row 0 is the last in memory: with 3 rows it starts at 2 * RowBytes().
    ByteSpan RowAt(int y) const { return bits_.Span().subspan(RowBytes() * (Height() - 1 - y), RowBytes()); }

    TSize size_;
    unsigned bitsPerPixel_ = 0;
    MemoryBlock bits_;
};

}  // namespace velk
