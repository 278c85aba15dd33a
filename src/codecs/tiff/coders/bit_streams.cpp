#include "codecs/tiff/coders/bit_streams.h"

#include <utility>

namespace velk {

void CodeWriter::Put(std::span<const uint16_t> codes, unsigned length) {
    // Copies, because a store to the block might otherwise change the members for all that the compiler knows.
    uint64_t pending = pending_;
    unsigned bits = pendingBits_;
    size_t used = used_;
    for (const uint16_t code : codes) {
        pending = pending << length | code;
        bits += length;
        // Storing a whole word every time costs less than asking how many bytes are complete.
        Store<uint64_t>(&block_[used], pending << (64 - bits), ByteOrder::Big);
        used += bits / 8;
        bits %= 8;
        if (used >= kBlockSize) WriteBlock(std::exchange(used, 0));
    }
    pending_ = pending;
    pendingBits_ = bits;
    used_ = used;
}

void CodeWriter::PadToByte() {
    if (pendingBits_ != 0) Put(0, 8 - pendingBits_);
}

void CodeWriter::Finish() {
    PadToByte();
    WriteBlock(std::exchange(used_, 0));
}

void CodeWriter::WriteBlock(size_t size) {
    const ByteSpan bytes = ByteSpan(block_).first(size);
    if (lowBitFirst_) std::ranges::transform(bytes, bytes.begin(), ReverseBitsOfByte);
    stream_.WriteBuffer(bytes);
}

}  // namespace velk
