#pragma once

#include "platform/base/errors.h"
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

// Without memory for the turned picture it stays as it was: lying on its side is better than not loading.
inline void TurnIfPossible(TBitmap& bitmap, Orientation turn) {
    Attempt([&] { Reorient(bitmap, turn); });
}
inline void Rotate90CW(TBitmap& bitmap) { TurnIfPossible(bitmap, Orientation::TurnClockwise); }
inline void Rotate90CCW(TBitmap& bitmap) { TurnIfPossible(bitmap, Orientation::TurnCounterClockwise); }
inline void Rotate180(TBitmap& bitmap) { TurnIfPossible(bitmap, Orientation::HalfTurn); }

}  // namespace velk
