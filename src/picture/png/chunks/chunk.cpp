/*
 * Gives chunks their default behaviour: the data is held whole in ChunkData and written back under
 * the same type, with length and CRC made anew. Derived classes call these methods and add their
 * own fields.
 */
#include "picture/png/chunks/chunk.h"

#include "picture/png/png_picture.h"

namespace velk {

void TChunk::CopyChunk(const TChunk& source) {
    ChunkNameBytes = source.ChunkNameBytes;
    ChunkData = source.ChunkData;
}

void TChunk::ReadChunk(PngLoad& load, uint32_t length) {
    PngChunkReader chunk(load.In, {length, ChunkNameBytes});
    ChunkData.clear();
    // The length is only the file's claim, so what is left of the file caps the reservation.
    ChunkData.reserve(std::min<uint64_t>(length, load.In.Left()));
    while (ChunkData.size() < length) {
        const ByteView piece = chunk.NextPiece();
        ChunkData.insert(ChunkData.end(), piece.begin(), piece.end());
    }
    chunk.Finish();
}

void TChunk::WriteChunk(TStream& stream) { WritePngChunk(stream, ChunkNameBytes, ChunkData); }

TChunkIHDR& TChunk::Header() const { return OwnerImage.HeaderChunk(); }

}  // namespace velk
