/*
 * Holds what loads and saves share: the tie between the container and an attached bitmap, the
 * frame around each operation, and the DPI correction. RunOperation clears Aborting, lets the work
 * run with a progress record, and ends in DoFinishWork whether the work returns or throws. Update
 * comes last, once pixels and record agree.
 */
#include "io/image_io.h"

#include "core/params/settings.h"
#include "core/pixels/resample.h"

namespace velk {

void TImageIO::SetAttachedBitmap(TBitmap* bitmap) {
    attachedBitmap_ = bitmap;
    if (Container != nullptr) Container->WrapTBitmap(bitmap, true);
}

// The container's own bitmap wins while it holds its pixels in one; otherwise the attached bitmap
// is given, which may be null.
TBitmap* TImageIO::GetTBitmap() {
    return Container != nullptr && Container->GetLocation() == slTBitmap ? Container->AsTBitmap() : attachedBitmap_;
}

bool TImageIO::MakeConsistentBitmap(std::initializer_list<TPixelFormatKind> allowed) {
    if (Container == nullptr) return false;
    Container->WrapTBitmap(attachedBitmap_, false);
    return allowed.size() == 0 || std::ranges::count(allowed, Container->GetPixelFormat()) != 0;
}

// Aborting is cleared even when there turns out to be no container, in which case RunOperation
// skips the work but still finishes.
std::optional<TProgressRecord> TImageIO::PrepareProgress() {
    Aborting = false;
    if (!MakeConsistentBitmap()) return std::nullopt;
    TProgressRecord progress(Aborting);
    progress.Callback = std::bind_front(&TImageIO::DoProgress, this);
    progress.Sender = this;
    return progress;
}

void TImageIO::RunOperation(const std::function<void(TProgressRecord&)>& work) {
    FinishAfter([&] {
        if (std::optional<TProgressRecord> progress = PrepareProgress()) work(*progress);
    });
}

void TImageIO::FinishAfter(const std::function<void()>& work) {
    try {
        work();
    } catch (...) {
        // Set before the finish event, so that its handler already sees the failure. The call
        // below stands outside the try block, so an exception from a handler there does not finish
        // the work twice.
        Aborting = true;
        DoFinishWork();
        throw;
    }
    DoFinishWork();
}

void TImageIO::DoProgress(void* sender, int percent, bool& cancel) {
    if (OnProgress) OnProgress(sender, percent, cancel);
}

void TImageIO::DoFinishWork() {
    // The work is over at 100 percent, so a cancel asked for here is dropped and Aborting stays as
    // it is.
    bool tooLateToCancel = false;
    DoProgress(this, 100, tooLateToCancel);
    if (OnFinishWork) OnFinishWork(this);
}

void TImageIO::DoAcquireBitmap(TImageContainer& bitmap, bool& handled) {
    if (OnAcquireBitmap) OnAcquireBitmap(this, bitmap, handled);
}

TImageParams* TImageIO::AcquireBitmap(TImageContainer& bitmap) {
    if (!MakeConsistentBitmap()) return nullptr;
    bool handled = false;
    DoAcquireBitmap(bitmap, handled);
    if (handled) return nullptr;
    Container->Assign(bitmap);
    if (AutoAdjustDPI) AdjustDPI();
    Update();
    acquired_ = true;
    return &Params;
}

void TImageIO::ApplyDefaultDpi() {
    // A density of 1 only says that the pixels are square.
    if (Params.DpiX < 2) Params.SetDpiX(DefaultDpiX);
    if (Params.DpiY < 2) Params.SetDpiY(DefaultDpiY);
}

void TImageIO::AdjustDPI() {
    if (!MakeConsistentBitmap() || Container->IsEmpty()) return;
    if (Params.DpiX == Params.DpiY || Params.DpiX < 1 || Params.DpiY < 1) return;

    // Multiplying before dividing keeps whole ratios whole: 49 rows at 150 dpi are 98 at 300, where dividing first
    // gives 97.99... and loses a row.
    const auto stretched = [](int side, int dpi, int wantedDpi) {
        return Trunc(int64_t{side} * wantedDpi / (1.0L * dpi));
    };
    // The longer side stays and lends its resolution to both. A picture of 200 by 100 at 100 by
    // 200 dpi becomes 200 by 50 at 100 dpi, so the shorter side can also shrink.
    const bool stretchesHeight = Params.Height < Params.Width;
    const TSize size = stretchesHeight ? TSize{Params.Width, stretched(Params.Height, Params.DpiY, Params.DpiX)}
                                       : TSize{stretched(Params.Width, Params.DpiX, Params.DpiY), Params.Height};
    // The resolutions are a file's word, and an absurd pair must not cost the picture or the host's memory.
    constexpr int kLargestStretch = 16;
    // The test for an empty size must come first, because the last test divides by the height.
    if (size.IsEmpty() || size.Width / kLargestStretch > Params.Width ||
        size.Height / kLargestStretch > Params.Height || CalcRowBytes(size.Width, 24) > kMaxPictureBytes / size.Height)
        return;

    if (FilteredAdjustDPI) Container->SetPixelFormat(pxRGB24);
    Container->Rebuild(size, Container->GetPixelFormat(), [&](TImageContainer& fresh) {
        (FilteredAdjustDPI ? Resample : ResampleNearest)(*Container, fresh);
    });
    // The alpha plane must keep the size of the picture. It is sampled by nearest pixel even when
    // the colours are filtered.
    if (TImageContainer* alpha = Container->HasAlpha() ? Container->GetAlphaPlane() : nullptr)
        alpha->Rebuild(size, alpha->GetPixelFormat(), [&](TImageContainer& fresh) { ResampleNearest(*alpha, fresh); });
    Params.Width = size.Width;
    Params.Height = size.Height;
    Params.DpiX = Params.DpiY = stretchesHeight ? Params.DpiX : Params.DpiY;
}

void TImageIO::Update() {
    if (attachedBitmap_ == nullptr) return;
    Container->DropAlpha();
    attachedBitmap_->Modified = true;
}

}  // namespace velk
