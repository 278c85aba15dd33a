#pragma once

#include "core/image/alpha_mask.h"
#include "core/image/image_container.h"
#include "core/params/image_params.h"
#include "core/params/progress.h"

// What all readers share.
namespace velk {

struct ReadOptions {
    // Fill the parameter record, and allocate no pixels.
    bool Preview = false;
    bool IgnoreAlpha = false;
};

// Throws EBadData for a picture without pixels, or one that would be too large for the 24-bit bitmap that it ends in.
void RequireSaneSize(int64_t width, int64_t height);

// A blank picture, for a reader that places pixels freely. Throws EBadData.
void AllocatePicture(TImageContainer& bitmap, int64_t width, int64_t height, TPixelFormatKind format);

// The same for a reader that writes every pixel itself, or else clears the picture.
void AllocateUnfilled(TImageContainer& bitmap, int64_t width, int64_t height, TPixelFormatKind format);

// A palette stored as red, green and blue bytes; black beyond its end.
ColorTable ParseRgbColors(ByteView rgb);

// What nearly every header says.
void DescribeSize(TImageParams& params, TSize size, int bitsPerSample, int samplesPerPixel);

// An 8-bit mask in which every pixel is opaque.
void StartOpaqueMask(std::unique_ptr<TAlphaMask>& mask, TSize size);

enum class RowOrder : uint8_t { TopDown, BottomUp };

// A picture for a reader that writes whole rows in order, so that nothing needs filling first. However the reader
// stops, the rows that it never finished are blank; when it finished none, there is no picture.
class PictureRows {
public:
    // Throws EBadData.
    PictureRows(TImageContainer& bitmap, int64_t width, int64_t height, TPixelFormatKind format,
                RowOrder order = RowOrder::TopDown);
    PictureRows(const PictureRows&) = delete;
    PictureRows& operator=(const PictureRows&) = delete;
    ~PictureRows();

    int Done() const { return done_; }
    bool More() const { return done_ < height_; }
    int Y() const { return order_ == RowOrder::TopDown ? done_ : height_ - 1 - done_; }
    // Without its padding.
    ByteSpan Current() { return bitmap_.GetScanLine(Y()).first(pixelBytes_); }
    void Advance() { ++done_; }

    // Has `decode` fill each remaining row until it finds no more data or the work is cancelled. Data that ends early
    // is no failure, unless it ends before the first row: that throws EBadData.
    void DecodeAll(TProgressRecord& progress, std::predicate<ByteSpan> auto decode,
                   ReportRows when = ReportRows::After) {
        progress.Start(height_);
        while (More() && (when == ReportRows::After ? !progress.Aborted() : progress.Continue(done_))) {
            if (!decode(Current())) return Require(done_ > 0, "picture without pixel data");
            ++done_;
            if (when == ReportRows::After) progress.Continue(done_);
        }
    }

private:
    TImageContainer& bitmap_;
    RowOrder order_;
    int height_ = 0;
    size_t pixelBytes_ = 0;
    int done_ = 0;
};

}  // namespace velk
