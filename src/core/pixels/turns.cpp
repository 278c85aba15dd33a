/*
 * Mirrors and turns pictures by copying whole pixels, so no colour is ever mixed. Each public
 * function picks an orientation, and Reorient splits it into steps: an optional transposition and
 * the reversal of rows or columns. The result is filled in a fresh container from the unchanged
 * source, which is why source and target may be the same image.
 */
#include "core/pixels/turns.h"

#include "platform/base/numbers.h"
#include "platform/graphics/orientation.h"

namespace velk {
namespace {

// Reversed, index 1 of 5 becomes 3.
int Opposite(bool reversed, int index, int count) { return reversed ? count - 1 - index : index; }

void CopyMirrored(const TImageContainer& source, TImageContainer& target, OrientationSteps steps) {
    const auto [width, height] = target.GetSize();
    const unsigned bits = source.GetBitsPerPixel();
    for (int y = 0; y < height; ++y) {
        const ByteView from = source.GetScanLine(Opposite(steps.FlipRows, y, height));
        const ByteSpan to = target.GetScanLine(y);
        for (int x = 0; x < width; ++x) CopyPixel(bits, from, Opposite(steps.MirrorColumns, x, width), to, x);
    }
}

// A band of source rows at a time: a temporary file lends out only one row, and the cache holds only a few.
void CopyTransposed(const TImageContainer& source, TImageContainer& target, OrientationSteps steps) {
    constexpr int kBandRows = 64;
    const auto [width, height] = target.GetSize();
    const unsigned bits = source.GetBitsPerPixel();
    std::vector<Bytes> band;
    for (int left = 0; left < width; left += kBandRows) {
        band.resize(std::min(kBandRows, width - left));
        for (int i = 0; i < std::ssize(band); ++i)
            band[i] = ToBytes(source.GetScanLine(Opposite(steps.MirrorColumns, left + i, width)));
        for (int y = 0; y < height; ++y) {
            const ByteSpan to = target.GetScanLine(y);
            for (int i = 0; i < std::ssize(band); ++i)
                CopyPixel(bits, band[i], Opposite(steps.FlipRows, y, height), to, left + i);
        }
    }
}

void Reorient(const TImageContainer& source, TImageContainer& target, Orientation orientation) {
    if (source.IsEmpty()) return;
    const OrientationSteps steps = StepsOf(orientation);
    const TSize size = steps.Transpose ? source.GetSize().Turned() : source.GetSize();
    target.Rebuild(size, source.GetPixelFormat(), [&](TImageContainer& fresh) {
        // Indexed pixels are copied as they are and need the source's palette.
        fresh.SetPalette(source.GetPalette());
        (steps.Transpose ? CopyTransposed : CopyMirrored)(source, fresh, steps);
    });
}

void Reorient(TImageContainer& image, Orientation orientation) {
    if (orientation == Orientation::Upright) return;
    Reorient(image, image, orientation);
    // The alpha plane is a container itself and takes the same turn.
    if (image.HasAlpha()) Reorient(*image.GetAlphaPlane(), orientation);
}

}  // namespace

void FlipImage(TImageContainer& image, FlipDirection direction) {
    Reorient(image, direction == FlipDirection::Horizontal ? Orientation::Mirror : Orientation::Flip);
}

void RotateImage90(const TImageContainer& source, TImageContainer& target) {
    // Only the pixels are turned here, so an alpha plane kept by the target would not belong to
    // them.
    target.DropAlpha();
    Reorient(source, target, Orientation::TurnClockwise);
}

void RotateImage270(const TImageContainer& source, TImageContainer& target) {
    target.DropAlpha();
    Reorient(source, target, Orientation::TurnCounterClockwise);
}

void RotateImage(TImageContainer& image, double angle) {
    using enum Orientation;
    constexpr Orientation kByQuarters[] = {Upright, TurnCounterClockwise, HalfTurn, TurnClockwise};
    constexpr int kQuarter = 90'000;
    const int64_t thousandths = Trunc<int64_t>(angle * 1000) % (4 * kQuarter);
    // Rounds to the nearest quarter, with an exact half going toward zero: 45000 thousandths give
    // 0 quarters, 45001 give 1.
    const int64_t quarters = (std::abs(thousandths) + kQuarter / 2 - 1) / kQuarter;
    // Negative angles count back from a full turn: -90 degrees gives 4 - 1 = 3, a clockwise turn.
    // The remainder brings 4 back to upright, as for -10 or 350 degrees.
    Reorient(image, kByQuarters[(thousandths < 0 ? 4 - quarters : quarters) % 4]);
}

void ApplyExifOrientation(TImageContainer& image, int orientation) { Reorient(image, OrientationFromTag(orientation)); }

}  // namespace velk
