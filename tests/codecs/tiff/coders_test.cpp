/*
 * Feeds the TIFF strip coders directly, without a TIFF file around them except where TiffJudge
 * reads the strip as a second opinion. LZW data goes through Compress and Decompress, which work
 * row by row, so state that has to last from one row to the next is tested too. Fax codes are
 * written as strings of binary digits that BitsOf packs, and PackBits is compared with bytes
 * worked out by hand. Random data comes from a fixed seed, so a failure can be repeated.
 */
#include <bitset>
#include <random>

#include "codecs/tiff/coders/fax_decoder.h"
#include "codecs/tiff/coders/lzw.h"
#include "codecs/tiff/coders/pack_bits_encoder.h"
#include "core/util/bits.h"
#include "support/tiff_files.h"

namespace velk {
namespace {

// Spaces are for the eye.
Bytes BitsOf(std::string digits) {
    std::erase(digits, ' ');
    // Rounded up to whole bytes; the bits left over stay 0.
    Bytes bytes((digits.size() + 7) / 8);
    for (size_t i = 0; i < digits.size(); ++i) SetBit(bytes, i, digits[i] == '1');
    return bytes;
}

// Good for short lists alone, since real LZW codes grow wider as the table fills.
Bytes NineBitCodes(const std::vector<int>& codes) {
    std::string digits;
    for (const int code : codes) digits += std::bitset<9>(code).to_string();
    return BitsOf(digits);
}

Bytes Compress(ByteView data) {
    TMemoryStream stream;
    const auto encoder = TIFFLZWCompress(stream);
    // Two calls, so that strings cross a row boundary; Finish then completes the stream.
    encoder->EncodeRow(data.first(data.size() / 2));
    encoder->EncodeRow(data.subspan(data.size() / 2));
    encoder->Finish();
    return stream.Release();
}

std::optional<Bytes> Decompress(ByteView codes, size_t rows, size_t rowSize) {
    Bytes data(rows * rowSize);
    const auto decoder = TIFFLZWDecompress(codes, 1);
    for (size_t y = 0; y < rows; ++y)
        if (!decoder->DecodeRow(ByteSpan(data).subspan(y * rowSize, rowSize))) return std::nullopt;
    return data;
}

TEST(TiffLzw, CodesTheExampleOfTheStandard) {
    // 256 clears the table. 7 goes out and 7 7 becomes entry 258, which then covers the next two
    // bytes. It serves again for the second pair of sevens, and 257 ends the data.
    EXPECT_EQ(Compress(Bytes{7, 7, 7, 8, 8, 7, 7, 6, 6}), NineBitCodes({256, 7, 258, 8, 8, 258, 6, 6, 257}));
}

TEST(TiffLzw, AStripMayEndAtAnyChangeOfWidth) {
    std::mt19937 random(1);
    Bytes noise(4200);
    std::ranges::generate(noise, std::ref(random));
    // Noise seldom repeats a pair, so nearly every byte adds a table entry and the code width
    // changes, or the table is cleared, close to these sizes. Repeats delay that, which is why the
    // range above grows with the size. The largest size tried, 3989, stays within the 4200 bytes
    // of noise.
    for (const int change : {254, 766, 1790, 3837})
        for (int size = change - 2; size < change + change / 25; ++size) {
            const Bytes data = CutTo(size, noise);
            const Bytes codes = Compress(data);
            const TiffPage page{{size, 1}, PHOTOMETRIC_MINISBLACK, 8, 1, {codes}, {{TIFFTAG_COMPRESSION, 5}}, {}, true};
            ASSERT_EQ(TiffJudge(MakeTiff({page})).Samples(), data);
            // One byte more is there only if the end code is found.
            ASSERT_EQ(Decompress(codes, 1, size + 1), Join({data, {0}}));
        }
}

TEST(TiffLzw, StringsMayBeFarLongerThanRows) {
    // One code here can stand for hundreds of rows of three bytes, so the decoder has to keep the
    // rest of a string between calls.
    const Bytes flat(300'000, 9);
    EXPECT_TRUE(Decompress(Compress(flat), 100'000, 3) == flat);
}

TEST(TiffLzw, DecodesOrRefuses) {
    struct Case {
        const char* Name;
        std::vector<int> Codes;
        std::optional<Bytes> Row;
    };
    // Rows have four bytes. In 256, 256, 1, 258, 2 the code 258 is used before its entry is
    // complete; it means the last string plus its own first byte, 1 1. Codes behind a full row are
    // not looked at.
    const Case cases[] = {
        {"no clear code, no end code", {1, 2, 258}, Bytes{1, 2, 1, 2}},
        {"two clear codes", {256, 256, 1, 258, 2}, Bytes{1, 1, 1, 2}},
        {"rubbish after the row", {1, 2, 258, 256, 400}, Bytes{1, 2, 1, 2}},
        {"a string before there is one", {256, 258, 1, 1, 1}, std::nullopt},
        {"an entry built on a missing one", {256, 1, 400, 1, 1}, std::nullopt},
        {"cut short", {256, 1, 2}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Decompress(NineBitCodes(c.Codes), 1, 4), c.Row) << c.Name;
}

TEST(FaxDecoder, MakesTheBestOfOddRows) {
    struct Case {
        const char* Name;
        bool TwoDimensional;
        const char* Codes;
        uint8_t Row;
    };
    // White is 1. 0111 is two white, 10 three black and 1000 three white, together 11000111. A
    // black run of 64 + 3 is cut at the row's end. In uncompressed mode 01, 1 and 001 give the
    // pixels 10, 0 and 110, the next code leaves the mode, and the last 1 follows the white row
    // above to the end.
    const Case cases[] = {
        {"no EOL", false, "0111 10 1000", 0b11000111},
        {"fill bits and EOL", false, "00000 000000000001 0111 10 1000", 0b11000111},
        {"a second EOL ends the row", false, "000000000001 000000000001 0111 10 1000", 0xFF},
        {"EOL in a black run", false, "0111 000000000001", 0b11000000},
        {"a run past the end", false, "0111 0000001111 10", 0b11000000},
        {"a one-dimensional row by its tag", true, "000000000001 1 0111 10 1000", 0b11000111},
        {"uncompressed mode", true, "0000001111 01 1 001 0000001 0 1", 0b10011011},
        {"no data", true, "", 0xFF},
    };
    for (const Case& c : cases) {
        Bytes row(1);
        Bytes above = {0xFF};
        c.TwoDimensional ? CCITT2DDecodeRow(row, BitsOf(c.Codes), 8, above, 0, 1, true)
                         : CCITTHuffmanDecodeRow(row, BitsOf(c.Codes), 8, 0, 1);
        EXPECT_EQ(row[0], c.Row) << c.Name;
    }
}

TEST(FaxDecoder, NoiseStaysInsideTheRowAndTheData) {
    std::mt19937 random(1);
    for (int width = 1; width < 300; ++width) {
        Bytes data(200);
        // Joining two numbers with & leaves about a quarter of the bits set, which makes the long
        // runs of zeros in EOLs and rare codes more likely.
        std::ranges::generate(data, [&] { return random() & random(); });
        Bytes row((width + 7) / 8);
        Bytes above(row.size(), 0xFF);
        // The position goes on from row to row and may reach the end of the data before the 50
        // rows are done.
        for (uint64_t position = 0, y = 0; y < 50; ++y)
            position = CCITT2DDecodeRow(row, data, width, above, position, 1 + width % 2, width % 3 == 0);
        EXPECT_LE(CCITTHuffmanDecodeRowBytes(row, CutTo(3, data), width, 1), 3U);
    }
}

TEST(PackBits, PacksRunsOfFourAndSplitsAt128) {
    TMemoryStream stream;
    PackBitsEncode(Join({{1, 1, 1, 1, 2, 2, 2}, Bytes(130, 5)}), stream);
    // 0xFD is four copies of 1. The three 2s stay plain, with the count 2 for three bytes. 130
    // fives become 128 copies, 0x81, and two plain bytes.
    EXPECT_EQ(stream.Release(), (Bytes{0xFD, 1, 2, 2, 2, 2, 0x81, 5, 1, 5, 5}));
}

}  // namespace
}  // namespace velk
