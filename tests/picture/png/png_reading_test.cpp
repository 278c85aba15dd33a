/*
 * Checks what TPngPicture makes of sound, odd and broken files. For sound ones libpng decides what
 * the picture should be; for the rest small files are put together by hand, and the expected
 * pixels or the exact exception are spelled out. Most of them vary one 2x2 gray picture, which
 * shows as "ab/cd" when it is read correctly. Later tests look past the pixels at gamma, low
 * bytes, text chunks and loading by file name.
 */
#include <gmock/gmock.h>
#include <png.h>

#include "picture/png/chunks/info_chunks.h"
#include "picture/png/png_fixtures.h"
#include "platform/graphics/picture.h"

namespace velk::png_test {
namespace {

using testing::Contains;
using testing::ElementsAre;

const Bytes kGrayHeader = Ihdr({2, 2}, 8, Gray);
const Bytes kGrayRows = {0, 'a', 'b', 0, 'c', 'd'};
const Bytes kGrayData = Idat(kGrayRows);

// The bitmap starts out empty; pixels with alpha then come out blended over white, which is what
// DecodedByLibpng yields too.
Picture Shown(const Bytes& file) {
    TBitmap bitmap;
    Opened(file)->MoveTo(bitmap);
    return PictureOf(bitmap);
}

Bytes Damaged(Bytes bytes) {
    // The last byte belongs to the CRC if this is a chunk and to the Adler-32 checksum if it is a
    // bare zlib stream, so the content itself stays intact.
    bytes.back() ^= 1;
    return bytes;
}

struct Layout {
    PngColorType Type;
    uint8_t Depth;
};

constexpr Layout kLayouts[] = {{Gray, 1},    {Gray, 2},    {Gray, 4},      {Gray, 8},       {Gray, 16},
                               {Palette, 1}, {Palette, 2}, {Palette, 4},   {Palette, 8},    {Rgb, 8},
                               {Rgb, 16},    {Rgba, 8},    {GrayAlpha, 8}, {GrayAlpha, 16}, {Rgba, 16}};

TEST(PngReading, AgreesWithLibpngInBothDirectionsOnEveryLayout) {
    const std::pair<int, PngFilter> filters[] = {{PNG_FILTER_NONE, PngFilter::None},
                                                 {PNG_FILTER_SUB, PngFilter::Sub},
                                                 {PNG_FILTER_UP, PngFilter::Up},
                                                 {PNG_FILTER_AVG, PngFilter::Average},
                                                 {PNG_FILTER_PAETH, PngFilter::Paeth}};
    for (const auto [type, depth] : kLayouts) {
        for (const auto& [theirs, ours] : filters) {
            // Widths 71 and 37 end rows inside a byte at 1, 2 and 4 bits: 71 one-bit samples take
            // 8 bytes and 7 bits. The interlaced 2x1 picture leaves most of the seven passes
            // empty.
            for (const auto& [size, interlaced] : {std::pair{TSize{71, 5}, false}, {{37, 11}, true}, {{2, 1}, true}}) {
                SCOPED_TRACE(testing::Message() << "type " << int(type) << ", depth " << int{depth} << ", filter "
                                                << int(ours) << ", width " << size.Width);
                const Bytes file = NoiseFromLibpng(size, depth, type, interlaced, theirs);
                const Picture expected = DecodedByLibpng(file);
                ASSERT_EQ(Shown(file), expected);

                const auto picture = Opened(file);
                // Drawing is a second path to the pixels besides MoveTo. The background must be
                // white to match libpng's side of the comparison.
                ASSERT_EQ(DrawnOver(Solid(size, kWhite), *picture, TRect::Of(size)), expected);
                picture->RowFilters = {ours};
                // 16-bit files pass although saving drops their low bytes, because DecodedByLibpng
                // looks at the high bytes alone.
                ASSERT_EQ(DecodedByLibpng(Saved(*picture)), expected);
            }
        }
    }
}

TEST(PngReading, DecodesMoreDataThanItsBuffersHold) {
    // The rows take 400 * (1 + 3 * 500) = 600,400 bytes, and noise hardly compresses, so the
    // compressed side is about as long.
    const Bytes file = NoiseFromLibpng({500, 400}, 8, Rgb, false, PNG_FILTER_PAETH);
    EXPECT_EQ(Shown(file), DecodedByLibpng(file));
}

TEST(PngReading, CopiesFlatPaethRunsOnlyWhereTheyRepeatTheRowAbove) {
    constexpr int kWidth = 200;
    Bytes rows;
    // A lone delta on a flat row is carried along to its end; the later rows then meet that edge.
    for (const size_t changedByte : {500, 95, 96, 290, 0}) {
        Bytes row(1 + 3 * kWidth);
        // Filter type 4 is Paeth. A delta of 0 then means that the byte equals its predicted
        // neighbour.
        row[0] = 4;
        // The 1 skips the filter byte. Bytes 95 and 96 lie on two sides of a pixel border: 95 = 31
        // * 3 + 2 ends pixel 31, and 96 begins pixel 32.
        row[1 + changedByte] = 77;
        rows = Join({rows, row});
    }
    const Bytes file = PngFile({Ihdr({kWidth, 5}, 8, Rgb), Idat(rows)});
    EXPECT_EQ(Shown(file), DecodedByLibpng(file));
}

TEST(PngReading, AcceptsUnusualButSoundFiles) {
    const Bytes deflated = Deflated(kGrayRows);
    const size_t size = deflated.size();
    // The 4 bytes split off in the second case are the Adler-32 checksum. Filter 9 is read as no
    // filter, and a second IHDR does not replace the first.
    const std::pair<const char*, Bytes> cases[] = {
        {"data in pieces, one of them empty",
         Join({Chunk("IDAT", Slice(deflated, 0, 1)), Chunk("IDAT"), Chunk("IDAT", Slice(deflated, 1))})},
        {"zlib's trailer in a chunk of its own",
         Join({Chunk("IDAT", Slice(deflated, 0, size - 4)), Chunk("IDAT", Slice(deflated, size - 4))})},
        {"the chunk goes on far behind the last row", Chunk("IDAT", Join({deflated, Bytes(200'000)}))},
        {"more rows than the header says", Idat(Join({kGrayRows, kGrayRows}))},
        {"an unknown filter", Idat({9, 'a', 'b', 0, 'c', 'd'})},
        {"a long unknown chunk", Join({Chunk("prVt", Bytes(70'000, 1)), kGrayData})},
        {"an unknown critical chunk behind the data", Join({kGrayData, Chunk("NEWS"), Damaged(Chunk("tEXt"))})},
        {"a second header", Join({Ihdr({9, 9}, 8, Rgb, 1), kGrayData})},
    };
    // The damaged tEXt raises no CRC error because reading ends at the unknown critical chunk
    // ahead of it. A chunk is critical when its type starts with a capital letter.
    for (const auto& [name, chunks] : cases) EXPECT_EQ(Shown(PngFile({kGrayHeader, chunks})), Sketch("ab/cd")) << name;
}

template <class Error>
void ExpectRefusal(const char* name, const Bytes& file, const std::string& message = Error::kMessage) {
    // Type and full message must both match. Without an explicit message the one that belongs to
    // the error class is expected.
    EXPECT_THAT([&] { Opened(file); }, testing::ThrowsMessage<Error>(message)) << name;
}

TEST(PngReading, RefusesBadHeadersAndChunks) {
    const auto withHeaderByte = [](size_t index, uint8_t value) {
        // Leaves out the length and type and takes the 13 data bytes. Chunk then computes a new
        // CRC, so the refusal comes from the changed value. Index 3 is the low byte of the width,
        // 8 the depth, 9 the colour type, 10 the compression and 12 the interlacing.
        Bytes data = Slice(kGrayHeader, 8, 13);
        data[index] = value;
        return PngFile({Chunk("IHDR", data), kGrayData});
    };
    const Bytes sound = PngFile({kGrayHeader, kGrayData}), paletteHeader = Ihdr({2, 2}, 8, Palette);
    // The carriage return is left out of the signature, as happens when a file is transferred as
    // text.
    ExpectRefusal<EPNGInvalidFileHeader>("signature", BytesOf("\x89PNG\n\x1A\n...."));
    ExpectRefusal<EPNGIHDRNotFirst>("gamma first", PngFile({Gama(1), kGrayHeader, kGrayData}));
    ExpectRefusal<EPngInvalidIHDR>("short header", PngFile({Chunk("IHDR", Bytes(12)), kGrayData}));
    ExpectRefusal<EPNGSizeExceeds>("too wide", PngFile({Ihdr({65536, 1}, 8, Gray), kGrayData}));
    // 65,535 still passes the limit on a side that 65,536 breaks, so this file gets as far as the
    // bitmap's size.
    ExpectRefusal<EPNGOutMemory>("too large for a bitmap", PngFile({Ihdr({65535, 65535}, 1, Gray), kGrayData}));
    ExpectRefusal<EPNGUnknownCompression>("compression", withHeaderByte(10, 1));
    ExpectRefusal<EPNGUnknownInterlace>("interlace", withHeaderByte(12, 2));
    // Bad depth, bad colour type and zero width share the exception type of a CRC error but carry
    // a message of their own.
    ExpectRefusal<EPngInvalidCRC>("depth 3", withHeaderByte(8, 3), "PNG图片错误");
    ExpectRefusal<EPngInvalidCRC>("colour type 1", withHeaderByte(9, 1), "PNG图片错误");
    ExpectRefusal<EPngInvalidCRC>("no width", withHeaderByte(3, 0), "PNG图片错误");
    ExpectRefusal<EPngInvalidCRC>("CRC", PngFile({kGrayHeader, Damaged(Gama(1)), kGrayData}));
    // The last 12 bytes are the whole IEND chunk, so the image data before the cut is complete.
    ExpectRefusal<EPngUnexpectedEnd>("no end", CutTo(sound.size() - 12, sound));
    // Reading ends at the unknown critical chunk, before the data is reached, hence the complaint
    // about missing image data.
    ExpectRefusal<EPNGNoImageData>("unknown critical chunk", PngFile({kGrayHeader, Chunk("NEWS"), kGrayData}));
    ExpectRefusal<EPNGInvalidPalette>("no palette", PngFile({paletteHeader, kGrayData}));
    ExpectRefusal<EPNGInvalidPalette>("half an entry", PngFile({paletteHeader, Chunk("PLTE", Bytes(4)), kGrayData}));
    // 771 bytes are 257 * 3, one entry more than 8-bit indexes can address.
    ExpectRefusal<EPNGInvalidPalette>("257 entries", PngFile({paletteHeader, Chunk("PLTE", Bytes(771)), kGrayData}));
    ExpectRefusal<EPNGInvalidPalette>("257 alphas", PngFile({kGrayHeader, Chunk("tRNS", Bytes(257)), kGrayData}));
    // Which error appears depends on where the cut falls, so the common base class is expected.
    // The last rounds cut into the CRC of IEND.
    for (size_t size = 0; size < sound.size(); ++size) EXPECT_THROW(Opened(CutTo(size, sound)), Exception) << size;
}

TEST(PngReading, RefusesBadImageData) {
    const Bytes deflated = Deflated(kGrayRows);
    // Two pieces allow each CRC to be damaged separately and another chunk to be put between them.
    const Bytes first = Chunk("IDAT", Slice(deflated, 0, 4)), second = Chunk("IDAT", Slice(deflated, 4));
    ExpectRefusal<EPngInvalidCRC>("first CRC", PngFile({kGrayHeader, Damaged(first), second}));
    ExpectRefusal<EPngInvalidCRC>("last CRC", PngFile({kGrayHeader, first, Damaged(second)}));
    ExpectRefusal<EPNGMissingMultipleIDAT>("interrupted", PngFile({kGrayHeader, first, Chunk("tEXt"), second}));
    // The header asks for 2000 * (1 + 6000) = 12,002,000 bytes. Deflate expands at most about 1032
    // to 1, so the few bytes of kGrayData cannot hold that.
    ExpectRefusal<EPNGMissingMultipleIDAT>("more than the file can hold",
                                           PngFile({Ihdr({2000, 2000}, 8, Rgb), kGrayData}));

    // The numbers are zlib's return codes. The first stream delivers both rows but fails its
    // checksum; the second ends after one of the two rows; in the third, bit 5 of the byte 0x20
    // announces a preset dictionary.
    const std::pair<Bytes, const char*> streams[] = {
        {Damaged(deflated), "data error (-3)"},
        {Join({Deflated({0, 1, 2}), Bytes(9)}), "stream end (1)"},
        {{0x78, 0x20, 0, 0, 0, 1, 0, 0}, "need dictionary (2)"},
    };
    for (const auto& [stream, text] : streams)
        ExpectRefusal<EPNGZLIBError>(text, PngFile({kGrayHeader, Chunk("IDAT", stream)}),
                                     std::string("不能解压图片：包含无效的压缩数据.\r\n描述: ") + text);
}

TEST(PngReading, KeepsTheRowsThatCameBeforeAnError) {
    TPngPicture picture;
    TMemoryStream file(PngFile({kGrayHeader, Idat({0, 'a', 'b'})}));
    EXPECT_THROW(picture.LoadFromStream(file), EPNGZLIBError);
    // The failed load leaves the header and its store in place: row 0 holds what was decoded, row
    // 1 is black.
    EXPECT_EQ(PictureOf(picture.HeaderChunk().Store.Dib), Sketch("ab/KK"));
}

TEST(PngReading, AppliesGammaToColorsAndPalettesButNotToGrayWithAlpha) {
    // 100000 stands for a file gamma of 1.0. Shown at 2.2, a sample of 128 becomes 255 * (128 /
    // 255)^(1 / 2.2), about 186. A gamma of 0 leaves samples alone.
    const Bytes linear = Gama(100000);
    const std::pair<Bytes, uint8_t> cases[] = {
        {Join({Ihdr({1, 1}, 8, Gray), linear, Idat({0, 128})}), 186},
        {Join({Ihdr({1, 1}, 8, Rgb), linear, Idat({0, 128, 128, 128})}), 186},
        {Join({Ihdr({1, 1}, 1, Palette), linear, Chunk("PLTE", {128, 128, 128}), Idat({0, 0})}), 186},
        {Join({Ihdr({1, 1}, 8, GrayAlpha), linear, Idat({0, 128, 255})}), 128},
        {Join({Ihdr({1, 1}, 8, Gray), Gama(0), Idat({0, 128})}), 128},
    };
    for (const auto& [chunks, level] : cases) EXPECT_EQ(Shown(PngFile({chunks})), Solid({1, 1}, MakeGray(level)));
}

TEST(PngReading, IgnoresAGammaChunkThatHoldsNoNumberAndWritesItBackAsItCame) {
    const std::pair<Bytes, Bytes> pictures[] = {
        {Ihdr({1, 1}, 8, Gray), Idat({0, 128})},
        {Ihdr({1, 1}, 8, Rgb), Idat({0, 128, 64, 32})},
        {Ihdr({1, 1}, 1, Palette), Join({Chunk("PLTE", {128, 64, 32}), Idat({0, 0})})},
    };
    // Read as a number, the first would make the picture black and the others would brighten it.
    for (const Bytes& data : {Bytes{}, Bytes{1}, Bytes{0x01, 0x86, 0xA0}, Bytes{0, 0x01, 0x86, 0xA0, 0}}) {
        for (const auto& [header, rest] : pictures) {
            // Byte 17 is the colour type: 4 bytes of length, 4 of type, 8 for the sides and 1 for
            // the depth come before it.
            SCOPED_TRACE(testing::Message() << data.size() << " bytes, colour type " << int{header[17]});
            const Bytes file = PngFile({header, Chunk("gAMA", data), rest});
            EXPECT_EQ(Shown(file), Shown(PngFile({header, rest})));
            TPngPicture copy;
            // Going through a copy checks that AssignTo keeps the odd bytes too.
            Opened(file)->AssignTo(copy);
            EXPECT_THAT(ChunksOf(Saved(copy)), Contains(ChunkInFile{"gAMA", data}));
        }
    }
}

TEST(PngReading, KeepsLowBytesApartAndDoesNotSaveThem) {
    const auto picture = Opened(PngFile({Ihdr({1, 1}, 16, Rgba), Idat({0, 1, 2, 3, 4, 5, 6, 7, 8})}));
    // The file stores red, green, blue and alpha, high byte first; the store holds blue first.
    // High bytes 1, 3, 5 therefore read back as 5, 3, 1, and low bytes 2, 4, 6 as 6, 4, 2.
    EXPECT_THAT(ToBytes(picture->DibRow(0).first(3)), ElementsAre(5, 3, 1));
    EXPECT_THAT(ToBytes(picture->LowByteRow(0).first(3)), ElementsAre(6, 4, 2));
    EXPECT_EQ(picture->AlphaRow(0)[0], 7);
    EXPECT_THAT(ToBytes(Opened(Saved(*picture))->LowByteRow(0).first(3)), ElementsAre(0, 0, 0));
}

TEST(PngReading, InflatesTextWithinOneAllowanceForTheWholeFile) {
    // The two zeros end the keyword and name the compression method.
    const auto text = [](const Bytes& stream) { return Chunk("zTXt", Join({BytesOf("key"), {0, 0}, stream})); };
    const Bytes large = text(Deflated(Bytes(9 << 20, 'x')));
    const auto picture = Opened(PngFile({kGrayHeader, text({0x78, 0x20, 0, 0, 0, 1, 0, 0}),
                                         text(CutTo(6, Deflated(BytesOf("cut short")))), large, large, kGrayData}));
    std::vector<size_t> sizes;
    for (const auto& chunk : picture->ChunkItems)
        if (const auto* compressed = dynamic_cast<TChunkzTXt*>(chunk.get())) sizes.push_back(compressed->Text.size());
    // A text that cannot be inflated comes out empty and does not fail the load. The first large
    // text fits; the second, although identical, does not, because both draw on one allowance of
    // at least 9 MiB but less than 18.
    EXPECT_THAT(sizes, ElementsAre(0, 0, 9 << 20, 0));
}

TEST(PngReading, TakesTextOnlyFromChunksLongEnoughToHoldIt) {
    struct Case {
        const char* Type;
        Bytes Data;
        std::string Keyword, Text;
    };
    // Without a separator neither keyword nor text is set. A zTXt that ends at its method byte has
    // nothing to inflate, and that byte itself becomes the text.
    const Case cases[] = {
        {"tEXt", {'k', 0, 'v'}, "k", "v"},
        {"tEXt", {'k', 'v'}, "", ""},
        {"zTXt", {'k', 0, 0}, "k", std::string(1, '\0')},
        {"zTXt", Join({{'k', 0, 0}, Deflated({'v'})}), "k", "v"},
    };
    for (const Case& c : cases) {
        const auto picture = Opened(PngFile({kGrayHeader, Chunk(c.Type, c.Data), kGrayData}));
        // Item 0 is the header. The cast also accepts zTXt, whose class derives from TChunktEXt,
        // and throws on other classes.
        const auto& text = dynamic_cast<const TChunktEXt&>(*picture->ChunkItems[1]);
        EXPECT_EQ(text.Keyword, c.Keyword) << c.Type << c.Data.size();
        EXPECT_EQ(text.Text, c.Text) << c.Type << c.Data.size();
    }
}

TEST(PngReading, LoadsNamedFilesAndLeavesTheBitmapAloneOnFailure) {
    const ScratchFolder folder;
    const auto sound = folder.Write("图.png", PngFile({kGrayHeader, kGrayData}));
    // Signature and IHDR take 8 + 25 = 33 bytes, so a cut at 45 falls inside the IDAT chunk.
    const auto cut = folder.Write("cut.png", CutTo(45, ReadFile(sound)));
    TBitmap bitmap = BitmapOf(Sketch("R"));
    EXPECT_FALSE(LoadPNGToBitmap(bitmap, cut.u16string()));
    EXPECT_FALSE(LoadPNGToBitmap(bitmap, (folder / "missing.png").u16string()));
    EXPECT_FALSE(TPngPicture().CopyToBitmap(bitmap));
    // Three failures in a row, from a cut file, a missing one and an empty picture, must leave the
    // old pixel.
    EXPECT_EQ(PictureOf(bitmap), Sketch("R"));
    EXPECT_TRUE(LoadPNGToBitmap(bitmap, sound.u16string()));
    EXPECT_EQ(PictureOf(bitmap), Sketch("ab/cd"));
    EXPECT_EQ(bitmap.GetPixelFormat(), pf24bit);

    TPicture byExtension;
    byExtension.LoadFromFile(sound);
    EXPECT_EQ(byExtension.Graphic()->GetSize(), (TSize{2, 2}));
}

}  // namespace
}  // namespace velk::png_test
