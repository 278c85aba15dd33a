/*
 * Collects bytes in a growing buffer, with numbers in a chosen byte order. The writing methods
 * return the writer, so calls can be chained, and Finish hands over the buffer.
 */
#pragma once

#include <utility>

#include "platform/base/bytes.h"

namespace velk {

// Builds a header or a block field by field.
class ByteWriter {
public:
    template <std::integral T>
    ByteWriter& Write(std::type_identity_t<T> value, ByteOrder order) {
        // Makes room first, so that Patch has bytes to overwrite.
        Zeros(sizeof(T));
        return Patch<T>(Size() - sizeof(T), value, order);
    }

    // Fills in a field whose value was not known when it was written.
    template <std::integral T>
    ByteWriter& Patch(size_t offset, std::type_identity_t<T> value, ByteOrder order) {
        // The whole field must lie within what was already written; the offset is not checked.
        Store<T>(&bytes_[offset], value, order);
        return *this;
    }

    ByteWriter& U8(uint8_t value) { return Write<uint8_t>(value, ByteOrder::Little); }
    ByteWriter& U16LE(uint16_t value) { return Write<uint16_t>(value, ByteOrder::Little); }
    ByteWriter& U16BE(uint16_t value) { return Write<uint16_t>(value, ByteOrder::Big); }
    ByteWriter& U32LE(uint32_t value) { return Write<uint32_t>(value, ByteOrder::Little); }
    ByteWriter& U32BE(uint32_t value) { return Write<uint32_t>(value, ByteOrder::Big); }

    ByteWriter& Append(ByteView bytes) {
        bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
        return *this;
    }
    ByteWriter& Text(std::string_view text) { return Append(AsBytes(text)); }
    ByteWriter& Zeros(size_t count) {
        bytes_.resize(Size() + count);
        return *this;
    }
    // At size 10 a multiple of 4 adds 2 bytes; at size 12 the outer remainder turns 4 into 0. The
    // multiple must not be zero.
    ByteWriter& AlignTo(size_t multiple) { return Zeros((multiple - Size() % multiple) % multiple); }

    size_t Size() const { return bytes_.size(); }
    // Valid until the next write, which may move the buffer.
    ByteView View() const { return bytes_; }
    Bytes Finish() { return std::exchange(bytes_, {}); }

private:
    Bytes bytes_;
};

}  // namespace velk
