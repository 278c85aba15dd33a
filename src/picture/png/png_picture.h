#pragma once

#include "picture/png/chunks/color_chunks.h"
#include "picture/png/chunks/header_chunk.h"
#include "picture/png/row_filters.h"
#include "platform/base/text.h"
#include "platform/graphics/canvas.h"

namespace velk {

enum class PngTransparency : uint8_t { None, SingleColor, Partial };

// A PNG picture as the list of its chunks; the first is the header, which holds the pixels. Failures throw the
// exceptions of png_errors.h, and whatever needs a header throws EPNGHeaderNotPresent while there is none.
class TPngPicture : public TGraphic {
public:
    static constexpr uint8_t kDefaultDeflateLevel = 7;
    static constexpr uint32_t kLeastIdatChunkSize = 65535;

    TPngPicture() = default;
    // The chunks point back at their owner; CopyFrom makes a copy.
    TPngPicture(const TPngPicture&) = delete;
    TPngPicture& operator=(const TPngPicture&) = delete;

    bool IsEmpty() const override { return ChunkItems.empty(); }
    int GetWidth() const override { return HasHeader() ? HeaderChunk().HeaderData.Size().Width : 0; }
    int GetHeight() const override { return HasHeader() ? HeaderChunk().HeaderData.Size().Height : 0; }

    bool HasHeader() const;
    TChunkIHDR& HeaderChunk() const;
    // Throws EPNGInvalidPalette when there is none.
    const TChunkPLTE& PaletteChunk() const;
    void ClearChunks();

    // The chunks that came before an error stay.
    void LoadFromStream(TStream& stream) override { LoadFromStream(stream, {}); }
    void LoadFromStream(TStream& stream, PngLoadOptions options);
    bool LoadFromWideFile(WideView name, PngLoadOptions options = {});
    void SaveToStream(TStream& stream) override;

    // The clipboard holds a packed DIB.
    void LoadFromClipboardFormat(ByteView data);
    Bytes SaveToClipboardFormat() const;

    void CopyFrom(const TPngPicture& source);
    void Assign(std::nullptr_t) { ClearChunks(); }
    void Assign(const TPngPicture& source) { CopyFrom(source); }
    void Assign(const TBitmap& source);
    void AssignTo(TPngPicture& target) const { target.CopyFrom(*this); }
    // Makes the bitmap 24-bit and of this size, and draws over what it held.
    void AssignTo(TBitmap& target) const;
    bool CopyToBitmap(TBitmap& target) const;
    // As AssignTo, but hands over the pixels where it can, so that they never exist twice. Leaves this picture empty.
    void MoveTo(TBitmap& target);

    PngTransparency TransparencyKind() const;
    bool GetTransparent() const { return TransparencyKind() != PngTransparency::None; }
    TColor TransparentColor() const;
    void Draw(TCanvas& canvas, TRect area) const override;

    std::span<const Bgr> GetPalette() const { return HeaderChunk().DibPalette; }
    void SetPalette(std::span<const Bgr> palette) { HeaderChunk().SetPalette(palette); }

    // Draws on the picture's colours.
    TCanvas PngCanvas() { return TCanvas(Store().Dib); }
    // Row 0 is the top row. That of a plane which the picture lacks is empty.
    ByteSpan DibRow(int y) { return RowOf(Store().Dib, y); }
    ByteSpan LowByteRow(int y) { return RowOf(Store().LowByteData, y); }
    ByteSpan AlphaRow(int y) { return RowOf(Store().AlphaData, y); }

    // Outside the picture, reading gives 0 and writing does nothing.
    TColor ReadPixel(int x, int y) const;
    void WritePixel(int x, int y, TColor color);

    // The content stays at the top left.
    void ResizeImage(TSize size);
    void SetWidth(int width) { ResizeImage({width, GetHeight()}); }
    void SetHeight(int height) { ResizeImage({GetWidth(), height}); }

    uint32_t IdatChunkSize() const { return idatChunkSize_; }
    void SetIdatChunkSize(uint32_t size) { idatChunkSize_ = std::max(size, kLeastIdatChunkSize); }

    PngFilterSet RowFilters = {PngFilter::Sub};
    // Above 9 counts as 9.
    uint8_t DeflateLevel = kDefaultDeflateLevel;
    PngInterlace InterlaceKind = PngInterlace::None;
    TPNGList ChunkItems;
    // From the file's samples to the display's, and back.
    TLevelTable GammaLut = kUnchangedLevels, UngammaLut = kUnchangedLevels;

private:
    static ByteSpan RowOf(TBitmap& plane, int y) { return plane.IsEmpty() ? ByteSpan() : plane.ScanLine(y); }

    PngImageStore& Store() const { return HeaderChunk().Store; }
    void ReadChunks(PngLoad& load);
    bool Contains(TPoint point) const;

    uint32_t idatChunkSize_ = kLeastIdatChunkSize;
};

// False for a file that cannot be read, and the bitmap then stays as it was.
bool LoadPNGToBitmap(TBitmap& bitmap, TStream& stream);
bool LoadPNGToBitmap(TBitmap& bitmap, WideView name);

}  // namespace velk
