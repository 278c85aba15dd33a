#pragma once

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

    // Has `decode` fill each remaining row, reporting after each, until the last one or a cancel.
    void DecodeAll(TProgressRecord& progress, std::invocable<ByteSpan> auto decode) {
        progress.Start(height_);
        while (More() && !progress.Aborted()) {
            decode(Current());
            progress.Continue(++done_);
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
