/*
 * Packs one row into PackBits packets, repeats for runs of equal bytes and literals for what lies
 * between them, and writes them to the stream together.
 */
#include "codecs/tiff/coders/pack_bits_encoder.h"

#include "platform/base/byte_writer.h"

namespace velk {
namespace {

constexpr size_t kLongestPacket = 128;
// A repeat takes two bytes and resuming the literals a third, so three equal bytes amid literals
// would gain nothing.
constexpr size_t kShortestRun = 4;

void PutLiterals(ByteWriter& out, ByteView bytes) {
    while (!bytes.empty()) {
        const size_t count = std::min(bytes.size(), kLongestPacket);
        out.U8(static_cast<uint8_t>(count - 1)).Append(bytes.first(count));
        bytes = bytes.subspan(count);
    }
}

}  // namespace

void PackBitsEncode(ByteView row, TStream& stream) {
    ByteWriter out;
    size_t written = 0;
    for (size_t at = 0, run = 0; at < row.size(); at += run) {
        const size_t longest = std::min(row.size() - at, kLongestPacket);
        run = 1;
        while (run < longest && row[at + run] == row[at]) ++run;
        if (run < kShortestRun) continue;
        PutLiterals(out, row.subspan(written, at - written));
        // A run of 4 gives 1 - 4 = -3, stored as 253.
        out.U8(static_cast<uint8_t>(1 - run)).U8(row[at]);
        written = at + run;
    }
    PutLiterals(out, row.subspan(written));
    stream.WriteBuffer(out.View());
}

}  // namespace velk
