#pragma once

#include "picture/png/png_format.h"
#include "platform/graphics/bitmap.h"

namespace velk {

// Makes the brightest of four gray levels the brightest of sixteen.
inline constexpr unsigned kTwoBitGrayScale = 5;

// The decoded pixels of a PNG picture, as planes of one size. A plane that the picture does not need is empty.
struct PngImageStore {
    // Colours, gray levels or indexes. Of 16-bit samples it holds the high bytes, and 2-bit samples take 4 bits.
    TBitmap Dib;
    // Laid out like Dib.
    TBitmap LowByteData;
    TBitmap AlphaData;
    // 0 where the file's pixel was the transparent one, else 255: gamma and the loss of the low bytes make pixels
    // equal in Dib that differed in the file.
    TBitmap KeyAlpha;

    // The same planes in another size, all zero.
    PngImageStore Like(TSize size) const;
    // The content stays at the top left, and new area is zero and opaque.
    void Resize(TSize size);
};

// Some of the pixels in one row of a store.
struct PngPixelRun {
    int Row = 0;
    PngSpacing Columns;
};

// Both stores have the same planes.
void CopyPixels(const PngImageStore& source, PngPixelRun from, PngImageStore& target, PngPixelRun to, int count);

}  // namespace velk
