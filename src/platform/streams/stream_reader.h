#pragma once

#include <memory>

#include "platform/base/byte_reader.h"
#include "platform/streams/stream.h"

namespace velk {

// The bounded reader over a stream, through a sliding window, so that a decoder never holds a whole file.
// A view that it gives lasts until its next call. When it is destroyed, the stream stands after what was consumed.
class StreamReader : public NumberReader<StreamReader> {
public:
    // Reads from the stream's position, at most `limit` bytes.
    explicit StreamReader(TStream& stream, uint64_t limit = UINT64_MAX);
    StreamReader(const StreamReader&) = delete;
    StreamReader& operator=(const StreamReader&) = delete;
    ~StreamReader() { stream_.SetPosition(Position()); }

    uint64_t Left() const { return window_.size() + (end_ - windowEnd_); }
    int64_t Position() const { return windowEnd_ - std::ssize(window_); }

    // The next `count` bytes, or as many as there are, without consuming them.
    ByteView Peek(uint64_t count) {
        if (count > window_.size()) [[unlikely]]
            Slide(count);
        return window_.first(std::min<uint64_t>(count, window_.size()));
    }
    ByteView TakeAtMost(uint64_t count) {
        const ByteView bytes = Peek(count);
        window_ = window_.subspan(bytes.size());
        return bytes;
    }
    ByteView Take(uint64_t count) {
        Require(count <= Left(), "data ends early");
        const ByteView bytes = TakeAtMost(count);
        Require(bytes.size() == count, "data ends early");
        return bytes;
    }

    // Fills as much of the target as there is data for; large targets are read without passing the window.
    size_t ReadInto(ByteSpan target);
    void Skip(uint64_t count);
    // Goes to a position in the stream, in either direction.
    void MoveTo(int64_t position);

private:
    void Slide(uint64_t wanted);
    size_t Fetch(ByteSpan target);

    TStream& stream_;
    int64_t windowEnd_;
    int64_t end_;
    ByteView window_;
    std::unique_ptr<uint8_t[]> buffer_;
    size_t capacity_ = 0;
};

}  // namespace velk
