#pragma once

#include "platform/graphics/bitmap.h"

namespace velk {

enum class StretchMode : uint8_t {
    NearestPixel,
    HalfTone,  // Each pixel is the exact average of the source area that it covers.
};

// Draws on a bitmap of any format. What falls outside the bitmap is clipped.
class TCanvas {
public:
    explicit TCanvas(TBitmap& bitmap, StretchMode mode = StretchMode::NearestPixel) : bitmap_(bitmap), mode_(mode) {}

    TBitmap& Bitmap() { return bitmap_; }

    void FillRect(TRect area, Bgr color);
    // Stretches a part of another bitmap over the area. Nothing happens unless that part lies inside the source.
    void CopyRect(TRect area, const TBitmap& source, TRect part);

    void Draw(TPoint corner, const TGraphic& graphic) { graphic.Draw(*this, TRect::At(corner, graphic.GetSize())); }
    void StretchDraw(TRect area, const TGraphic& graphic) { graphic.Draw(*this, area); }

private:
    TBitmap& bitmap_;
    StretchMode mode_;
};

}  // namespace velk
