/*
 * Places a memory buffer in front of another stream, one class for reading and one for writing.
 * The reader keeps its own position and moves the wrapped stream only when it needs bytes from it.
 * The writer collects bytes and passes them on when the buffer is full, before a seek and on
 * destruction.
 */
#include "core/streams/buffered_streams.h"

#include <utility>

namespace velk {

TBufferedReadStream::TBufferedReadStream(TStream& wrapped, size_t bufferSize, bool relative)
    : wrapped_(wrapped),
      bufferSize_(bufferSize),
      buffer_(std::make_unique_for_overwrite<uint8_t[]>(bufferSize)),
      position_(wrapped.GetPosition()),
      basePosition_(relative ? position_ : 0),
      size_(wrapped.GetSize()) {}

size_t TBufferedReadStream::Read(ByteSpan buffer) {
    // A position beyond the end, or at it, leaves nothing to read.
    buffer = buffer.first(std::clamp<int64_t>(size_ - position_, 0, std::ssize(buffer)));
    const size_t held = TakeBuffered(buffer);
    const ByteSpan rest = buffer.subspan(held);
    if (rest.empty()) return held;
    // A rest shorter than the buffer refills it; a longer one goes straight to the target. With a
    // buffer of 4096 and 1000 bytes held, a request for 5000 leaves 4000 and refills.
    if (rest.size() < bufferSize_) {
        FillBuffer();
        return held + TakeBuffered(rest);
    }
    const size_t count = ReadWrapped(rest);
    position_ += count;
    return held + count;
}

size_t TBufferedReadStream::Write(ByteView /*bytes*/) { throw Exception("TBufferedReadStream cannot write!"); }

int64_t TBufferedReadStream::Seek(int64_t offset, SeekOrigin origin) {
    const int64_t position = PositionAfterSeek(offset, origin, position_ - basePosition_, size_ - basePosition_);
    // Only the position changes, so seeking back within the buffered bytes costs no new read.
    position_ = basePosition_ + position;
    return position;
}

size_t TBufferedReadStream::TakeBuffered(ByteSpan target) {
    const int64_t index = position_ - bufferedAt_;
    if (index < 0 || index >= std::ssize(buffered_)) return 0;
    const size_t count = CopyBytes(buffered_.subspan(index), target);
    position_ += count;
    return count;
}

size_t TBufferedReadStream::ReadWrapped(ByteSpan target) {
    wrapped_.SetPosition(position_);
    return wrapped_.Read(target);
}

void TBufferedReadStream::FillBuffer() {
    // The view covers just the bytes that were read, which may be fewer than the buffer holds.
    buffered_ = {buffer_.get(), ReadWrapped({buffer_.get(), bufferSize_})};
    bufferedAt_ = position_;
}

TBufferedWriteStream::TBufferedWriteStream(TStream& wrapped, size_t bufferSize)
    : wrapped_(wrapped), buffer_(std::max<size_t>(bufferSize, 1)) {}

TBufferedWriteStream::~TBufferedWriteStream() {
    Attempt([this] { Flush(); });
}

size_t TBufferedWriteStream::Read(ByteSpan /*buffer*/) { throw Exception("TBufferedWriteStream cannot read!"); }

size_t TBufferedWriteStream::Write(ByteView bytes) {
    for (ByteView rest = bytes; !rest.empty();) {
        const size_t count = CopyBytes(rest, ByteSpan(buffer_).subspan(collected_));
        rest = rest.subspan(count);
        collected_ += count;
        // Flushing as soon as it is full leaves room for at least one byte on each pass.
        if (collected_ == buffer_.size()) Flush();
    }
    return bytes.size();
}

int64_t TBufferedWriteStream::Seek(int64_t offset, SeekOrigin origin) {
    // The collected bytes belong at the old position, so they go out before the move.
    Flush();
    return wrapped_.Seek(offset, origin);
}

void TBufferedWriteStream::Flush() {
    // The count is reset before the write begins, so bytes whose write throws are not sent again
    // by a later flush.
    if (collected_ != 0) wrapped_.WriteBuffer(ByteView(buffer_).first(std::exchange(collected_, 0)));
}

}  // namespace velk
