#pragma once

#include <array>

#include "core/util/bits.h"
#include "platform/streams/stream.h"

// Codes of any length, packed most significant bit first.
namespace velk {

// Eight bytes from an offset; those beyond the end are zero.
inline uint64_t LoadPadded(ByteView bytes, uint64_t offset, ByteOrder order) {
    if (offset + sizeof(uint64_t) <= bytes.size()) [[likely]]
        return Load<uint64_t>(&bytes[offset], order);
    std::array<uint8_t, sizeof(uint64_t)> tail{};
    if (offset < bytes.size()) CopyBytes(bytes.subspan(offset), tail);
    return Load<uint64_t>(tail.data(), order);
}

class CodeReader {
public:
    CodeReader(ByteView data, bool lowBitFirst, uint64_t position = 0)
        : Position(position), data_(data), lowBitFirst_(lowBitFirst) {}

    // The next 32 bits, the first of them on top. Zero bits follow the end of the data.
    uint32_t Window() const {
        if (lowBitFirst_) return ReverseBitsOfDword(LoadPadded(data_, Position / 8, ByteOrder::Little) >> Position % 8);
        return LoadPadded(data_, Position / 8, ByteOrder::Big) << Position % 8 >> 32;
    }

    uint32_t Take(unsigned length) {
        const uint32_t code = Window() >> (32 - length);
        Position += length;
        return code;
    }

    bool Has(unsigned length) const { return Position + length <= data_.size() * 8; }
    bool AtEnd() const { return !Has(1); }

    uint64_t Position;

private:
    ByteView data_;
    bool lowBitFirst_;
};

// Throws EInOutError when the stream takes less than it is given.
class CodeWriter {
public:
    CodeWriter(TStream& stream, bool lowBitFirst) : stream_(stream), lowBitFirst_(lowBitFirst) {}

    // Codes of one length, which is 1 to 16 bits.
    void Put(std::span<const uint16_t> codes, unsigned length);
    void Put(uint16_t code, unsigned length) { Put({&code, 1}, length); }
    void PadToByte();
    // Pads, and hands everything to the stream.
    void Finish();

private:
    static constexpr size_t kBlockSize = 8192;

    void WriteBlock(size_t size);

    TStream& stream_;
    bool lowBitFirst_;
    // The lowest `pendingBits_` bits are those that make no whole byte yet.
    uint64_t pending_ = 0;
    unsigned pendingBits_ = 0;
    size_t used_ = 0;
    std::array<uint8_t, kBlockSize + sizeof(uint64_t)> block_{};
};

}  // namespace velk
