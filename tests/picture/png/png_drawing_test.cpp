/*
 * Checks how TPngPicture puts transparent pixels on a canvas or bitmap, and how single pixels,
 * resizing and the clipboard treat them. Files are assembled from chunks, opened, drawn over a
 * known colour and compared with a Sketch, in which a letter stands for a pixel. Several tests
 * save the picture and open it again, so they also depend on the writer.
 */
#include "picture/png/png_fixtures.h"

namespace velk::png_test {
namespace {

// Entries 0 and 1 share a colour, so a test can tell whether pixels are matched by index or by
// colour.
const Bytes kRedRedGreen = Chunk("PLTE", {255, 0, 0, 255, 0, 0, 0, 255, 0});

// None of the files here holds blue, so a blue pixel in the result is one that vanished
// completely.
Picture OverBlue(const TPngPicture& picture) {
    return DrawnOver(Solid(picture.GetSize(), MakeRGB(0, 0, 255)), picture, TRect::Of(picture.GetSize()));
}

TEST(PngDrawing, MatchesTheKeyOnTheFilesOwnSamples) {
    struct Case {
        const char* Name;
        Bytes Chunks;
        const char* Drawn;
        Bgr Key;  // The colour of the pixels that vanish, as the picture reports it.
        bool SurvivesSaving = true;
    };
    // Keys are compared with the samples as stored, before scaling or gamma. In the 2-bit case the
    // key is 2 and the samples are 2 and 3, so the first vanishes and the key is reported as 2 *
    // 85 = 170. At depth 1 a key of 255 counts as its lowest bit, 1. With the doubled red, entry 1
    // vanishes while entry 0 stays, though both look the same.
    const Case cases[] = {
        {"2-bit gray", Join({Ihdr({2, 1}, 2, Gray), Chunk("tRNS", {0, 2}), Idat({0, 0b10'11'0000})}), "BW",
         MakeGray(170)},
        {"bits above the depth", Join({Ihdr({2, 1}, 1, Gray), Chunk("tRNS", {0, 255}), Idat({0, 0x80})}), "BK", kWhite},
        {"16-bit gray", Join({Ihdr({2, 1}, 16, Gray), Chunk("tRNS", {'a', 1}), Idat({0, 'a', 1, 1, 'a'})}), "B\1",
         MakeGray('a')},
        {"another low byte", Join({Ihdr({2, 1}, 16, Gray), Chunk("tRNS", {'a', 1}), Idat({0, 'a', 1, 'a', 2})}), "Ba",
         MakeGray('a'), false},
        {"8-bit RGB", Join({Ihdr({2, 1}, 8, Rgb), Chunk("tRNS", {0, 1, 0, 2, 0, 3}), Idat({0, 1, 2, 3, 0, 0, 0})}),
         "BK", MakeRGB(1, 2, 3)},
        {"interlaced 16-bit RGB",
         Join({Ihdr({2, 1}, 16, Rgb, 1), Chunk("tRNS", {0, 1, 0, 2, 0, 3}),
               Idat({0, 0, 1, 0, 2, 0, 4, 0, 0, 1, 0, 2, 0, 3})}),
         "KB", kBlack, false},
        {"colours that gamma makes equal",
         Join({Ihdr({2, 1}, 8, Rgb), Gama(10000), Chunk("tRNS", Bytes(6)), Idat({0, 0, 0, 0, 1, 1, 1})}), "BK", kBlack,
         false},
        {"a key that gamma and back does not return",
         Join({Ihdr({2, 1}, 8, Rgb), Gama(10000), Chunk("tRNS", Bytes(6)), Idat({0, 0, 0, 0, 255, 0, 0})}), "BR",
         kBlack},
        {"two entries of one colour",
         Join({Ihdr({3, 1}, 2, Palette), kRedRedGreen, Chunk("tRNS", {255, 0}), Idat({0, 0b00'01'10'00})}), "RBG",
         MakeRGB(255, 0, 0)},
    };
    for (const Case& c : cases) {
        const auto picture = Opened(PngFile({c.Chunks}));
        EXPECT_EQ(picture->TransparencyKind(), PngTransparency::SingleColor) << c.Name;
        EXPECT_EQ(OverBlue(*picture), Sketch(c.Drawn)) << c.Name;
        EXPECT_EQ(picture->TransparentColor(), ToPlatformColor(c.Key)) << c.Name;
        // Some keys differ from a visible pixel just in low bytes or before gamma. Saving drops
        // the low bytes, so 'a', 1 and 'a', 2 can no longer be told apart in the new file.
        if (!c.SurvivesSaving) continue;
        EXPECT_EQ(OverBlue(*Opened(Saved(*picture))), Sketch(c.Drawn)) << c.Name;
    }
}

TEST(PngDrawing, BlendsPaletteEntriesWhateverKindIsReported) {
    const auto withAlphas = [](const Bytes& alphas, uint8_t indexes = 0b0100'0000) {
        return Opened(PngFile({Ihdr({2, 1}, 1, Palette), Chunk("PLTE", {0, 0, 0, 200, 0, 0}), Chunk("tRNS", alphas),
                               Idat({0, indexes})}));
    };
    // Entry 1 has red 200 and alpha 128: 200 * 128 / 255 gives 100, and the blue below keeps 255 *
    // 127 / 255 = 127.
    const Bgr blended = MakeRGB(100, 0, 127);
    const auto single = withAlphas({255, 128}), partial = withAlphas({0, 128});
    EXPECT_EQ(single->TransparencyKind(), PngTransparency::SingleColor);
    EXPECT_EQ(OverBlue(*single), (Picture{{2, 1}, {kBlack, blended}}));
    EXPECT_EQ(partial->TransparencyKind(), PngTransparency::Partial);
    EXPECT_EQ(OverBlue(*partial), (Picture{{2, 1}, {MakeRGB(0, 0, 255), blended}}));

    // MoveTo draws onto what a bitmap of the same size already holds: the second pixel has alpha 0
    // and leaves the green. The key is still handed on as red 200, since TColor keeps red in its
    // lowest byte.
    TBitmap bitmap = BitmapOf(Sketch("GG"));
    withAlphas({255, 0})->MoveTo(bitmap);
    EXPECT_EQ(PictureOf(bitmap), Sketch("KG"));
    EXPECT_EQ(bitmap.TransparentColor, TColor{200});
}

TEST(PngDrawing, RefusesToBlendAnIndexBeyondThePalette) {
    // The palette ends at index 2 and the pixel asks for 3. CopyToBitmap reports this by its
    // result, ReadPixel by an exception.
    const auto picture = Opened(PngFile({Ihdr({1, 1}, 8, Palette), kRedRedGreen, Chunk("tRNS", {1, 2}), Idat({0, 3})}));
    TBitmap bitmap;
    EXPECT_FALSE(picture->CopyToBitmap(bitmap));
    EXPECT_THROW(picture->ReadPixel(0, 0), EPngError);
}

TEST(PngDrawing, StretchesAndClips) {
    const auto blended = Opened(PngFile({Ihdr({3, 1}, 8, GrayAlpha), Idat({0, 'a', 255, 0, 0, 'c', 255})}));
    const auto masked = Opened(PngFile({Ihdr({3, 1}, 8, Gray), Chunk("tRNS", {0, 0}), Idat({0, 'a', 0, 'c'})}));
    const auto plain = Opened(PngFile({Ihdr({3, 1}, 8, Gray), Idat({0, 'a', 'b', 'c'})}));
    const Picture red = Sketch("RRRR/RRRR");
    // The area is 6 wide for 3 pixels, so each takes 2 columns: 'a' covers -1 and 0, the middle 1
    // and 2, 'c' 3 and 4. The canvas shows columns 0 to 3.
    EXPECT_EQ(DrawnOver(red, *blended, {-1, 1, 5, 9}), Sketch("RRRR/aRRc"));
    EXPECT_EQ(DrawnOver(red, *masked, {-1, 1, 5, 9}), Sketch("RRRR/aRRc"));
    EXPECT_EQ(DrawnOver(red, *plain, {-1, 1, 5, 9}), Sketch("RRRR/abbc"));
    // Swapped edges are put in order without mirroring, so this is columns 1 to 3 of row 0. The
    // next area has no width and draws nothing.
    EXPECT_EQ(DrawnOver(red, *blended, {4, 1, 1, 0}), Sketch("RaRc/RRRR"));
    EXPECT_EQ(DrawnOver(red, *blended, {1, 0, 1, 2}), red);
}

TEST(PngPixels, AreReadAndWrittenInEveryKindOfStore) {
    struct Case {
        Bytes Chunks;
        TColor Second, Written, ReadBack;
    };
    // A written colour becomes the nearest the store can hold: 80 turns into the 2-bit level 85,
    // and a dark green into the palette's green entry, which is closer than red.
    const Case cases[] = {
        {Join({Ihdr({2, 1}, 2, Gray), Idat({0, 0b00'11'0000})}), 0xFFFFFF, 0x505050, 0x555555},
        {Join({Ihdr({2, 1}, 4, Palette), kRedRedGreen, Idat({0, 0x01})}), 0x0000FF, 0x001000, 0x00FF00},
        {Join({Ihdr({2, 1}, 8, GrayAlpha), Idat({0, 0, 0, 7, 0})}), 0x070707, 0x030201, 0x010101},
        {Join({Ihdr({2, 1}, 8, Rgb), Idat({0, 0, 0, 0, 1, 2, 3})}), 0x030201, 0x060504, 0x060504},
    };
    for (const Case& c : cases) {
        const auto picture = Opened(PngFile({c.Chunks}));
        picture->WritePixel(0, 0, c.Written);
        // Row 1 lies outside the picture, so this write must change nothing; reading column 2
        // below gives 0.
        picture->WritePixel(0, 1, c.Written);
        EXPECT_EQ(picture->ReadPixel(0, 0), c.ReadBack);
        EXPECT_EQ(picture->ReadPixel(1, 0), c.Second);
        EXPECT_EQ(picture->ReadPixel(2, 0), 0);
    }
}

TEST(PngPixels, KeepTheirPlaceWhenThePictureIsResized) {
    const auto picture = Opened(PngFile({Ihdr({3, 1}, 8, GrayAlpha), Idat({0, 'a', 255, 'b', 0, 'c', 255})}));
    // Narrowing discards 'c' for good. Widening again adds opaque black, while 'b' keeps its alpha
    // of 0 and still shows the blue.
    picture->SetWidth(2);
    picture->ResizeImage({3, 2});
    EXPECT_EQ(OverBlue(*Opened(Saved(*picture))), Sketch("aBK/KKK"));
    EXPECT_THROW(picture->SetHeight(0), EPNGInvalidNewSize);
    EXPECT_THROW(TPngPicture().ResizeImage({1, 1}), EPNGHeaderNotPresent);
}

TEST(PngPixels, PassThroughTheClipboardOverWhite) {
    const auto picture = Opened(PngFile({Ihdr({1, 2}, 8, GrayAlpha), Idat({0, 'a', 255, 0, 'b', 0})}));
    TPngPicture pasted;
    pasted.LoadFromClipboardFormat(picture->SaveToClipboardFormat());
    // The white pixel shows that transparency was already flattened on the way through the
    // clipboard; had it survived, blue would show.
    EXPECT_EQ(OverBlue(pasted), Sketch("a/W"));
}

}  // namespace
}  // namespace velk::png_test
