/*
 * Checks Paint Shop Pro decoding on files put together from layers, channel planes and palettes.
 * The first test runs a table of small files through the decoder, expecting a picture or a
 * refusal, and then checks probing and three error texts. The second decodes one large plane
 * stored both as runs and as deflated data, which must give the same picture.
 */
#include "picture/psp/psp_graphic.h"

#include <random>

#include "picture/graphic_support.h"
#include "support/picture_files.h"

namespace velk {
namespace {

TEST(PspGraphic, DecodesOrRefuses) {
    // The first number tells which colour a plane holds, so the planes may come in any order; a
    // gray plane has 0 there.
    const PspChannel red{1, {255, 0}}, green{2, {0, 255}}, blue{3, {0, 0}};
    const Psp color, gray{8, {2, 1}, true}, indexed{4, {2, 2}}, packed{8, {2, 2}, true, kPspRunLength};
    // Entries are blue, green, red and a spare byte, so these two are red and blue. The 4-bit case
    // also uses index 2, past the end, which comes out black.
    const Bytes palette = indexed.Palette(2, {0, 0, 255, 0, 255, 0, 0, 0});
    const Psp extended{.LayerExtras = Join({color.Block(33, Bytes(12, '~')), color.Block(34, {})})};
    // The extra block is built by a Psp that is itself version 3, so that block and file agree on
    // the version.
    const Psp extendedOld{.Version = 3, .LayerExtras = Psp{.Version = 3}.Block(33, {1, 2})};
    // Runs ignore row ends: 131 means 131 - 128 = 3 copies of 'a', which fill the first row and
    // start the second. In the larger layer, the rectangle from (-1, -1) to (3, 1) holds rows
    // "abcd" and "efgh", so the canvas at (0, 0) shows "fg".
    const GraphicCase cases[] = {
        {"planes in any order", color.Of({blue, red, {7, {1, 2, 3}}, green}), Sketch("RG")},
        {"version 3", Psp{.Version = 3}.Of({red, green, blue}), Sketch("RG")},
        {"sub-blocks before the counts", extended.Of({red, green, blue}), Sketch("RG")},
        {"sub-block before the counts, version 3", extendedOld.Of({red, green, blue}), Sketch("RG")},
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
        {"damaged deflate", Psp{8, {2, 1}, true, kPspDeflate}.Of({{0, {0x78, 0x9C, 0xFF, 0xFF}}}), std::nullopt},
        {"millions of rows", Psp{8, {1, 1 << 21}, true, kPspDeflate}.Of({{0, Deflated(Bytes(1 << 21))}}), std::nullopt},
        {"unknown compression", Psp{.Packing = 3}.Of({red, green, blue}), std::nullopt},
        {"version 2", Psp{.Version = 2}.Of({red, green, blue}), std::nullopt},
    };
    for (const GraphicCase& c : cases) EXPECT_EQ(DecodeAs<TPSPGraphic>(c.File), c.Expected) << c.Name;

    EXPECT_TRUE(Probes<TPSPGraphic>(cases[0].File));
    // A depth of 2 fails with a different message from 48, although the text for 48 lists 2 among
    // the valid depths.
    EXPECT_EQ(LoadErrorOf<TPSPGraphic>(Psp{2}.Of({})), "文件PSP中存在无效色彩格式.");
    EXPECT_EQ(LoadErrorOf<TPSPGraphic>(Psp{48}.Of({})), "色深无效. 必须是1, 2, 4, 8 or 16.");
    // All 257 entries are present (1028 bytes), so it is the count that gets refused, one more
    // than an 8-bit index can reach.
    EXPECT_EQ(LoadErrorOf<TPSPGraphic>(gray.With(gray.Layer({{0, {1, 2}}}), gray.Palette(257, Bytes(1028)))),
              "不能加载图片. 无效或异常的 PSP 图片格式.");
}

TEST(PspGraphic, UnpacksPlanesLongerThanOnePiece) {
    // That makes 700,000 samples. The default seed of the generator gives the same data on each
    // run.
    const TSize size{1000, 700};
    std::minstd_rand random;
    ByteWriter samples, runs;
    // Literals first, which straddle the ends of pieces, then the runs that expand most.
    while (samples.Size() < 20'000) {
        Bytes literal(random() % 128);
        // Passing the generator by reference advances the shared state; a copy would make the next
        // literal repeat these bytes.
        std::ranges::generate(literal, std::ref(random));
        runs.U8(literal.size()).Append(literal);
        samples.Append(literal);
    }
    while (samples.Size() < 700'000) {
        const uint8_t level = random();
        // 255 stands for 255 - 128 = 127 copies, so two bytes become 127.
        runs.U8(255).U8(level);
        samples.Append(Bytes(127, level));
    }
    Picture expected{size};
    // The last run may go past the picture, so the surplus is cut off here, and the decoder has to
    // ignore it in both files.
    for (const uint8_t level : samples.View().first(700'000)) expected.Pixels.push_back(MakeGray(level));

    EXPECT_TRUE(DecodeAs<TPSPGraphic>(Psp{8, size, true, kPspRunLength}.Of({{0, runs.Finish()}})) == expected);
    EXPECT_TRUE(DecodeAs<TPSPGraphic>(Psp{8, size, true, kPspDeflate}.Of({{0, Deflated(samples.Finish())}})) ==
                expected);
}

}  // namespace
}  // namespace velk
