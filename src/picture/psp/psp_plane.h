#pragma once

#include "picture/decoders.h"
#include "picture/picture_graphic.h"
#include "picture/psp/psp_blocks.h"

namespace velk {

// The unpacked bytes of one channel. Its runs take no notice of rows, so it is unpacked piece by piece.
class PspPlane {
public:
    PspPlane(TStream& stream, PspChannel channel, TCompressionKind compression);

    // The most that a channel of this stored length can give.
    uint64_t MaxLength() const { return maxLength_; }

    // Tells how many bytes were there to skip.
    uint64_t Skip(uint64_t count);
    // Throws EBadData when the plane ends first.
    void Read(ByteSpan target);

private:
    ByteView TakeAtMost(uint64_t count);
    ByteView DecompressPSPChannel();

    StreamReader in_;
    uint64_t maxLength_;
    std::unique_ptr<TDecoder> decoder_;  // None for a raw channel.
    MemoryBlock piece_;
    ByteView pending_;
};

}  // namespace velk
