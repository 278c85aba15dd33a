/*
 * Copies, fills and resizes rectangles of pixels. Copies run through ForEachRowOfArea, which
 * clamps each direction to both pictures and hands the shared rows to a small function; fills turn
 * the value into one stored pixel with PatternOf and repeat it. Moving and resizing are built from
 * these steps. Resizing a picture with pixels of its own goes through Rebuild, whose callback
 * draws on a fresh picture while the old pixels can still be read, and the alpha plane is resized
 * in step.
 */
#include "core/image/image_container.h"
#include "core/util/bits.h"
#include "platform/base/numbers.h"

namespace velk {
namespace {

// One direction of a copy, clamped to both pictures.
struct Run {
    int From, To, Count;

    static Run Clamped(int64_t from, int64_t to, int64_t count, int sourceSize, int targetSize) {
        if (sourceSize < 1 || targetSize < 1) return {};
        // What lies left of or above the target is skipped in the source too: from 0, to -3, count
        // 10, with 8 source and 20 target pixels, gives from 3, to 0 and min(7, 5, 20) = 5 pixels.
        // The sums are 64-bit, so int positions cannot overflow them.
        const int64_t outside = std::max<int64_t>(-to, 0);
        from = std::clamp<int64_t>(from + outside, 0, sourceSize - 1);
        to = std::clamp<int64_t>(to, 0, targetSize - 1);
        count = std::max<int64_t>(std::min({count - outside, sourceSize - from, targetSize - to}), 0);
        return {static_cast<int>(from), static_cast<int>(to), static_cast<int>(count)};
    }
};

void ForEachRowOfArea(const TImageContainer& source, TImageContainer& target, TPoint from, TPoint to, TSize size,
                      std::invocable<ByteView, ByteSpan, Run> auto copy) {
    if (source.IsEmpty() || target.IsEmpty()) return;
    const Run columns = Run::Clamped(from.X, to.X, size.Width, source.GetWidth(), target.GetWidth());
    const Run rows = Run::Clamped(from.Y, to.Y, size.Height, source.GetHeight(), target.GetHeight());
    for (int i = 0; i < rows.Count; ++i)
        copy(source.GetScanLine(rows.From + i), target.GetScanLine(rows.To + i), columns);
}

// One stored pixel. That of pxRGB32 lacks the fourth byte, which a fill leaves alone.
struct FillPattern {
    alignas(float) std::array<uint8_t, 8> Pixel{};
    size_t Size = 0;
    bool IsFull = false;
};

FillPattern PatternOf(TPixelFormatKind format, double value) {
    // Size counts the bytes a fill writes, not the distance between pixels, which is why pxRGB32
    // says 3 here while FillRun steps by 4.
    FillPattern pattern{.Size = format == pxRGB32 ? 3 : PackedRowBytes(1, BitsPerPixelOf(format))};
    const int whole = Trunc(value);
    const auto store = [&]<class T>(T stored, bool isFull) {
        std::memcpy(pattern.Pixel.data(), &stored, sizeof stored);
        pattern.IsFull = isFull;
    };
    switch (format) {
        case px1Bit: store(static_cast<uint8_t>(whole != 0 ? 255 : 0), whole != 0); break;
        case px8Palette:
        case px8Gray: store(static_cast<uint8_t>(whole), whole == 255); break;
        case px16Gray: store(static_cast<uint16_t>(whole), whole == 65535); break;
        case px32f: store(static_cast<float>(value), value == 1); break;
        default:
            const Bgr color = PlatformColorToRGB(whole);
            EncodePixels(format, {&color, 1}, pattern.Pixel);
            pattern.IsFull = color == kWhite;
    }
    return pattern;
}

void FillRun(ByteSpan row, int first, int end, unsigned bitsPerPixel, const FillPattern& pattern) {
    if (bitsPerPixel == 1) {
        for (int x = first; x < end; ++x) SetBit(row, x, pattern.IsFull);
    } else if (bitsPerPixel == 8) {
        std::ranges::fill(row.subspan(first, end - first), pattern.Pixel[0]);
    } else {
        const size_t step = bitsPerPixel / 8;
        for (size_t i = 0; i < pattern.Size; ++i)
            for (int x = first; x < end; ++x) row[x * step + i] = pattern.Pixel[i];
    }
}

int AlignedOffset(int oldSize, int newSize, TImageContainer::Align align) {
    // The align value counts halves of the spare space: growing from 100 to 151, a value of 1
    // gives 51 / 2 = 25 and 2 gives 51. Shrinking makes the offset negative, and the copy then
    // cuts off the leading pixels.
    return (newSize - oldSize) * int64_t{static_cast<uint8_t>(align)} / 2;
}

}  // namespace

void TImageContainer::CopyAreaTo(TImageContainer& target, TPoint from, TPoint to, TSize size) const {
    const TPixelFormatKind format = GetPixelFormat();
    const int64_t bits = GetBitsPerPixel();
    // Equal formats are copied as bits, so 1-bit pixels need no byte alignment. Apart from 1-bit
    // to pxRGB24 there is no conversion: for other pairs of formats the target stays as it is.
    if (format == target.GetPixelFormat()) {
        ForEachRowOfArea(*this, target, from, to, size, [&](ByteView source, ByteSpan row, Run run) {
            CopyBits(row, source, run.To * bits, run.From * bits, run.Count * bits);
        });
    } else if (format == px1Bit && target.GetPixelFormat() == pxRGB24) {
        ForEachRowOfArea(*this, target, from, to, size, [](ByteView source, ByteSpan row, Run run) {
            for (int i = 0; i < run.Count; ++i)
                ViewAs<Bgr>(row)[run.To + i] = GetBit(source, run.From + i) ? kWhite : kBlack;
        });
    }
}

void TImageContainer::MergeAlphaArea(TImageContainer& target, TPoint from, TPoint to, TSize size) {
    // A missing plane is created here and starts opaque, so a source without alpha makes the
    // target area opaque, because the larger value wins.
    const TImageContainer* sourcePlane = GetAlphaPlane();
    TImageContainer* targetPlane = target.GetAlphaPlane();
    const auto isGray = [](const TImageContainer* plane) {
        return plane != nullptr && plane->GetPixelFormat() == px8Gray;
    };
    if (!isGray(sourcePlane) || !isGray(targetPlane)) return;
    ForEachRowOfArea(*sourcePlane, *targetPlane, from, to, size, [](ByteView source, ByteSpan row, Run run) {
        for (int i = 0; i < run.Count; ++i) row[run.To + i] = std::max(row[run.To + i], source[run.From + i]);
    });
}

void TImageContainer::Fill(double value) {
    if (GetPixelFormat() == pxNoFormat) return;
    const FillPattern pattern = PatternOf(GetPixelFormat(), value);
    for (int y = 0; y < GetHeight() && !IsEmpty(); ++y) {
        if (pattern.Size == 1) {
            // One-byte patterns cover the row with its padding, so nothing of the old row is
            // needed. The other branch leaves some bytes unwritten and has to read the row first
            // to keep them.
            std::ranges::fill(ScanLine(y, afWrite), pattern.Pixel[0]);
        } else {
            FillRun(ScanLine(y, afReadWrite), 0, GetWidth(), GetBitsPerPixel(), pattern);
        }
    }
    Opaque = pattern.IsFull;
}

void TImageContainer::FillArea(int x1, int y1, int x2, int y2, double value) {
    // x2 is inclusive, while FillRun wants the position after the last pixel: x2 = 99 in a picture
    // 50 wide gives end = 50.
    const int first = std::max(x1, 0), end = std::min(x2, GetWidth() - 1) + 1;
    if (IsEmpty() || first >= end) return;
    const FillPattern pattern = PatternOf(GetPixelFormat(), Trunc(value));
    for (int y = std::max(y1, 0); y <= std::min(y2, GetHeight() - 1); ++y)
        FillRun(GetScanLine(y), first, end, GetBitsPerPixel(), pattern);
}

void TImageContainer::MoveArea(int x1, int y1, int x2, int y2, TPoint to, double background) {
    TImageContainer lifted(x2 - x1 + 1, y2 - y1 + 1, GetPixelFormat());
    if (lifted.IsEmpty()) return;
    CopyAreaTo(lifted, {x1, y1}, {}, lifted.GetSize());
    // Clearing comes before putting back, so where the old and new places overlap the moved pixels
    // win.
    FillArea(x1, y1, x2, y2, background);
    lifted.CopyAreaTo(*this, {}, to, lifted.GetSize());
}

void TImageContainer::ResizeCanvas(TSize size, double background, double alphaFill, Align horizontal, Align vertical) {
    if (size == GetSize()) return;
    if (GetPixelFormat() == pxNoFormat || size.IsEmpty()) return SetSize(size);
    const TPoint corner{AlignedOffset(GetWidth(), size.Width, horizontal),
                        AlignedOffset(GetHeight(), size.Height, vertical)};
    Rebuild(size, GetPixelFormat(), [&](TImageContainer& fresh) {
        fresh.FillArea(0, 0, size.Width - 1, size.Height - 1, background);
        CopyAreaTo(fresh, {}, corner, GetSize());
        if (alphaPlane_) alphaPlane_->ResizeCanvas(size, alphaFill, alphaFill, horizontal, vertical);
    });
    // The new border may be transparent, so the old answer no longer holds; RecheckOpaque can work
    // it out again.
    Opaque = false;
}

void TImageContainer::SetSize(TSize size) {
    if (size == GetSize()) return;
    if (storage_.WrappedBitmap != nullptr) {
        if (alphaPlane_) alphaPlane_->SetSize(size);
        storage_.WrappedBitmap->SetSize(size);
    } else if (GetPixelFormat() == pxNoFormat || size.IsEmpty()) {
        // Without a format or an area there are no pixels to keep, and only the size is
        // remembered.
        FreeStorage();
        storage_.Size = size;
    } else {
        Rebuild(size, GetPixelFormat(), [&](TImageContainer& fresh) {
            CopyAreaTo(fresh, {}, {}, GetSize());
            if (alphaPlane_) alphaPlane_->SetSize(size);
        });
        Opaque = false;
    }
}

}  // namespace velk
