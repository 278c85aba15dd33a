/*
 * Builds TIFF files in memory, loads pages from them and compares the pixels with sketches, rows
 * being divided by a slash. MakeTiff turns page descriptions into file bytes, Load turns them into
 * a picture or nullopt, and the table drives both. Further tests cover the chain of directories
 * and a page stored as one very large strip.
 */
#include "modules/imaging/tiff/tiff_pages.h"

#include "support/files.h"
#include "support/pictures.h"
#include "support/tiff_files.h"

namespace velk::imaging {
namespace {

// A refused page comes out as nullopt, so one comparison serves both the pages that decode and
// those that must not.
std::optional<Picture> Load(ByteView file, int index = 0) {
    TMemoryViewStream stream(file);
    return Attempt([&] { return std::optional(PictureOf(LoadTiffPage(stream, index))); });
}

constexpr int kGray = PHOTOMETRIC_MINISBLACK, kRgb = PHOTOMETRIC_RGB;
constexpr std::pair kPlanar = {TIFFTAG_PLANARCONFIG, PLANARCONFIG_SEPARATE}, kOneRow = {TIFFTAG_ROWSPERSTRIP, 1};
constexpr std::pair kLzw = {TIFFTAG_COMPRESSION, COMPRESSION_LZW};

TEST(TiffPages, DecodeOrAreRefusedWithoutAWord) {
    // A sketch letter that names no colour is the gray of its character code. 'A' is 65, which
    // CMYK reaches as 255 - 190, black at alpha 190 over white as 255 - 190, and the premultiplied
    // sample as 10 + (255 - 200). Strips hold samples before compression: the fax bytes 0xC1 0x40
    // start with the bits 1100000101, and 1 is black there. Orientation 7 is its own inverse, so
    // turning the Lab page twice would put the white pixel back at the top left.
    const struct {
        const char* Name;
        TiffPage Stored;
        const char* Pixels;
    } cases[] = {
        {"fax",
         {{10, 1}, PHOTOMETRIC_MINISWHITE, 1, 1, {{0xC1, 0x40}}, {{TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4}}},
         "KKWWWWWKWK"},
        {"palette", {{2, 1}, PHOTOMETRIC_PALETTE, 4, 1, {{0x10}}}, "BR"},
        {"RGB strips", {{1, 2}, kRgb, 8, 3, {{255, 0, 0}, {0, 255, 255}}, {kOneRow, kLzw}}, "R/C"},
        {"12 bits", {{1, 1}, kRgb, 12, 3, {{0xFF, 0xFF, 0xFF, 0, 0}}}, "Y"},
        {"16-bit planes", {{1, 1}, kRgb, 16, 3, {{0, 0}, {255, 255}, {255, 255}}, {kPlanar}}, "C"},
        {"CMYK", {{2, 1}, PHOTOMETRIC_SEPARATED, 8, 4, {{0, 255, 0, 0, 0, 0, 0, 190}}}, "MA"},
        {"gray with alpha", {{3, 1}, kGray, 8, 2, {{0, 0, 0, 190, 0, 255}}, {}, {EXTRASAMPLE_UNASSALPHA}}, "WAK"},
        {"premultiplied plane behind a selection",
         {{1, 1}, kGray, 8, 3, {{10}, {0}, {200}}, {kPlanar}, {EXTRASAMPLE_UNSPECIFIED, EXTRASAMPLE_ASSOCALPHA}},
         "A"},
        {"tiles",
         {{17, 1},
          kGray,
          8,
          1,
          {Bytes(256, 'a'), Bytes(256, 'b')},
          {{TIFFTAG_TILEWIDTH, 16}, {TIFFTAG_TILELENGTH, 16}}},
         "aaaaaaaaaaaaaaaab"},
        {"turned", {{2, 2}, kGray, 8, 1, {BytesOf("abcd")}, {{TIFFTAG_ORIENTATION, 6}}}, "ca/db"},
        {"Lab, turned once",
         {{2, 2}, PHOTOMETRIC_CIELAB, 8, 3, {{255, 0, 0, 0, 0, 0}, Bytes(6)}, {kOneRow, {TIFFTAG_ORIENTATION, 7}}},
         "KK/KW"},
        {"lost strip", {{1, 2}, kGray, 8, 1, {{'a'}}, {kOneRow, kLzw}}, "a/W"},
        {"nothing but damage", {{4, 1}, kGray, 8, 1, {Bytes(8, 0xFF)}, {kLzw}, {}, true}, nullptr},
        {"floating point", {{1, 1}, kGray, 32, 1, {Bytes(4)}, {{TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_IEEEFP}}}, nullptr},
        {"too few samples", {{1, 1}, PHOTOMETRIC_SEPARATED, 8, 3, {Bytes(3)}}, nullptr},
        {"size out of all proportion",
         {{25000, 25000}, kGray, 1, 1, {Bytes(4000, 0xFF)}, {{TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4}}, {}, true},
         nullptr},
        {"JBIG data of a vast size",
         {{8, 1},
          kGray,
          1,
          1,
          {{0, 0, 1, 0, 127, 0, 0, 0, 127, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0}},
          {{TIFFTAG_COMPRESSION, COMPRESSION_JBIG}, {TIFFTAG_FILLORDER, FILLORDER_LSB2MSB}},
          {},
          true},
         nullptr},
    };
    for (const auto& c : cases) {
        const Bytes file = MakeTiff({c.Stored});
        // Capture must end before the next round starts one, as only one stderr capture may be
        // active. libtiff reports to stderr by default, and even damaged files must leave it
        // empty.
        testing::internal::CaptureStderr();
        EXPECT_EQ(Load(file), c.Pixels ? std::optional(Sketch(c.Pixels)) : std::nullopt) << c.Name;
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << c.Name;
    }
}

TEST(TiffPages, AreCountedAndChosenByIndex) {
    Bytes file = MakeTiff({{{1, 1}, kGray, 8, 1, {{'a'}}}, {{2, 1}, kGray, 8, 1, {{'b', 'c'}}}});
    // The link behind the last directory is made to lead back to the first.
    std::copy_n(file.begin() + 4, 4, file.end() - 4);
    // Bytes 4 to 7 of the header hold the offset of the first directory, so the chain is now a
    // ring. Counting has to stop at a directory already seen, and index 2 must not wrap round to
    // page 0.
    TMemoryViewStream stream(file);
    EXPECT_EQ(CountTiffPages(stream), 2);
    EXPECT_EQ(Load(file, 1), Sketch("bc"));
    EXPECT_EQ(Load(file, 2), std::nullopt);
}

TEST(TiffPages, AStripTooLargeToHoldIsReadByLine) {
    constexpr int kSide = 2400;
    // With no rows per strip given, all 17,280,000 bytes belong to one strip. Only the last pixel
    // is red, so a row lost or shifted while reading shows up in the two checks below.
    Bytes samples(size_t{3} * kSide * kSide);
    samples[samples.size() - 3] = 255;
    TMemoryStream stream(MakeTiff({{{kSide, kSide}, kRgb, 8, 3, {samples}, {kLzw}}}));
    const TBitmap picture = LoadTiffPage(stream, 0);
    EXPECT_EQ(picture.Row(kSide - 2).back(), kBlack);
    EXPECT_EQ(picture.Row(kSide - 1).back(), MakeRGB(255, 0, 0));
}

}  // namespace
}  // namespace velk::imaging
