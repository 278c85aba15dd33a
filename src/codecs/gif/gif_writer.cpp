/*
 * Writes a bitmap as a GIF with one frame, in two halves joined by IndexedImage. First the pixels
 * are reduced to one index byte each, with a palette chosen along the way; then the header blocks,
 * the compressed data and the closing blocks go to the stream in that order. Transparency from an
 * alpha plane is laid over the finished indexes, using an entry that the choice of colours left
 * free. Nothing is written before the whole picture is indexed, so stopping up to then leaves the
 * stream as it was.
 */
#include "codecs/gif/gif_writer.h"

#include "codecs/gif/gif_format.h"
#include "codecs/indexed_rows.h"
#include "codecs/writing.h"
#include "core/pixels/few_colors.h"
#include "core/pixels/pack_row.h"
#include "platform/base/byte_writer.h"
#include "platform/system/memory.h"

namespace velk {
namespace {

using namespace gif;

// The picture as the file holds it.
struct IndexedImage {
    TSize Size;
    int Bits;
    int Colors;  // With an alpha plane, the index after these is the transparent one.
    MemoryBlock Indexes;
    ColorTable Palette{};
    uint8_t BackgroundIndex = 0, TransparentIndex = 0;

    ByteSpan Row(size_t y) const { return Indexes.Span().subspan(y * Size.Width, Size.Width); }
};

// Null when the bitmap can be written as it is.
std::unique_ptr<TImageContainer> MakeWorkImage(const TImageContainer& bitmap, bool blackAndWhite, int colors) {
    const TPixelFormatKind format = bitmap.GetPixelFormat(), wanted = blackAndWhite ? px1Bit : pxRGB24;
    if (format == wanted || (!blackAndWhite && HasIndexesBelow(bitmap, colors))) return nullptr;
    if (blackAndWhite)
        if (std::optional<TwoColorBitmap> two = ConvertToTwoColorBitmap(bitmap)) return std::move(two->Bits);

    auto work = std::make_unique<TImageContainer>();
    work->AssignPixels(bitmap);
    // Empty pictures are refused before indexing starts, so an empty copy here means that memory
    // ran out.
    if (work->IsEmpty()) throw std::bad_alloc();
    work->SetPixelFormat(wanted);
    return work;
}

void ChooseIndexes(const TImageContainer& work, const TImageParams& params, IndexedImage& image) {
    std::optional<TQuantizer> quantizer;
    if (work.GetPixelFormat() == px1Bit) {
        image.Palette = GrayRamp(2);
    } else {
        // A transparent colour that the picture lacks then finds a spare entry, and hides no pixel of a similar colour.
        image.Palette.fill(params.GifTranspColor);
        quantizer.emplace(work, image.Palette, image.Colors);
    }
    // Each index takes a whole byte whatever the depth. Only the compressor, which is told the
    // depth, packs them.
    for (int y = 0; y < image.Size.Height; ++y)
        PackRow(work.GetScanLine(y), image.Row(y), work.GetBitsPerPixel(), 8, image.Size.Width, image.Palette,
                quantizer ? &*quantizer : nullptr);

    // The quantizer is asked only for 24-bit pictures, and a negative answer falls back to a
    // search of the palette. That search covers the first Colors entries, so with 8 bits and alpha
    // it ends at 254 and cannot return 255, the index for hidden pixels.
    const auto indexOf = [&](Bgr color) {
        const int index = work.GetPixelFormat() == pxRGB24 ? quantizer->RGBIndex(color) : -1;
        return static_cast<uint8_t>(
            index >= 0 ? index : NearestPaletteIndex(std::span(image.Palette).first(image.Colors), color));
    };
    image.BackgroundIndex = indexOf(params.GifBackground);
    image.TransparentIndex = indexOf(params.GifTranspColor);
}

// GIF has no partial transparency: every alpha value short of full white hides its pixel. This
// replaces the transparent index that ChooseIndexes found for the colour in the parameters, so it
// has to run afterwards.
void HideTransparentPixels(const TImageContainer& alphaPlane, IndexedImage& image) {
    image.TransparentIndex = static_cast<uint8_t>(image.Colors);
    std::vector<Bgr> buffer;
    for (int y = 0; y < image.Size.Height; ++y)
        std::ranges::transform(
            image.Row(y), alphaPlane.RowAsRGB(y, buffer), image.Row(y).begin(),
            [&](uint8_t index, Bgr alpha) { return alpha == kWhite ? index : image.TransparentIndex; });
}

IndexedImage IndexImage(const TImageContainer& bitmap, const TImageParams& params) {
    // One bit with alpha becomes two: the picture keeps to black and white, Colors is 3 and the
    // transparent index is 3. Four bits with alpha leave 15 colours and index 15.
    const int askedBits = std::clamp(params.BitsPerSample, 1, 8), bits = std::max(askedBits, bitmap.HasAlpha() ? 2 : 1);
    // The size is multiplied in 64 bits, since 65535 by 65535 pixels would overflow an int.
    IndexedImage image{.Size = bitmap.GetSize(),
                       .Bits = bits,
                       .Colors = (1 << bits) - (bitmap.HasAlpha() ? 1 : 0),
                       .Indexes = MemoryBlock::Allocate(uint64_t{1} * bitmap.GetWidth() * bitmap.GetHeight())};
    const std::unique_ptr<TImageContainer> work = MakeWorkImage(bitmap, askedBits == 1, image.Colors);
    ChooseIndexes(work ? *work : bitmap, params, image);
    if (bitmap.HasAlpha()) HideTransparentPixels(*bitmap.GetAlphaPlane(), image);
    return image;
}

Bytes BlocksBeforeData(const IndexedImage& image, const TImageParams& params) {
    ByteWriter out;
    // A version of another length would shift every field after it, so the default is taken
    // instead.
    out.Text(params.GifVersion.size() == kVersionSize ? params.GifVersion : GifFields().GifVersion);
    // The format stores the depth less one: 8 bits give code 7, which stands for a table of 256
    // entries. The table written below must have exactly that many, including the entry kept for
    // transparency.
    const int sizeCode = image.Bits - 1;
    out.U16LE(image.Size.Width).U16LE(image.Size.Height);
    out.U8(kHasTable | sizeCode << kResolutionShift | sizeCode).U8(image.BackgroundIndex).U8(0);
    AppendRgbColors(out, std::span(image.Palette).first(1 << image.Bits));

    const int disposal = static_cast<int>(params.GifDisposal) & kDisposalMask;
    // This block is written for opaque pictures too, because it also carries the delay and the
    // disposal. Without the flag, readers ignore the transparent index.
    out.U8(kExtension).U8(kControlLabel).U8(kControlSize);
    out.U8((params.GifTransparent ? kTransparent : 0) | disposal << kDisposalShift);
    out.U16LE(std::clamp<int>(params.GifDelay, 0, UINT16_MAX)).U8(image.TransparentIndex).U8(0);

    out.U8(kImage).U16LE(params.GifXPos).U16LE(params.GifYPos).U16LE(image.Size.Width).U16LE(image.Size.Height);
    return out.U8(params.GifInterlaced ? kInterlaced : 0).Finish();
}

Bytes BlocksAfterData(const TImageParams& params) {
    ByteWriter out;
    out.U8(kExtension).U8(kCommentLabel);
    // An empty line gives no sub-block, since that would be the terminator.
    for (const std::string& line : params.GifComments) AppendSubBlocks(out, AsBytes(line));
    return out.U8(0).U8(kTrailer).Finish();
}

}  // namespace

void WriteGIFStream(TStream& stream, const TImageContainer& bitmap, TImageParams& params, TProgressRecord& progress) {
    AbortOnFailedWrite(progress, [&] {
        if (!progress.Report(0)) return;
        const TGifCompressProc compress =
            params.GifLZWCompress != nullptr ? params.GifLZWCompress : DefaultGIFLZWCompress;
        Require(compress != nullptr, "no LZW encoder");
        RequireWritableSize(bitmap, UINT16_MAX);
        for (const int field : {params.GifXPos, params.GifYPos})
            Require(std::in_range<uint16_t>(field), "picture placed outside the GIF screen");

        // Must come before BlocksBeforeData, which takes the flag from the parameters.
        if (bitmap.HasAlpha()) params.GifTransparent = true;
        const IndexedImage image = IndexImage(bitmap, params);
        params.LastPalette.assign(image.Palette.begin(), image.Palette.begin() + (1 << image.Bits));
        if (!progress.Report(kEarlyPercent)) return;
        stream.WriteBuffer(BlocksBeforeData(image, params));
        if (!progress.Report(kLatePercent)) return;
        // The rows are passed from top to bottom even when interlaced, so their reordering is up
        // to the compressor. It also has to write all that belongs between the image descriptor
        // and the next block.
        compress(stream, image.Size, params.GifInterlaced, image.Indexes.Span(), image.Bits);
        stream.WriteBuffer(BlocksAfterData(params));
        progress.Report(100);
    });
}

}  // namespace velk
