#pragma once

#include <zlib.h>

#include "platform/streams/stream.h"

namespace velk {

enum class TZCompressionLevel : uint8_t { None, Fastest, Default, Smallest };

// Deflates what is written to it into the wrapped stream, and throws EInOutError when that takes less than it is
// given. It cannot be read or moved: its position is the number of bytes that it has taken.
class TZCompressionStream final : public TStream {
public:
    TZCompressionStream(TStream& wrapped, TZCompressionLevel level);
    ~TZCompressionStream() override { deflateEnd(&zlib_); }

    size_t Read(ByteSpan /*buffer*/) override { return 0; }
    size_t Write(ByteView bytes) override;
    int64_t Seek(int64_t /*offset*/, SeekOrigin /*origin*/) override { return static_cast<int64_t>(zlib_.total_in); }
    // Without this the data has no end.
    void Finish() { Deflate({}, Z_FINISH); }

private:
    void Deflate(ByteView bytes, int flush);

    TStream& wrapped_;
    Bytes block_;
    z_stream zlib_{};
};

}  // namespace velk
