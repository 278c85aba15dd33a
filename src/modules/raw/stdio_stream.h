#pragma once

#include <cstdio>

#include "modules/raw/raw_contract.h"
#include "platform/streams/stream.h"

namespace velk {

// A FILE of the stdio table as a stream. Positions are 32-bit, so a file of 2 GiB or more counts as empty.
class StdioStream : public TStream {
public:
    StdioStream(const TRawStdioTable& stdio, TRawFile* file) : stdio_(stdio), file_(file) {
        stdio_.FSeek(file_, 0, SEEK_END);
        size_ = std::max(stdio_.FTell(file_), 0);
    }

    size_t Read(ByteSpan buffer) override {
        if (position_ >= size_ || !Reposition()) return 0;
        return Advance(stdio_.FRead(buffer.data(), 1, CountOf(buffer), file_));
    }
    size_t Write(ByteView bytes) override {
        return Reposition() ? Advance(stdio_.FWrite(bytes.data(), 1, CountOf(bytes), file_)) : 0;
    }
    int64_t Seek(int64_t offset, SeekOrigin origin) override {
        return position_ = PositionAfterSeek(offset, origin, position_, size_);
    }

private:
    static int32_t CountOf(ByteView bytes) { return static_cast<int32_t>(std::min<size_t>(bytes.size(), INT32_MAX)); }

    bool Reposition() const {
        return position_ <= INT32_MAX && stdio_.FSeek(file_, static_cast<int32_t>(position_), SEEK_SET) == 0;
    }
    size_t Advance(int32_t count) {
        count = std::max(count, 0);
        position_ += count;
        size_ = std::max(size_, position_);
        return count;
    }

    const TRawStdioTable& stdio_;
    TRawFile* file_;
    int64_t size_;
    int64_t position_ = 0;
};

}  // namespace velk
