#pragma once

#include "platform/graphics/orientation.h"

// Each makes its bitmaps 24-bit first.
namespace velk {

inline void CopyToBitmap24(TBitmap& source, TBitmap& target) {
    source.SetPixelFormat(pf24bit);
    target = source;
}

// For a source that is not needed afterwards: its pixels are handed over.
inline void CopyToBitmap24(TBitmap&& source, TBitmap& target) {
    source.SetPixelFormat(pf24bit);
    target = std::move(source);
}

// Without memory for the turned picture these throw, and the picture stays as it was.
inline void Rotate90CW(TBitmap& bitmap) { Reorient(bitmap, Orientation::TurnClockwise); }
inline void Rotate90CCW(TBitmap& bitmap) { Reorient(bitmap, Orientation::TurnCounterClockwise); }
inline void Rotate180(TBitmap& bitmap) { Reorient(bitmap, Orientation::HalfTurn); }

}  // namespace velk
