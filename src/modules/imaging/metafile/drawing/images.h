#pragma once

#include "modules/imaging/metafile/drawing/device_context.h"
#include "platform/graphics/dib_decoder.h"

namespace velk::metafile {

// A bitmap in a record, not decoded yet.
struct StoredBitmap {
    DibHeader Header;
    ByteView Bits;

    TBitmap Decode(WorkBudget& budget, DibAlpha alpha = DibAlpha::OverWhite) const;
    // A part that is measured from the first stored row, as one measured from the top.
    Box FromFirstRow(Box part) const;
    // Narrows the bitmap to the band of rows that its record holds, and tells where a part lies in that band.
    Box KeepBand(Box part, uint32_t firstRow, uint32_t rowCount);
};

// `usage` says whether the colour table holds colours or palette indexes. Without `bits`, they follow the header.
StoredBitmap ReadStoredBitmap(const DeviceContext& dc, ByteView header, uint32_t usage,
                              std::optional<ByteView> bits = {});

// Both 24-bit. With an opacity, whose grays tell it for each pixel, the colours are already multiplied by it.
struct Image {
    TBitmap Colors, Opacity;
};

// From 32-bit pixels whose colours are multiplied by their fourth byte, or from 24-bit ones, which are opaque.
Image FadedImage(const TBitmap& pixels, uint8_t opacity);
// Transparent wherever the mask, an equally large 24-bit bitmap, has the colour.
Image MaskedImage(const TBitmap& pixels, const TBitmap& mask, Bgr transparent);

// The target leads from the unit square to logical units. The part is in the image's pixels, and may mirror it.
void DrawImage(DeviceContext& dc, Image image, Box part, const Transform& target, RasterOperation operation);
// For the operations that need no source.
void DrawPattern(DeviceContext& dc, Box target, RasterOperation operation);

}  // namespace velk::metafile
