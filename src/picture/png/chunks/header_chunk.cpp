/*
 * Turns the header's bytes into a checked PngHeader and makes room for the picture that it
 * describes. ReadChunk parses, validates and then lets CreateImage allocate the planes of Store,
 * in a format picked from colour type and depth, with a first palette. WriteChunk builds the bytes
 * again from HeaderData and the owner's interlace kind. BuildHeaderFromBitmap fills the same
 * fields and store from a bitmap instead of a file.
 */
#include "picture/png/chunks/header_chunk.h"

#include "picture/png/chunks/color_chunks.h"
#include "picture/png/png_picture.h"
#include "platform/base/byte_writer.h"

namespace velk {
namespace {

constexpr size_t kHeaderSize = 13;
constexpr uint32_t kLongestSide = 65535;

PngHeader ParseHeader(ByteReader in) {
    if (in.Left() < kHeaderSize) ThrowPngError<EPngInvalidIHDR>();
    // The braced list is evaluated in order, so the fields must stay in the order of the file.
    // Bytes beyond the thirteenth are ignored.
    return {.Width = in.U32BE(),
            .Height = in.U32BE(),
            .BitDepth = in.U8(),
            .ColorType = PngColorType{in.U8()},
            .CompressionMethod = in.U8(),
            .FilterMethod = in.U8(),
            .InterlaceMethod = PngInterlace{in.U8()}};
}

// A layout that HasKnownLayout refuses still passes here. CreateImage then leaves the store empty,
// and it is the image data chunk that throws.
void Validate(const PngHeader& header) {
    if (header.Width > kLongestSide || header.Height > kLongestSide) ThrowPngError<EPNGSizeExceeds>();
    if (header.CompressionMethod != 0) ThrowPngError<EPNGUnknownCompression>();
    if (header.InterlaceMethod > PngInterlace::Adam7) ThrowPngError<EPNGUnknownInterlace>();
    // At one bit a pixel a small file can hold billions of them, which would take long to decode and fit no bitmap.
    if (CalcRowBytes(header.Width, 24) * header.Height > kMaxPictureBytes) ThrowPngError<EPNGOutMemory>();
}

TPixelFormat StoreFormatOf(const PngHeader& header) {
    if (header.IsTrueColor()) return pf24bit;
    // Two-bit pixels are kept in four bits, which is why keys are scaled and WriteChunk changes
    // the depth. Of 16-bit samples this format holds the high bytes; the low ones go to
    // LowByteData.
    return header.BitDepth == 1 ? pf1bit : header.BitDepth <= 4 ? pf4bit : pf8bit;
}

}  // namespace

// The base method is not called: both chunks have the same name, and WriteChunk makes ChunkData
// anew.
void TChunkIHDR::CopyChunk(const TChunk& source) {
    const auto& header = AsSameClass<TChunkIHDR>(source);
    HeaderData = header.HeaderData;
    Store = header.Store;
    DibPalette = header.DibPalette;
}

void TChunkIHDR::ReadChunk(PngLoad& load, uint32_t length) {
    TChunk::ReadChunk(load, length);
    const PngHeader header = ParseHeader(ByteReader(ChunkData));
    // Checked before anything is assigned, so a refused header leaves HeaderData and Store as they
    // were.
    Validate(header);
    HeaderData = header;
    // Decoding and writing go by the owner's kind, not by HeaderData.InterlaceMethod.
    OwnerImage.InterlaceKind = header.InterlaceMethod;
    CreateImage(load.Options);
}

void TChunkIHDR::WriteChunk(TStream& stream) {
    // The format has no picture without pixels, and no other reader would open such a file.
    if (Store.Dib.IsEmpty()) ThrowPngError<EPNGNoImageData>();
    // The rows are written as the store has them.
    if (HeaderData.BitDepth == 2) {
        // The key has to be widened first, since its scaling depends on the depth still being 2.
        if (auto* transparency = OwnerImage.ChunkItems.FindByClass<TChunktRNS>()) transparency->WidenTwoBitKey();
        HeaderData.BitDepth = 4;
    }
    ByteWriter data;
    data.U32BE(HeaderData.Width).U32BE(HeaderData.Height);
    data.U8(HeaderData.BitDepth).U8(static_cast<uint8_t>(HeaderData.ColorType));
    data.U8(HeaderData.CompressionMethod).U8(HeaderData.FilterMethod);
    ChunkData = data.U8(static_cast<uint8_t>(OwnerImage.InterlaceKind)).Finish();
    TChunk::WriteChunk(stream);
}

void TChunkIHDR::CreateImage(PngLoadOptions options) {
    // Comes before the layout check, so that an unknown layout leaves no pixels of the former
    // picture behind.
    FreeImage();
    if (!HeaderData.HasKnownLayout()) return;
    const TSize size = HeaderData.Size();
    const TPixelFormat format = StoreFormatOf(HeaderData);
    Store.Dib.AllocateForOverwrite(size, format);
    if (HeaderData.HasAlpha()) Store.AlphaData.AllocateForOverwrite(size, pf8bit);
    if (HeaderData.BitDepth == 16 && options.KeepLowBytes) Store.LowByteData.AllocateForOverwrite(size, format);
    SetPalette(HeaderData.ColorType == PngColorType::Palette ? Store.Dib.GetPalette() : MakeGrayPalette());
}

void TChunkIHDR::FreeImage() {
    Store = {};
    DibPalette.clear();
}

void TChunkIHDR::SetPalette(std::span<const Bgr> palette) {
    if (!IsIndexed()) return;
    // Starts as zeros, so the entries not given are black. With 3 colours the bitmap still gets a
    // full table, while DibPalette has just 3 entries and so keeps the true count.
    ColorTable table{};
    const size_t count = std::min(palette.size(), table.size());
    std::copy_n(palette.begin(), count, table.begin());
    DibPalette.assign(table.begin(), table.begin() + count);
    Store.Dib.SetPalette(table);
}

std::vector<Bgr> TChunkIHDR::MakeGrayPalette() const {
    // A true-colour store has no palette, so the result is empty and SetPalette ignores it. A
    // one-bit store gets two entries, the ramp's ends.
    std::vector<Bgr> palette(Store.Dib.GetPalette().size());
    const ColorTable ramp = GrayRamp(static_cast<int>(palette.size()));
    for (size_t i = 0; i < palette.size(); ++i) palette[i] = MakeGray(OwnerImage.GammaLut[ramp[i].G]);
    return palette;
}

void BuildHeaderFromBitmap(TChunkIHDR& header, const TBitmap& bitmap) {
    const unsigned bits = StoredBitsOf(bitmap.GetPixelFormat());
    // Bitmaps of more than 8 bits become plain 8-bit RGB, without an alpha plane.
    const bool indexed = bits <= 8;
    header.HeaderData = {.Width = static_cast<uint32_t>(bitmap.GetWidth()),
                         .Height = static_cast<uint32_t>(bitmap.GetHeight()),
                         .BitDepth = static_cast<uint8_t>(indexed ? bits : 8),
                         .ColorType = indexed ? PngColorType::Palette : PngColorType::Rgb};
    header.CreateImage();
    if (bitmap.IsEmpty()) return;
    TBitmap& dib = header.Store.Dib;
    if (indexed) {
        // Size and depth are the same on both sides, so the memory can be copied whole; deeper
        // bitmaps may differ in layout and go row by row.
        CopyBytes(bitmap.Section().Memory(), dib.Section().Memory());
        header.SetPalette(bitmap.GetPalette());
    } else {
        for (int y = 0; y < bitmap.GetHeight(); ++y) bitmap.Section().ReadRow(y, dib.Row(y));
    }
}

}  // namespace velk
