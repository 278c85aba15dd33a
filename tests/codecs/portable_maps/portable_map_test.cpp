/*
 * Reads and writes the portable maps P1 to P6 from headers spelled out as text with the pixel
 * bytes behind them. Most tests go through the component, while the one for 16-bit samples calls
 * PXM's stream writer directly. Params carries the comments of a file from a load to the next
 * save, so a test that compares whole files must clear or set them first.
 */
#include "codecs/portable_maps/portable_maps.h"
#include "io/sniffer.h"
#include "support/codec_test.h"

namespace velk {
namespace {

using PortableMap = CodecTest<FileFormat::PortableMap>;

Bytes Map(std::string_view header, const Bytes& data = {}) { return Join({BytesOf(header), data}); }

TEST_F(PortableMap, DecodesOrRefuses) {
    // Text samples are scaled to 255 and cut: 7 of 15 gives 119, 500 of 1000 gives 127, and 99 of
    // 15 is held at white. Binary samples up to 65535 keep their high byte instead: 'a', 0 gives
    // 97, where scaling would give 96. One whitespace ends a binary header, so the '#' behind it
    // is a pixel and not a comment.
    ExpectLoads({
        {"maximum 0", Map("P5 1 1 0\n", {0})},
        {"maximum too large", Map("P6 1 1 65536\n", Bytes(6))},
        {"unknown magic", Map("P7 1 1 255\n", Bytes(3))},
        {"no pixels", Map("P6 1 1 255\n")},
        {"far larger than its data", Map("P4 20000 20000\n", Bytes(2500))},
        {"P1", Map("P1 3 2 101#1\n0 1 0"), Sketch("KWK/WKW")},
        {"P2", Map("P2 3 1 15 15 7 99"), RowOf({kWhite, MakeGray(119), kWhite})},
        {"P3", Map("P3 1 1 1000 1000 0 500"), RowOf({MakeRGB(255, 0, 127)})},
        {"P2 up to 65535", Map("P2 1 1 65535 32768"), RowOf({MakeGray(127)})},
        {"P4", Map("P4 3 2\n", {0xA0, 0x40}), Sketch("KWK/WKW")},
        {"pixels that look like text", Map("P5 3 1 255\n", {'#', ' ', '7'}), Sketch("# 7")},
        {"P5 of 16 bits", Map("P5 1 1 65535\n", {'a', 0}), Sketch("a")},
        {"P6 up to 15", Map("P6 1 1 15\n", {15, 7, 0}), RowOf({MakeRGB(255, 119, 0)})},
        {"P6 up to 1023", Map("P6 1 1 1023\n", {3, 255, 2, 0, 0, 0}), RowOf({MakeRGB(255, 127, 0)})},
        {"cut after one row", Map("P6 1 2 255\n", {255, 0, 0}), Sketch("R/K")},
    });
}

TEST_F(PortableMap, KeepsCommentsAndSixteenBits) {
    IO.Params.NativePixelFormat = true;
    // Comments may stand before the magic and right behind a number, and the format has to be
    // found in spite of that.
    Load(Map("# one \nP6 1#two\n1 65535\n", {1, 2, 3, 4, 5, 6}), FileFormat::Unknown);
    EXPECT_EQ(IO.Params.PxmComments, (std::vector<std::string>{"one", "two"}));
    ASSERT_EQ(Image.GetPixelFormat(), pxRGB48);
    // Samples are stored high byte first, so the bytes 1, 2 become the word 0x102.
    EXPECT_TRUE(std::ranges::equal(ViewAs<uint16_t>(Image.GetScanLine(0)).first(3), std::array{0x102, 0x304, 0x506}));
    // Saves through the component come as 24 bits, so only a direct call keeps the words.
    IO.Params.PxmComments.clear();
    TMemoryStream saved;
    SilentProgress progress;
    WritePXMStream(saved, Image, IO.Params, progress);
    EXPECT_EQ(saved.Release(), Map("P6 1 1 65535\n", {1, 2, 3, 4, 5, 6}));
}

TEST_F(PortableMap, TheProbeDoesNotSearchAWholeFile) {
    // A good header behind a megabyte of zeros must stay unfound.
    TMemoryStream stream(Join({Bytes(1 << 20), Map("P1 1 1 0")}));
    EXPECT_EQ(FindStreamFormat(stream), FileFormat::Unknown);
}

TEST_F(PortableMap, WritesEachDepth) {
    // A set bit is black, and dark colours count as black: K, B and the last four give 10101111.
    EXPECT_EQ(Save(Sketch("KWBYKKKK"), 1, 1), Map("P4 8 1\n", {0xAF}));
    // These maps have no palette, so indexed colours turn into gray.
    EXPECT_EQ(Save(Sketch("RG"), 8, 1), Map("P5 2 1 255\n", {53, 181}));
    EXPECT_EQ(Save(Sketch("RG"), 4, 1), Map("P5 2 1 255\n", {53, 181}));
    EXPECT_EQ(Save(RowOf({MakeRGB(1, 2, 3)}), 16, 3), Map("P6 1 1 65535\n", {1, 1, 2, 2, 3, 3}));
    // The line break inside a comment must become a space, or the 3 behind it would be read as the
    // width.
    IO.Params.PxmComments = {"one", "two\n3"};
    EXPECT_EQ(Save(Sketch("R"), 8, 3), Map("P6 \n# one\n\n# two 3\n1 1 255\n", {255, 0, 0}));
}

}  // namespace
}  // namespace velk
