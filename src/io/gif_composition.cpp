#include "io/gif_composition.h"

#include "codecs/reading.h"

namespace velk {
namespace {

using Frames = std::span<const GifFrame>;

// A frame need not carry the pixels that it claims, so a small file could have a huge screen wiped thousands of times.
// The limit lies above what LZW achieves on a picture of one colour.
void RequireBoundedWork(Frames frames, int64_t fileSize) {
    constexpr int64_t kPixelsPerByte = 1500, kSmallFile = 1 << 20, kPixelsPerRowStart = 64;
    int64_t pixels = 0;
    for (const GifFrame& frame : frames) pixels += (frame.Area.Width() + kPixelsPerRowStart) * frame.Area.Height();
    Require(pixels <= std::max(fileSize, kSmallFile) * kPixelsPerByte, "animation claims too many pixels");
}

// The screen grows for a frame that is larger than it, though not for one that merely sticks out.
TSize GrownFor(const GifFrame& frame, TSize screen) {
    return {std::max(screen.Width, frame.Area.Width()), std::max(screen.Height, frame.Area.Height())};
}

// Choosing the address in place of a branch keeps scattered transparency from stalling the processor.
void DrawOpaquePixels(ByteView indexes, const ColorTable& palette, int transparent, Bgr* row) {
    Bgr hidden;
    for (const uint8_t index : indexes) {
        const std::array<Bgr*, 2> targets{row++, &hidden};
        *targets[index == transparent] = palette[index];
    }
}

// Draws straight into the job's picture, which has its final size from the start.
class Canvas {
public:
    Canvas(ReadJob& job, Frames frames)
        : bitmap_(job.Bitmap), screen_(GrownFor(frames.front(), {job.Params.GifWinWidth, job.Params.GifWinHeight})) {
        TSize size = screen_;
        for (const GifFrame& frame : frames) size = GrownFor(frame, size);
        job.Mask.reset();
        AllocateUnfilled(bitmap_, size.Width, size.Height, pxRGB24);
        backgroundRow_.assign(size.Width, job.Params.GifBackground);
        Wipe(TRect::Of(size));
        if (job.IgnoreAlpha) return;

        job.Mask = std::make_unique<TAlphaMask>();
        mask_ = job.Mask.get();
        mask_->AllocateBits(size.Width, size.Height, 8);
        // What the screen grows by is opaque.
        for (int y = 0; y < size.Height; ++y)
            std::ranges::fill(mask_->GetRow(y).subspan(y < screen_.Height ? screen_.Width : 0), 255);
    }

    void MakeRoomFor(const GifFrame& frame) { screen_ = GrownFor(frame, screen_); }

    void Draw(GifFile& file, const GifFrame& frame) {
        const TRect area = Visible(frame);
        const ColorTable palette = file.PaletteOf(frame);
        const int transparent = frame.Control.Transparent ? frame.Control.TransparentIndex : -1;
        file.Decode(frame, [&](int row, ByteView indexes) {
            const int y = area.Top + row;
            if (area.IsEmpty() || y >= area.Bottom) return;
            indexes = indexes.first(std::min<size_t>(indexes.size(), area.Width()));
            DrawOpaquePixels(indexes, palette, transparent, &bitmap_.Row(y)[area.Left]);
            if (mask_ == nullptr) return;
            const ByteSpan alphas = mask_->GetRow(y).subspan(area.Left);
            std::ranges::transform(indexes, alphas, alphas.begin(),
                                   [&](uint8_t index, uint8_t alpha) { return index == transparent ? alpha : 255; });
        });
    }

    void RestoreBackground(const GifFrame& frame) { Wipe(Visible(frame)); }

private:
    TRect Visible(const GifFrame& frame) const { return Intersect(frame.Area, TRect::Of(screen_)); }

    void Wipe(TRect area) {
        for (int y = area.Top; y < area.Bottom && !area.IsEmpty(); ++y) {
            std::copy_n(backgroundRow_.begin(), area.Width(), &bitmap_.Row(y)[area.Left]);
            if (mask_ != nullptr) std::ranges::fill(mask_->GetRow(y).subspan(area.Left, area.Width()), 0);
        }
    }

    TImageContainer& bitmap_;
    TAlphaMask* mask_ = nullptr;
    std::vector<Bgr> backgroundRow_;
    TSize screen_;
};

struct Playback {
    size_t Shown = 0;
    bool Damaged = false;
};

// A frame that is disposed of before the end is never drawn, so what lies under it needs no copy.
Playback Play(GifFile& file, Frames frames, ReadJob& job, const std::function<bool(size_t)>& afterFrame) {
    Canvas canvas(job, frames);
    Playback playback;
    try {
        for (const GifFrame& frame : frames) {
            const bool isLast = &frame == &frames.back(), hasPixels = !frame.Area.IsEmpty();
            const bool wiped = frame.Control.Disposal == TGifDisposal::RestoreBackground;
            const bool stays = isLast || (!wiped && frame.Control.Disposal != TGifDisposal::RestorePrevious);
            canvas.MakeRoomFor(frame);
            if (hasPixels && stays) canvas.Draw(file, frame);
            if (hasPixels && !stays) file.Decode(frame, [](int, ByteView) {});

            if (!afterFrame(playback.Shown++)) {
                if (hasPixels && !stays) canvas.Draw(file, frame);
                break;
            }
            if (wiped && !stays) canvas.RestoreBackground(frame);
        }
    } catch (const EBadData&) {
        playback.Damaged = true;
    }
    return playback;
}

bool IsBlackAndWhite(const TImageContainer& bitmap) {
    for (int y = 0; y < bitmap.GetHeight(); ++y)
        if (!std::ranges::all_of(bitmap.Row(y), [](Bgr color) { return color == kBlack || color == kWhite; }))
            return false;
    return true;
}

void AdoptFrame(GifFile& file, const GifFrame& frame, ReadJob& job) {
    const TPixelFormatKind format = file.PixelFormatOf(frame);
    if (format != px1Bit || IsBlackAndWhite(job.Bitmap)) job.Bitmap.SetPixelFormat(format);
    file.Describe(frame);
    // The record is to describe the composed picture.
    job.Params.GifDisposal = TGifDisposal::RestoreBackground;
    job.Params.GifXPos = job.Params.GifYPos = 0;
}

}  // namespace

void ComposeGifFrames(GifFile& file, int last, ReadJob& job, const std::function<bool(size_t)>& afterFrame) {
    const Frames frames = file.Frames().first(last + 1);
    RequireBoundedWork(frames, file.Size());
    const Playback playback = Play(file, frames, job, afterFrame);
    Require(playback.Shown > 0, "first frame is damaged");
    if (playback.Damaged) {
        job.Progress.Abort();
        // The damaged frame is partly drawn. Starting over is cheaper, on the whole, than a copy before every frame.
        Play(file, frames.first(playback.Shown), job, [](size_t) { return true; });
    }
    AdoptFrame(file, frames[playback.Shown - 1], job);
}

}  // namespace velk
