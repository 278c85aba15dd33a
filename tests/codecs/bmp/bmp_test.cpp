/*
 * Checks the BMP codec in both directions. The reading tests describe a file with BmpFile, load it
 * and compare pixels, alpha and reported parameters. The writing tests save a small picture and
 * compare the bytes, either of the whole file or, through PixelDataOf, of what follows the header
 * and palette.
 */
#include "support/codec_test.h"
#include "support/dib_files.h"

namespace velk {
namespace {

using Bmp = CodecTest<FileFormat::Bmp>;

// Two bytes of the four-byte offset are enough, as the headers and palettes here stay far below 64
// KiB.
Bytes PixelDataOf(const Bytes& file) { return Slice(file, file.at(10) | file.at(11) << 8); }

TEST_F(Bmp, DecodesOrRefuses) {
    const std::vector<uint32_t> masks565 = {0xF800, 0x07E0, 0x001F};
    // Little-endian 0xF800 and 0x07E1: red 31, then green 63 with blue 1. Channels are shifted up
    // and not stretched, so these become 248, 252 and 8.
    const Bytes words = {0x00, 0xF8, 0xE1, 0x07};
    const Picture from565 = RowOf({MakeRGB(248, 0, 0), MakeRGB(0, 252, 8)});
    IO.Params.BmpHandleAlpha = true;
    // A case without a picture must be refused. Rows are stored from the bottom up unless the
    // height is negative, and 0x40 holds the one-bit indexes 0, 1, 0. In the RLE8 delta case one
    // red pixel is drawn, the delta moves one right and one up to x = 2, and the run of nine
    // greens is clipped to the single pixel left in that row. In the RLE4 case five literal
    // indexes 0, 1, 2, 1, 0 are padded to an even byte count, then a run of three alternates 2, 1,
    // 2.
    ExpectLoads({
        {"white first", BmpFile({{3, 1}, 1, "WK", {0x40, 0, 0, 0}}), Sketch("WKW")},
        {"black and green", BmpFile({{3, 1}, 1, "KG", {0x40, 0, 0, 0}}), Sketch("KGK")},
        {"one colour, black beyond it", BmpFile({{3, 1}, 1, "R", {0x40, 0, 0, 0}}), Sketch("RKR")},
        {"white alone", BmpFile({{3, 1}, 1, "W", {0x40, 0, 0, 0}}), Sketch("WKW")},
        {"core header", BmpFile({{3, 1}, 1, "KW", {0x40, 0, 0, 0}, 0, 12}), Sketch("KWK")},
        {"4 bits", BmpFile({{3, 2}, 4, "RGB", {0x01, 0x20, 0, 0, 0x22, 0x10, 0, 0}}), Sketch("BBG/RGB")},
        {"long header, top-down", BmpFile({{1, -2}, 8, "RG", {0, 0, 0, 0, 1, 0, 0, 0}, 0, 124}), Sketch("R/G")},
        {"5-5-5", BmpFile({{1, 1}, 16, "", {0x22, 0x7C, 0, 0}}), RowOf({MakeRGB(248, 8, 16)})},
        {"masks behind the header", BmpFile({{2, 1}, 16, "", words, 3, 40, masks565}), from565},
        {"masks inside the header", BmpFile({{2, 1}, 16, "", words, 3, 108, masks565}), from565},
        {"cut after one row", BmpFile({{1, 2}, 24, "", {0, 0, 255}}), Sketch("K/R")},
        {"alpha", BmpFile({{1, -2}, 32, "", {255, 0, 0, 'a', 0, 255, 0, 0}}), Sketch("B/G"), Sketch("a/K")},
        {"alpha unused", BmpFile({{1, 1}, 32, "", {255, 0, 0, 0}}), Sketch("B")},
        {"unknown depth", BmpFile({{1, 1}, 7, "RG", Bytes(4)})},
        {"RLE8 with a delta", BmpFile({{3, 2}, 8, "RG", {1, 0, 0, 2, 1, 1, 9, 1, 0, 1}, 1}), Sketch("KKG/RKK")},
        {"RLE8 with an end of line", BmpFile({{3, 2}, 8, "RG", {2, 1, 0, 0, 3, 0, 0, 1}, 1}), Sketch("RRR/GGK")},
        {"unknown compression", BmpFile({{1, 1}, 24, "", Bytes(4), 4})},
        {"RLE4", BmpFile({{8, 1}, 4, "RGB", {0, 5, 0x01, 0x21, 0x00, 0, 3, 0x21}, 2}), Sketch("RGBGRBGB")},
        {"far larger than its data", BmpFile({{20000, 20000}, 8, "RG", {0, 1}, 1})},
    });
}

TEST_F(Bmp, KeepsIndexesWhenAskedAndDescribesTheFile) {
    IO.Params.NativePixelFormat = true;
    EXPECT_EQ(Load(BmpFile({{3, 1}, 4, "RGB", {3, 0x21}, 2, 64})), Sketch("BGB"));
    EXPECT_EQ(Image.GetPixelFormat(), px8Palette);
    // The count is that of the depth, 16, although the file's table and LastPalette hold three
    // colours.
    EXPECT_EQ(Image.PaletteUsedCount, 16);
    EXPECT_EQ(IO.Params.LastPalette, Sketch("RGB").Pixels);
    EXPECT_EQ(IO.Params.BmpVersion, TBmpVersion::Os2Version2);
    EXPECT_EQ(IO.Params.BmpCompression, TBmpCompression::RunLength);
    // BmpFile writes 2835 pixels per metre across, which is 72 dpi, and 0 down, which comes out as
    // 300.
    EXPECT_EQ(std::pair(IO.Params.DpiX, IO.Params.DpiY), std::pair(72, 300));
}

TEST_F(Bmp, WritesEachHeader) {
    IO.Params.SetDpi(72);
    ByteWriter windows;
    // 62 is the 54 bytes of headers plus two rows of three bytes, both padded to four. The bottom
    // row, blue, comes first.
    windows.Text("BM").U32LE(62).U32LE(0).U32LE(54).U32LE(40).U32LE(1).U32LE(2).U16LE(1).U16LE(24).U32LE(0).U32LE(8);
    windows.U32LE(2835).U32LE(2835).U32LE(0).U32LE(1 << 24).Append(Bytes{255, 0, 0, 0, 0, 0, 255, 0});
    EXPECT_EQ(Save(Sketch("R/B"), 8, 3), windows.Finish());

    // The 12-byte header has no field for compression, so the rows stay plain in spite of the
    // setting below.
    IO.Params.BmpVersion = TBmpVersion::Os2Version1;
    IO.Params.BmpCompression = TBmpCompression::RunLength;
    EXPECT_EQ(Save(Sketch("YBY"), 1, 1), BmpFile({{3, 1}, 1, "BY", {0xA0, 0, 0, 0}, 0, 12}));
    // Two bits per pixel are written as four: indexes 0, 1, 2 fill 0x01 and 0x20.
    EXPECT_EQ(PixelDataOf(Save(Sketch("RGB"), 2, 1)), (Bytes{0x01, 0x20, 0, 0}));
    // The short header stores the width in 16 bits, and 65536 is the first that does not fit.
    Save(Solid({65536, 1}, kWhite), 8, 3);
    EXPECT_TRUE(IO.Aborting);
}

TEST_F(Bmp, WritesRuns) {
    IO.Params.BmpCompression = TBmpCompression::RunLength;
    const Picture picture = Sketch("RGBRGYYYRG");
    // The indexes are R 0, G 1, B 2 and Y 3. Five literals take three bytes and a pad, then come
    // the run of yellow, a run alternating 0 and 1, the end of the line and the end of the bitmap.
    EXPECT_EQ(PixelDataOf(Save(picture, 4, 1)), (Bytes{0, 5, 0x01, 0x20, 0x10, 0, 3, 0x33, 2, 0x01, 0, 0, 0, 1}));
    // The last two pixels become runs of one, because a literal count below 3 would read as an
    // escape code.
    EXPECT_EQ(PixelDataOf(Save(picture, 8, 1)), (Bytes{0, 5, 0, 1, 2, 0, 1, 0, 3, 3, 1, 0, 1, 1, 0, 0, 0, 1}));
    // A run's length is one byte, so 300 splits into 255 and 45.
    EXPECT_EQ(PixelDataOf(Save(Solid({300, 1}, MakeGray(7)), 8, 1)), (Bytes{255, 7, 45, 7, 0, 0, 0, 1}));

    Bytes alternating(300);
    for (size_t x = 0; x < alternating.size(); ++x) alternating[x] = x % 2;
    std::string colors;
    for (const uint8_t index : alternating) colors += index == 0 ? 'R' : 'G';
    // No neighbours are equal, so literals are needed: 255 pixels with a pad byte, then pixel 255
    // as a run of one with index 1, then the remaining 44, which need no pad.
    EXPECT_EQ(PixelDataOf(Save(Sketch(colors), 8, 1)),
              Join({{0, 255}, Slice(alternating, 0, 255), {0, 1, 1}, {0, 44}, Slice(alternating, 256), {0, 0, 0, 1}}));
}

TEST_F(Bmp, WritesAlphaOnlyWhenAsked) {
    Paint(Image, Sketch("R"));
    Image.GetAlphaPlane()->Fill(9);
    // Without the option the fourth byte is 255, whatever the alpha plane holds.
    EXPECT_EQ(PixelDataOf(Save(8, 3)), (Bytes{0, 0, 255, 255}));
    IO.Params.BmpHandleAlpha = true;
    EXPECT_EQ(PixelDataOf(Save(8, 3)), (Bytes{0, 0, 255, 9}));
}

}  // namespace
}  // namespace velk
