/*
 * Wraps one platform bitmap as a raster, so that code can draw on it through Canvas and then read
 * the rows through the common raster interface. Everything it reports is derived from section_, so
 * there is no second copy of the shape to keep in step. Its palette methods do nothing.
 */
#pragma once

#include "core/image/base_raster.h"
#include "platform/graphics/canvas.h"

namespace velk {

// A raster of 1 or 24 bits that the platform can draw on.
class TDibHolder final : public TBaseRaster {
public:
    bool AllocateBits(int width, int height, unsigned bitCount) {
        if (width < 1 || height < 1 || (bitCount != 1 && bitCount != 24)) return false;
        // Success is judged by what the section holds afterwards. Arguments refused by the check
        // above leave the old bits in place.
        Attempt([&] { section_.AllocateForOverwrite({width, height}, bitCount == 1 ? pf1bit : pf24bit); });
        return !section_.IsEmpty();
    }
    void FreeSection() { section_.Clear(); }
    TCanvas Canvas() { return TCanvas(section_); }

    ByteSpan GetScanLine(int row) override { return section_.ScanLine(row); }
    ByteView GetScanLine(int row) const override { return section_.ScanLine(row); }
    int GetWidth() const override { return section_.GetWidth(); }
    int GetHeight() const override { return section_.GetHeight(); }
    TPixelFormatKind GetPixelFormat() const override {
        return section_.IsEmpty() ? pxNoFormat : section_.GetPixelFormat() == pf1bit ? px1Bit : pxRGB24;
    }
    size_t GetRowBytes() const override { return TBitmapRowBytes(GetWidth(), section_.GetPixelFormat()); }

    Bgr GetPaletteColor(int /*index*/) const override { return kBlack; }
    void SetPaletteColor(int /*index*/, Bgr /*color*/) override {}
    int GetPaletteCount() const override { return 0; }
    void CopyPaletteInto(TBaseRaster& /*target*/) const override {}

    bool Allocate(int width, int height, TPixelFormatKind format) override {
        return (format == px1Bit || format == pxRGB24) && AllocateBits(width, height, BitsPerPixelOf(format));
    }
    void Assign(const TBaseRaster& source) override {
        // A source of another class, or an empty one, leaves this raster as it was.
        const auto* other = dynamic_cast<const TDibHolder*>(&source);
        if (other != nullptr && !other->section_.IsEmpty()) section_ = other->section_;
    }

private:
    TBitmap section_;
};

}  // namespace velk
