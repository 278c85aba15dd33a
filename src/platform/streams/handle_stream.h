#pragma once

#include <utility>

#include "platform/streams/stream.h"
#include "platform/system/file.h"

namespace velk {

// A stream over an open file. It keeps position and size itself, so seeking costs no system call.
class THandleStream : public TStream {
public:
    explicit THandleStream(File file) : file_(std::move(file)) {}

    size_t Read(ByteSpan buffer) override { return Advance(file_.ReadAt(position_, buffer)); }
    size_t Write(ByteView bytes) override { return Advance(file_.WriteAt(position_, bytes)); }
    int64_t Seek(int64_t offset, SeekOrigin origin) override {
        return position_ = PositionAfterSeek(offset, origin, position_, file_.Size());
    }
    void SetSize(int64_t size) override {
        if (!file_.Resize(size)) throw EInOutError("Cannot set the size of a file");
        position_ = std::min(position_, size);
    }

    File& Handle() { return file_; }

private:
    size_t Advance(size_t count) {
        position_ += count;
        return count;
    }

    File file_;
    int64_t position_ = 0;
};

}  // namespace velk
