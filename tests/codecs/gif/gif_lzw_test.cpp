/*
 * Checks GIF's LZW coding against hand-made code sequences and a second encoder. For decoding,
 * Packed and DataOf turn lists of codes into image data, and Decode collects the rows and checks
 * where the stream ends up. For encoding, PlainCodes works out the codes for random pixels, and
 * the bytes made from them must equal those of GIFLZWCompress exactly.
 */
#include "codecs/gif/gif_lzw.h"

#include <gtest/gtest.h>

#include <random>

#include "codecs/gif/gif_format.h"
#include "platform/streams/memory_stream.h"

namespace velk {
namespace {

// For code size 2 the colours are 0 to 3, so the first free table entry is 6.
constexpr unsigned kClear = 4, kEnd = 5;
// Lies outside the four colours, so a pixel that was not written can be told from a decoded one.
constexpr uint8_t kUntouched = 9;

// Lowest bit first, each code as wide as a decoder expects it.
Bytes Packed(const std::vector<unsigned>& codes, unsigned codeSize) {
    const unsigned clear = 1u << codeSize;
    Bytes packed;
    // Tracks the decoder's next table entry, which sets the width. After a clear code it runs 5,
    // 6, 7, 8, so three codes take 3 bits and the fourth takes 4.
    unsigned bitCount = 0, next = clear + 1;
    for (const unsigned code : codes) {
        for (unsigned i = 0; i < std::bit_width(next); ++i, ++bitCount) {
            if (bitCount % 8 == 0) packed.push_back(0);
            packed.back() |= (code >> i & 1) << bitCount % 8;
        }
        // Stopping at 4095 keeps the width at 12 bits once the table is full.
        next = code == clear ? clear + 1 : std::min(next + 1, 4095u);
    }
    return packed;
}

// Image data of code size 2, in sub-blocks of one byte.
Bytes DataOf(const std::vector<unsigned>& codes) {
    Bytes data{2};
    for (const uint8_t byte : Packed(codes, 2)) data.insert(data.end(), {1, byte});
    data.push_back(0);
    return data;
}

std::optional<Bytes> Decode(const Bytes& data, TSize size, bool interlaced = false) {
    TMemoryViewStream stream(data);
    StreamReader in(stream);
    Bytes pixels(size.Width * size.Height, kUntouched);
    const bool decoded = GIFLZWDecompress(
        in, size, interlaced, [&](int y, ByteView row) { std::ranges::copy(row, &pixels.at(y * size.Width)); });
    // Success must consume the data up to its closing zero block, and a refusal must leave the
    // stream where it was.
    EXPECT_EQ(in.Left(), decoded ? 0 : data.size());
    return decoded ? std::optional(pixels) : std::nullopt;
}

TEST(GifLzw, DecodesOrRefuses) {
    struct Case {
        const char* Name;
        Bytes Data;
        std::optional<Bytes> Pixels;
    };
    // Entry 6 is the string made from the first two codes. After 1 it can already be used while it
    // is being made, and then stands for 1, 1. Code 7 is one too far at that point and is refused,
    // but straight after a clear code it counts as pixel 0. An end code before the picture is full
    // leaves the rest untouched, yet one straight after a clear code is refused.
    const Case cases[] = {
        {"code for the entry being made", DataOf({kClear, 1, 6, 2, kEnd}), Bytes{1, 1, 1, 2}},
        {"no clear code first", DataOf({1, 2, 6, kEnd}), Bytes{1, 2, 1, 2}},
        {"several clear codes", DataOf({kClear, kClear, 1, 2, kClear, 3, 0}), Bytes{1, 2, 3, 0}},
        {"two codes in the last byte", DataOf({kClear, 1, 2, 3, 1}), Bytes{1, 2, 3, 1}},
        {"surplus pixels", DataOf({kClear, 1, 6, 7, 8, 2, kEnd}), Bytes{1, 1, 1, 1}},
        {"ends early", DataOf({kClear, 1, 2, 3, kEnd}), Bytes{1, 2, 3, kUntouched}},
        {"unknown code after a clear", DataOf({kClear, 7, 1, 6}), Bytes{0, 1, 0, 1}},
        {"unknown code later", DataOf({kClear, 1, 7, 1, 1}), std::nullopt},
        {"clear and end amid the data", DataOf({kClear, kEnd, 1, 1, 1, 1}), std::nullopt},
        {"code size 1", {1, 1, 0, 0}, std::nullopt},
        {"code size 10", {10, 2, 0, 0, 0}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Decode(c.Data, {2, 2}), c.Pixels) << c.Name;
    // Interlaced rows arrive in the order 0, 4, 2, 1, 3.
    EXPECT_EQ(Decode(DataOf({kClear, 0, 1, 2, 3, 1}), {1, 5}, true), (Bytes{0, 3, 2, 1, 1}));
}

TEST(GifLzw, GoesOnWithAFullTable) {
    // The longest strings that there can be, and then the last two of them again and again.
    std::vector<unsigned> codes{kClear, 1};
    Bytes pixels{1};
    // Each code is the entry being made, one pixel longer than the last: 6 stands for 2 pixels and
    // 4094 for 4090.
    for (unsigned code = 6; code < 4095; ++code) {
        codes.push_back(code);
        pixels.insert(pixels.end(), code - 4, 1);
    }
    for (int i = 0; i < 50; ++i) {
        // Reading the first 2 makes entry 4095, the 4090 ones followed by a 2. That fills the
        // table, and later rounds must find the entry unchanged.
        codes.insert(codes.end(), {2, 4095});
        pixels.push_back(2);
        pixels.insert(pixels.end(), 4090, 1);
        pixels.push_back(2);
    }
    // The height rounds down to whole rows, so the data ends with surplus pixels that the decoder
    // must drop.
    const TSize size{1000, static_cast<int>(pixels.size() / 1000)};
    pixels.resize(size.Width * size.Height);
    EXPECT_TRUE(Decode(DataOf(codes), size) == pixels);
}

// compress(1) step by step: the strings in an open hash table of 5003 slots, probed by double hashing. Its probing also
// stops at the key 0 of the string of two pixels 0, which then loses its slot; without that, it is a plain dictionary.
std::vector<unsigned> PlainCodes(const Bytes& pixels, unsigned codeSize, bool stopsAtZero) {
    constexpr int kSize = 5003;
    const unsigned clear = 1u << codeSize;
    std::vector<int> keys(kSize, -1), codes(kSize);
    std::vector<unsigned> out{clear};
    int prefix = pixels[0];
    unsigned next = clear + 2;
    for (size_t i = 1; i < pixels.size(); ++i) {
        // A prefix is below 4096, so it fits under the pixel in one key.
        const int key = pixels[i] << 12 | prefix;
        // At most 4095, which is inside the table.
        int slot = pixels[i] << 4 ^ prefix;
        if (keys[slot] != key && keys[slot] >= 0) {
            // From slot 0 the usual step would be the whole table and lead back to the same slot,
            // so it is 1 there.
            const int step = slot == 0 ? 1 : kSize - slot, lowestToPass = stopsAtZero ? 1 : 0;
            do {
                slot = (slot + kSize - step) % kSize;
            } while (keys[slot] != key && keys[slot] >= lowestToPass);
        }
        if (keys[slot] == key) {
            prefix = codes[slot];
            continue;
        }
        out.push_back(prefix);
        prefix = pixels[i];
        // The new string is stored while codes up to 4095 remain. After that a clear code goes
        // out, the table is emptied, and the current pixel still begins the next string.
        if (next < 4096) {
            keys[slot] = key;
            codes[slot] = static_cast<int>(next++);
            continue;
        }
        out.push_back(clear);
        keys.assign(kSize, -1);
        next = clear + 2;
    }
    out.insert(out.end(), {static_cast<unsigned>(prefix), clear + 1});
    return out;
}

TEST(GifLzw, EncodesAsCompressDoes) {
    struct Case {
        const char* Name;
        TSize Size;
        unsigned CodeSize, Levels, ZerosInThree;
    };
    const Case cases[] = {
        {"2-bit noise", {200, 100}, 2, 4, 0},
        {"8-bit, mostly zeros", {500, 40}, 8, 256, 2},
        {"zeros alone", {300, 100}, 2, 1, 0},
    };
    int changedByTheQuirk = 0;
    for (const Case& c : cases) {
        for (unsigned seed = 1; seed <= 20; ++seed) {
            std::minstd_rand random(seed);
            Bytes pixels(c.Size.Width * c.Size.Height);
            // ZerosInThree is the share of pixels, in thirds, that are set to 0 before the levels
            // are drawn from.
            for (uint8_t& pixel : pixels) pixel = random() % 3 < c.ZerosInThree ? 0 : random() % c.Levels;
            TMemoryStream stream;
            GIFLZWCompress(stream, c.Size, false, pixels, static_cast<int>(c.CodeSize));

            const std::vector<unsigned> codes = PlainCodes(pixels, c.CodeSize, true);
            ByteWriter expected;
            expected.U8(c.CodeSize);
            // The sub-blocks hold up to 254 bytes, one less than the format allows.
            gif::AppendSubBlocks(expected, Packed(codes, c.CodeSize), 254);
            const ByteView written = stream.Memory();
            ASSERT_EQ(Bytes(written.begin(), written.end()), expected.U8(0).Finish()) << c.Name << ", seed " << seed;
            // Counts the pictures for which stopping at key 0 alters the codes. If there were
            // none, the comparison above would not show that the encoder does so too.
            changedByTheQuirk += codes != PlainCodes(pixels, c.CodeSize, false);
        }
    }
    EXPECT_GT(changedByTheQuirk, 0);
}

}  // namespace
}  // namespace velk
