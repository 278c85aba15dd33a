/*
 * Turns and mirrors a bitmap so that it stands upright. Reorient splits the orientation into steps
 * and then either rearranges the rows in place or, when width and height change places, builds a
 * second bitmap and assigns it at the end.
 */
#include "platform/graphics/orientation.h"

namespace velk {
namespace {

void MirrorInPlace(TBitmap& bitmap, OrientationSteps steps) {
    const int height = bitmap.GetHeight();
    for (int y = 0; y < (height + 1) / 2; ++y) {
        const int opposite = height - 1 - y;
        if (steps.MirrorColumns) std::ranges::reverse(bitmap.Row(y));
        // The middle row of an odd height is its own opposite and must not be reversed twice: with
        // 5 rows, that is y = 2.
        if (opposite == y) break;
        if (steps.MirrorColumns) std::ranges::reverse(bitmap.Row(opposite));
        if (steps.FlipRows) std::ranges::swap_ranges(bitmap.ScanLine(y), bitmap.ScanLine(opposite));
    }
}

// Copies pixels that lie `step` bytes apart into a row.
void GatherColumn(const uint8_t* top, ptrdiff_t step, std::span<Bgr> row) {
    for (size_t x = 0; x < row.size(); ++x) std::memcpy(&row[x], top + static_cast<ptrdiff_t>(x) * step, sizeof(Bgr));
}

// Walking down a whole column would fetch a cache line for each pixel, so both bitmaps are visited tile by tile.
TBitmap Transposed(const TBitmap& source, OrientationSteps steps) {
    constexpr int kTile = 64;
    const auto [width, height] = source.GetSize().Turned();
    TBitmap target;
    target.AllocateForOverwrite({width, height}, pf24bit);
    // A target row is a source column, so its next pixel lies one source row further down, or
    // further up when mirrored.
    const ptrdiff_t step = std::ssize(source.ScanLine(0)) * (steps.MirrorColumns ? -1 : 1);
    for (int top = 0; top < height; top += kTile) {
        for (int left = 0; left < width; left += kTile) {
            // The source row that supplies the tile's first column. For TurnClockwise, column 0
            // comes from the bottom row.
            const std::span<const Bgr> firstPixels = source.Row(steps.MirrorColumns ? width - 1 - left : left);
            for (int y = top; y < std::min(top + kTile, height); ++y)
                GatherColumn(&firstPixels[steps.FlipRows ? height - 1 - y : y].B, step,
                             target.Row(y).subspan(left, std::min(kTile, width - left)));
        }
    }
    return target;
}

}  // namespace

void Reorient(TBitmap& bitmap, Orientation orientation) {
    // Comes before the early return, because upright pictures have to become 24-bit too.
    bitmap.SetPixelFormat(pf24bit);
    if (bitmap.IsEmpty() || orientation == Orientation::Upright) return;
    const OrientationSteps steps = StepsOf(orientation);
    if (steps.Transpose) {
        bitmap = Transposed(bitmap, steps);
    } else {
        MirrorInPlace(bitmap, steps);
    }
}

}  // namespace velk
