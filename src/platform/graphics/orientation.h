#pragma once

#include "platform/graphics/bitmap.h"

namespace velk {

// How a stored picture has to be moved to stand upright, numbered as in TIFF and EXIF.
enum class Orientation : uint8_t {
    Upright = 1,
    Mirror = 2,
    HalfTurn = 3,
    Flip = 4,
    Transpose = 5,
    TurnClockwise = 6,
    Transverse = 7,
    TurnCounterClockwise = 8,
};

// Every orientation is some of these three steps, in this order.
struct OrientationSteps {
    bool Transpose, MirrorColumns, FlipRows;
};

constexpr Orientation OrientationFromTag(int value) {
    return value >= 1 && value <= 8 ? static_cast<Orientation>(value) : Orientation::Upright;
}

constexpr OrientationSteps StepsOf(Orientation orientation) {
    const int index = static_cast<int>(orientation) - 1;
    return {.Transpose = index >= 4, .MirrorColumns = index % 4 == 1 || index % 4 == 2, .FlipRows = index % 4 >= 2};
}

// The bitmap becomes 24-bit. When memory runs out, it is otherwise left as it was.
void Reorient(TBitmap& bitmap, Orientation orientation);

}  // namespace velk
