#include "picture/psp/psp_graphic.h"

#include <random>

#include "picture/graphic_support.h"

namespace velk {
namespace {

enum Compression : uint16_t { kRaw, kRunLength, kDeflate };

struct Channel {
    uint16_t Plane;
    Bytes Stored;
    uint16_t BitmapType = 0;
};

struct Psp {
    uint16_t Depth = 24;
    TSize Size = {2, 1};
    bool Gray = false;
    uint16_t Packing = kRaw, Version = 5;

    Bytes Block(uint16_t id, const Bytes& content) const {
        ByteWriter out;
        return out.Text("~BK")
            .U8(0)
            .U16LE(id)
            .Zeros(Version == 3 ? 4 : 0)
            .U32LE(content.size())
            .Append(content)
            .Finish();
    }
    Bytes Chunk(ByteWriter& fields) const {
        return Version == 3 ? fields.Finish() : ByteWriter().U32LE(4 + fields.Size()).Append(fields.View()).Finish();
    }
    Bytes Palette(uint32_t count, const Bytes& entries) const {
        return Block(2, Join({Chunk(ByteWriter().U32LE(count)), entries}));
    }
    Bytes Layer(const std::vector<Channel>& channels, TRect area = {}, uint8_t type = 0) const {
        ByteWriter info, out;
        Version == 3 ? info.Zeros(256) : info.U16LE(2).Text("bg");
        info.U8(type).U32LE(area.Left).U32LE(area.Top).U32LE(area.Right).U32LE(area.Bottom);
        info.Zeros(8).U32LE(area.Width()).U32LE(area.Height()).Zeros(82);
        out.Append(Chunk(info)).Append(Chunk(ByteWriter().U16LE(1).U16LE(channels.size())));
        for (const Channel& c : channels) {
            const Bytes head =
                Chunk(ByteWriter().U32LE(c.Stored.size()).U32LE(UINT32_MAX).U16LE(c.BitmapType).U16LE(c.Plane));
            out.Append(Block(5, Join({head, c.Stored})));
        }
        return Block(4, out.Finish());
    }
    Bytes With(const Bytes& layers, const Bytes& palette = {}) const {
        ByteWriter attributes, out;
        attributes.U32LE(Size.Width)
            .U32LE(Size.Height)
            .Zeros(9)
            .U16LE(Packing)
            .U16LE(Depth)
            .Zeros(6)
            .U8(Gray)
            .Zeros(14);
        out.Text("Paint Shop Pro Image File").AlignTo(32).U16LE(Version).U16LE(0).Append(Block(0, Chunk(attributes)));
        return out.Append(Block(10, {1, 2})).Append(palette).Append(Block(3, layers)).Finish();
    }
    Bytes Of(const std::vector<Channel>& channels, TRect area = {}) const { return With(Layer(channels, area)); }
};

TEST(PspGraphic, DecodesOrRefuses) {
    const Channel red{1, {255, 0}}, green{2, {0, 255}}, blue{3, {0, 0}};
    const Psp color, gray{8, {2, 1}, true}, indexed{4, {2, 2}}, packed{8, {2, 2}, true, kRunLength};
    const Bytes palette = indexed.Palette(2, {0, 0, 255, 0, 255, 0, 0, 0});
    const GraphicCase cases[] = {
        {"planes in any order", color.Of({blue, red, {7, {1, 2, 3}}, green}), Sketch("RG")},
        {"version 3", Psp{.Version = 3}.Of({red, green, blue}), Sketch("RG")},
        {"first raster layer", gray.With(Join({gray.Layer({}, {}, 2), gray.Layer({{0, {'a', 'b'}}}), gray.Layer({})})),
         Sketch("ab")},
        {"gray with a mask", gray.Of({{0, {'a', 'b'}}, {0, {255, 255}, 1}}), Sketch("ab")},
        {"run crosses rows", packed.Of({{0, {131, 'a', 1, 'b'}}}), Sketch("aa/ab")},
        {"4 bits", indexed.With(indexed.Layer({{0, {0x01, 0, 0x12, 0}}}), palette), Sketch("RB/BK")},
        {"padded rows", Psp{1, {2, 2}, true}.Of({{0, {0x80, 0, 0, 0, 0x40, 0, 0, 0}}}), Sketch("WK/KW")},
        {"layer larger than the canvas", gray.Of({{0, BytesOf("abcdefgh")}}, {-1, -1, 3, 1}), Sketch("fg")},
        {"layer narrower than the canvas", gray.Of({{0, {'a', 'b'}}}, {0, 0, 1, 2}), std::nullopt},
        {"no layer", color.With({}), std::nullopt},
        {"missing plane", color.Of({red, green}), std::nullopt},
        {"short plane", color.Of({red, green, {3, {0}}}), std::nullopt},
        {"short packed plane", packed.Of({{0, {131, 'a'}}}), std::nullopt},
        {"damaged deflate", Psp{8, {2, 1}, true, kDeflate}.Of({{0, {0x78, 0x9C, 0xFF, 0xFF}}}), std::nullopt},
        {"millions of rows", Psp{8, {1, 1 << 21}, true, kDeflate}.Of({{0, Deflated(Bytes(1 << 21))}}), std::nullopt},
        {"unknown compression", Psp{.Packing = 3}.Of({red, green, blue}), std::nullopt},
        {"version 2", Psp{.Version = 2}.Of({red, green, blue}), std::nullopt},
    };
    for (const GraphicCase& c : cases) EXPECT_EQ(DecodeAs<TPSPGraphic>(c.File), c.Expected) << c.Name;

    EXPECT_TRUE(Probes<TPSPGraphic>(cases[0].File));
    EXPECT_EQ(LoadErrorOf<TPSPGraphic>(Psp{2}.Of({})), "文件PSP中存在无效色彩格式.");
    EXPECT_EQ(LoadErrorOf<TPSPGraphic>(Psp{48}.Of({})), "色深无效. 必须是1, 2, 4, 8 or 16.");
    EXPECT_EQ(LoadErrorOf<TPSPGraphic>(gray.With(gray.Layer({{0, {1, 2}}}), gray.Palette(257, Bytes(1028)))),
              "不能加载图片. 无效或异常的 PSP 图片格式.");
}

TEST(PspGraphic, UnpacksPlanesLongerThanOnePiece) {
    const TSize size{1000, 700};
    std::minstd_rand random;
    ByteWriter samples, runs;
    // Literals first, which straddle the ends of pieces, then the runs that expand most.
    while (samples.Size() < 20'000) {
        Bytes literal(random() % 128);
        std::ranges::generate(literal, std::ref(random));
        runs.U8(literal.size()).Append(literal);
        samples.Append(literal);
    }
    while (samples.Size() < 700'000) {
        const uint8_t level = random();
        runs.U8(255).U8(level);
        samples.Append(Bytes(127, level));
    }
    Picture expected{size};
    for (const uint8_t level : samples.View().first(700'000)) expected.Pixels.push_back(MakeGray(level));

    EXPECT_TRUE(DecodeAs<TPSPGraphic>(Psp{8, size, true, kRunLength}.Of({{0, runs.Finish()}})) == expected);
    EXPECT_TRUE(DecodeAs<TPSPGraphic>(Psp{8, size, true, kDeflate}.Of({{0, Deflated(samples.Finish())}})) == expected);
}

}  // namespace
}  // namespace velk
