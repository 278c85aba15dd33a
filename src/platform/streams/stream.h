#pragma once

#include "platform/base/bytes.h"
#include "platform/base/errors.h"
#include "platform/base/scope_exit.h"

namespace velk {

enum class SeekOrigin : uint8_t { Beginning, Current, End };

class TStream {
public:
    TStream() = default;
    TStream(const TStream&) = delete;
    TStream& operator=(const TStream&) = delete;
    virtual ~TStream() = default;

    // Both move as many bytes as they can and tell how many.
    virtual size_t Read(ByteSpan buffer) = 0;
    virtual size_t Write(ByteView bytes) = 0;

    // Any position may be taken: beyond the end there is nothing to read, and before the beginning is the beginning.
    virtual int64_t Seek(int64_t offset, SeekOrigin origin) = 0;
    virtual void SetSize(int64_t size);

    int64_t GetPosition() { return Seek(0, SeekOrigin::Current); }
    void SetPosition(int64_t position) { Seek(position, SeekOrigin::Beginning); }
    int64_t GetSize();
    uint64_t Left();

    // Throws EBadData when the data ends first.
    void ReadBuffer(ByteSpan buffer);
    // Throws EInOutError unless everything was written.
    void WriteBuffer(ByteView bytes);

    // The buffer is never larger than the stream can fill, whatever count a file claims.
    Bytes ReadAtMost(uint64_t count);
    Bytes ReadToEnd() { return ReadAtMost(Left()); }
    // As ReadAtMost, and the position stays.
    Bytes Peek(uint64_t count);

protected:
    static int64_t PositionAfterSeek(int64_t offset, SeekOrigin origin, int64_t position, int64_t size);
};

// Puts the stream back where it is now when the result goes out of scope.
inline auto KeepPosition(TStream& stream) {
    return ScopeExit([&stream, position = stream.GetPosition()] { stream.SetPosition(position); });
}

}  // namespace velk
