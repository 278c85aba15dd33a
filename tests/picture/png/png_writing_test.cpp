/*
 * Checks the files TPngPicture saves, by decoding them with libpng, opening them again or
 * comparing their chunks. The pictures come from bitmaps through Assign, from opened files or from
 * AssignTo copies. Choosing row filters is tested directly on PngRowFilter, without a file around
 * it.
 */
#include <gmock/gmock.h>
#include <png.h>

#include "picture/png/chunks/info_chunks.h"
#include "picture/png/png_fixtures.h"

namespace velk::png_test {
namespace {

using testing::ElementsAre;

TEST(PngWriting, WritesBitmapsOfEveryFormat) {
    struct Case {
        TPixelFormat Format;
        uint8_t Depth;
        PngColorType Type;
    };
    const Case cases[] = {{pf1bit, 1, Palette}, {pf4bit, 4, Palette}, {pf8bit, 8, Palette},
                          {pf16bit, 8, Rgb},    {pf24bit, 8, Rgb},    {pf32bit, 8, Rgb}};
    for (const Case& c : cases) {
        TBitmap bitmap = BitmapOf(Gradient({13, 7}));
        bitmap.SetPixelFormat(c.Format);
        TPngPicture picture;
        picture.Assign(bitmap);
        const Bytes file = Saved(picture);
        // ChunksOf does not mind that the file built for comparison has no image data; just its
        // header is used.
        EXPECT_EQ(ChunksOf(file)[0], ChunksOf(PngFile({Ihdr({13, 7}, c.Depth, c.Type)}))[0]);
        // The bitmap is read after its conversion, so colours lost to the smaller formats are lost
        // on both sides.
        EXPECT_EQ(DecodedByLibpng(file), PictureOf(bitmap)) << int(c.Format);
    }
}

TEST(PngWriting, RecordsABitmapsTransparentColor) {
    const auto savedKey = [](TBitmap bitmap, Bgr color) {
        bitmap.TransparentColor = ToPlatformColor(color);
        TPngPicture picture;
        picture.Assign(bitmap);
        const std::vector<ChunkInFile> chunks = ChunksOf(Saved(picture));
        // The search relies on a tRNS chunk being there, since its result is used without a test
        // for the end.
        return std::ranges::find(chunks, "tRNS", &ChunkInFile::Type)->Data;
    };
    const TBitmap indexed({1, 1}, pf4bit);
    EXPECT_THAT(savedKey(TBitmap({1, 1}, pf24bit), MakeRGB(10, 20, 30)), ElementsAre(0, 10, 0, 20, 0, 30));
    // A palette key is saved as alphas up to the matching entry: 255, 255, 0 for entry 2. A colour
    // the palette lacks leaves all 16 entries opaque.
    EXPECT_THAT(savedKey(indexed, indexed.GetPalette()[2]), ElementsAre(255, 255, 0));
    EXPECT_EQ(savedKey(indexed, MakeRGB(1, 2, 3)), Bytes(16, 255));
}

TEST(PngWriting, WritesACopyAsTheFileCameApartFromChromaticities) {
    const Bytes before =
        Join({Ihdr({1, 1}, 8, Rgb), Gama(100000), Chunk("PLTE", {1, 2, 3}), Chunk("tRNS", {0, 1, 0, 2, 0, 3}),
              Chunk("prVt", {7}), Chunk("pHYs", {0, 0, 1, 2, 0, 0, 3, 4, 1}), Chunk("tIME", {7, 208, 1, 2, 3, 4, 5}),
              Chunk("tEXt", {'k', 0, 'a', 0, 'b'})});
    const Bytes longText(10'000, 'x');
    const auto original = Opened(PngFile({before, Chunk("cHRM", Bytes(32)), Idat({0, 10, 20, 30}),
                                          Chunk("zTXt", Join({{'k', 0, 0}, Deflated(longText)}))}));
    TPngPicture copy;
    original->AssignTo(copy);
    const Bytes file = Saved(copy);
    // The 8 is the length of the signature. Up to the end of `before`, order, contents and CRCs
    // must match byte for byte.
    EXPECT_EQ(CutTo(8 + before.size(), file), CutTo(8 + before.size(), PngFile({before})));
    EXPECT_EQ(DecodedByLibpng(file), Solid({1, 1}, MakeRGB(10, 20, 30)));
    EXPECT_EQ(Opened(file)->ChunkItems.FindByClass<TChunkzTXt>()->Text, AsText(longText));
    // Item 1 is the gamma chunk, and a header refuses to copy from a chunk of another kind.
    EXPECT_THROW(copy.HeaderChunk().CopyChunk(*original->ChunkItems[1]), EPngError);
}

TEST(PngWriting, ChoosesTheFilterWhoseOutputRepeatsMost) {
    using enum PngFilter;
    const auto choice = [](PngFilterSet allowed, const Bytes& above, const Bytes& row) {
        PngRowFilter filter(allowed, row.size(), 1);
        // The first call makes `above` the previous row; the second row's output then starts with
        // the chosen filter type.
        filter.Filter(above);
        return PngFilter{filter.Filter(row)[0]};
    };
    // Up gives 1, 1, 1, 1 here and Sub 2, 4, 15, 30. In the next line Sub gives 2, 2, 2, 2 and Up
    // 1, 2, 3, 4.
    EXPECT_EQ(choice({Sub, Up}, {1, 5, 20, 50}, {2, 6, 21, 51}), Up);
    EXPECT_EQ(choice({Sub, Up}, {1, 2, 3, 4}, {2, 4, 6, 8}), Sub);
    EXPECT_EQ(choice({Sub, Up}, {0, 0, 0, 0}, {0, 0, 0, 0}), Sub) << "the earlier of equals";
    // None is the fallback even though the set does not contain it. A set of one filter is used
    // without scoring.
    EXPECT_EQ(choice({Sub, Up}, {0, 0}, {0, 0}), None) << "nothing scores";
    EXPECT_EQ(choice({Paeth}, {0, 0}, {0, 0}), Paeth) << "no choice";
    EXPECT_EQ(choice({}, {0, 0}, {0, 0}), None);
}

TEST(PngWriting, CutsTheDataIntoChunksAndTakesHighLevelsForNine) {
    const auto picture = Opened(NoiseFromLibpng({256, 200}, 8, Rgb, false, PNG_FILTER_NONE));
    picture->SetIdatChunkSize(100);
    picture->DeflateLevel = 9;
    const Bytes file = Saved(*picture);
    std::vector<size_t> sizes;
    for (const ChunkInFile& chunk : ChunksOf(file)) sizes.push_back(chunk.Data.size());
    // The requested size of 100 is raised to 65,535. The rows take 200 * (1 + 768) = 153,800 bytes
    // that hardly compress, so two full chunks and a rest lie between the header's 13 bytes and
    // the empty end chunk.
    EXPECT_THAT(sizes, ElementsAre(13, 65535, 65535, testing::Lt(65535), 0));
    picture->DeflateLevel = 200;
    EXPECT_EQ(Saved(*picture), file);
}

TEST(PngWriting, FailsOnAFullDiskAndOnAnEmptyBitmap) {
    TPngPicture picture;
    picture.Assign(BitmapOf(Sketch("RG")));
    const int64_t size = std::ssize(Saved(picture));
    // Room for one byte less than the file needs must still fail, so an error while writing the
    // final CRC has to be reported too.
    for (int64_t room = 0; room < size; ++room) {
        FullDiskStream disk(room);
        EXPECT_THROW(picture.SaveToStream(disk), EInOutError) << room;
    }
    // Assigning an empty bitmap is accepted; the error comes with saving.
    picture.Assign(TBitmap());
    EXPECT_THROW(Saved(picture), EPNGNoImageData);
}

}  // namespace
}  // namespace velk::png_test
