/*
 * Loads, saves and copies a PNG picture as an ordered list of chunks, which handle their own
 * content. Loading drops the old chunks, checks the signature, lets ReadChunks fill the list and
 * then tests what the list as a whole must hold. ReadChunks sees to it that the header comes
 * first, where HeaderChunk looks for it. The bitmap loaders go through a temporary picture.
 */
#include "picture/png/png_picture.h"

#include "core/streams/wide_file_stream.h"
#include "picture/png/chunks/image_data_chunk.h"
#include "picture/png/chunks/registry.h"
#include "platform/formats/signatures.h"
#include "platform/graphics/picture.h"

namespace velk {
namespace {

constexpr PngChunkType kChromaticitiesType = ChunkTypeOf("cHRM");

const FileFormatRegistration kRegistration("PNG", "Portable Network Graphics", NewGraphic<TPngPicture>);

}  // namespace

bool TPngPicture::HasHeader() const {
    return !ChunkItems.empty() && dynamic_cast<const TChunkIHDR*>(ChunkItems.front().get()) != nullptr;
}

TChunkIHDR& TPngPicture::HeaderChunk() const {
    if (!HasHeader()) ThrowPngError<EPNGHeaderNotPresent>();
    return static_cast<TChunkIHDR&>(*ChunkItems.front());
}

const TChunkPLTE& TPngPicture::PaletteChunk() const {
    const auto* palette = ChunkItems.FindByClass<TChunkPLTE>();
    if (palette == nullptr) ThrowPngError<EPNGInvalidPalette>();
    return *palette;
}

void TPngPicture::ClearChunks() {
    // The tables belong to the chunks being dropped; left in place, they would act on the next
    // picture's colours.
    GammaLut = UngammaLut = kUnchangedLevels;
    ChunkItems.clear();
}

void TPngPicture::LoadFromStream(TStream& stream, PngLoadOptions options) {
    // ReadChunks takes an empty list as the sign that the header is still due, so the old chunks
    // have to go first.
    ClearChunks();
    StreamReader in(stream);
    if (AsText(in.TakeAtMost(kPngSignature.size())) != kPngSignature) ThrowPngError<EPNGInvalidFileHeader>();
    PngLoad load{in, options};
    ReadChunks(load);
    if (ChunkItems.FindByClass<TChunkIDAT>() == nullptr) ThrowPngError<EPNGNoImageData>();
    // PaletteChunk itself throws when there is no palette, so the comparison is left with one that
    // is present but has no entries.
    if (HeaderChunk().HeaderData.ColorType == PngColorType::Palette && PaletteChunk().EntryCount == 0)
        ThrowPngError<EPNGInvalidPalette>();
}

void TPngPicture::ReadChunks(PngLoad& load) {
    for (bool seenImageData = false;;) {
        const std::optional<PngChunkStart> start = ReadChunkStart(load.In);
        if (!start) ThrowPngError<EPngUnexpectedEnd>();
        const auto [length, type] = *start;
        if (ChunkItems.empty() && type != TChunkIHDR::ChunkName) ThrowPngError<EPNGIHDRNotFirst>();

        // Every further header would bring a store of its own, and a small file has room for thousands.
        const bool isRepeat =
            type == TChunkIHDR::ChunkName ? HasHeader() : type == TChunkIDAT::ChunkName && seenImageData;
        if (isRepeat || type == kChromaticitiesType) {
            // A length that claims more than the stream has left skips just to its end.
            load.In.Skip(std::min<uint64_t>(length + kPngCrcSize, load.In.Left()));
            continue;
        }

        TChunk& chunk = *ChunkItems.emplace_back(NewChunkByName(*this, type));
        // An unregistered critical chunk ends the reading without an exception. The checks in
        // LoadFromStream then decide: with no image data before it the load fails, otherwise the
        // picture stands as read so far.
        if (type.IsCritical() && !IsRegisteredChunk(type)) return;
        chunk.ReadChunk(load, length);
        if (type == TChunkIEND::ChunkName) return;
        seenImageData |= type == TChunkIDAT::ChunkName;
    }
}

bool TPngPicture::LoadFromWideFile(WideView name, PngLoadOptions options) {
    return Attempt([&] {
        TWideFileStream file(name, FileMode::ReadShared);
        LoadFromStream(file, options);
        return true;
    });
}

void TPngPicture::SaveToStream(TStream& stream) {
    stream.WriteBuffer(AsBytes(kPngSignature));
    for (const std::unique_ptr<TChunk>& chunk : ChunkItems) chunk->WriteChunk(stream);
}

void TPngPicture::CopyFrom(const TPngPicture& source) {
    // Clearing the chunks below would otherwise destroy the very ones to be copied.
    if (&source == this) return;
    InterlaceKind = source.InterlaceKind;
    SetIdatChunkSize(source.IdatChunkSize());
    DeflateLevel = source.DeflateLevel;
    RowFilters = source.RowFilters;
    // This also resets both gamma tables, so they can be copied only afterwards.
    ClearChunks();
    // The pixels have been through these, and a copy that could not take them back would be saved with gamma twice.
    GammaLut = source.GammaLut;
    UngammaLut = source.UngammaLut;
    // Chunks point back at their owner, so new ones are made for this picture and filled from the
    // source's, in the same order.
    for (const std::unique_ptr<TChunk>& chunk : source.ChunkItems)
        ChunkItems.emplace_back(NewChunkByName(*this, chunk->ChunkNameBytes))->CopyChunk(*chunk);
}

bool LoadPNGToBitmap(TBitmap& bitmap, TStream& stream) {
    return Attempt([&] {
        TPngPicture picture;
        // MoveTo makes a 24-bit bitmap, which has no place for the low bytes of 16-bit samples.
        // The bitmap is not touched until loading has succeeded.
        picture.LoadFromStream(stream, {.KeepLowBytes = false});
        picture.MoveTo(bitmap);
        return true;
    });
}

bool LoadPNGToBitmap(TBitmap& bitmap, WideView name) {
    return Attempt([&] {
        TWideFileStream file(name, FileMode::ReadShared);
        return LoadPNGToBitmap(bitmap, file);
    });
}

}  // namespace velk
