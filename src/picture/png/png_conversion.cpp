// How a PNG picture exchanges its pixels with bitmaps, the clipboard and callers that want them one by one.
#include "picture/png/chunks/image_data_chunk.h"
#include "picture/png/png_drawing.h"
#include "picture/png/png_picture.h"
#include "platform/graphics/dib_decoder.h"
#include "platform/graphics/dib_encoder.h"
#include "platform/graphics/packed_rows.h"
#include "platform/streams/memory_stream.h"

namespace velk {
namespace {

template <class Chunk>
Chunk& AddChunk(TPngPicture& picture) {
    return static_cast<Chunk&>(*picture.ChunkItems.emplace_back(std::make_unique<Chunk>(picture)));
}

// The transparent colour that a bitmap has once the picture is assigned to it.
std::optional<TColor> TransparentColorFor(const TBitmap& bitmap, const TPngPicture& picture) {
    if (picture.TransparencyKind() != PngTransparency::SingleColor) return bitmap.TransparentColor;
    return picture.TransparentColor();
}

}  // namespace

void TPngPicture::Assign(const TBitmap& source) {
    ClearChunks();
    auto& header = AddChunk<TChunkIHDR>(*this);
    BuildHeaderFromBitmap(header, source);
    if (header.IsIndexed()) AddChunk<TChunkPLTE>(*this).EntryCount = header.DibPalette.size();
    if (source.TransparentColor) AddChunk<TChunktRNS>(*this).SetTransparentColor(*source.TransparentColor);
    AddChunk<TChunkIDAT>(*this);
    AddChunk<TChunkIEND>(*this);
}

void TPngPicture::AssignTo(TBitmap& target) const {
    // An empty picture would leave an empty bitmap, which would look like a picture that was converted.
    if (!HasHeader()) ThrowPngError<EPNGHeaderNotPresent>();
    target.TransparentColor = TransparentColorFor(target, *this);
    target.SetPixelFormat(pf24bit);
    target.SetSize(GetSize());
    TCanvas(target).Draw({}, *this);
}

bool TPngPicture::CopyToBitmap(TBitmap& target) const {
    return Attempt([&] {
        AssignTo(target);
        return true;
    });
}

void TPngPicture::MoveTo(TBitmap& target) {
    if (GetTransparent() && !target.IsEmpty()) {
        AssignTo(target);
    } else {
        const std::optional<TColor> transparentColor = TransparentColorFor(target, *this);
        target = TakeOverWhite(*this);
        target.TransparentColor = transparentColor;
    }
    ClearChunks();
}

void TPngPicture::LoadFromClipboardFormat(ByteView data) { Assign(DecodePackedDib(data)); }

Bytes TPngPicture::SaveToClipboardFormat() const {
    TBitmap bitmap;
    AssignTo(bitmap);
    TMemoryStream data;
    data.WriteBuffer(EncodeDibHeader(bitmap));
    WriteDibBits(bitmap, data);
    return data.Release();
}

bool TPngPicture::Contains(TPoint point) const { return HasHeader() && Store().Dib.GetSize().Contains(point); }

TColor TPngPicture::ReadPixel(int x, int y) const {
    if (!Contains({x, y})) return 0;
    const TBitmap& dib = Store().Dib;
    if (!HeaderChunk().IsIndexed()) return ToPlatformColor(dib.Row(y)[x]);
    const unsigned bits = StoredBitsOf(dib.GetPixelFormat());
    const uint8_t value = GetPackedValue(dib.ScanLine(y), x, bits);
    switch (HeaderChunk().HeaderData.ColorType) {
        case PngColorType::Palette: return ToPlatformColor(PaletteChunk().EntryColor(value));
        case PngColorType::Gray: return ToPlatformColor(MakeGray(GammaLut[value * 255 / ((1u << bits) - 1)]));
        default: return ToPlatformColor(MakeGray(value));
    }
}

void TPngPicture::WritePixel(int x, int y, TColor color) {
    if (!Contains({x, y})) return;
    const Bgr rgb = PlatformColorToRGB(color);
    TBitmap& dib = Store().Dib;
    if (!HeaderChunk().IsIndexed()) {
        dib.Row(y)[x] = rgb;
    } else if (HeaderChunk().HeaderData.HasAlpha()) {
        dib.ScanLine(y)[x] = rgb.R;
    } else {
        const std::span<const Bgr> reachable =
            GetPalette().first(std::min(GetPalette().size(), dib.GetPalette().size()));
        SetPackedValue(dib.ScanLine(y), x, StoredBitsOf(dib.GetPixelFormat()), NearestColorIndex(reachable, rgb));
    }
    if (!Store().KeyAlpha.IsEmpty()) Store().KeyAlpha.ScanLine(y)[x] = color == TransparentColor() ? 0 : 255;
}

void TPngPicture::ResizeImage(TSize size) {
    if (size.IsEmpty()) ThrowPngError<EPNGInvalidNewSize>();
    TChunkIHDR& header = HeaderChunk();
    header.Store.Resize(size);
    header.HeaderData.Width = size.Width;
    header.HeaderData.Height = size.Height;
    if (header.Store.Dib.IsEmpty()) header.CreateImage();
}

}  // namespace velk
