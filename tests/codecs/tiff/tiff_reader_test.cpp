/*
 * Makes TIFF files in memory, loads them through TImageIO and compares pixels, alpha and record
 * fields with expected values, many of them sketches in letters. MakeTiff writes pages with
 * libtiff, while MakeTiffStructure lays out bare directories for headers, damaged files and
 * layouts that need exact offsets. Load and Decode carry a file to LoadFromStreamTIFF, and Decode
 * also checks that a failed load leaves an empty container. The last test asks the format probe,
 * not the reader, which files are TIFF pictures.
 */
#include "codecs/tiff/tiff_reader.h"

#include "io/image_io.h"
#include "io/sniffer.h"
#include "support/containers.h"
#include "support/exif_blocks.h"
#include "support/files.h"
#include "support/tiff_files.h"

namespace velk {
namespace {

constexpr int kGray = PHOTOMETRIC_MINISBLACK, kInverse = PHOTOMETRIC_MINISWHITE, kRgb = PHOTOMETRIC_RGB;
constexpr int kPalette = PHOTOMETRIC_PALETTE, kCmyk = PHOTOMETRIC_SEPARATED;
constexpr std::pair kPlanar = {TIFFTAG_PLANARCONFIG, PLANARCONFIG_SEPARATE}, kOneRow = {TIFFTAG_ROWSPERSTRIP, 1};
constexpr std::pair kLzw = {TIFFTAG_COMPRESSION, COMPRESSION_LZW}, kPredictor = {TIFFTAG_PREDICTOR, 2};
constexpr std::pair kTileWidth = {TIFFTAG_TILEWIDTH, 16}, kTileLength = {TIFFTAG_TILELENGTH, 16};
constexpr ByteOrder kOrders[] = {ByteOrder::Little, ByteOrder::Big};

// Samples in this machine's byte order. The file's order is applied when the page is written, so
// one table of cases serves both orders.
Bytes Words(const std::vector<uint16_t>& words) { return ToBytes(ViewAs<uint8_t>(std::span(words))); }

Bytes RgbOf(const Picture& picture) {
    Bytes samples;
    for (const Bgr pixel : picture.Pixels) samples.insert(samples.end(), {pixel.R, pixel.G, pixel.B});
    return samples;
}

// Returns the number of pages in the file; a failed load shows in io.Aborting.
int Load(TImageIO& io, ByteView file) {
    TMemoryViewStream stream(file);
    return io.LoadFromStreamTIFF(stream);
}

// None for a failure, which must leave no picture.
std::optional<Picture> Decode(ByteView file, bool native = false) {
    TImageIO io;
    io.NativePixelFormat = native;
    Load(io, file);
    EXPECT_EQ(io.Aborting, io.Container->IsEmpty());
    return io.Aborting ? std::nullopt : std::optional(PictureOf(*io.Container));
}

// K, W, R and the like in a sketch are colours; other characters stand for the gray of their code,
// so 'a' is 0x61. The 2-bit byte 0x1C holds 0, 1, 3, 0, and 1 * 255 / 3 is 85, the code of 'U'.
// The 7-bit samples in 0x62, 0xC8 are 49 and 50, and 49 * 255 / 127 is 98, or 'b'.
TEST(TiffReader, PlacesEachLayoutOrRefusesIt) {
    // By this name in the software tag the reader knows 16-bit samples that hold twelve bits.
    const auto twelveBits = [](TIFF* tiff) { TIFFSetField(tiff, TIFFTAG_SOFTWARE, "Look@Molli v1.1b"); };
    // One pair of colour samples serves two pixels of a row. A row of three still ends in a whole
    // group, whose second luma, the 0 in the table, is dropped.
    const auto pairs = [](TIFF* tiff) { TIFFSetField(tiff, TIFFTAG_YCBCRSUBSAMPLING, 2, 1); };
    // Sixteen-bit samples give their high byte without rounding: 0x61F0 is 'a', though it lies
    // nearer to 'b'. The 5-5-5 word 0x318C has 12 in each field, and 12 << 3 is 96, the code of
    // the backquote. In the second five-sample CMYK pixel, 190 of black ink leaves 65, or 'A', and
    // the 9 is skipped.
    const struct {
        const char* Name;
        // Samples are given uncoded and compressed on writing. Where the flag after the extra
        // samples is true, the bytes go into the file as they stand, which allows broken or
        // unknown codings. In the PackBits case 0x80 does nothing and 0xFD repeats 'a' four times
        // in a row of three; the fourth must be dropped, or "bcd" would start a pixel late.
        TiffPage Stored;
        // Null where the reader must refuse the layout.
        const char* Pixels;
    } cases[] = {
        {"bilevel", {{9, 1}, kInverse, 1, 1, {{0xC1, 0x80}}}, "KKWWWWWKK"},
        {"2-bit gray", {{4, 1}, kGray, 2, 1, {{0x1C}}}, "KUWK"},
        {"4-bit inverse", {{3, 1}, kInverse, 4, 1, {{0x0F, 0x90}}}, "WKf"},
        {"7-bit gray", {{2, 1}, kGray, 7, 1, {{0x62, 0xC8}}}, "bd"},
        {"8-bit inverse", {{2, 1}, kInverse, 8, 1, {{0, 255 - 'a'}}}, "Wa"},
        {"16-bit gray", {{3, 1}, kGray, 16, 1, {Words({0x61F0, 0x6210, 0x6301})}, {kLzw, kPredictor}}, "abc"},
        {"1-bit palette", {{3, 1}, kPalette, 1, 1, {{0x40}}}, "RBR"},
        {"3-bit palette", {{3, 1}, kPalette, 3, 1, {{0x08, 0x80}}}, "RKB"},
        {"8-bit palette", {{2, 1}, kPalette, 8, 1, {{1, 0}}}, "BR"},
        {"RGB48", {{2, 1}, kRgb, 16, 3, {Words({0xFF01, 0xF0, 0, 0, 0xFF10, 0xFF00})}, {kLzw, kPredictor}}, "RC"},
        {"RGBA64", {{2, 1}, kRgb, 16, 4, {Words({0xFF01, 0, 0, 1, 0, 0xFF10, 0, 2})}, {kLzw, kPredictor}, {2}}, "RG"},
        {"5-5-5", {{1, 1}, kRgb, 16, 1, {{0x8C, 0x31}}, {}, {}, true}, "`"},
        {"RGB planes", {{2, 1}, kRgb, 8, 3, {{255, 0}, {0, 255}, {0, 255}}, {kPlanar, kLzw, kPredictor}}, "RC"},
        {"CMYK and more", {{2, 1}, kCmyk, 8, 5, {{0, 255, 0, 0, 9, 0, 0, 0, 190, 9}}, {}, {0}}, "MA"},
        {"16-bit CMYK", {{2, 1}, kCmyk, 16, 4, {Words({255, 0xFF00, 0, 0, 0, 0, 0xFF00, 255})}}, "MY"},
        {"CMYK planes", {{1, 2}, kCmyk, 8, 4, {{255}, {0}, {0}, {255}, {0}, {0}, {0}, {0}}, {kPlanar, kOneRow}}, "C/M"},
        {"CMYK in JPEG",
         {{2, 1}, kCmyk, 8, 4, {{0, 255, 0, 0, 0, 255, 0, 0}}, {{TIFFTAG_COMPRESSION, COMPRESSION_JPEG}}},
         "MM"},
        {"Lab", {{1, 1}, PHOTOMETRIC_CIELAB, 8, 3, {{0, 0, 0}}}, "K"},
        {"luma pairs",
         {{3, 1}, PHOTOMETRIC_YCBCR, 8, 3, {{'a', 'b', 128, 128, 'c', 0, 128, 128}}, {}, {}, true, pairs},
         "abc"},
        {"tiles",
         {{17, 2}, kGray, 8, 1, {Bytes(256, 'a'), Bytes(256, 'b')}, {kTileWidth, kTileLength, kLzw}},
         "aaaaaaaaaaaaaaaab/aaaaaaaaaaaaaaaab"},
        {"PackBits run beyond its row",
         {{3, 2}, kGray, 8, 1, {{0x80, 0xFD, 'a', 2, 'b', 'c', 'd'}}, {{TIFFTAG_COMPRESSION, 32773}}, {}, true},
         "aaa/bcd"},
        {"YCbCr in squares", {{2, 2}, PHOTOMETRIC_YCBCR, 8, 3, {Bytes(6)}, {}, {}, true}, nullptr},
        {"32 bits", {{1, 1}, kGray, 32, 1, {Bytes(4)}}, nullptr},
        {"eleven planes",
         {{1, 1}, kCmyk, 8, 11, std::vector(11, Bytes(1)), {kPlanar}, std::vector<uint16_t>(7)},
         nullptr},
        {"tiled planes", {{1, 1}, kRgb, 8, 3, std::vector(3, Bytes(256)), {kPlanar, kTileWidth, kTileLength}}, nullptr},
        {"unknown compression", {{1, 1}, kGray, 8, 1, {{1}}, {{TIFFTAG_COMPRESSION, 999}}, {}, true}, nullptr},
        {"deflate that is not",
         {{4, 1}, kGray, 8, 1, {BytesOf("abcd")}, {{TIFFTAG_COMPRESSION, 8}}, {}, true},
         nullptr},
    };
    // Byte order and native mode may change how samples are held, but not the picture.
    for (const ByteOrder order : kOrders)
        for (const bool native : {false, true})
            for (const auto& c : cases)
                EXPECT_EQ(Decode(MakeTiff({c.Stored}, order), native),
                          c.Pixels ? std::optional(Sketch(c.Pixels)) : std::nullopt)
                    << c.Name << (native ? ", native" : "");
    // 0x0610 over twelve bits is 0x61, or 'a'; a plain 16-bit sample would give 0x06.
    EXPECT_EQ(Decode(MakeTiff({{{1, 1}, kGray, 16, 1, {Words({0x0610})}, {}, {}, false, twelveBits}})), Sketch("a"));
}

TEST(TiffReader, UndoesEachCompressionOfAPhotograph) {
    const Picture picture = Gradient({37, 20});
    const Bytes samples = RgbOf(picture);
    // The first strip takes 16 of the 20 rows, 37 * 3 * 16 = 1776 of 2220 bytes. The second is
    // shorter than the rows per strip announce, so the reader must stop at the picture's height.
    const auto split = samples.begin() + 37 * 3 * 16;
    const struct {
        std::map<uint32_t, int> Tags;
        int Photometric = kRgb;
        // Zero asks for exact pixels. JPEG is lossy, and storing it as YCbCr costs colour detail
        // on top.
        int Tolerance = 0;
    } cases[] = {
        {{{TIFFTAG_COMPRESSION, COMPRESSION_NONE}}},
        {{{TIFFTAG_COMPRESSION, COMPRESSION_PACKBITS}, {TIFFTAG_FILLORDER, 2}}},
        {{kLzw, kPredictor, {TIFFTAG_FILLORDER, 2}}},
        {{{TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE}, kPredictor}},
        {{{TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE}, {TIFFTAG_FILLORDER, 2}}},
        {{{TIFFTAG_COMPRESSION, COMPRESSION_DEFLATE}}},
        {{{TIFFTAG_COMPRESSION, COMPRESSION_JPEG}}, kRgb, 12},
        {{{TIFFTAG_COMPRESSION, COMPRESSION_JPEG}, {TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB}}, PHOTOMETRIC_YCBCR, 24},
    };
    for (auto [tags, photometric, tolerance] : cases) {
        // libtiff wants JPEG strips to hold whole rows of coding units, which are 16 pixels high
        // when colour is halved vertically.
        tags[TIFFTAG_ROWSPERSTRIP] = 16;
        const auto decoded = Decode(
            MakeTiff({{picture.Size, photometric, 8, 3, {{samples.begin(), split}, {split, samples.end()}}, tags}}));
        EXPECT_TRUE(LooksLike(decoded.value_or(Picture()), picture, tolerance)) << tags[TIFFTAG_COMPRESSION];
    }
}

TEST(TiffReader, GivesFaxPagesTheirPolarityInEveryCoding) {
    const std::map<uint32_t, int> codings[] = {
        {{TIFFTAG_COMPRESSION, COMPRESSION_NONE}},
        {{TIFFTAG_COMPRESSION, COMPRESSION_CCITTRLE}},
        {{TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX3}},
        {{TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX3},
         {TIFFTAG_GROUP3OPTIONS, GROUP3OPT_2DENCODING | GROUP3OPT_FILLBITS}},
        {{TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4}},
    };
    for (auto tags : codings) {
        for (const int fillOrder : {1, 2}) {
            // The second round must replace the fill order left by the first, which insert would
            // keep.
            tags.insert_or_assign(TIFFTAG_FILLORDER, fillOrder);
            tags.insert({TIFFTAG_ROWSPERSTRIP, 2});
            // The bytes begin with 11001, 01100 and 00010. A set bit is black under kInverse,
            // which gives KKWWK/WKKWW/WWWKW. The last row is a strip of its own.
            const auto decode = [&](int photometric) {
                return Decode(MakeTiff({{{5, 3}, photometric, 1, 1, {{0xC8, 0x60}, {0x10}}, tags}}));
            };
            SCOPED_TRACE(tags[TIFFTAG_COMPRESSION]);
            EXPECT_EQ(decode(kInverse), Sketch("KKWWK/WKKWW/WWWKW"));
            EXPECT_EQ(decode(kGray), Sketch("WWKKW/KWWKK/KKKWK"));
            // A one-bit page that calls itself RGB is read as a fax page, with zero as white.
            EXPECT_EQ(decode(kRgb), decode(kInverse));
            EXPECT_EQ(decode(kPalette), Sketch("BBRRB/RBBRR/RRRBR"));
        }
    }
}

// Extra sample 1 is alpha already multiplied into the colours, 2 is plain alpha and 0 is
// unspecified. With five samples '2' is divided by its alpha 'd': 50 * 255 / 100 gives 127, or
// 0x7F, while 'z' would give 311 and stops at 255. With four samples the colours stay as stored.
TEST(TiffReader, TakesAlphaAsEachLayoutMeansIt) {
    const struct {
        const char* Name;
        TiffPage Stored;
        const char *Pixels, *Alpha;
    } cases[] = {
        {"a fourth sample is never divided out", {{1, 1}, kRgb, 8, 4, {BytesOf("222d")}, {}, {1}}, "2", "d"},
        {"associated, clamped", {{2, 1}, kRgb, 8, 5, {BytesOf("222d.zzzd.")}, {}, {1, 0}}, "\x7FW", "dd"},
        {"gray", {{1, 1}, kInverse, 8, 2, {{0, 'a'}}, {}, {2}}, "W", "a"},
        {"palette", {{2, 1}, kPalette, 8, 2, {{0, 0, 1, 255}}, {}, {2}}, "RB", "WK"},
        {"turned with its picture",
         {{2, 1}, kGray, 8, 2, {BytesOf("a1b2")}, {{TIFFTAG_ORIENTATION, 8}}, {2}},
         "b/a",
         "2/1"},
    };
    for (const auto& c : cases) {
        TImageIO io;
        // Orientation 8 puts the right pixel on top. Alpha must turn with it: "a1b2" becomes b
        // over a, and 2 over 1.
        io.Params.TiffApplyOrientation = true;
        Load(io, MakeTiff({c.Stored}));
        EXPECT_EQ(PictureOf(*io.Container), Sketch(c.Pixels)) << c.Name;
        EXPECT_EQ(AlphaOf(*io.Container), Sketch(c.Alpha)) << c.Name;
    }
}

TEST(TiffReader, JoinsOldJpegStripsToTheirHeader) {
    const Picture picture = Gradient({24, 16});
    const Bytes jpeg = MakeJpeg(picture);
    const auto scan = static_cast<int64_t>(AsText(jpeg).find("\xFF\xDA"));
    // The data follows a directory of eight entries. Both strips are the same scan.
    const int64_t start = 8 + 2 + 8 * 12 + 4 + scan, size = std::ssize(jpeg) - scan, scanHeader = 14;
    // The first strip begins at the scan marker. The second begins 14 bytes later, behind the
    // marker and a scan header for three components, so it is bare coded data. Both depend on the
    // tables in the header at tag 513, whose length in tag 514 ends where the scan begins.
    const auto decoded = Decode(MakeTiffStructure({{DataTag(513, jpeg),
                                                    LongTag(514, scan),
                                                    ShortTag(256, 24),
                                                    ShortTag(257, 32),
                                                    ShortTag(259, 6),
                                                    ShortTag(278, 16),
                                                    {273, 3, {start, start + scanHeader}},
                                                    {279, 3, {size, size - scanHeader}}}}));
    Picture twice{{24, 32}, picture.Pixels};
    twice.Pixels.insert(twice.Pixels.end(), picture.Pixels.begin(), picture.Pixels.end());
    EXPECT_TRUE(LooksLike(decoded.value_or(Picture()), twice, 8));
}

// Native mode is asked for, yet the attached bitmap keeps the container at eight bits. 0xFFFF -
// 0x9E0F is 0x61F0, whose high byte is 'a'.
TEST(TiffReader, GivesABitmapThatHoldsNoWordsTheHighBytesOfGray) {
    TBitmap bitmap;
    TImageIO io;
    io.SetAttachedBitmap(&bitmap);
    io.NativePixelFormat = true;
    Load(io, MakeTiff({{{3, 1}, kInverse, 16, 1, {Words({0x9E0F, 0x9DEF, 0x9CFE})}}}));
    EXPECT_EQ(io.Container->GetPixelFormat(), px8Gray);
    EXPECT_EQ(PictureOf(bitmap), Sketch("abc"));
}

TEST(TiffReader, TakesTheProfileOfAnOldJpegStream) {
    const Picture picture = Gradient({24, 16});
    // An ICC segment puts its name, a NUL, its own number and the number of segments before the
    // data; "abc" alone may reach the record.
    const TMarkerList::Marker profile{kMarkerApp2, Join({BytesOf("ICC_PROFILE"), {0, 1, 1}, BytesOf("abc")})};
    TImageIO io;
    // There are no strip tags: the stream at tag 513 is the whole picture.
    Load(io, MakeTiffStructure({{ShortTag(256, 24), ShortTag(257, 16), ShortTag(259, 6),
                                 DataTag(513, MakeJpeg(picture, {.Markers = {profile}}))}}));
    EXPECT_TRUE(LooksLike(PictureOf(*io.Container), picture, 8));
    EXPECT_EQ(AsText(io.Params.GetInputICC().ProfileBytes()), "abc");
}

// One row of uncompressed gray, one pixel per character.
TestTags GrayPage(std::string_view pixels) {
    return {ShortTag(256, static_cast<int>(pixels.size())), ShortTag(257, 1), ShortTag(258, 8), ShortTag(262, kGray),
            DataTag(273, BytesOf(pixels))};
}

TEST(TiffReader, FindsPagesAtAnyBaseAndStopsAtACycle) {
    Bytes file = MakeTiffStructure({GrayPage("a"), GrayPage("b"), GrayPage("c")});
    // The file ends with the last directory's four-byte link and the data byte 'c', so size - 5 is
    // the link's low byte. Setting it to 8 leads back to the first directory, and the count must
    // still be 3.
    file[file.size() - 5] = 8;
    // Offsets count from where the stream stands when loading begins, here 1000.
    const Bytes embedded = Join({Bytes(1000), file});
    for (const auto& [index, pixels] : {std::pair(0, "a"), {2, "c"}, {3, ""}}) {
        TImageIO io;
        io.Params.SetImageIndex(index);
        TMemoryViewStream stream(embedded);
        stream.SetPosition(1000);
        EXPECT_EQ(io.LoadFromStreamTIFF(stream), 3);
        // An index past the last page gives no pixels but is no failure.
        EXPECT_FALSE(io.Aborting);
        EXPECT_EQ(PictureOf(*io.Container).Pixels, Sketch(pixels).Pixels);
    }
}

TEST(TiffReader, ReadsASubImageOrOneTile) {
    TestTags page = GrayPage("a");
    page.push_back({330, 4, {}, {}, GrayPage("sub")});
    TImageIO sub;
    sub.Params.TiffSubIndex = 0;
    Load(sub, MakeTiffStructure({page}));
    EXPECT_EQ(PictureOf(*sub.Container), Sketch("sub"));

    TImageIO tile;
    // A tile asked for by index comes whole, 16 by 16, though the picture uses one column and two
    // rows of it.
    tile.Params.TiffTileIndex = 1;
    Load(tile, MakeTiff({{{17, 2}, kGray, 8, 1, {Bytes(256, 'a'), Bytes(256, 'b')}, {kTileWidth, kTileLength}}}));
    EXPECT_EQ(PictureOf(*tile.Container), Solid({16, 16}, MakeGray('b')));
}

// The page has no strip offsets, so a header read has to manage with the directory alone.
TEST(TiffReader, AHeaderReadFillsTheRecordAndNoPixels) {
    const TestTags page = {ShortTag(256, 7),
                           LongTag(257, 70000),
                           ShortTag(258, 1),
                           ShortTag(259, 3),
                           ShortTag(262, 3),
                           LongTag(292, 1),
                           TextTag(269, "letter"),
                           {297, 3, {3, 10}},
                           ShortTag(296, 3),
                           RationalTag(282, {11811, 100}),
                           {320, 3, {0xFF00, 0, 0, 0, 0, 0xFF00}},
                           {700, 1, {'<', 'x', 'm', 'p', '>'}},
                           {34675, 7, {1, 2, 3, 4, 5}},
                           {33723, 7, {0x1C, 2, 25, 0, 1, 'k'}}};
    for (const ByteOrder order : kOrders) {
        TMemoryStream stream(MakeTiffStructure({page, GrayPage("a")}, order));
        TImageIO io;
        io.ParamsFromStream(stream);
        TImageParams& params = io.Params;
        EXPECT_TRUE(io.Container->IsEmpty());
        EXPECT_EQ(params.FileType, FileFormat::Tiff);
        EXPECT_EQ(std::tuple(params.Width, params.Height, params.ImageCount), std::tuple(7, 70000, 2));
        EXPECT_EQ(std::tuple(params.TiffDocumentName, params.TiffPageNumber, params.TiffPageCount),
                  std::tuple("letter", 3, 10));
        EXPECT_EQ(params.TiffCompression, TTiffCompression::Group3TwoDimensional);
        // 11811/100 dots per centimetre times 2.54 is 299.9994, which DpiX rounds to 300. The page
        // has no vertical resolution, so DpiY takes the horizontal one.
        EXPECT_EQ(std::tuple(params.DpiX, params.DpiY), std::tuple(300, 300));
        EXPECT_DOUBLE_EQ(params.ExifXResolution, 299.9994);
        // The colour map lists reds, then greens, then blues, so entry 0 is red and entry 1 blue.
        EXPECT_EQ(params.LastPalette, Sketch("RB").Pixels);
        EXPECT_EQ(std::tuple(params.XmpPacket, params.GetInputICC().ProfileLength(), params.IptcInfo.Count()),
                  std::tuple("<xmp>", 5, 1));
    }
}

TEST(TiffReader, TellsTheCodingAndColoursAsStored) {
    using enum TTiffCompression;
    using Photometric = TTiffPhotometric;
    // Bit 0 of the T4 options makes Group 3 two-dimensional, so 5 does and 0 does not; for Group 4
    // it has no say. The last row is a fax page marked as RGB, which counts as white-is-zero.
    const struct {
        int Compression, T4Options, Photometric;
        TTiffCompression Coding;
        TTiffPhotometric Colours;
    } cases[] = {
        {1, 0, 0, None, Photometric::WhiteIsZero},
        {2, 0, 1, ModifiedHuffman, Photometric::BlackIsZero},
        {3, 0, 3, Group3OneDimensional, Photometric::Palette},
        {3, 5, 4, Group3TwoDimensional, Photometric::TransparencyMask},
        {4, 1, 5, Group4, Photometric::Cmyk},
        {5, 0, 6, Lzw, Photometric::YCbCr},
        {6, 0, 8, OldJpeg, Photometric::CieLab},
        {7, 0, 7, Jpeg, Photometric::Palette},
        {32773, 0, 9, PackBits, Photometric::Palette},
        {32946, 0, 32844, Deflate, Photometric::Palette},
        {8, 0, 2, AdobeDeflate, Photometric::Rgb},
        {0, 0, 2, Unknown, Photometric::Rgb},
        {34712, 0, 2, Unknown, Photometric::Rgb},
        {4, 0, 2, Group4, Photometric::WhiteIsZero},
    };
    for (const auto& c : cases) {
        TMemoryStream stream(MakeTiffStructure({{ShortTag(256, 1), ShortTag(257, 1), ShortTag(259, c.Compression),
                                                 LongTag(292, c.T4Options), ShortTag(262, c.Photometric)}}));
        TImageIO io;
        // What a photometric interpretation without a counterpart leaves alone.
        io.Params.TiffPhotometric = Photometric::Palette;
        io.ParamsFromStream(stream);
        EXPECT_EQ(io.Params.TiffCompression, c.Coding) << c.Compression;
        EXPECT_EQ(io.Params.TiffPhotometric, c.Colours) << c.Photometric;
    }
}

TEST(TiffReader, ABlockHeaderIsDemandedAndSteppedOver) {
    TestTags page = GrayPage("abcd");
    // Offsets are positions in the stream, so the block takes the place of the structure's own header and first page.
    Bytes file = MakeTiffStructure({{ShortTag(1, 0)}, page});
    // Twenty bytes replace the start of the structure: a 12-byte block header, whose last four
    // bytes give the size of what follows, and an 8-byte TIFF header. The directory it names is at
    // 26, behind the old header (8) and the one-entry first page (2 + 12 + 4).
    CopyBytes(Join({BytesOf("TIFF"),
                    Bytes(4),
                    {static_cast<uint8_t>(file.size() - 12), 0, 0, 0},
                    BytesOf("II*"),
                    {0, 26, 0, 0, 0}}),
              file);
    TMemoryStream stream(Join({file, BytesOf("next")}));
    TImageIO io;
    io.StreamHeaders = true;
    io.LoadFromStream(stream);
    EXPECT_EQ(PictureOf(*io.Container), Sketch("abcd"));
    // The stream must stop right behind the block, with "next" still unread.
    EXPECT_EQ(stream.Left(), 4);

    // StreamHeaders is still set, so a plain TIFF file is refused.
    Load(io, MakeTiffStructure({page}));
    EXPECT_TRUE(io.Aborting);
}

TEST(TiffReader, ReportsTilesUpToAHundredAndStopsOnCancel) {
    // Four tiles, so 50 percent falls after the second. The limit 50 cancels there; 101 is out of
    // reach and lets the load finish.
    const Bytes file = MakeTiff({{{32, 20}, kGray, 8, 1, std::vector(4, Bytes(256)), {kTileWidth, kTileLength}}});
    for (const int limit : {50, 101}) {
        TImageIO io;
        std::vector<int> reports;
        io.OnProgress = [&](void*, int percent, bool& cancel) { cancel = reports.emplace_back(percent) >= limit; };
        Load(io, file);
        // The last report is the component's own.
        EXPECT_EQ(reports.at(reports.size() - 2), std::min(limit, 100));
        EXPECT_EQ(io.Aborting, limit == 50);
    }
}

TEST(TiffReader, RefusesWhatWouldCostFarMoreThanTheFileHolds) {
    const TestTags gray = {ShortTag(258, 8), ShortTag(262, kGray), ShortTag(259, 32773)};
    // In turn: 30000 strips that share one offset, a tile 2^27 pixels wide for a picture one pixel
    // wide, and a picture of 2^60 pixels. A few bytes of tags must not cause work or memory on
    // that scale.
    const TestTags cases[] = {
        {ShortTag(256, 1), ShortTag(257, 30000), ShortTag(278, 1), {273, 3, std::vector<int64_t>(30000, 8)}},
        {ShortTag(256, 1), ShortTag(257, 9000), LongTag(322, 1 << 27), ShortTag(323, 9000), LongTag(324, 8)},
        {LongTag(256, 1 << 30), LongTag(257, 1 << 30), LongTag(273, 8)},
    };
    for (TestTags page : cases) {
        page.insert(page.end(), gray.begin(), gray.end());
        TImageIO io;
        Load(io, MakeTiffStructure({page}));
        EXPECT_TRUE(io.Aborting);
    }
}

TEST(TiffProbes, TellPicturesFromSensorData) {
    const auto with = [](const TestTags& more) {
        TestTags page = more;
        // The page's own tags stay in front, so in the case with a width of 200 that value stands
        // before the appended 160.
        page.insert(page.end(), {ShortTag(256, 160), ShortTag(257, 120)});
        return MakeTiffStructure({page}, ByteOrder::Big);
    };
    // Tag 37398 on a page of 160 by 120 means sensor data, while the same tags with a width of 200
    // are a picture. The last two files lack a height, and name a directory at 100 in a file of
    // nine bytes.
    const std::pair<Bytes, bool> cases[] = {
        {with({LongTag(330, 8)}), true},
        {with({ShortTag(256, 200), LongTag(330, 8), {37398, 1, {1, 0, 0, 0}}}), true},
        {with({LongTag(330, 8), {37398, 1, {1, 0, 0, 0}}}), false},
        {with({{50706, 1, {1, 4, 0, 0}}}), false},
        {with({ShortTag(262, 32803)}), false},
        {MakeTiffStructure({{ShortTag(256, 1)}}), false},
        {{'I', 'I', 42, 0, 100, 0, 0, 0, 0}, false},
    };
    for (const auto& [file, isTiff] : cases) {
        TMemoryViewStream stream(file);
        EXPECT_EQ(FindStreamFormat(stream) == FileFormat::Tiff, isTiff) << file.size();
    }
}

}  // namespace
}  // namespace velk
