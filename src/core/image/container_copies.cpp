/*
 * Replaces a picture's contents with those of another container, a platform bitmap or a DIB
 * holder. Most paths allocate storage to suit the source, then copy rows directly where the
 * layouts match and convert them where they do not. Containers that wrap a TBitmap take platform
 * bitmaps by assignment instead. Alpha is copied only between containers, after the pixels.
 */
#include "core/image/dib_holder.h"
#include "core/image/image_container.h"

namespace velk {
namespace {

TPixelFormatKind ContainerFormatOf(const TBitmap& bitmap) {
    switch (bitmap.GetPixelFormat()) {
        // A 1-bit bitmap that is not monochrome keeps its two colours through a palette.
        case pf1bit: return bitmap.IsMonochrome() ? px1Bit : px8Palette;
        case pf4bit:
        case pf8bit: return px8Palette;
        case pf32bit: return pxRGB32;
        default: return pxRGB24;
    }
}

void ImportRow(const TBitmap& bitmap, int y, TImageContainer& target) {
    const TPixelFormat format = bitmap.GetPixelFormat();
    if (StoredBitsOf(format) == target.GetBitsPerPixel()) {
        CopyBytes(bitmap.ScanLine(y), target.GetScanLine(y));
    } else if (target.GetPixelFormat() == px8Palette) {
        UnpackRow(bitmap.ScanLine(y), StoredBitsOf(format), target.Row<uint8_t>(y));
    } else {
        // The short samples are shifted up, with no copy of their high bits in the low ones.
        const std::span<Bgr> row = target.Row(y);
        bitmap.Section().ReadRow(y, row);
        // A full five-bit sample ends as 31 * 8 = 248, not 255. Green has six bits in pf16bit,
        // hence the wider mask 0xFC.
        for (Bgr& pixel : row)
            pixel = MakeRGB(pixel.R & 0xF8, pixel.G & (format == pf16bit ? 0xFC : 0xF8), pixel.B & 0xF8);
    }
}

}  // namespace

void TImageContainer::Assign(const TBaseRaster& source) {
    const auto* other = dynamic_cast<const TImageContainer*>(&source);
    if (other == nullptr || other == this) return;
    if (other->IsEmpty()) {
        if (location_ != slTBitmap) FreeStorage();
        return;
    }
    // Dropped first, since AssignPixels would otherwise carry the old plane over.
    alphaPlane_.reset();
    RowAlignBits = other->RowAlignBits;
    AssignPixels(*other);
    if (IsEmpty()) return;
    Opaque = other->Opaque;
    if (!other->HasAlpha() || isAlphaPlane_) return;
    GetAlphaPlane()->Assign(*other->alphaPlane_);
    // If the plane cannot be had, the picture goes as well, rather than staying without its
    // transparency.
    if (alphaPlane_->IsEmpty()) Clear();
}

void TImageContainer::Assign(TBitmap& source) {
    ForceReallocate = true;
    AssignFromTBitmap(source);
}

void TImageContainer::AssignPixels(const TImageContainer& source) {
    if (source.IsEmpty() || &source == this) return;
    ForceReallocate = true;
    // The plane is held aside during the allocation and put back after it; if the allocation
    // fails, it is freed with this local.
    std::unique_ptr<TImageContainer> alphaPlane = std::move(alphaPlane_);
    if (!AllocateStorage(source.GetSize(), source.GetPixelFormat())) return;
    alphaPlane_ = std::move(alphaPlane);

    if (GetPixelFormat() == source.GetPixelFormat()) {
        CopyRows(source, *this);
    } else {
        // A platform bitmap holds 16-bit gray as 8-bit gray.
        std::vector<Bgr> buffer;
        for (int y = 0; y < GetHeight(); ++y)
            EncodePixels(GetPixelFormat(), source.RowAsRGB(y, buffer), GetScanLine(y));
    }
    source.CopyPaletteInto(*this);
}

void TImageContainer::AssignFromTBitmap(TBitmap& bitmap) {
    Opaque = false;
    if (&bitmap == storage_.WrappedBitmap) return;
    if (location_ == slTBitmap) {
        // This converts the caller's own bitmap, not a copy of it.
        if (bitmap.GetPixelFormat() != pf1bit && bitmap.GetPixelFormat() != pf32bit) bitmap.SetPixelFormat(pf24bit);
        if (storage_.WrappedBitmap == nullptr) AllocateBitmap({1, 1}, pxRGB24);
        return CopyTBitmap(bitmap, *storage_.WrappedBitmap);
    }
    if (bitmap.GetPixelFormat() == pfDevice) return;
    if (!Allocate(bitmap.GetWidth(), bitmap.GetHeight(), ContainerFormatOf(bitmap))) return;
    SetPalette(bitmap.GetPalette());
    for (int y = 0; y < GetHeight(); ++y) ImportRow(bitmap, y, *this);
}

void TImageContainer::AssignFromDib(const TDibHolder* dib) {
    if (dib != nullptr && AllocateForOverwrite(dib->GetWidth(), dib->GetHeight(), dib->GetPixelFormat()))
        CopyRows(*dib, *this);
}

void CopyTBitmap(const TBitmap& source, TBitmap& target) {
    // An empty source is replaced by a 1 by 1 bitmap of the same format.
    target = source.IsEmpty() ? TBitmap({1, 1}, source.GetPixelFormat()) : source;
}

}  // namespace velk
