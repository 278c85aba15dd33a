#pragma once

#include "picture/png/chunks/chunk.h"
#include "picture/png/image_store.h"

namespace velk {

// The header, which also owns the decoded picture.
class TChunkIHDR : public TChunk {
public:
    static constexpr PngChunkType ChunkName = ChunkTypeOf("IHDR");
    explicit TChunkIHDR(TPngPicture& owner) : TChunk(owner, ChunkName) {}

    void CopyChunk(const TChunk& source) override;
    void ReadChunk(PngLoad& load, uint32_t length) override;
    void WriteChunk(TStream& stream) override;

    // A store of zeros for HeaderData; it stays empty when that describes no picture.
    void CreateImage(PngLoadOptions options = {});
    void FreeImage();
    bool IsIndexed() const { return !Store.Dib.GetPalette().empty(); }

    // Only an indexed store takes one. Values beyond its end show as black.
    void SetPalette(std::span<const Bgr> palette);
    // An even ramp over the values that the store's pixels can have, with the owner's gamma.
    std::vector<Bgr> MakeGrayPalette() const;

    PngHeader HeaderData;
    PngImageStore Store;
    // As it was set: a file's palette may have more or fewer entries than its pixels have values.
    std::vector<Bgr> DibPalette;
};

void BuildHeaderFromBitmap(TChunkIHDR& header, const TBitmap& bitmap);

}  // namespace velk
