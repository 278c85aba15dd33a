/*
 * Presents a channel, raw or packed, as one flat sequence of bytes that can only be read forwards.
 * Skip and Read both draw on TakeAtMost, which hands out what is pending and fetches the next
 * piece when nothing is left.
 */
#include "picture/psp/psp_plane.h"

#include <zlib.h>

namespace velk {
namespace {

constexpr size_t kPackedPiece = 4 << 10;
// Room for whatever the runs of a packed piece give, since a run that is cut cannot be taken up again.
constexpr size_t kUnpackedPiece = kPackedPiece * kMaxRunLengthGain;

TStream& MovedTo(TStream& stream, int64_t position) {
    stream.SetPosition(position);
    return stream;
}

}  // namespace

PspPlane::PspPlane(TStream& stream, PspChannel channel, TCompressionKind compression)
    : in_(MovedTo(stream, channel.Position), channel.CompressedLength), maxLength_(channel.CompressedLength) {
    if (compression == TCompressionKind::RunLength) {
        decoder_ = std::make_unique<TPSPRLEDecoder>();
        maxLength_ *= kMaxRunLengthGain;
    } else if (compression == TCompressionKind::LZ77) {
        decoder_ = std::make_unique<TLZ77Decoder>(Z_NO_FLUSH, false);
        maxLength_ *= TLZ77Decoder::kMaxGain;
    }
    // At least one byte, so that the decoder has a target even for an empty channel.
    if (decoder_) piece_ = MemoryBlock::Allocate(std::clamp<uint64_t>(maxLength_, 1, kUnpackedPiece));
}

uint64_t PspPlane::Skip(uint64_t count) {
    // The loop ends when the count is reached or the plane gives nothing more, so the result may
    // be smaller than asked.
    uint64_t skipped = 0;
    while (const size_t size = TakeAtMost(count - skipped).size()) skipped += size;
    return skipped;
}

void PspPlane::Read(ByteSpan target) {
    while (!target.empty()) {
        const ByteView bytes = TakeAtMost(target.size());
        Require(!bytes.empty(), "plane shorter than the picture");
        target = target.subspan(CopyBytes(bytes, target));
    }
}

ByteView PspPlane::TakeAtMost(uint64_t count) {
    if (pending_.empty()) pending_ = decoder_ ? DecompressPSPChannel() : in_.TakeAtMost(kPackedPiece);
    const ByteView bytes = pending_.first(std::min<uint64_t>(count, pending_.size()));
    pending_ = pending_.subspan(bytes.size());
    return bytes;
}

// A decoder may take input without giving output yet, so an empty result counts as the end only
// when nothing was consumed either.
ByteView PspPlane::DecompressPSPChannel() {
    UnpackResult result;
    do {
        result = decoder_->Unpack(in_.Peek(kPackedPiece), piece_.Span());
        in_.Skip(result.Consumed);
    } while (result.Produced == 0 && result.Consumed != 0);
    return piece_.Span().first(result.Produced);
}

}  // namespace velk
