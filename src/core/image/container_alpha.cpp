/*
 * Manages the separate plane of alpha values that belongs to a picture, and exchanges it with
 * masks. The plane is itself a TImageContainer, made opaque on first demand by GetAlphaPlane, so
 * asking for a plane or an alpha value can create one. DropAlpha removes it, first mixing it into
 * the colours if asked. Opaque travels to and from a mask's Full.
 */
#include <utility>

#include "core/image/alpha_mask.h"
#include "core/image/image_container.h"

namespace velk {
namespace {

constexpr uint8_t Blend(int sample, int background, int alpha) {
    // The shift divides by 256: 200 over 100 at alpha 128 gives 100 + (100 * 128 >> 8) = 150.
    return static_cast<uint8_t>(background + ((sample - background) * alpha >> 8));
}

}  // namespace

std::unique_ptr<TImageContainer> TImageContainer::CreateAlphaPlane(int width, int height, TStorageLocation location) {
    auto plane = std::make_unique<TImageContainer>();
    plane->isAlphaPlane_ = true;
    plane->location_ = location == slTBitmap ? slMemoryBlock : location;
    // A size with no area may leave the plane without storage; only a failure for a real size
    // throws.
    if (!plane->Allocate(width, height, px8Gray) && width > 0 && height > 0) throw std::bad_alloc();
    plane->Fill(255);
    return plane;
}

TImageContainer* TImageContainer::GetAlphaPlane() {
    Synced();
    // A plane gets no plane of its own, so callers must expect null there.
    if (!isAlphaPlane_ && !alphaPlane_) alphaPlane_ = CreateAlphaPlane(GetWidth(), GetHeight(), location_);
    return alphaPlane_.get();
}

uint8_t TImageContainer::GetAlphaAt(int x, int y) {
    return GetPixelAsRGB(isAlphaPlane_ ? *this : *GetAlphaPlane(), x, y).G;
}

void TImageContainer::DropAlpha(bool blend, TColor background) {
    if (alphaPlane_ && blend && GetPixelFormat() == pxRGB24) {
        // The transform reads one byte for each pixel, so a plane in another format has to be
        // converted first.
        alphaPlane_->SetPixelFormat(px8Gray);
        const Bgr under = PlatformColorToRGB(background);
        for (int y = 0; y < GetHeight(); ++y) {
            const std::span<Bgr> row = Row(y);
            std::ranges::transform(row, alphaPlane_->Row<uint8_t>(y), row.begin(), [&](Bgr over, uint8_t alpha) {
                return Bgr{Blend(over.B, under.B, alpha), Blend(over.G, under.G, alpha), Blend(over.R, under.R, alpha)};
            });
        }
    }
    alphaPlane_.reset();
}

void TImageContainer::RecheckOpaque() {
    Opaque = true;
    for (int y = 0; y < GetHeight() && Opaque; ++y) {
        // Padding bytes are cut off, as they say nothing about opacity.
        const ByteView row = std::as_const(*this).GetScanLine(y).first(PackedRowBytes(GetWidth(), GetBitsPerPixel()));
        Opaque = std::ranges::all_of(row, [](uint8_t alpha) { return alpha == 255; });
    }
}

void TImageContainer::AssignFromMask(const TAlphaMask* mask) {
    if (mask == nullptr) return Fill(255);
    if (mask->BitsPerPixel() == 0) return;
    if (!Allocate(mask->Width(), mask->Height(), mask->BitsPerPixel() == 1 ? px1Bit : px8Gray)) throw std::bad_alloc();
    for (int y = 0; y < GetHeight(); ++y) CopyBytes(mask->GetRow(y), GetScanLine(y));
    Opaque = mask->Full;
}

void TImageContainer::StoreToMask(TAlphaMask& mask) const {
    const TPixelFormatKind format = GetPixelFormat();
    mask.AllocateBits(GetWidth(), GetHeight(), format == px1Bit ? 1 : 8);
    std::vector<Bgr> buffer;
    for (int y = 0; y < GetHeight(); ++y) {
        if (format == px1Bit || format == px8Gray) {
            CopyBytes(GetScanLine(y), mask.GetRow(y));
        } else {
            EncodePixels(px8Gray, RowAsRGB(y, buffer), mask.GetRow(y));
        }
    }
    mask.Full = Opaque;
}

}  // namespace velk
