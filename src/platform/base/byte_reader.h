#pragma once

#include <bit>
#include <utility>

#include "platform/base/bytes.h"
#include "platform/base/errors.h"

namespace velk {

// The numbers of a file, for any reader whose Take(count) gives that many bytes or throws EBadData.
template <class Reader>
class NumberReader {
public:
    template <std::integral T>
    T Read(ByteOrder order) {
        return Load<T>(static_cast<Reader*>(this)->Take(sizeof(T)).data(), order);
    }

    uint8_t U8() { return Read<uint8_t>(ByteOrder::Little); }
    uint16_t U16LE() { return Read<uint16_t>(ByteOrder::Little); }
    uint16_t U16BE() { return Read<uint16_t>(ByteOrder::Big); }
    uint32_t U32LE() { return Read<uint32_t>(ByteOrder::Little); }
    uint32_t U32BE() { return Read<uint32_t>(ByteOrder::Big); }
    int16_t I16LE() { return Read<int16_t>(ByteOrder::Little); }
    int32_t I32LE() { return Read<int32_t>(ByteOrder::Little); }
    int32_t I32BE() { return Read<int32_t>(ByteOrder::Big); }
    float F32LE() { return std::bit_cast<float>(U32LE()); }
};

// The bounded reader over bytes in memory. StreamReader is its twin for data too large to hold at once.
class ByteReader : public NumberReader<ByteReader> {
public:
    explicit ByteReader(ByteView bytes) : rest_(bytes) {}

    size_t Left() const { return rest_.size(); }
    ByteView Rest() const { return rest_; }

    ByteView Take(uint64_t count) {
        Require(count <= Left(), "data ends early");
        return std::exchange(rest_, rest_.subspan(count)).first(count);
    }
    ByteView TakeAtMost(uint64_t count) { return Take(std::min<uint64_t>(count, Left())); }
    void Skip(uint64_t count) { Take(count); }

    // A reader that starts further on, for offsets stored in a file.
    ByteReader At(uint64_t offset) const {
        ByteReader further = *this;
        further.Skip(offset);
        return further;
    }

private:
    ByteView rest_;
};

}  // namespace velk
