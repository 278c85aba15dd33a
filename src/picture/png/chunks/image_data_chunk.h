#pragma once

#include "picture/png/chunks/chunk.h"

namespace velk {

// Stands for all of a picture's IDAT chunks. It keeps no data: what it reads and writes is the header's store.
class TChunkIDAT : public TChunk {
public:
    static constexpr PngChunkType ChunkName = ChunkTypeOf("IDAT");
    explicit TChunkIDAT(TPngPicture& owner) : TChunk(owner, ChunkName) {}

    // Goes on through as many chunks as the rows need. Rows that came before an error stay in the store.
    void ReadChunk(PngLoad& load, uint32_t length) override;
    void WriteChunk(TStream& stream) override;

private:
    void RebuildGrayPalette();
    ByteView PrepareKeyAlpha();
};

}  // namespace velk
