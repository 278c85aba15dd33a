/*
 * Moves PNG chunks between a stream and memory and works out the CRC that closes them. A read
 * starts with ReadChunkStart, whose result seeds a PngChunkReader; that hands out the data in
 * pieces, adding each to its running CRC, and Finish compares the sum with the file's. Reader and
 * caller share one stream position, so Finish has to run before the next chunk's start is read.
 */
#include "picture/png/chunk_framing.h"

#include <zlib.h>

#include "picture/png/png_errors.h"
#include "platform/base/byte_writer.h"

namespace velk {
namespace {

constexpr size_t kChunkStartSize = 8;
constexpr uint32_t kPieceSize = 64 << 10;

// A fuzzer cannot mend the checksum of a chunk that it changes.
#ifdef VELK_FUZZING
constexpr bool kComparesCrc = false;
#else
constexpr bool kComparesCrc = true;
#endif

uint32_t CrcOf(PngChunkType type) { return PngCrcUpdate(0, AsBytes(type.Name())); }

}  // namespace

// A torn start of 1 to 7 bytes counts as the end of the file too. The braced list is evaluated in
// order, so the length is read before the type.
std::optional<PngChunkStart> ReadChunkStart(StreamReader& in) {
    if (in.Left() < kChunkStartSize) return std::nullopt;
    return PngChunkStart{.Length = in.U32BE(), .Type = ChunkTypeOf(AsText(in.Take(sizeof(PngChunkType))))};
}

uint32_t PngCrcUpdate(uint32_t crc, ByteView bytes) {
    // zlib takes a null buffer for a request to start anew.
    return bytes.empty() ? crc : static_cast<uint32_t>(crc32_z(crc, bytes.data(), bytes.size()));
}

PngChunkReader::PngChunkReader(StreamReader& in, PngChunkStart start)
    : in_(&in), left_(start.Length), crc_(CrcOf(start.Type)) {}

ByteView PngChunkReader::NextPiece() {
    if (left_ == 0) return {};
    const ByteView piece = in_->TakeAtMost(std::min(left_, kPieceSize));
    // Data is still owed here, so an empty piece means that the file ended early. Without the
    // throw the loop in Finish would not end.
    if (piece.empty()) ThrowPngError<EPngInvalidCRC>();
    left_ -= piece.size();
    crc_ = PngCrcUpdate(crc_, piece);
    return piece;
}

void PngChunkReader::Finish() {
    while (left_ != 0) NextPiece();
    // The stored CRC is read before kComparesCrc is looked at, so the stream moves past it even
    // when nothing is compared.
    if (in_->Left() < kPngCrcSize || (in_->U32BE() != crc_ && kComparesCrc)) ThrowPngError<EPngInvalidCRC>();
}

void WritePngChunk(TStream& stream, PngChunkType type, ByteView data) {
    ByteWriter chunk;
    chunk.U32BE(static_cast<uint32_t>(data.size())).Text(type.Name()).Append(data);
    // The CRC covers the type and the data but not the length.
    stream.WriteBuffer(chunk.U32BE(PngCrcUpdate(CrcOf(type), data)).View());
}

}  // namespace velk
