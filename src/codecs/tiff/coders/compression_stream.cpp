#include "codecs/tiff/coders/compression_stream.h"

#include <new>

namespace velk {
namespace {

constexpr size_t kBlockSize = size_t{1} << 16;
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
    zlib_.next_in = const_cast<Bytef*>(bytes.data());
    zlib_.avail_in = static_cast<uInt>(bytes.size());
    do {
        zlib_.next_out = block_.data();
        zlib_.avail_out = kBlockSize;
        if (deflate(&zlib_, flush) == Z_STREAM_ERROR) throw EInOutError("the deflate stream has ended");
        wrapped_.WriteBuffer(ByteView(block_).first(kBlockSize - zlib_.avail_out));
    } while (zlib_.avail_out == 0);
}

}  // namespace velk
