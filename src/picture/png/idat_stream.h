#pragma once

#include "picture/png/chunk_framing.h"
#include "picture/png/zlib_streams.h"
#include "platform/system/memory.h"

// The image data is one zlib stream, cut into consecutive IDAT chunks.
namespace velk {

inline constexpr PngChunkType kIdatType = ChunkTypeOf("IDAT");

class IdatReader {
public:
    // `total` is all that will be asked for, and `longestRow` the most at a time.
    IdatReader(StreamReader& in, PngChunkStart first, uint64_t total, size_t longestRow);

    // The view lasts until the next call.
    ByteView ReadIdatData(size_t count);
    // Leaves the file behind the chunk in which the last row ended.
    void Finish();

private:
    void InflateMore();
    ByteView NextInput();

    StreamReader& in_;
    PngChunkReader chunk_;
    ByteView input_;
    PngInflater inflater_;
    // An error is held back until the rows that came before it have been handed out.
    int result_ = Z_OK;
    uint64_t leftToInflate_;
    Bytes buffer_;
    ByteSpan ready_;
};

class IdatWriter {
public:
    // Every chunk but the last gets `chunkSize` bytes.
    IdatWriter(TStream& stream, uint8_t level, uint32_t chunkSize);

    void DeflateRow(ByteView row);
    void FinishDeflate();

private:
    void WriteIdatChunk();

    TStream& stream_;
    PngDeflater deflater_;
    MemoryBlock buffer_;
    ByteSpan room_;
};

}  // namespace velk
