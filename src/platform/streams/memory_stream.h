#pragma once

#include <utility>

#include "platform/streams/stream.h"

namespace velk {

class TCustomMemoryStream : public TStream {
public:
    virtual ByteView Memory() const = 0;

    size_t Read(ByteSpan buffer) override;
    int64_t Seek(int64_t offset, SeekOrigin origin) override;

private:
    int64_t position_ = 0;
};

// Owns its bytes and grows as it is written.
class TMemoryStream : public TCustomMemoryStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(Bytes bytes) : bytes_(std::move(bytes)) {}

    ByteView Memory() const override { return bytes_; }
    size_t Write(ByteView bytes) override;
    void SetSize(int64_t size) override;

    // Hands over the bytes and is empty again.
    Bytes Release();

private:
    Bytes bytes_;
};

// Reads bytes that the caller owns.
class TMemoryViewStream : public TCustomMemoryStream {
public:
    explicit TMemoryViewStream(ByteView bytes) : bytes_(bytes) {}

    ByteView Memory() const override { return bytes_; }
    size_t Write(ByteView /*bytes*/) override { return 0; }

private:
    ByteView bytes_;
};

}  // namespace velk
