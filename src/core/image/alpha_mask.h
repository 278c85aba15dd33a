#pragma once

#include "core/image/work_bitmap.h"

namespace velk {

// The transparency that a reader collects while it decodes: 1 or 8 bits a pixel, where 0 is transparent.
class TAlphaMask {
public:
    // Around the pixels that are not 0; the corners are inclusive.
    struct Bounds {
        int X1 = INT32_MAX, Y1 = INT32_MAX, X2 = 0, Y2 = 0;
        friend bool operator==(Bounds, Bounds) = default;
    };

    // Every pixel starts as 0. Throws std::bad_alloc.
    void AllocateBits(int width, int height, unsigned bitsPerPixel);
    void FreeBits() { bits_.FreeBits(); }

    int Width() const { return bits_.Width(); }
    int Height() const { return bits_.Height(); }
    unsigned BitsPerPixel() const { return bits_.BitsPerPixel(); }
    size_t RowBytes() const { return bits_.RowBytes(); }

    // Whoever writes through a row brings Full and Box up to date afterwards.
    ByteSpan GetRow(int y) { return bits_.GetRow(y); }
    ByteView GetRow(int y) const { return bits_.GetRow(y); }

    // Outside the mask nothing is set, and everything is 0.
    void SetValue(int x, int y, int value);
    int GetValue(int x, int y) const;
    void FillAll(int value);

    void RecomputeBox();
    void RecheckFull();
    bool IsEmpty() const { return Box.X1 == INT32_MAX; }

    Bounds Box;
    bool Full = false;

private:
    bool IsFullValue(int value) const { return BitsPerPixel() == 1 ? value != 0 : value == 255; }
    void WidenBox(int x, int y);

    TWorkBitmap bits_;
};

}  // namespace velk
