/*
 * Memory streams read through Memory(), which the derived classes supply, and share one position
 * that may lie past the end; a write there first grows the bytes to reach it.
 */
#include "platform/streams/memory_stream.h"

namespace velk {

size_t TCustomMemoryStream::Read(ByteSpan buffer) {
    const ByteView memory = Memory();
    // Cut to the size, because subspan must not start beyond the end.
    const size_t count = CopyBytes(memory.subspan(std::min<size_t>(position_, memory.size())), buffer);
    position_ += count;
    return count;
}

int64_t TCustomMemoryStream::Seek(int64_t offset, SeekOrigin origin) {
    return position_ = PositionAfterSeek(offset, origin, position_, std::ssize(Memory()));
}

size_t TMemoryStream::Write(ByteView bytes) {
    const size_t start = GetPosition();
    bytes_.resize(std::max(bytes_.size(), start + bytes.size()));
    SetPosition(start + bytes.size());
    return CopyBytes(bytes, ByteSpan(bytes_).subspan(start));
}

void TMemoryStream::SetSize(int64_t size) {
    bytes_.resize(size);
    SetPosition(std::min(GetPosition(), size));
}

Bytes TMemoryStream::Release() {
    SetPosition(0);
    return std::exchange(bytes_, {});
}

}  // namespace velk
