#include "codecs/gif/gif_reader.h"

#include "codecs/gif/gif_format.h"
#include "core/pixels/pack_row.h"

namespace velk {
namespace {

// Turns rows of indexes, in any order, into a picture and its mask.
class FrameRows {
public:
    FrameRows(GifFile& file, const GifFrame& frame, TImageContainer& bitmap, bool ignoreAlpha)
        : bitmap_(bitmap),
          palette_(file.PaletteOf(frame)),
          control_(frame.Control),
          size_(frame.Area.Size()),
          filler_(size_.Width, control_.Transparent ? control_.TransparentIndex : 0),
          stored_(size_.Height) {
        AllocateUnfilled(bitmap, size_.Width, size_.Height, file.PixelFormatOf(frame));
        if (bitmap.GetPixelFormat() == px8Palette) {
            bitmap.SetPalette(palette_);
            bitmap.PaletteUsedCount = 1 << frame.Colors.Bits;
        }
        if (control_.Transparent && !ignoreAlpha) {
            mask_ = std::make_unique<TAlphaMask>();
            mask_->AllocateBits(size_.Width, size_.Height, 8);
        }
    }

    void Store(int y, ByteView indexes) {
        Bytes padded;
        if (indexes.size() < filler_.size()) {
            padded = filler_;
            CopyBytes(indexes, padded);
            indexes = padded;
        }
        PackRow(indexes, bitmap_.GetScanLine(y), 8, bitmap_.GetBitsPerPixel(), size_.Width, palette_, nullptr);
        if (mask_)
            std::ranges::transform(
                indexes, mask_->GetRow(y).begin(),
                [clear = control_.TransparentIndex](uint8_t index) { return index == clear ? 0 : 255; });
        stored_[y] = true;
    }

    // Fills the rows that the data did not reach, and gives the mask if one is needed.
    std::unique_ptr<TAlphaMask> Finish() {
        Require(std::ranges::count(stored_, true) > 0, "frame without pixels");
        for (int y = 0; y < size_.Height; ++y)
            if (!stored_[y]) Store(y, filler_);
        if (mask_) mask_->RecheckFull();
        return mask_ && !mask_->Full ? std::move(mask_) : nullptr;
    }

private:
    TImageContainer& bitmap_;
    ColorTable palette_;
    GifFrame::ControlData control_;
    TSize size_;
    Bytes filler_;
    std::vector<bool> stored_;
    std::unique_ptr<TAlphaMask> mask_;
};

}  // namespace

void ReadGifFrame(GifFile& file, const GifFrame& frame, TImageContainer& bitmap, TProgressRecord& progress,
                  std::unique_ptr<TAlphaMask>& alphaMask, ReadOptions options) {
    if (!progress.Report(gif::kEarlyPercent)) return;
    file.Describe(frame);
    if (options.Preview) return;

    bool complete = false;
    const ScopeExit discard([&] {
        if (!complete) bitmap.Clear();
    });
    alphaMask.reset();
    FrameRows rows(file, frame, bitmap, options.IgnoreAlpha);
    file.Decode(frame, std::bind_front(&FrameRows::Store, &rows));
    if (!progress.Report(gif::kLatePercent)) return;
    alphaMask = rows.Finish();
    complete = true;
}

int ReadGIFStream(TStream& stream, TImageContainer& bitmap, TImageParams& params, TProgressRecord& progress,
                  std::unique_ptr<TAlphaMask>& alphaMask, ReadOptions options) {
    int frameCount = 0;
    AbortOnBadData(progress, [&] {
        if (!progress.Report(0)) return;
        GifFile file(stream, params);
        frameCount = file.FrameCount();
        if (params.GifImageIndex >= 0 && params.GifImageIndex < frameCount)
            ReadGifFrame(file, file.Frames()[params.GifImageIndex], bitmap, progress, alphaMask, options);
        if (!progress.Aborted()) progress.Report(100);
    });
    return frameCount;
}

}  // namespace velk
