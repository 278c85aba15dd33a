/*
 * Works out the size at which a picture fits a box in its own proportions, and stretches bitmaps
 * to a given size.
 */
#include "front/loading/fitting.h"

#include "platform/base/numbers.h"
#include "platform/graphics/canvas.h"

namespace velk {
namespace {

constexpr int kSmallestFittedSide = 2;
constexpr int kSmallestHalftoneSide = 3;

// The floor matters for long, thin pictures: 1000 by 2 in a box of 100 by 100 would otherwise
// round to a height of 0.
int InProportion(int side, int numerator, int denominator) {
    return std::max(Round(static_cast<double>(side) * numerator / denominator), 1);
}

}  // namespace

std::optional<TSize> FitSizeInBox(const TGraphic& graphic, TSize box) {
    const TSize size = GetGraphicSize(graphic);
    if (size.IsEmpty() || box.IsEmpty()) return std::nullopt;
    if (size.Width <= box.Width && size.Height <= box.Height) return size;
    // Compares the two shrink ratios without dividing, in 64 bits so that the products cannot
    // overflow. For 400 by 300 in 100 by 100, 30000 is less than 40000, so the width is the
    // tighter limit and the height becomes 75.
    if (int64_t{box.Width} * size.Height < int64_t{size.Width} * box.Height)
        return TSize{box.Width, InProportion(size.Height, box.Width, size.Width)};
    return TSize{InProportion(size.Width, box.Height, size.Height), box.Height};
}

TRect FitRectInBox(TSize picture, TSize box) {
    if (picture.IsEmpty()) return {};
    TSize size = picture;
    if (picture.Width > box.Width || picture.Height > box.Height) {
        // Tries the full height first: 300 by 400 in 100 by 100 gives a width of 75, which fits.
        // For 400 by 300 it gives 133, so the width is set to 100 instead.
        const int64_t widthAtFullHeight = int64_t{box.Height} * picture.Width / picture.Height;
        size = widthAtFullHeight <= box.Width
                   ? TSize{static_cast<int>(widthAtFullHeight), box.Height}
                   : TSize{box.Width, static_cast<int>(int64_t{box.Width} * picture.Height / picture.Width)};
    }
    // The minimum applies to unshrunk pictures too, so 1 by 1 gives 2 by 2, and the result can be
    // larger than a box with a side of 1.
    return TRect::Of({std::max(size.Width, kSmallestFittedSide), std::max(size.Height, kSmallestFittedSide)});
}

void ResizeBitmapHalftone(const TBitmap& source, TBitmap& target, TSize size) {
    // A plain copy adds no new colours and can keep the source's pixel format and palette;
    // halftoning blends pixels and needs 24 bits.
    const bool isPlain = size == source.GetSize() || std::min({source.GetWidth(), source.GetHeight(), size.Width,
                                                               size.Height}) < kSmallestHalftoneSide;
    Attempt([&] {
        target.Allocate(size, isPlain ? source.GetPixelFormat() : pf24bit);
        target.SetPalette(source.GetPalette());
        TCanvas(target, isPlain ? StretchMode::NearestPixel : StretchMode::HalfTone)
            .StretchDraw(TRect::Of(size), source);
    });
}

}  // namespace velk
