/*
 * Checks how icons and cursors are read, first through the codec and then through the library's
 * file loading. The small bitmaps below are wrapped as directory entries, and most tests load the
 * same entry as an icon and as a cursor to show where the two differ. Expected results pair the
 * pixels with a mask in which white is opaque and black is transparent. The tests on files also
 * cover how pictures are counted.
 */
#include "support/codec_test.h"
#include "support/dib_files.h"
#include "support/library.h"

namespace velk {
namespace {

using Icon = CodecTest<FileFormat::Icon>;

// The second pixel of each is transparent, and so are the last two of four.
const DibSketch kBilevel = {{4, 1}, 1, "KW", {0x50, 0, 0, 0, 0x30, 0, 0, 0}};
// 0x10 picks index 1 and then 0, green and red. The mask row 0x40 has its second bit set, which
// hides the red.
const DibSketch kIndexed = {{2, 1}, 4, "RGKKKKKKKKKKKKKK", {0x10, 0, 0, 0, 0x40, 0, 0, 0}};
// Six bytes of pixels are padded to eight before the mask row.
const DibSketch kFullColor = {{2, 1}, 24, "", {255, 0, 0, 0, 255, 0, 0, 0, 0x40, 0, 0, 0}};
// Alpha and mask disagree about the second pixel: its alpha is 'a', while its mask bit makes it
// transparent.
const DibSketch kWithAlpha = {{2, 1}, 32, "", {255, 0, 0, 255, 0, 255, 0, 'a', 0x40, 0, 0, 0}};

TEST_F(Icon, DecodesOrRefuses) {
    // A transparent pixel of a 4-bit icon shows the background, white here, so green and red load
    // as "GW". With 24 bits the mask is ignored and the green pixel stays. With 32 bits the alpha
    // bytes win over the mask, unless they are all zero: then the mask bits count again, though
    // the colours are left as they are. The entries with PNG data or 16 bits must be refused.
    ExpectLoads({
        {"4 bits", IconOf(kIndexed), Sketch("GW"), Sketch("WK")},
        {"short table", IconOf({{2, 1}, 4, "RG", kIndexed.Data}), Sketch("GW"), Sketch("WK")},
        {"size from the header", IconDirectory(1, {{{4, 1}, IconEntryOf(kIndexed).Data}}), Sketch("GW"), Sketch("WK")},
        {"24 bits have no mask", IconOf(kFullColor), Sketch("BG")},
        {"PNG", IconDirectory(1, {{{1, 1}, Join({BytesOf("\x89PNG\r\n\x1A\n"), Bytes(60, 1)})}})},
        {"alpha", IconOf(kWithAlpha), Sketch("BG"), Sketch("Wa")},
        {"long header", IconOf({{2, 1}, 32, "", kWithAlpha.Data, 0, 124}), Sketch("BG"), Sketch("Wa")},
        {"alpha unused", IconOf({{2, 1}, 32, "", {255, 0, 0, 0, 0, 255, 0, 0, 0x40, 0, 0, 0}}), Sketch("BG"),
         Sketch("WK")},
        {"16 bits", IconOf({{2, 1}, 16, "", Bytes(8)})},
        {"really a bitmap", BmpFile({{1, 1}, 24, "", {0, 0, 255, 0}}), Sketch("R")},
    });
}

// The directory may give the bitmap's height, which counts the mask as well, or a width of its own; the header says
// what the rows hold. A header that never doubled its height still draws at the directory's size while the entry
// holds that much.
TEST_F(Icon, TakesTheBitmapsOwnSizeWhereTheDirectoryDisagrees) {
    const Bytes indexed = IconEntryOf(kIndexed).Data, bilevel = IconEntryOf(kBilevel).Data;
    // The header says 2 rows where 4 would count the mask as well, but the data does hold two rows
    // of colour and two of mask. From the bottom, 0x10 gives "GR" with its second pixel masked,
    // and 0x20 gives "KR" with none.
    const Bytes undoubled =
        Join({DibHead({{2, 2}, 4, kIndexed.Colors}), {0x10, 0, 0, 0, 0x20, 0, 0, 0, 0x40, 0, 0, 0, 0, 0, 0, 0}});
    const Bytes noHeight = Join({DibHead({{2, 0}, 4, kIndexed.Colors}), kIndexed.Data});
    // Two rows of four bytes fill the entry, so nothing is left for a mask and the alpha bytes
    // have to serve.
    const Bytes undoubledAlpha = Join({DibHead({{1, 2}, 32, ""}), {255, 0, 0, 'a', 0, 255, 0, 255}});
    struct Case {
        const char* Name;
        IconEntry Entry;
        const char *Pixels, *Mask, *CursorPixels, *CursorMask;
    };
    // In the last case the directory says 3 pixels and the header 2. The icon draws two. The
    // cursor draws three and takes the third from the row's padding: index 0, red, with a clear
    // mask bit.
    const Case cases[] = {
        {"as tall as the bitmap, 4 bits", {{2, 2}, indexed}, "GW", "WK", "GW", "WK"},
        {"as tall as the bitmap, 1 bit", {{4, 2}, bilevel}, "KWWK", "WWKK", "KWWW", "WWKK"},
        {"agreeing", {{2, 1}, indexed}, "GW", "WK", "GW", "WK"},
        {"header without a height", {{2, 1}, noHeight}, "GW", "WK", "GW", "WK"},
        {"header that never doubled its height", {{2, 2}, undoubled}, "KR/GW", "WW/WK", "KR/GW", "WW/WK"},
        {"header that never doubled its height, alpha without a mask",
         {{1, 2}, undoubledAlpha},
         "G/B",
         "W/a",
         "G/B",
         "W/a"},
        {"wider, which a cursor ignores", {{3, 1}, indexed}, "GW", "WK", "GWR", "WKW"},
    };
    for (const Case& c : cases) {
        // The directory's type is 1 for an icon and 2 for a cursor.
        ExpectLoads({{c.Name, IconDirectory(1, {c.Entry}), Sketch(c.Pixels), Sketch(c.Mask)}});
        ExpectLoads({{c.Name, IconDirectory(2, {c.Entry}), Sketch(c.CursorPixels), Sketch(c.CursorMask)}},
                    FileFormat::Cursor);
    }
}

TEST_F(Icon, CursorsShowTheirBackgroundAndKeepTheirMask) {
    // Unlike an icon, a 24-bit cursor obeys its mask, so the green pixel turns into the white
    // background.
    ExpectLoads({{"24 bits", CursorOf(kFullColor), Sketch("BW"), Sketch("WK")},
                 {"32 bits", CursorOf(kWithAlpha), Sketch("BG"), Sketch("Wa")},
                 {"opaque", CursorOf({{1, 1}, 24, "", Bytes(8)}), Sketch("K"), Sketch("W")}},
                FileFormat::Cursor);
    EXPECT_EQ(std::pair(IO.Params.CurHotX, IO.Params.CurHotY), std::pair(5, 6));
}

// Of the four pixels of kBilevel, the third is transparent and the fourth inverting. Only an icon inverts: a cursor
// shows the background under both.
TEST_F(Icon, OneBitShowsItsOwnColoursAndItsBackground) {
    struct Case {
        const char* Name;
        std::string_view Colors;
        Bgr Background;
        const char *IconPixels, *CursorPixels;
    };
    const Bgr red = MakeRGB(255, 0, 0);
    // The colour bits 0x50 give indexes 0, 1, 0, 1, and the mask 0x30 covers the last two pixels.
    // With black and green over red, an icon shows black, green, the red background and its
    // inverse, cyan; a cursor shows red in both of the last places. With black and white the red
    // background itself turns black, so its inverse is white.
    const Case cases[] = {
        {"black, white", "KW", kWhite, "KWWK", "KWWW"},
        {"white, black", "WK", kWhite, "WKWK", "WKWW"},
        {"black, green", "KG", kWhite, "KGWK", "KGWW"},
        {"black, white over red, which one bit shows as black", "KW", red, "KWKW", "KWKK"},
        {"black, green over red", "KG", red, "KGRC", "KGRR"},
        {"red alone, black beyond the table", "R", kWhite, "RKWK", "RKWW"},
        {"white alone", "W", kWhite, "WKWK", "WKWW"},
    };
    for (const Case& c : cases) {
        const DibSketch dib = {kBilevel.Size, 1, c.Colors, kBilevel.Data};
        // Both are set because the same case is loaded in both formats.
        IO.Params.IcoBackground = IO.Params.CurBackground = c.Background;
        ExpectLoads({{c.Name, IconOf(dib), Sketch(c.IconPixels), Sketch("WWKK")}});
        Bytes cursor = CursorOf(dib);
        cursor[8] = c.Colors.size();  // A cursor reads as many colours as its directory names.
        ExpectLoads({{c.Name, cursor, Sketch(c.CursorPixels), Sketch("WWKK")}}, FileFormat::Cursor);
    }
}

TEST_F(Icon, AnEntryWithoutASizeGivesTheLastOne) {
    const Bytes file =
        IconDirectory(1, {IconEntryOf(kBilevel), {{0, 0}, IconEntryOf(kIndexed).Data}, IconEntryOf(kFullColor)});
    // The second entry has no size in the directory. Its own data would give "GW", so "BG" proves
    // that the third was loaded.
    IO.Params.SetImageIndex(1);
    EXPECT_EQ(Load(file), Sketch("BG"));
    EXPECT_EQ(IO.Params.IcoSizes, (std::array<TSize, 16>{{{4, 1}, {}, {2, 1}}}));
    // An index past the end also gives the last picture and is no error.
    IO.Params.SetImageIndex(3);
    EXPECT_EQ(Load(file), Sketch("BG"));
    EXPECT_FALSE(IO.Aborting);
}

using IconFiles = LibraryTest;

TEST_F(IconFiles, CountTheirPicturesAndDropAlphaUnblended) {
    const std::vector<IconEntry> entries = {IconEntryOf(kWithAlpha), IconEntryOf(kIndexed), IconEntryOf(kBilevel)};
    for (const auto& path :
         {Folder.Write("a.ico", IconDirectory(1, entries)), Folder.Write("a.cur", IconDirectory(2, entries))}) {
        EXPECT_EQ(Load(path).value().PageCount, 3);
        // The second pixel keeps its full green although its alpha is 'a'.
        EXPECT_EQ(Load(path).value().Pixels, Sketch("BG"));
        EXPECT_EQ(Load(path, 1).value().Pixels, Sketch("GW"));
    }
    // The content is a plain PBM picture, so the count has to follow the data and not the
    // extension.
    for (const char* misnamed : {"b.ico", "b.cur", "b.dcx"})
        EXPECT_EQ(Load(Folder.Write(misnamed, BytesOf("P1 2 2 1 0 0 1"))).value().PageCount, 1);
}

// Cursors are counted by loading one after the other, and the search gives up after 25.
TEST_F(IconFiles, CursorsCountThePicturesThatLoadInARow) {
    // Ten bytes cannot hold even the 40-byte info header, so this entry fails to load.
    const IconEntry good = IconEntryOf(kBilevel), damaged = {{4, 1}, Bytes(10)};
    struct Case {
        const char* Name;
        std::vector<IconEntry> Entries;
        int PageCount;
    };
    // Counting stops at the first failure, so a good entry behind a damaged one is not found. With
    // 26 good entries the limit is passed, and the result falls back to 1 instead of stopping at
    // 25.
    const Case cases[] = {
        {"second damaged", {good, damaged, good}, 1},
        {"third damaged", {good, good, damaged}, 2},
        {"as many as are probed", std::vector(25, good), 25},
        {"more than are probed", std::vector(26, good), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Load(Folder.Write("a.cur", IconDirectory(2, c.Entries))).value().PageCount, c.PageCount) << c.Name;
}

}  // namespace
}  // namespace velk
