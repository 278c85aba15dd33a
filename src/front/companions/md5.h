#pragma once

#include <array>
#include <string>

#include "platform/base/text.h"
#include "platform/streams/stream.h"

// The digest of RFC 1321.
namespace velk {

using MD5Digest = std::array<uint8_t, 16>;

class MD5Context {
public:
    void Update(ByteView bytes);
    // Nothing of the input stays behind: the context is as new afterwards.
    MD5Digest Final();

private:
    static constexpr size_t kBlockSize = 64;

    void Transform();

    std::array<uint32_t, 4> state_ = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476};
    uint64_t bitCount_ = 0;
    std::array<uint8_t, kBlockSize> block_{};
};

MD5Digest MD5Buffer(ByteView bytes);
inline MD5Digest MD5String(std::string_view text) { return MD5Buffer(AsBytes(text)); }
// From the stream's start.
MD5Digest MD5Stream(TStream& stream);
// Throws when the file cannot be opened.
MD5Digest MD5File(WideView fileName);

// In upper case.
std::string MD5DigestToHex(const MD5Digest& digest);

}  // namespace velk
