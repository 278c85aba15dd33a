/*
 * Compares PCX and DCX files built byte by byte with what the codec reads and writes. Pictures are
 * given as short sketches, one letter for a pixel and a slash between rows. The fixture's IO,
 * Image and Params stay alive through a test, so a setting made for one save also holds for the
 * saves after it. The last test goes through the library instead, to pick pages out of a DCX file
 * on disk.
 */
#include "codecs/pcx/dcx.h"
#include "support/codec_test.h"
#include "support/library.h"
#include "support/pcx_files.h"

namespace velk {
namespace {

using Pcx = CodecTest<FileFormat::Pcx>;

TEST_F(Pcx, DecodesOrRefuses) {
    // A byte from 0xC0 up is a run whose low six bits are its length. In the first picture 0xC2,
    // 0x80 fills two one-byte rows with the bits 10, and 0x40 is a plain byte with the bits 01,
    // which gives WK/WK/KW. With bit planes the first plane is the lowest bit of the index: 0x50
    // and 0x30 give 0, 1, 2, 3. Where the encoding is 0, 0xF1 is two pixels and not a run.
    ExpectLoads({
        {"header one byte short", CutTo(127, GrayDot(1))},
        {"run crosses a line end, last byte counts", PcxFile({{2, 3}, 1, 1, 1}, {0xC2, 0x80, 0x40}),
         Sketch("WK/WK/KW")},
        {"2 bits", PcxFile({{4, 1}, 2, 1, 1, "RGBY"}, {0x1B}), Sketch("RGBY")},
        {"unknown layout", PcxFile({{1, 1}, 8, 2, 2}, Bytes(4))},
        {"4 bits, plain", PcxFile({{2, 1}, 4, 1, 1, "RGKKKKKKKKKKKKKY", 0}, {0xF1}), Sketch("YG")},
        {"two bit planes", PcxFile({{4, 1}, 1, 2, 1, "RGBY"}, {0x50, 0x30}), Sketch("RGBY")},
        {"three bit planes", PcxFile({{2, 1}, 1, 3, 1, "KKKKRG"}, {0x40, 0, 0xC1, 0xC0}), Sketch("RG")},
        {"four bit planes", PcxFile({{2, 1}, 1, 4, 1, "KRKKKKKKG"}, {0x80, 0, 0, 0x40}), Sketch("RG")},
        {"no palette marker", PcxFile({{2, 1}, 8, 1, 2}, Join({{1, 0}, PaletteBytes("RG", 256)})), Sketch("GR")},
        {"run crosses planes", PcxFile({{2, 1}, 8, 4, 2}, {0xC3, 255, 0xC5, 0}), Sketch("YR")},
        {"one wider than its lines", PcxFile({{2, 1}, 8, 3, 1}, {0xC3, 'a'}), Sketch("aW")},
        {"much wider than its lines", PcxFile({{900, 1}, 8, 3, 1}, {0xC3, 'a'})},
        {"cut after one row", PcxFile({{1, 2}, 8, 3, 1}, {0xC3, 'a', 0xC3}), Sketch("a/K")},
        {"far larger than its data", PcxFile({{20000, 20000}, 1, 1, 2500}, Bytes(2500))},
    });
}

TEST_F(Pcx, WritesEachDepth) {
    EXPECT_EQ(Save(Sketch("YBY"), 1, 1), PcxFile({{3, 1}, 1, 1, 2, "BY"}, {0xA0, 0}));
    EXPECT_EQ(Save(Sketch("RGB"), 2, 1), PcxFile({{3, 1}, 4, 1, 2, "RGB"}, {0x01, 0x20}));
    EXPECT_EQ(Save(Sketch("RG"), 8, 1), PcxFile({{2, 1}, 8, 1, 2}, Join({{0, 1, 0x0C}, PaletteBytes("RG", 256)})));
    // Three pixels are padded to four bytes a plane. Runs stop at the end of the pixels, so the
    // padding zero stands alone even after the three zeros of the last plane. A lone 255 needs a
    // run of one, 0xC1, since its own high bits would mark a run.
    EXPECT_EQ(Save(Sketch("RRG"), 8, 3),
              PcxFile({{3, 1}, 8, 3, 4}, {0xC2, 255, 0, 0, 0xC2, 0, 0xC1, 255, 0, 0xC3, 0, 0}));
    // 66 equal bytes split into 63, the longest run, and 3.
    EXPECT_EQ(Slice(Save(Solid({66, 1}, MakeGray(7)), 8, 3), 128, 4), (Bytes{0xFF, 7, 0xC3, 7}));
    IO.Params.PcxEncoding = 0;
    EXPECT_EQ(Save(Sketch("R"), 8, 3), PcxFile({{1, 1}, 8, 3, 2, "K", 0}, {255, 0, 0, 0, 0, 0}));
    // Padded to an even count, a line would take 65536 bytes, one more than the 16-bit header
    // field holds.
    Save(Solid({65535, 1}, kWhite), 8, 3);
    EXPECT_TRUE(IO.Aborting);
}

TEST_F(Pcx, BlockHeadersLetPicturesFollowEachOther) {
    IO.StreamHeaders = true;
    const Bytes block = Save(Sketch("RG"), 8, 1);
    EXPECT_EQ(CutTo(12, block), ByteWriter().Text("PCX2").U32LE(0).U32LE(block.size() - 12).Finish());

    // The second picture has the short header of four bytes without a length. The first load must
    // stop right behind its block for the second to find it.
    TMemoryStream stream(Join({block, {'P', 'C', 'X', 0}, GrayDot('a')}));
    for (const char* expected : {"RG", "a"}) {
        IO.LoadFromStream(stream);
        EXPECT_EQ(PictureOf(Image), Sketch(expected));
    }
    // With StreamHeaders still on, a picture without a block header is refused.
    Load(GrayDot('a'));
    EXPECT_TRUE(IO.Aborting);
}

TEST_F(Pcx, DcxInsertsAPageOrLeavesTheStreamAlone) {
    // This save also leaves the dot b in Image, which the cases below insert.
    EXPECT_EQ(Save(Sketch("b"), 8, 3, FileFormat::Dcx), DcxFile({GrayDot('b')}));
    IO.Params.DcxImageIndex = 1;
    const std::pair<Bytes, Bytes> cases[] = {
        {DcxFile({GrayDot('a'), GrayDot('c')}), DcxFile({GrayDot('a'), GrayDot('b'), GrayDot('c')})},
        {GrayDot('a'), GrayDot('a')},
    };
    for (const auto& [before, after] : cases) {
        TMemoryStream stream(before);
        SilentProgress progress;
        WriteDcxStream(stream, Image, IO.Params, progress);
        EXPECT_EQ(stream.Release(), after);
        // The plain PCX file is the case that must come back unchanged, and there the writer has
        // to abort.
        EXPECT_EQ(progress.Aborted(), before == after);
    }
}

using DcxFiles = LibraryTest;

// The pages have the same pixel, index 0, and differ in the palette at their end. Looking for it
// at the end of the file would turn them all blue. Index 7 is past the last page and gives that
// page.
TEST_F(DcxFiles, GiveTheNearestPageWithItsOwnPalette) {
    const auto indexed = [](const char* color) {
        return PcxFile({{1, 1}, 8, 1, 1}, Join({{0}, PaletteBytes(color, 256)}));
    };
    const auto path = Folder.Write("a.dcx", DcxFile({indexed("R"), indexed("G"), indexed("B")}));
    EXPECT_EQ(Load(path).value().PageCount, 3);
    EXPECT_EQ(Load(path, 1).value().Pixels, Sketch("G"));
    EXPECT_EQ(Load(path, 7).value().Pixels, Sketch("B"));
}

}  // namespace
}  // namespace velk
