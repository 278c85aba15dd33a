/*
 * Saves small pictures as TIFF and has libtiff, behind TiffJudge, read back pixels, stored samples
 * and tags, so the writer is not judged by this library's reader alone. Most tests go through
 * TImageIO, where Ask sets what is wanted in Params and Save returns the file. WritePage calls
 * WriteTIFFStream directly to start files and insert pages. The last tests insert into damaged and
 * full streams, where a refusal must leave the earlier contents readable.
 */
#include "codecs/tiff/tiff_writer.h"

#include <random>

#include "io/image_io.h"
#include "support/containers.h"
#include "support/tiff_files.h"

namespace velk {
namespace {

using enum TTiffCompression;

constexpr TTiffCompression kFaxCodings[] = {ModifiedHuffman, Group3OneDimensional, Group3TwoDimensional, Group4};

Bytes Save(TImageIO& io) {
    TMemoryStream stream;
    io.SaveToStreamTIFF(stream);
    EXPECT_FALSE(io.Aborting);
    return stream.Release();
}

Picture Reload(ByteView file) {
    TImageIO io;
    TMemoryViewStream stream(file);
    io.LoadFromStreamTIFF(stream);
    return PictureOf(*io.Container);
}

// These are wishes: the writer may fall back to another coding or depth that suits the picture.
void Ask(TImageIO& io, TTiffCompression compression, int samples, int bits) {
    io.Params.TiffCompression = compression;
    io.Params.SamplesPerPixel = samples;
    io.Params.BitsPerSample = bits;
}

TEST(TiffWriter, WhateverIsAskedLibtiffReadsTheSamePixels) {
    const Picture colors = Sketch("RGBRGBRGB/KKKKKWWWW");
    const Picture bilevel = Sketch("KWWKWKKKW/WWWWWKKKK");
    const std::pair<TPixelFormatKind, Picture> sources[] = {
        {px1Bit, bilevel},  {px8Gray, bilevel},   {px16Gray, bilevel},   {px32f, bilevel},
        {pxRGB24, bilevel}, {px8Palette, colors}, {px8Palette, bilevel}, {pxRGB24, colors},
        {pxRGB32, colors},  {pxRGB48, colors},    {pxCMYK, colors}};
    const std::pair<int, int> depths[] = {{1, 1}, {1, 4}, {1, 8}, {1, 16}, {1, 12}, {2, 8}, {3, 4}, {3, 8}, {4, 8}};
    for (const auto& [format, picture] : sources)
        for (const auto& [samples, bits] : depths)
            for (const auto compression : {None, Group3OneDimensional, Lzw, PackBits, Deflate, Unknown})
                for (const auto model :
                     {TTiffPhotometric::BlackIsZero, TTiffPhotometric::Palette, TTiffPhotometric::Cmyk}) {
                    // One bit per sample would lose the colours, so these pairs cannot give back
                    // the same picture.
                    if (bits == 1 && picture != bilevel) continue;
                    TImageIO io;
                    Paint(*io.Container, picture);
                    io.Container->SetPixelFormat(format);
                    // Taken after the change of format, so what that conversion loses is not
                    // charged to the writer.
                    const Picture held = PictureOf(*io.Container);
                    Ask(io, compression, samples, bits);
                    io.Params.TiffPhotometric = model;
                    ASSERT_EQ(TiffJudge(Save(io)).Pixels(), held)
                        << testing::PrintToString(std::tuple(format, samples, bits, compression, model));
                    // Saving may convert for the file but must leave the container's own format
                    // alone.
                    ASSERT_EQ(io.Container->GetPixelFormat(), format);
                }
}

TEST(TiffWriter, ChoosesTheLayoutFromRecordAndPicture) {
    struct Case {
        const char* Rows;
        TTiffCompression Compression;
        int Samples, Bits;
        // Tag values expected in the file. They can differ from the wish: Group 4 for a colour
        // picture becomes 1, no compression.
        int Code, Photometric;
        // Samples as libtiff decodes them. The 3-bit palette indexes 0, 1 and 2 are 000 001 010,
        // and the rest is padding. At 16 bits a gray has its byte twice. "BYY" at one bit is 011,
        // blue falling to black and yellow to white; Group 4 stores 100, as its page has zero as
        // white.
        Bytes Stored;
    };
    const Case cases[] = {
        {"RG", Lzw, 3, 8, 5, 2, {255, 0, 0, 0, 255, 0}},
        {"RG", Group4, 3, 8, 1, 2, {255, 0, 0, 0, 255, 0}},
        {"RG", AdobeDeflate, 3, 8, 32946, 2, {255, 0, 0, 0, 255, 0}},
        {"RGR", Jpeg, 1, 16, 1, 3, {0, 1, 0}},
        {"RGB", PackBits, 1, 3, 32773, 3, {0b000'001'01, 0b0'0000000}},
        {"KW0", None, 1, 16, 1, 1, {0, 0, 255, 255, '0', '0'}},
        {"BYY", None, 1, 1, 1, 1, {0b011'00000}},
        {"BYY", Group4, 1, 1, 4, 0, {0b100'00000}},
    };
    for (const Case& c : cases) {
        TImageIO io;
        Paint(*io.Container, Sketch(c.Rows));
        Ask(io, c.Compression, c.Samples, c.Bits);
        const TiffJudge judge(Save(io));
        EXPECT_EQ(std::tuple(judge.Tag(TIFFTAG_COMPRESSION), judge.Tag(TIFFTAG_PHOTOMETRIC), judge.Samples()),
                  std::tuple(c.Code, c.Photometric, c.Stored));
        if (c.Compression == Lzw) {
            EXPECT_EQ(judge.Tag(TIFFTAG_PREDICTOR), 2);
        }
    }
}

TEST(TiffWriter, AddsAlphaOnlyWhereSomethingShowsThrough) {
    TImageIO io;
    Paint(*io.Container, Sketch("RG"));
    io.Params.TiffCompression = Lzw;
    // The plane exists before the first save, yet three samples are written, as it is opaque
    // throughout. One lower value then gives both pixels a fourth sample.
    const ByteSpan alpha = io.Container->GetAlphaPlane()->GetScanLine(0);
    EXPECT_EQ(TiffJudge(Save(io)).Samples(), (Bytes{255, 0, 0, 0, 255, 0}));
    alpha[1] = 7;
    EXPECT_EQ(TiffJudge(Save(io)).Samples(), (Bytes{255, 0, 0, 255, 0, 255, 0, 7}));
}

TEST(TiffWriter, FaxCodingsCarryEveryRunInBothFillOrders) {
    constexpr int kWidth = 5301;
    std::mt19937 random(1);
    Picture picture{{kWidth, 260}};
    // Rows 0 to 63 have runs of 1 to 64 pixels, later ones multiples of 64. Row 103 has 40 * 64 =
    // 2560, the longest make-up code, and row 146 has 83 * 64 = 5312, more than the width.
    for (int y = 0; y < picture.Size.Height; ++y) {
        // Every terminating and make-up code in both colours, and then noise, which takes every mode.
        const int run = y < 64 ? y + 1 : (y - 63) * 64;
        for (int x = 0; x < kWidth; ++x) {
            // The starting colour changes every two rows. From row 147 on a run is longer than the
            // row, so every third row is solid black, and the others have about one black pixel in
            // five.
            const bool black =
                y < 147 ? (x / run + y / 2) % 2 == 1 : (y % 3 == 0 ? x / run % 2 == 0 : random() % 5 == 0);
            picture.Pixels.push_back(black ? kBlack : kWhite);
        }
    }
    for (const auto coding : kFaxCodings)
        for (const int fillOrder : {1, 2}) {
            TImageIO io;
            Paint(*io.Container, picture, px1Bit);
            Ask(io, coding, 1, 1);
            io.Params.TiffFillOrder = fillOrder;
            const Bytes file = Save(io);
            // EXPECT_EQ would print more than a million pixels on failure.
            EXPECT_TRUE(TiffJudge(file).Pixels() == picture) << static_cast<int>(coding);
            EXPECT_TRUE(Reload(file) == picture) << static_cast<int>(coding);
        }
}

TEST(TiffWriter, DividesLargePicturesIntoStrips) {
    struct Case {
        TSize Size;
        TTiffCompression Compression;
        int RowsPerStrip;
    };
    // An LZW strip of 300 rows is 600 * 3 * 300 = 540,000 bytes, while Deflate takes the picture
    // as one strip. A row of 360,000 pixels is 1,080,000 bytes, and a strip still holds one whole
    // row.
    const Case cases[] = {{{600, 601}, Lzw, 300}, {{600, 601}, Deflate, 601}, {{360'000, 2}, PackBits, 1}};
    for (const Case& c : cases) {
        Picture picture = Gradient(c.Size);
        std::minstd_rand random(1);
        for (Bgr& pixel : std::span(picture.Pixels).first(100'000)) pixel.G = static_cast<uint8_t>(random());
        TImageIO io;
        Paint(*io.Container, picture);
        io.Params.TiffCompression = c.Compression;
        // Outside zlib's range of -1 to 9; the file must come out readable all the same.
        io.Params.TiffZipLevel = -5;
        const Bytes file = Save(io);
        const TiffJudge judge(file);
        EXPECT_EQ(judge.Tag(TIFFTAG_ROWSPERSTRIP), c.RowsPerStrip);
        EXPECT_TRUE(judge.Pixels() == picture);
        // Noise compresses badly, but the file may not grow by a tenth: 360,600 pixels are
        // 1,081,800 bytes raw, so the limit is 1,189,980.
        EXPECT_LT(file.size(), picture.Pixels.size() * 3 * 11 / 10);
    }
}

TEST(TiffWriter, LossyPagesLookRightToBothReaders) {
    using enum TJpegColorSpace;
    for (const auto compression : {OldJpeg, Jpeg})
        for (const auto space : {Rgb, Gray, YCbCr, Cmyk, Ycck}) {
            SCOPED_TRACE(testing::PrintToString(std::pair(compression, space)));
            // Gray cannot carry the gradient's colours. Neither 70 nor 50 is a multiple of 8, so
            // the blocks at the right and lower edges are filled in part.
            const Picture picture = space == Gray ? Solid({70, 50}, {90, 90, 90}) : Gradient({70, 50});
            TImageIO io;
            Paint(*io.Container, picture);
            io.Params.ExifHasData = true;
            io.Params.TiffCompression = compression;
            io.Params.TiffJpegColorSpace = space;
            const Bytes file = Save(io);
            EXPECT_TRUE(LooksLike(TiffJudge(file).Pixels(), picture, 16));
            EXPECT_TRUE(LooksLike(Reload(file), picture, 16));
        }
}

TEST(TiffWriter, LabPagesHoldSignedColourAxes) {
    TImageIO io;
    Paint(*io.Container, Sketch("WG"));
    io.Params.TiffPhotometric = TTiffPhotometric::CieLab;
    const TiffJudge judge(Save(io));
    const Bytes lab = judge.Samples();
    EXPECT_EQ(judge.Tag(TIFFTAG_PHOTOMETRIC), PHOTOMETRIC_CIELAB);
    // Lightness is unsigned, the two axes are signed bytes. Samples 3 to 5 are the green pixel's,
    // whose first axis is negative and second positive.
    EXPECT_GT(lab.at(0), 250);
    EXPECT_LT(static_cast<int8_t>(lab.at(4)), -50);
    EXPECT_GT(static_cast<int8_t>(lab.at(5)), 50);
}

TEST(TiffWriter, KeepsMetadataBesideThePixels) {
    TImageIO io;
    Paint(*io.Container, Sketch("R"));
    io.Params.SetDpiX(204);
    io.Params.TiffXPos = 3;
    io.Params.TiffDocumentName = "letters";
    io.Params.TiffPageName = "first page";
    io.Params.XmpPacket = "<x:xmpmeta/>";
    io.Params.IptcInfo.AddItem(2, 5, BytesOf("Title"));
    io.Params.GetInputICC().LoadFromBytes(BytesOf("profile"));
    const TiffJudge judge(Save(io));
    // libtiff hands out a pointer into its own memory, so the bytes are copied while the judge
    // lives.
    const auto block = [&](uint32_t tag) {
        uint32_t size = 0;
        const uint8_t* data = nullptr;
        TIFFGetField(judge.Handle(), tag, &size, &data);
        return ToBytes({data, size});
    };
    EXPECT_EQ(block(TIFFTAG_XMLPACKET), BytesOf("<x:xmpmeta/>"));
    EXPECT_EQ(block(TIFFTAG_ICCPROFILE), BytesOf("profile"));
    // A profile of another colour model than the page's stays out.
    io.Params.GetInputICC().LoadFromBytes(Join({Bytes(16), BytesOf("CMYK"), Bytes(108)}));
    const TiffJudge withoutProfile(Save(io));
    uint32_t size = 0;
    const uint8_t* data = nullptr;
    EXPECT_EQ(TIFFGetField(withoutProfile.Handle(), TIFFTAG_ICCPROFILE, &size, &data), 0);
    std::pair<float, float> numbers;
    TIFFGetField(judge.Handle(), TIFFTAG_XRESOLUTION, &numbers.first);
    TIFFGetField(judge.Handle(), TIFFTAG_XPOSITION, &numbers.second);
    EXPECT_EQ(numbers, std::pair(204.0F, 3.0F));
    const auto text = [&](uint32_t tag) {
        const char* value = "";
        TIFFGetField(judge.Handle(), tag, &value);
        return std::string(value);
    };
    EXPECT_EQ(text(TIFFTAG_DOCUMENTNAME), "letters");
    EXPECT_EQ(text(TIFFTAG_PAGENAME), "first page");
    std::pair<uint16_t, uint16_t> page;
    EXPECT_EQ(TIFFGetField(judge.Handle(), TIFFTAG_PAGENUMBER, &page.first, &page.second), 0);
    io.Params.TiffPageNumber = 2;
    io.Params.TiffPageCount = 5;
    TIFFGetField(TiffJudge(Save(io)).Handle(), TIFFTAG_PAGENUMBER, &page.first, &page.second);
    EXPECT_EQ(page, std::make_pair(uint16_t{2}, uint16_t{5}));
    Bytes iptc = io.Params.IptcInfo.SaveToBlock(false);
    // Padding to four bytes shows only if the block is not a multiple already. The next line then
    // rounds up, as from 10 to 12.
    ASSERT_NE(iptc.size() % 4, 0U);
    iptc.resize(iptc.size() / 4 * 4 + 4);
    EXPECT_EQ(block(TIFFTAG_RICHTIFFIPTC), iptc);
}

// Returns the number of pages in the file after writing, or 0 on failure, which must agree with
// progress being aborted.
int WritePage(TStream& stream, TiffWriteMode mode, std::string_view rows, int index = 0) {
    TImageContainer picture;
    Paint(picture, Sketch(rows));
    TImageParams params;
    params.SetImageIndex(index);
    SilentProgress progress;
    stream.SetPosition(0);
    const int pages = WriteTIFFStream(stream, mode, &picture, params, progress);
    EXPECT_EQ(progress.Aborted(), pages == 0);
    return pages;
}

TEST(TiffWriter, InsertsPagesAtTheirIndex) {
    TMemoryStream file;
    EXPECT_EQ(WritePage(file, TiffWriteMode::NewFile, "G"), 1);
    // An index past the end appends. R then goes before G, and B at 2 between G and Y.
    EXPECT_EQ(WritePage(file, TiffWriteMode::Insert, "Y", 10), 2);
    EXPECT_EQ(WritePage(file, TiffWriteMode::Insert, "R", 0), 3);
    EXPECT_EQ(WritePage(file, TiffWriteMode::Insert, "B", 2), 4);
    const TiffJudge judge(file.Memory());
    for (const char* page : {"R", "G", "B", "Y"}) {
        EXPECT_EQ(judge.Pixels(), Sketch(page));
        TIFFReadDirectory(judge.Handle());
    }
}

TEST(TiffWriter, RefusesToInsertIntoWhatItCannotExtend) {
    // A big-endian file without pages, a directory that announces one entry and ends, and an empty
    // directory at 8 whose link leads back to 8.
    const Bytes bigEndian = {'M', 'M', 0, 42, 0, 0, 0, 0};
    const Bytes cut = {'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0};
    const Bytes circle = {'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0, 8, 0, 0, 0};
    for (const Bytes& bytes : {bigEndian, cut, circle}) {
        TMemoryStream file(bytes);
        EXPECT_EQ(WritePage(file, TiffWriteMode::Insert, "R"), 0);
        EXPECT_EQ(file.Release(), bytes);
    }
}

TEST(TiffWriter, AFullDiskIsAFailureThatKeepsEarlierPages) {
    TMemoryStream whole;
    WritePage(whole, TiffWriteMode::NewFile, "G");
    // A disk that is short by even one byte has to end in a reported failure.
    for (int64_t room = 0; room < whole.GetSize(); ++room) {
        FullDiskStream disk(room);
        EXPECT_EQ(WritePage(disk, TiffWriteMode::NewFile, "G"), 0);
    }
    // The first page fits, but the 100 bytes left cannot take a second. The failed insert must
    // leave the way to G intact.
    FullDiskStream disk(whole.GetSize() + 100);
    WritePage(disk, TiffWriteMode::NewFile, "G");
    EXPECT_EQ(WritePage(disk, TiffWriteMode::Insert, "R"), 0);
    EXPECT_EQ(TiffJudge(disk.Memory()).Pixels(), Sketch("G"));
}

}  // namespace
}  // namespace velk
