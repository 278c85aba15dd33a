#pragma once

#include <optional>

#include "platform/graphics/bitmap.h"

namespace velk {

inline TSize GetGraphicSize(const TGraphic& graphic) { return graphic.GetSize(); }

// Of the EXIF orientations that the loaders obey, 6 and 8 are quarter turns.
inline TSize SizeAfterTurn(TSize size, int orientation) {
    return orientation == 6 || orientation == 8 ? size.Turned() : size;
}

// Shrinks only, and to no side below 1. None when the graphic or the box is empty.
std::optional<TSize> FitSizeInBox(const TGraphic& graphic, TSize box);

// The same in whole numbers that round down, with no side below 2. Empty for an empty picture.
TRect FitRectInBox(TSize picture, TSize box);

// Very small pictures are stretched by the nearest pixel. A failure leaves the target as far as it got.
void ResizeBitmapHalftone(const TBitmap& source, TBitmap& target, TSize size);

}  // namespace velk
