#pragma once

#include "platform/streams/stream.h"

namespace velk {

// A buffer that keeps one block of spare room, and gives memory back when it shrinks by more.
class TByteBuffer {
public:
    explicit TByteBuffer(size_t blockSize) : blockSize_(blockSize) { data_.reserve(blockSize); }

    ByteSpan Data() { return data_; }
    size_t Size() const { return data_.size(); }
    size_t Capacity() const { return data_.capacity(); }

    void SetSize(size_t size) {
        if (size > Capacity() || (size <= Size() && size + blockSize_ < Capacity())) {
            Bytes moved;
            moved.reserve(size + blockSize_);
            moved.assign(data_.begin(), data_.begin() + std::min(size, Size()));
            data_ = std::move(moved);
        }
        data_.resize(size);
    }

    // Tells how many bytes the stream had.
    size_t AppendFromStream(TStream& stream, size_t count) {
        const size_t start = Size();
        SetSize(start + std::min<uint64_t>(count, stream.Left()));
        SetSize(start + stream.Read(Data().subspan(start)));
        return Size() - start;
    }

private:
    size_t blockSize_;
    Bytes data_;
};

}  // namespace velk
