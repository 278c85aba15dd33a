#include "platform/streams/stream_reader.h"

namespace velk {
namespace {

// The window starts small, for callers that want a header only, and doubles up to what stays in the cache.
constexpr size_t kFirstWindow = 4 << 10;
constexpr size_t kFullWindow = 128 << 10;

}  // namespace

StreamReader::StreamReader(TStream& stream, uint64_t limit)
    : stream_(stream), windowEnd_(stream.GetPosition()), end_(windowEnd_ + std::min(limit, stream.Left())) {}

size_t StreamReader::ReadInto(ByteSpan target) {
    if (target.size() < kFullWindow / 2) return CopyBytes(TakeAtMost(target.size()), target);
    const size_t held = CopyBytes(window_, target);
    window_ = window_.subspan(held);
    return held + Fetch(target.subspan(held));
}

void StreamReader::Skip(uint64_t count) {
    Require(count <= Left(), "data ends early");
    MoveTo(Position() + count);
}

void StreamReader::MoveTo(int64_t position) {
    Require(position >= 0 && position <= end_, "offset outside the data");
    if (position >= Position() && position <= windowEnd_) {
        window_ = window_.last(windowEnd_ - position);
    } else {
        window_ = {};
        windowEnd_ = position;
    }
}

void StreamReader::Slide(uint64_t wanted) {
    if (windowEnd_ == end_) return;
    // Twice what is wanted, so that a decoder which peeks far ahead for each row does not move the rest each time.
    const size_t size = std::min(
        Left(), std::max<uint64_t>(2 * std::min(wanted, Left()), std::clamp(2 * capacity_, kFirstWindow, kFullWindow)));
    std::unique_ptr<uint8_t[]> outgrown;
    if (size > capacity_) {
        outgrown = std::exchange(buffer_, std::make_unique_for_overwrite<uint8_t[]>(size));
        capacity_ = size;
    }
    const ByteSpan buffer(buffer_.get(), size);
    const size_t held = CopyBytes(window_, buffer);
    // Set before the read, which may throw: the outgrown buffer goes on the way out, and the window must not lie in it.
    window_ = buffer.first(held);
    window_ = buffer.first(held + Fetch(buffer.subspan(held)));
}

size_t StreamReader::Fetch(ByteSpan target) {
    target = target.first(std::min<uint64_t>(target.size(), end_ - windowEnd_));
    stream_.SetPosition(windowEnd_);
    const size_t count = stream_.Read(target);
    windowEnd_ += count;
    // The file has shrunk since its size was taken.
    if (count < target.size()) end_ = windowEnd_;
    return count;
}

}  // namespace velk
