/*
 * Deflates its input in blocks of 64 KiB and passes the output on as it comes.
 */
#include "codecs/tiff/coders/compression_stream.h"

#include <new>

#include "core/util/zlib_step.h"

namespace velk {
namespace {

constexpr size_t kBlockSize = size_t{1} << 16;
// In the order of TZCompressionLevel, whose value is the index.
constexpr int kZlibLevels[] = {Z_NO_COMPRESSION, Z_BEST_SPEED, Z_DEFAULT_COMPRESSION, Z_BEST_COMPRESSION};

}  // namespace

TZCompressionStream::TZCompressionStream(TStream& wrapped, TZCompressionLevel level)
    : wrapped_(wrapped), block_(kBlockSize) {
    if (deflateInit(&zlib_, kZlibLevels[static_cast<size_t>(level)]) != Z_OK) throw std::bad_alloc();
}

size_t TZCompressionStream::Write(ByteView bytes) {
    // zlib counts its input in 32 bits.
    for (size_t at = 0; at < bytes.size(); at += kBlockSize)
        Deflate(bytes.subspan(at, std::min(bytes.size() - at, kBlockSize)), Z_NO_FLUSH);
    return bytes.size();
}

void TZCompressionStream::Deflate(ByteView bytes, int flush) {
    ByteSpan room;
    // An output block filled to the end may mean that zlib holds more, so this repeats until some
    // room is left. Writing more after Finish throws.
    do {
        room = block_;
        if (AdvanceZlib(zlib_, deflate, flush, bytes, room) == Z_STREAM_ERROR)
            throw EInOutError("the deflate stream has ended");
        wrapped_.WriteBuffer(ByteView(block_).first(block_.size() - room.size()));
    } while (room.empty());
}

}  // namespace velk
