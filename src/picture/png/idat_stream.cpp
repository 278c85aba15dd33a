#include "picture/png/idat_stream.h"

#include "picture/png/png_errors.h"

namespace velk {
namespace {

// Each call of zlib ends in its slow loop and copies its output into its window, so it gets many rows at a time.
constexpr size_t kReadAhead = 256 << 10;

constexpr uint32_t kLongestChunk = INT32_MAX;

}  // namespace

IdatReader::IdatReader(StreamReader& in, PngChunkStart first, uint64_t total, size_t longestRow)
    : in_(in),
      chunk_(in, first),
      leftToInflate_(total),
      buffer_(std::min<uint64_t>(total, longestRow + kReadAhead)),
      ready_(buffer_.data(), 0) {}

ByteView IdatReader::ReadIdatData(size_t count) {
    if (ready_.size() < count) ready_ = ByteSpan(buffer_).first(CopyBytes(ready_, buffer_));
    while (ready_.size() < count) InflateMore();
    return std::exchange(ready_, ready_.subspan(count)).first(count);
}

void IdatReader::Finish() {
    if (result_ != Z_OK && result_ != Z_STREAM_END) ThrowZlibError(result_);
    chunk_.Finish();
}

void IdatReader::InflateMore() {
    if (result_ != Z_OK) ThrowZlibError(result_);
    const size_t wanted = std::min<uint64_t>(buffer_.size() - ready_.size(), leftToInflate_);
    ByteSpan room = ByteSpan(buffer_).subspan(ready_.size(), wanted);
    // zlib may still hold output when its input is used up, so more is fetched only once it is stuck.
    while ((result_ = inflater_.Inflate(input_, room)) == Z_BUF_ERROR) input_ = NextInput();
    const size_t count = wanted - room.size();
    ready_ = ByteSpan(buffer_).first(ready_.size() + count);
    leftToInflate_ -= count;
}

ByteView IdatReader::NextInput() {
    for (;;) {
        if (const ByteView piece = chunk_.NextPiece(); !piece.empty()) return piece;
        chunk_.Finish();
        const std::optional<PngChunkStart> next = ReadChunkStart(in_);
        if (!next || next->Type != kIdatType) ThrowPngError<EPNGMissingMultipleIDAT>();
        chunk_ = PngChunkReader(in_, *next);
    }
}

IdatWriter::IdatWriter(TStream& stream, uint8_t level, uint32_t chunkSize)
    : stream_(stream),
      deflater_(level),
      buffer_(MemoryBlock::Allocate(std::min(chunkSize, kLongestChunk))),
      room_(buffer_.Span()) {}

void IdatWriter::DeflateRow(ByteView row) {
    while (!row.empty()) {
        deflater_.Deflate(row, room_, Z_NO_FLUSH);
        if (room_.empty()) WriteIdatChunk();
    }
}

void IdatWriter::FinishDeflate() {
    ByteView nothing;
    for (bool ended = false; !ended;) {
        ended = deflater_.Deflate(nothing, room_, Z_FINISH);
        WriteIdatChunk();
    }
}

void IdatWriter::WriteIdatChunk() {
    const ByteView data(buffer_.Span().data(), room_.data());
    if (!data.empty()) WritePngChunk(stream_, kIdatType, data);
    room_ = buffer_.Span();
}

}  // namespace velk
