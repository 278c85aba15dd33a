/*
 * Builds the common stream operations on the virtual Read, Write and Seek, so a derived class gets
 * them by supplying those three.
 */
#include "platform/streams/stream.h"

#include <limits>

namespace velk {

void TStream::SetSize(int64_t /*size*/) {}

int64_t TStream::GetSize() {
    const int64_t position = GetPosition();
    // Measuring moves the position, hence the restore afterwards.
    const int64_t size = Seek(0, SeekOrigin::End);
    SetPosition(position);
    return size;
}

uint64_t TStream::Left() { return std::max<int64_t>(GetSize() - GetPosition(), 0); }

void TStream::ReadBuffer(ByteSpan buffer) { Require(Read(buffer) == buffer.size(), "Stream read error"); }

void TStream::WriteBuffer(ByteView bytes) {
    if (Write(bytes) != bytes.size()) throw EInOutError("Stream write error");
}

Bytes TStream::ReadAtMost(uint64_t count) {
    Bytes bytes(std::min(count, Left()));
    // Read may deliver less than Left() promised; the unfilled tail is cut off.
    bytes.resize(Read(bytes));
    return bytes;
}

Bytes TStream::Peek(uint64_t count) {
    const auto restore = KeepPosition(*this);
    return ReadAtMost(count);
}

int64_t TStream::PositionAfterSeek(int64_t offset, SeekOrigin origin, int64_t position, int64_t size) {
    // Far beyond any file, yet leaves room to add a size or a count without overflow.
    constexpr int64_t kFarthest = std::numeric_limits<int64_t>::max() / 4;
    const int64_t base = origin == SeekOrigin::Beginning ? 0 : origin == SeekOrigin::Current ? position : size;
    // Only a large positive offset could overflow the sum. Moving by -25 from position 10 gives
    // -15, which becomes 0.
    return std::clamp<int64_t>(base + std::min(offset, kFarthest), 0, kFarthest);
}

}  // namespace velk
