#pragma once

#include "platform/base/text.h"
#include "platform/graphics/bitmap.h"

namespace velk {

struct SaveRequest {
    TBitmap& Bitmap;
    WideView FileName;
    // The quality of a JPEG, the deflate level of a PNG, or the choice of a TIFF's compression.
    int Quality = 0;
    // A file whose metadata is carried over; none when it is empty or does not exist.
    WideView ExifSource;
    // 0 to 3 are 1, 2, 4 and 8 bits, 4 is two samples of 8 bits, and any other value is 24 bits.
    int ColorDepth = -1;
    // Only values above 0 count.
    int DpiX = 0, DpiY = 0;
};

}  // namespace velk
