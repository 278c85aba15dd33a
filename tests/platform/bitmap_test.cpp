/*
 * Checks the bitmap class and what is built on it: pixel formats and resizing, handles shared with
 * outside code, stretched drawing and the Exif orientations. Pictures written as letters, with '/'
 * between rows, go in through BitmapOf and come back through PictureOf for comparison. The handle
 * tests follow ownership from the bitmap to the caller and on to another bitmap.
 */
#include "platform/graphics/bitmap.h"

#include "platform/graphics/canvas.h"
#include "platform/graphics/orientation.h"
#include "support/pictures.h"

namespace velk {
namespace {

TEST(Bitmap, KeepsItsPictureThroughEveryFormatAndGrowsWhite) {
    for (const TPixelFormat format : {pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit}) {
        // One bit can't hold the coloured sketch, so that format gets a black and white one. The
        // coloured sketch has no white of its own, yet the added pixels must be white in the
        // palette formats too.
        TBitmap bitmap = BitmapOf(Sketch(format == pf1bit ? "KWK/WKK" : "RGB/CMK"));
        bitmap.SetPixelFormat(format);
        bitmap.SetSize({4, 3});
        EXPECT_EQ(PictureOf(bitmap), Sketch(format == pf1bit ? "KWKW/WKKW/WWWW" : "RGBW/CMKW/WWWW"))
            << StoredBitsOf(format);
    }
    // New 32-bit pixels are white with alpha 0, not opaque.
    EXPECT_EQ(TBitmap({1, 1}, pf32bit).Row<Bgra>(0)[0], (Bgra{255, 255, 255, 0}));
}

TEST(Bitmap, LosesNoRowToTheMemoryThatAConversionGivesBack) {
    const Picture picture = Gradient({1001, 1500});
    TBitmap bitmap = BitmapOf(picture);
    bitmap.SetPixelFormat(pf32bit);
    EXPECT_TRUE(PictureOf(bitmap) == picture);
}

TEST(BitmapHandles, RefuseImpossibleSizes) {
    // At three bytes a pixel, 26755 x 26755 needs 2,147,490,075 bytes, slightly more than
    // INT32_MAX; the last size would overflow far sooner.
    for (const TSize size : {TSize{0, 1}, {1, -1}, {26755, 26755}, {INT32_MAX, INT32_MAX}})
        EXPECT_EQ(VelkHandleCreate(size.Width, size.Height), 0u) << size.Width;
}

TEST(BitmapHandles, LiveAsLongAsTheirOwnerWants) {
    VelkPixels pixels{};
    TBitmap bitmap = BitmapOf(Sketch("RG"));
    const VelkBitmapHandle kept = bitmap.GetHandle();
    // Resizing ends the handle given out before, so it can be neither read nor handed back.
    bitmap.SetWidth(3);
    EXPECT_FALSE(VelkHandleGetPixels(kept, &pixels));
    EXPECT_FALSE(bitmap.SetHandle(kept));

    // Deleting the handle of a bitmap that still owns it does no harm to the bitmap: the handle
    // released next has readable pixels.
    VelkHandleDelete(bitmap.GetHandle());
    const VelkBitmapHandle released = bitmap.ReleaseHandle();
    EXPECT_TRUE(bitmap.IsEmpty());
    ASSERT_TRUE(VelkHandleGetPixels(released, &pixels));
    // Pixels are stored blue, green, red, so byte 2 is the red of the first pixel.
    EXPECT_EQ(pixels.TopRow[2], 255);

    // The temporary bitmap takes over the handle and frees it when this statement ends.
    ASSERT_TRUE(TBitmap().SetHandle(released));
    EXPECT_FALSE(VelkHandleGetPixels(released, &pixels));
}

Picture Stretched(const Picture& picture, TSize size, TRect area, StretchMode mode) {
    TBitmap target(size, pf24bit);
    TCanvas(target, mode).StretchDraw(area, BitmapOf(picture));
    return PictureOf(target);
}

TEST(Canvas, HalfToneIsTheExactAreaAverage) {
    const auto grays = [](TSize size, std::initializer_list<uint8_t> levels) {
        Picture picture{.Size = size};
        for (const uint8_t level : levels) picture.Pixels.push_back(MakeGray(level));
        return picture;
    };
    // Shrinking three pixels to two makes each target pixel cover 1.5 sources: (0 + 90 / 2) / 1.5
    // = 30 and (90 / 2 + 255) / 1.5 = 200. The four-pixel average of 64.5 rounds up to 65.
    const std::pair<Picture, Picture> cases[] = {
        {grays({3, 1}, {0, 90, 255}), grays({2, 1}, {30, 200})},
        {grays({1, 3}, {0, 90, 255}), grays({1, 2}, {30, 200})},
        {grays({2, 2}, {0, 1, 2, 255}), grays({1, 1}, {65})},
        {grays({2, 1}, {0, 100}), grays({3, 1}, {0, 50, 100})},
    };
    for (const auto& [source, expected] : cases)
        EXPECT_EQ(Stretched(source, expected.Size, TRect::Of(expected.Size), StretchMode::HalfTone), expected);
}

TEST(Canvas, ClipsWithoutMovingThePicture) {
    for (const StretchMode mode : {StretchMode::NearestPixel, StretchMode::HalfTone}) {
        // The area is 4x4, so a source pixel covers 2x2. Its first column and row fall outside,
        // which leaves one column of R and two of G, and column 3 lies past the right edge.
        EXPECT_EQ(Stretched(Sketch("RG/BK"), {4, 2}, {-1, -1, 3, 3}, mode), Sketch("RGGW/BKKW"));
        EXPECT_EQ(Stretched(Sketch("RG/BK"), {2, 2}, {-1, 1, 1, 3}, mode), Sketch("WW/GW"));
    }
}

TEST(Orientation, MovesPixelsAsExifDefines) {
    // Entries follow the tag numbers from 1; the last four swap width and height.
    const char* expected[] = {"RGB/CMY",  "BGR/YMC",  "YMC/BGR",  "CMY/RGB",
                              "RC/GM/BY", "CR/MG/YB", "YB/MG/CR", "BY/GM/RC"};
    for (int tag = 1; tag <= 8; ++tag) {
        TBitmap bitmap = BitmapOf(Sketch("RGB/CMY"));
        Reorient(bitmap, OrientationFromTag(tag));
        EXPECT_EQ(PictureOf(bitmap), Sketch(expected[tag - 1])) << tag;
    }
}

TEST(Orientation, TurnsAddUpAcrossTilesAndOddSides) {
    TBitmap bitmap = BitmapOf(Gradient({131, 67}));
    // A quarter, a half and another quarter make a full circle, so the picture must return
    // unchanged.
    for (const auto turn : {Orientation::TurnClockwise, Orientation::HalfTurn, Orientation::TurnClockwise})
        Reorient(bitmap, turn);
    EXPECT_EQ(PictureOf(bitmap), Gradient({131, 67}));
}

}  // namespace
}  // namespace velk
