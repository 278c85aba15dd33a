#pragma once

#include <zlib.h>

#include <optional>

#include "core/util/zlib_step.h"

// zlib's streams as objects. They answer with zlib's result codes, and the views that they are given shrink by what
// was read and written.
namespace velk {

// Throws EPNGZLIBError.
[[noreturn]] void ThrowZlibError(int result);

class PngInflater {
public:
    PngInflater();
    PngInflater(const PngInflater&) = delete;
    PngInflater& operator=(const PngInflater&) = delete;
    ~PngInflater() { inflateEnd(&stream_); }

    int Inflate(ByteView& input, ByteSpan& output);

private:
    z_stream stream_{};
};

class PngDeflater {
public:
    // A level above zlib's best is its best.
    explicit PngDeflater(uint8_t level);
    PngDeflater(const PngDeflater&) = delete;
    PngDeflater& operator=(const PngDeflater&) = delete;
    ~PngDeflater() { deflateEnd(&stream_); }

    // Every error throws, so this only tells whether the stream has ended.
    bool Deflate(ByteView& input, ByteSpan& output, int flush);

private:
    z_stream stream_{};
};

// None for a stream that is damaged, incomplete or larger than the allowance. What was inflated is taken off the
// allowance either way.
std::optional<Bytes> InflateBuffer(ByteView input, size_t& allowance);
Bytes DeflateBuffer(ByteView input, uint8_t level);

}  // namespace velk
