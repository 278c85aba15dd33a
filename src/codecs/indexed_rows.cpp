/*
 * Gives a bitmap as a palette and rows of indexes, having settled in the constructor whether the
 * pixels are kept, reduced to one bit or quantized. Rows are then worked out one at a time into
 * buffers that the next call overwrites. image_ points to the caller's bitmap or to converted_, so
 * the caller's bitmap must outlive this object whenever no conversion was needed.
 */
#include "codecs/indexed_rows.h"

#include "core/pixels/few_colors.h"

namespace velk {
namespace {

std::unique_ptr<TImageContainer> Converted(const TImageContainer& image, TPixelFormatKind format) {
    auto copy = std::make_unique<TImageContainer>(image.GetWidth(), image.GetHeight(), format);
    if (copy->IsEmpty()) throw std::bad_alloc();
    std::vector<Bgr> buffer;
    for (int y = 0; y < image.GetHeight(); ++y) EncodePixels(format, image.RowAsRGB(y, buffer), copy->GetScanLine(y));
    return copy;
}

}  // namespace

bool HasIndexesBelow(const TImageContainer& bitmap, int limit) {
    if (bitmap.GetPixelFormat() != px8Palette) return false;
    for (int y = 0; y < bitmap.GetHeight(); ++y)
        if (std::ranges::max(bitmap.Row<uint8_t>(y)) >= limit) return false;
    return true;
}

IndexedRows::IndexedRows(const TImageContainer& bitmap, unsigned bits)
    : image_(&bitmap), bits_(bits), indexes_(bitmap.GetWidth()), packed_(PackedRowBytes(bitmap.GetWidth(), bits)) {
    if (bits == 1) {
        ReduceToOneBit();
    } else if (HasIndexesBelow(bitmap, 1 << bits)) {
        // With 8 bits the limit is 256, which every palette picture meets. With 4 bits a single
        // index of 16 sends the picture to the quantizer.
        palette_ = bitmap.GetPalette();
    } else {
        if (bitmap.GetPixelFormat() != pxRGB24) image_ = (converted_ = Converted(bitmap, pxRGB24)).get();
        quantizer_.emplace(*image_, palette_, 1 << bits);
    }
}

void IndexedRows::ReduceToOneBit() {
    palette_ = GrayRamp(2);
    if (image_->GetPixelFormat() == px1Bit) return;
    // A picture of just two colours keeps them as its palette; others become black and white.
    if (std::optional<TwoColorBitmap> two = ConvertToTwoColorBitmap(*image_)) {
        palette_ = {two->ColorA, two->ColorB};
        converted_ = std::move(two->Bits);
    } else {
        converted_ = Converted(*image_, px1Bit);
    }
    image_ = converted_.get();
}

ByteView IndexedRows::Indexes(int y) {
    if (quantizer_) {
        quantizer_->IndexRow(image_->Row(y), indexes_);
    } else {
        UnpackRow(image_->GetScanLine(y), image_->GetBitsPerPixel(), indexes_);
    }
    return indexes_;
}

ByteView IndexedRows::Packed(int y) {
    // Fills indexes_ as well, so a view from an earlier Indexes call changes here.
    const ByteView indexes = Indexes(y);
    if (bits_ == 8) return indexes;
    for (size_t x = 0; x < indexes.size(); ++x) SetPackedValue(packed_, x, bits_, indexes[x]);
    return packed_;
}

}  // namespace velk
