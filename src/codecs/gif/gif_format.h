#pragma once

#include "platform/base/byte_writer.h"
#include "platform/streams/stream_reader.h"

// What reading and writing GIF have in common.
namespace velk::gif {

inline constexpr uint8_t kExtension = 0x21, kImage = 0x2C, kTrailer = 0x3B;
inline constexpr uint8_t kControlLabel = 0xF9, kCommentLabel = 0xFE;
inline constexpr size_t kVersionSize = 6, kControlSize = 4, kLongestSubBlock = 255;

// In the packed bytes of the descriptors and of the graphic control extension.
inline constexpr uint8_t kHasTable = 0x80, kInterlaced = 0x40, kTableSizeMask = 0x07;
inline constexpr uint8_t kTransparent = 0x01, kDisposalMask = 0x07;
inline constexpr int kResolutionShift = 4, kDisposalShift = 2;

inline constexpr unsigned kLeastCodeSize = 2, kWidestCode = 12, kCodeCount = 1 << kWidestCode;

// The only reports between 0 and 100.
inline constexpr int kEarlyPercent = 30, kLatePercent = 70;

// Empty at the terminator, and at the end of a file that lacks it.
inline ByteView NextSubBlock(StreamReader& in) { return in.Left() == 0 ? ByteView() : in.TakeAtMost(in.U8()); }

inline void SkipSubBlocks(StreamReader& in) {
    while (!NextSubBlock(in).empty()) {
    }
}

// Cuts the data into sub-blocks, each after its length. The terminator is the caller's, since data may come in pieces.
inline void AppendSubBlocks(ByteWriter& out, ByteView data, size_t longest = kLongestSubBlock) {
    for (ByteReader rest(data); rest.Left() > 0;) {
        const ByteView block = rest.TakeAtMost(longest);
        out.U8(block.size()).Append(block);
    }
}

// The rows of a frame in the order of the file.
class RowWalk {
public:
    RowWalk(int height, bool interlaced) : height_(height), left_(height), step_(interlaced ? 8 : 1) {}

    bool More() const { return left_ > 0; }
    int Y() const { return y_; }

    void Advance() {
        --left_;
        // The passes start at rows 0, 4, 2 and 1; each but the first steps by twice its start.
        for (y_ += step_; y_ >= height_ && More(); nextStart_ /= 2) {
            y_ = nextStart_;
            step_ = 2 * nextStart_;
        }
    }

private:
    int height_, left_, step_;
    int y_ = 0, nextStart_ = 4;
};

}  // namespace velk::gif
