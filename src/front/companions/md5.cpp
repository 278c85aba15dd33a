/*
 * Computes MD5 digests of memory, streams and files, and turns them into hexadecimal text. Update
 * gathers input of any length in a 64-byte block and has Transform mix each full block into the
 * four state words; Final pads what is left and reads the digest from those words. The bit count
 * also tells where the next byte goes in the block, so it must advance with each copy.
 */
#include "front/companions/md5.h"

#include "core/streams/wide_file_stream.h"
#include "core/util/strings.h"

namespace velk {
namespace {

constexpr size_t kReadSize = 4096;
constexpr int kStepsPerRound = 16;

constexpr uint32_t kSines[] = {
    0xD76AA478, 0xE8C7B756, 0x242070DB, 0xC1BDCEEE, 0xF57C0FAF, 0x4787C62A, 0xA8304613, 0xFD469501,
    0x698098D8, 0x8B44F7AF, 0xFFFF5BB1, 0x895CD7BE, 0x6B901122, 0xFD987193, 0xA679438E, 0x49B40821,
    0xF61E2562, 0xC040B340, 0x265E5A51, 0xE9B6C7AA, 0xD62F105D, 0x02441453, 0xD8A1E681, 0xE7D3FBC8,
    0x21E1CDE6, 0xC33707D6, 0xF4D50D87, 0x455A14ED, 0xA9E3E905, 0xFCEFA3F8, 0x676F02D9, 0x8D2A4C8A,
    0xFFFA3942, 0x8771F681, 0x6D9D6122, 0xFDE5380C, 0xA4BEEA44, 0x4BDECFA9, 0xF6BB4B60, 0xBEBFBC70,
    0x289B7EC6, 0xEAA127FA, 0xD4EF3085, 0x04881D05, 0xD9D4D039, 0xE6DB99E5, 0x1FA27CF8, 0xC4AC5665,
    0xF4292244, 0x432AFF97, 0xAB9423A7, 0xFC93A039, 0x655B59C3, 0x8F0CCC92, 0xFFEFF47D, 0x85845DD1,
    0x6FA87E4F, 0xFE2CE6E0, 0xA3014314, 0x4E0811A1, 0xF7537E82, 0xBD3AF235, 0x2AD7D2BB, 0xEB86D391,
};

struct MD5Round {
    uint32_t (*Mix)(uint32_t b, uint32_t c, uint32_t d);
    int FirstWord, WordStep;
    std::array<int, 4> Rotations;
};

constexpr MD5Round kRounds[] = {
    {[](uint32_t b, uint32_t c, uint32_t d) { return (b & c) | (~b & d); }, 0, 1, {7, 12, 17, 22}},
    {[](uint32_t b, uint32_t c, uint32_t d) { return (b & d) | (c & ~d); }, 1, 5, {5, 9, 14, 20}},
    {[](uint32_t b, uint32_t c, uint32_t d) { return b ^ c ^ d; }, 5, 3, {4, 11, 16, 23}},
    {[](uint32_t b, uint32_t c, uint32_t d) { return c ^ (b | ~d); }, 0, 7, {6, 10, 15, 21}},
};

}  // namespace

void MD5Context::Update(ByteView bytes) {
    while (!bytes.empty()) {
        const size_t filled = bitCount_ / 8 % kBlockSize;
        const size_t taken = CopyBytes(bytes, ByteSpan(block_).subspan(filled));
        bytes = bytes.subspan(taken);
        bitCount_ += taken * 8;
        if (filled + taken == kBlockSize) Transform();
    }
}

MD5Digest MD5Context::Final() {
    std::array<uint8_t, sizeof bitCount_> length{};
    // The length must be saved before the padding goes through Update, which counts the padding as
    // input too.
    Store<uint64_t>(length.data(), bitCount_, ByteOrder::Little);
    constexpr std::array<uint8_t, kBlockSize> kPadding = {0x80};
    // The padding is 1 to 64 bytes long, so that it and the 8 length bytes end a block: 3 input
    // bytes take 53, and 56 take 64, which fills a second block.
    Update(ByteView(kPadding).first(kBlockSize - (bitCount_ / 8 + length.size()) % kBlockSize));
    Update(length);

    MD5Digest digest{};
    for (size_t i = 0; i < state_.size(); ++i) Store<uint32_t>(&digest[i * 4], state_[i], ByteOrder::Little);
    *this = {};
    return digest;
}

void MD5Context::Transform() {
    auto [a, b, c, d] = state_;
    const uint32_t* sine = kSines;
    for (const MD5Round& round : kRounds) {
        for (int step = 0; step < kStepsPerRound; ++step) {
            // The second round, with first word 1 and step 5, reads words 1, 6, 11, 0 and so on. A
            // step that shares no factor with 16 visits each word once.
            const int word = (round.FirstWord + step * round.WordStep) % kStepsPerRound;
            const uint32_t sum =
                a + round.Mix(b, c, d) + *sine++ + Load<uint32_t>(&block_[word * 4], ByteOrder::Little);
            // The old d becomes a, the old c becomes d and the old b becomes c. The sum has to be
            // taken before this, and b keeps its old value for the next line.
            a = std::exchange(d, std::exchange(c, b));
            b += std::rotl(sum, round.Rotations[step % 4]);
        }
    }
    // The block's result is added to the state from before the block; a to d are copies, so that
    // state is still intact here.
    state_ = {state_[0] + a, state_[1] + b, state_[2] + c, state_[3] + d};
}

MD5Digest MD5Buffer(ByteView bytes) {
    MD5Context context;
    context.Update(bytes);
    return context.Final();
}

MD5Digest MD5Stream(TStream& stream) {
    MD5Context context;
    std::array<uint8_t, kReadSize> buffer{};
    stream.SetPosition(0);
    while (const size_t count = stream.Read(buffer)) context.Update(ByteView(buffer).first(count));
    return context.Final();
}

MD5Digest MD5File(WideView fileName) {
    TWideFileStream file(fileName, FileMode::ReadShared);
    return MD5Stream(file);
}

std::string MD5DigestToHex(const MD5Digest& digest) {
    std::string hex;
    for (const uint8_t byte : digest) hex += IntToHexWrap(byte, 2);
    return hex;
}

}  // namespace velk
