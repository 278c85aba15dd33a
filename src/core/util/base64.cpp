/*
 * Encodes a stream as Base64 text, three bytes to a group; only the last group can be short, so
 * padding appears only at the end.
 */
#include "core/util/base64.h"

#include <string>

#include "platform/streams/stream_reader.h"

namespace velk {

std::array<char, 4> Base64EncodeGroup(ByteView bytes) {
    constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    uint32_t bits = 0;
    for (size_t i = 0; i < 3; ++i) bits = bits << 8 | (i < bytes.size() ? bytes[i] : 0);
    std::array<char, 4> group{};
    // Two bytes 4D 61 make the bits 4D6100 and the text TWE=, as index 3 exceeds the size.
    for (size_t i = 0; i < group.size(); ++i) group[i] = i <= bytes.size() ? kAlphabet[bits >> (18 - 6 * i) & 63] : '=';
    return group;
}

// The length is tested after each group, so 10 gives lines of 12 characters.
void Base64WriteStream(TStream& source, TStream& textFile, size_t lineLength) {
    for (StreamReader in(source); in.Left() > 0;) {
        std::string line;
        do {
            const std::array<char, 4> group = Base64EncodeGroup(in.Take(std::min<uint64_t>(3, in.Left())));
            line.append(group.begin(), group.end());
        } while (line.size() < lineLength && in.Left() > 0);
        textFile.WriteBuffer(AsBytes(line + "\r\n"));
    }
}

}  // namespace velk
