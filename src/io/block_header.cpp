/*
 * Reads and writes the twelve-byte header before a picture in a stream: a tag, and the data's
 * length at offset 8. WriteBlock fills it in last, when the length is known.
 */
#include "io/block_header.h"

#include "platform/base/byte_reader.h"
#include "platform/base/byte_writer.h"

namespace velk {

std::optional<StreamBlockHeader> PeekBlockHeader(TStream& stream) {
    const Bytes bytes = stream.Peek(StreamBlockHeader::kSize);
    if (bytes.size() < StreamBlockHeader::kSize) return std::nullopt;
    return StreamBlockHeader{.Tag = std::string(BeforeNul(ByteReader(bytes).Take(5))),
                             .Length = ByteReader(bytes).At(8).U32LE(),
                             .DataStart = stream.GetPosition() + std::ssize(bytes)};
}

void WriteBlock(TStream& stream, std::string_view tag, const std::function<bool()>& writeData) {
    const int64_t start = stream.GetPosition();
    stream.WriteBuffer(Bytes(StreamBlockHeader::kSize));
    if (!writeData()) return;

    const int64_t length = stream.GetPosition() - start - StreamBlockHeader::kSize;
    // Puts the stream back behind the data once the header is written, so that the next block
    // follows it.
    const auto restore = KeepPosition(stream);
    stream.SetPosition(start);
    stream.WriteBuffer(ByteWriter().Text(tag).U32LE(0).U32LE(length).View());
}

}  // namespace velk
