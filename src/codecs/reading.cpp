/*
 * Holds the checks, allocation and bookkeeping that the picture readers share. Allocation goes
 * through the size check first, and failures surface as exceptions from Require. PictureRows
 * allocates without filling and makes up for it in its destructor, so the bitmap must outlive it.
 */
#include "codecs/reading.h"

namespace velk {

void RequireSaneSize(int64_t width, int64_t height) {
    Require(width >= 1 && height >= 1, "picture without pixels");
    // Dividing the limit by the height avoids a product that could overflow; the line above has
    // ruled out a height of 0.
    Require(width <= INT32_MAX && CalcRowBytes(width, 24) <= kMaxPictureBytes / height, "picture too large");
}

void AllocatePicture(TImageContainer& bitmap, int64_t width, int64_t height, TPixelFormatKind format) {
    RequireSaneSize(width, height);
    bitmap.ForceReallocate = true;
    Require(bitmap.Allocate(static_cast<int>(width), static_cast<int>(height), format), "no room for the picture");
}

void AllocateUnfilled(TImageContainer& bitmap, int64_t width, int64_t height, TPixelFormatKind format) {
    RequireSaneSize(width, height);
    bitmap.ForceReallocate = true;
    Require(bitmap.AllocateForOverwrite(static_cast<int>(width), static_cast<int>(height), format),
            "no room for the picture");
}

ColorTable ParseRgbColors(ByteView rgb) {
    ColorTable colors{};
    CopyRowSwapRB(colors, ViewAs<Bgr>(rgb));
    return colors;
}

void DescribeSize(TImageParams& params, TSize size, int bitsPerSample, int samplesPerPixel) {
    params.Width = params.OriginalWidth = size.Width;
    params.Height = params.OriginalHeight = size.Height;
    params.BitsPerSample = bitsPerSample;
    params.SamplesPerPixel = samplesPerPixel;
}

void StartOpaqueMask(std::unique_ptr<TAlphaMask>& mask, TSize size) {
    if (!mask) mask = std::make_unique<TAlphaMask>();
    mask->AllocateBits(size.Width, size.Height, 8);
    mask->FillAll(255);
}

PictureRows::PictureRows(TImageContainer& bitmap, int64_t width, int64_t height, TPixelFormatKind format,
                         RowOrder order)
    : bitmap_(bitmap), order_(order) {
    AllocateUnfilled(bitmap, width, height, format);
    // Follows the allocation, which has checked that the height is fit for an int.
    height_ = static_cast<int>(height);
    pixelBytes_ = PackedRowBytes(width, bitmap.GetBitsPerPixel());
}

PictureRows::~PictureRows() {
    // Wrapped because an exception must not leave a destructor.
    Attempt([this] {
        if (done_ == 0) return bitmap_.Clear();
        // With 4 of 10 rows done, rows 4 to 9 are blanked from the top down, or rows 0 to 5 from
        // the bottom up. When all are done the range is empty.
        const int first = order_ == RowOrder::TopDown ? done_ : 0;
        bitmap_.BlankRows(first, first + height_ - done_);
    });
}

}  // namespace velk
