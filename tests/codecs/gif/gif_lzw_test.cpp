#include "codecs/gif/gif_lzw.h"

#include <gtest/gtest.h>

#include "platform/streams/memory_stream.h"

namespace velk {
namespace {

constexpr unsigned kClear = 4, kEnd = 5;
constexpr uint8_t kUntouched = 9;

// Image data of code size 2, in sub-blocks of one byte.
Bytes DataOf(const std::vector<unsigned>& codes) {
    std::vector<bool> bits;
    unsigned next = kEnd;
    for (const unsigned code : codes) {
        for (unsigned i = 0; i < std::bit_width(next); ++i) bits.push_back((code >> i & 1) != 0);
        next = code == kClear ? kEnd : std::min(next + 1, 4095u);
    }
    Bytes data{2};
    for (size_t i = 0; i < bits.size(); ++i) {
        if (i % 8 == 0) data.insert(data.end(), {1, 0});
        data.back() |= bits[i] << i % 8;
    }
    data.push_back(0);
    return data;
}

std::optional<Bytes> Decode(const Bytes& data, TSize size, bool interlaced = false) {
    TMemoryViewStream stream(data);
    StreamReader in(stream);
    Bytes pixels(size.Width * size.Height, kUntouched);
    const bool decoded = GIFLZWDecompress(
        in, size, interlaced, [&](int y, ByteView row) { std::ranges::copy(row, &pixels.at(y * size.Width)); });
    EXPECT_EQ(in.Left(), decoded ? 0 : data.size());
    return decoded ? std::optional(pixels) : std::nullopt;
}

TEST(GifLzw, DecodesOrRefuses) {
    struct Case {
        const char* Name;
        Bytes Data;
        std::optional<Bytes> Pixels;
    };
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
    EXPECT_EQ(Decode(DataOf({kClear, 0, 1, 2, 3, 1}), {1, 5}, true), (Bytes{0, 3, 2, 1, 1}));
}

TEST(GifLzw, GoesOnWithAFullTable) {
    // The longest strings that there can be, and then the last two of them again and again.
    std::vector<unsigned> codes{kClear, 1};
    Bytes pixels{1};
    for (unsigned code = 6; code < 4095; ++code) {
        codes.push_back(code);
        pixels.insert(pixels.end(), code - 4, 1);
    }
    for (int i = 0; i < 50; ++i) {
        codes.insert(codes.end(), {2, 4095});
        pixels.push_back(2);
        pixels.insert(pixels.end(), 4090, 1);
        pixels.push_back(2);
    }
    const TSize size{1000, static_cast<int>(pixels.size() / 1000)};
    pixels.resize(size.Width * size.Height);
    EXPECT_TRUE(Decode(DataOf(codes), size) == pixels);
}

}  // namespace
}  // namespace velk
