#pragma once

#include <memory>

#include "platform/streams/stream.h"

namespace velk {

inline constexpr size_t kStreamBufferSize = 8192;
// For writers of whole pictures, where the number of system calls shows.
inline constexpr size_t kWriteBufferSize = 128 << 10;

// Reads from the wrapped stream's present position. A relative stream calls that position 0.
// A wrapped stream that holds less than its size promised gives a short read here too.
class TBufferedReadStream : public TStream {
public:
    TBufferedReadStream(TStream& wrapped, size_t bufferSize, bool relative);

    size_t Read(ByteSpan buffer) override;
    size_t Write(ByteView bytes) override;
    int64_t Seek(int64_t offset, SeekOrigin origin) override;

private:
    size_t TakeBuffered(ByteSpan target);
    size_t ReadWrapped(ByteSpan target);
    void FillBuffer();

    TStream& wrapped_;
    size_t bufferSize_;
    std::unique_ptr<uint8_t[]> buffer_;
    ByteView buffered_;
    int64_t bufferedAt_ = 0;
    int64_t position_;
    int64_t basePosition_;
    int64_t size_;
};

// Throws EInOutError from whichever call finds that the wrapped stream took less than it was given. The destructor
// flushes too but cannot tell of a failure, so a writer ends with Flush.
class TBufferedWriteStream : public TStream {
public:
    explicit TBufferedWriteStream(TStream& wrapped, size_t bufferSize = kStreamBufferSize);
    ~TBufferedWriteStream() override;

    size_t Read(ByteSpan buffer) override;
    size_t Write(ByteView bytes) override;
    int64_t Seek(int64_t offset, SeekOrigin origin) override;
    void Flush();

private:
    TStream& wrapped_;
    Bytes buffer_;
    size_t collected_ = 0;
};

}  // namespace velk
