#pragma once

#include "core/image/pixel_format.h"
#include "core/streams/file_store.h"

namespace velk {

// What every holder of pixels offers. Row 0 is the top row, however the rows are stored.
class TBaseRaster {
public:
    TBaseRaster() = default;
    TBaseRaster(const TBaseRaster&) = delete;
    TBaseRaster& operator=(const TBaseRaster&) = delete;
    virtual ~TBaseRaster() = default;

    // A whole row with its padding. Only the row of the latest call is sure to be valid.
    virtual ByteSpan GetScanLine(int row) = 0;
    virtual ByteView GetScanLine(int row) const = 0;

    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    virtual TPixelFormatKind GetPixelFormat() const = 0;
    virtual size_t GetRowBytes() const = 0;
    unsigned GetBitsPerPixel() const { return GetRowBytes() == 0 ? 0 : BitsPerPixelOf(GetPixelFormat()); }
    TSize GetSize() const { return {GetWidth(), GetHeight()}; }

    // Black outside the palette.
    virtual Bgr GetPaletteColor(int index) const = 0;
    virtual void SetPaletteColor(int index, Bgr color) = 0;
    virtual int GetPaletteCount() const = 0;
    virtual void CopyPaletteInto(TBaseRaster& target) const = 0;

    virtual bool Allocate(int width, int height, TPixelFormatKind format) = 0;
    // Copies a raster of the same class, and ignores any other.
    virtual void Assign(const TBaseRaster& source) = 0;

    // Whether the rows of a temporary file are read before they are lent out and written when they come back.
    TAccessFlags AccessFlags = afReadWrite;
};

// Copies as many rows, and as much of each, as both have.
inline void CopyRows(const TBaseRaster& source, TBaseRaster& target) {
    const int count = std::min(source.GetHeight(), target.GetHeight());
    for (int y = 0; y < count; ++y) CopyBytes(source.GetScanLine(y), target.GetScanLine(y));
}

}  // namespace velk
