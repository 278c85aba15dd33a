/*
 * Decodes the image data straight into the header's store and encodes it from there; ChunkData is
 * not used. ReadChunk checks that the picture can be there, prepares the gray palette and the key
 * mask, and runs DecodePass for each interlace pass. WriteChunk does the reverse with EncodePass.
 * All passes share one reader or writer, as they form a single compressed stream. The header must
 * have been read before, and so must the gamma and transparency chunks if they are to have an
 * effect.
 */
#include "picture/png/chunks/image_data_chunk.h"

#include "picture/decoders.h"
#include "picture/png/idat_stream.h"
#include "picture/png/png_picture.h"
#include "picture/png/row_converter.h"

namespace velk {
namespace {

// A pass that skips columns goes through a store of a single row, in which its pixels lie side by side.
PngImageStore StagingFor(const PngPass& pass, const PngImageStore& store) {
    // An empty store tells the caller to use the picture's own rows. In the first Adam7 pass, with
    // a step of 8, a picture 20 pixels wide gets a staging row of 3, for columns 0, 8 and 16.
    if (pass.Columns.Step == 1) return {};
    return store.Like({pass.Columns.CountIn(store.Dib.GetWidth()), 1});
}

void DecodePass(const PngPass& pass, IdatReader& data, ByteView key, TChunkIHDR& header) {
    const PngHeader& format = header.HeaderData;
    const int pixels = pass.Columns.CountIn(format.Size().Width);
    // Such a pass has no bytes in the file, not even filter types. A picture one pixel wide has
    // nothing in the second Adam7 pass, which starts at column 4.
    if (pixels == 0) return;
    const PngRowConverter converter(format, header.OwnerImage.GammaLut);
    const size_t filterOffset = RowGeometry(format).FilterOffset;
    // Filters take the row above the first as zeros, and every pass starts over with such a row.
    Bytes row(PngRowBytes(format, pixels)), above(row.size());
    const auto convert = [&](PngImageStore& store, int y) {
        converter.Decode(row, store, y);
        // The key is compared with the unfiltered bytes of the file, not with the converted
        // pixels.
        if (!key.empty()) converter.MatchKey(row, key, store, y);
    };

    PngImageStore staging = StagingFor(pass, header.Store);
    for (int y = pass.Rows.Start; y < format.Size().Height; y += pass.Rows.Step) {
        // The extra byte is the filter type that precedes each row.
        UnfilterRow(data.ReadIdatData(row.size() + 1), filterOffset, above, row);
        if (staging.Dib.IsEmpty()) {
            convert(header.Store, y);
        } else {
            convert(staging, 0);
            CopyPixels(staging, {}, header.Store, {y, pass.Columns}, pixels);
        }
        // The next row is unfiltered against this one, so the swap has to wait until the row is
        // converted. The older buffer is then overwritten.
        std::swap(row, above);
    }
}

void EncodePass(const PngPass& pass, const TChunkIHDR& header, IdatWriter& data) {
    const PngHeader& format = header.HeaderData;
    const int pixels = pass.Columns.CountIn(format.Size().Width);
    if (pixels == 0) return;
    const PngRowConverter converter(format, header.OwnerImage.UngammaLut);
    Bytes row(PngRowBytes(format, pixels));
    // Made for each pass, because a pass's first row must not be filtered against the last row of
    // the pass before.
    PngRowFilter filter(header.OwnerImage.RowFilters, row.size(), RowGeometry(format).FilterOffset);

    PngImageStore staging = StagingFor(pass, header.Store);
    for (int y = pass.Rows.Start; y < format.Size().Height; y += pass.Rows.Step) {
        if (staging.Dib.IsEmpty()) {
            converter.Encode(header.Store, y, row);
        } else {
            // Gathers the pass's scattered columns side by side, the reverse of what DecodePass
            // does.
            CopyPixels(header.Store, {y, pass.Columns}, staging, {}, pixels);
            converter.Encode(staging, 0, row);
        }
        data.DeflateRow(filter.Filter(row));
    }
}

}  // namespace

void TChunkIDAT::ReadChunk(PngLoad& load, uint32_t length) {
    TChunkIHDR& header = Header();
    if (header.Store.Dib.IsEmpty()) ThrowPngError<EPngInvalidCRC>(EPngInvalidCRC::kUnknownLayout);
    // So far the store has cost nothing, but the first pass of an interlaced picture touches all of its pages.
    const uint64_t total = FilteredSize(header.HeaderData, OwnerImage.InterlaceKind);
    // Even if every byte left grew by the most that the decoder can yield, the rows would not be
    // filled, so the file is refused before memory is touched.
    if (total / TLZ77Decoder::kMaxGain > load.In.Left()) ThrowPngError<EPNGMissingMultipleIDAT>();

    RebuildGrayPalette();
    const ByteView key = PrepareKeyAlpha();
    IdatReader data(load.In, {length, ChunkName}, total, RowGeometry(header.HeaderData).RowLength + 1);
    for (const PngPass& pass : PassesOf(OwnerImage.InterlaceKind)) DecodePass(pass, data, key, header);
    data.Finish();
}

void TChunkIDAT::WriteChunk(TStream& stream) {
    IdatWriter data(stream, OwnerImage.DeflateLevel, OwnerImage.IdatChunkSize());
    for (const PngPass& pass : PassesOf(OwnerImage.InterlaceKind)) EncodePass(pass, Header(), data);
    // Must follow the last pass, as it ends the stream that all of them share.
    data.FinishDeflate();
}

// The gamma chunk comes after the header that made the first palette.
void TChunkIDAT::RebuildGrayPalette() {
    if (Header().HeaderData.ColorType != PngColorType::Palette) Header().SetPalette(Header().MakeGrayPalette());
}

// Gives the key if it has to be matched while the file's own samples are at hand, else nothing.
ByteView TChunkIDAT::PrepareKeyAlpha() {
    const PngHeader& format = Header().HeaderData;
    const auto* transparency = OwnerImage.ChunkItems.FindByClass<TChunktRNS>();
    // An exact store still tells all sample values apart, so the key can be matched against it
    // later. Otherwise values merge: at 16 bits 0x1234 and 0x12FF both have the high byte 0x12,
    // and gamma can map two levels to one. Gray samples below 16 bits stay exact, since their
    // gamma is only in the palette.
    const bool storeIsExact =
        format.BitDepth < 16 && (!format.IsTrueColor() || OwnerImage.GammaLut == kUnchangedLevels);
    if (transparency == nullptr || format.HasAlpha() || storeIsExact) return {};
    Header().Store.KeyAlpha.AllocateForOverwrite(format.Size(), pf8bit);
    // A view into the transparency chunk, which must stay unchanged until the last pass is
    // decoded.
    return transparency->TrnsBytes;
}

}  // namespace velk
