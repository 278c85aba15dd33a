/*
 * Checks that an image keeps its pixels, palette and alpha while its storage, format or size
 * changes. Many tests paint a small picture from letters, run one operation and read the picture
 * back, so the comparison is by colour and does not depend on the pixel format. A letter with no
 * colour of its own gives a gray of its character code. Where a bitmap is wrapped, the caller and
 * the container share it, and a change on one side must show on the other.
 */
#include "core/image/alpha_mask.h"
#include "core/image/dib_holder.h"
#include "support/containers.h"
#include "support/files.h"

namespace velk {
namespace {

using Align = TImageContainer::Align;

constexpr TPixelFormatKind kFormats[] = {px1Bit, px8Palette, px8Gray, px16Gray, pxRGB24,
                                         px32f,  pxCMYK,     pxRGB48, pxCIELab, pxRGB32};

TEST(Container, KeepsItsPictureInEveryPlace) {
    TImageContainer image;
    // Must be set before Paint, whose allocation compares the picture's size with it and so goes
    // to the temporary file.
    image.FileThreshold = 0;
    Paint(image, Sketch("RGB/CMY"), px8Palette);
    image.GetAlphaPlane()->FillArea(1, 0, 1, 1, 0);
    EXPECT_EQ(image.GetLocation(), slTempFile);
    EXPECT_EQ(PictureOf(image), Sketch("RGB/CMY"));

    EXPECT_EQ(PictureOf(*image.AsTBitmap()), Sketch("RGB/CMY"));
    image.FileThreshold = 1000;
    image.SetLocation(slMemoryBlock);
    EXPECT_EQ(PictureOf(image), Sketch("RGB/CMY"));
    EXPECT_EQ(AlphaOf(image), Sketch("WKW/WKW"));
    // Row 1 is asked, not row 0, because its address also depends on the distance between rows; an
    // aligned start of the block is not enough.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(image.GetScanLine(1).data()) % 64, 0u);
}

TEST(Container, ChoosesItsPlaceBySizeAtEveryAllocationAndKeepsAnUnchangedShape) {
    TImageContainer image;
    image.FileThreshold = 12;  // One row of 3 pixels with its padding
    // Rows of 3, 2 and 5 pixels take 12, 8 and 16 bytes. The 12 bytes equal the threshold, and
    // there the place depends on what came before: memory after the 8 bytes, the file after the 16
    // and at the first allocation.
    const std::pair<int, TStorageLocation> widths[] = {
        {3, slTempFile}, {2, slMemoryBlock}, {3, slMemoryBlock}, {5, slTempFile}, {3, slTempFile}};
    for (const auto& [width, location] : widths) {
        ASSERT_TRUE(image.Allocate(width, 1, pxRGB24));
        EXPECT_EQ(image.GetLocation(), location) << width;
    }

    Paint(image, Sketch("RG"));
    ASSERT_TRUE(image.Allocate(2, 1, pxRGB24));
    EXPECT_EQ(PictureOf(image), Sketch("RG"));
    image.ForceReallocate = true;
    ASSERT_TRUE(image.Allocate(2, 1, pxRGB24));
    EXPECT_EQ(PictureOf(image), Sketch("KK"));
}

TEST(Container, FallsBackOnEverSmallerFragments) {
    constexpr RowLayout kLayout{.RowBytes = 1 << 20, .Height = 100};
    const auto atMost = [](uint64_t limit) {
        return [=](uint64_t size) { return size <= limit ? GlobalAllocZeroed(size) : MemoryBlock(); };
    };
    const std::unique_ptr<RowStore> rows = AllocateFragments(kLayout, atMost(13 << 20));
    ASSERT_TRUE(rows);
    // The last byte is the one that would fall outside a fragment cut too short. The rows are all
    // written before the first is read, so two rows sharing memory would show the later number.
    for (int y = 0; y < kLayout.Height; ++y) rows->Row(y, afWrite).back() = y;
    for (int y = 0; y < kLayout.Height; ++y) EXPECT_EQ(rows->Row(y, afRead).back(), y);
    EXPECT_FALSE(AllocateFragments(kLayout, atMost(12 << 20))) << "the next size is below 10 MB";
}

TEST(Container, FollowsAndReshapesTheCallersBitmap) {
    TBitmap bitmap({2, 1}, pf8bit);
    TImageContainer image;
    image.WrapTBitmap(&bitmap, true);
    EXPECT_EQ(image.GetPixelFormat(), px8Palette);
    bitmap.SetPalette(GrayRamp());
    EXPECT_EQ(image.GetPixelFormat(), px8Gray);

    // The wrapped bitmap takes 8-bit gray in place of 16-bit and the call still succeeds, so a
    // caller has to read the format back.
    ASSERT_TRUE(image.Allocate(3, 1, px16Gray));
    EXPECT_EQ(image.GetPixelFormat(), px8Gray);
    image.FillArea(0, 0, 0, 0, 'a');
    image.SetPixelFormat(pxRGB24);
    EXPECT_EQ(bitmap.GetPixelFormat(), pf24bit);
    EXPECT_EQ(PictureOf(bitmap), Sketch("aWW"));

    for (const TPixelFormatKind refused : {px32f, pxCMYK, pxRGB48, pxCIELab}) {
        ASSERT_TRUE(image.Allocate(3, 1, pxRGB24));
        EXPECT_FALSE(image.Allocate(3, 1, refused));
        EXPECT_TRUE(image.IsEmpty() && bitmap.IsEmpty()) << static_cast<int>(refused);
    }
}

TEST(Container, TakesEveryWrappedFormatAndKeepsItsAlphaTheBitmapsSize) {
    const std::pair<TPixelFormat, TPixelFormatKind> cases[] = {
        {pf1bit, px1Bit}, {pf4bit, pxRGB24}, {pf16bit, pxRGB24}, {pf32bit, pxRGB32}};
    for (const auto& [platformFormat, format] : cases) {
        TBitmap bitmap({2, 1}, platformFormat);
        TImageContainer image;
        image.WrapTBitmap(&bitmap, true);
        EXPECT_EQ(image.GetPixelFormat(), format);
        EXPECT_EQ(PictureOf(image), Solid({2, 1}, kWhite)) << static_cast<int>(format);

        // Creates the plane at 2 x 1. The bitmap then grows without a call to the container, and
        // the next request has to notice the new size.
        image.GetAlphaPlane();
        bitmap.SetSize({3, 2});
        EXPECT_EQ(image.GetAlphaPlane()->GetSize(), (TSize{3, 2}));
    }
}

TEST(Container, RefusesSizesThatCannotBe) {
    // The last two are too large in different ways. INT32_MAX pixels of 6 bytes exceed a 32-bit
    // row size, while INT32_MAX / 8 pixels make a row of 1,610,612,730 bytes, which fits, and only
    // the product with the height is impossible.
    for (const TSize size : {TSize{0, 1}, {1, -1}, {INT32_MAX, 1}, {INT32_MAX / 8, INT32_MAX}})
        EXPECT_TRUE(TImageContainer(size.Width, size.Height, pxRGB48).IsEmpty()) << size.Width;
}

TEST(Container, ConvertsBetweenAllFormats) {
    for (const TPixelFormatKind from : kFormats) {
        for (const TPixelFormatKind to : kFormats) {
            TImageContainer image;
            Paint(image, Sketch("KWWKWKKWW/WKKWKWWKK"), from);
            image.SetPixelFormat(to);
            EXPECT_EQ(PictureOf(image), Sketch("KWWKWKKWW/WKKWKWWKK"))
                << static_cast<int>(from) << " to " << static_cast<int>(to);
            EXPECT_EQ(GetPixelAsRGB(image, 8, 0), kWhite);
            EXPECT_TRUE(IsGrayImage(image));
        }
    }
    TImageContainer image;
    // 127 and 128 lie on either side of the 1-bit threshold and have to part into black and white.
    Paint(image, Sketch("\x7F\x80"), px1Bit);
    EXPECT_EQ(PictureOf(image), Sketch("KW"));
    Paint(image, Gradient({40, 40}), px8Palette);
    EXPECT_TRUE(LooksLike(PictureOf(image), Gradient({40, 40}), 40));
    EXPECT_FALSE(IsGrayImage(image));
}

TEST(Container, ImportsEveryPlatformFormat) {
    // The last column shows how short channels are widened with zero bits: 5 bits give 31 * 8 =
    // 248, and 6 bits give 63 * 4 = 252.
    const std::tuple<TPixelFormat, TPixelFormatKind, Bgr> cases[] = {
        {pf1bit, px1Bit, kWhite},          {pf4bit, px8Palette, kWhite},
        {pf15bit, pxRGB24, MakeGray(248)}, {pf16bit, pxRGB24, MakeRGB(248, 252, 248)},
        {pf32bit, pxRGB32, kWhite},
    };
    for (const auto& [platformFormat, format, white] : cases) {
        TBitmap bitmap({3, 2}, platformFormat);
        TImageContainer image;
        image.Assign(bitmap);
        EXPECT_EQ(image.GetPixelFormat(), format);
        EXPECT_EQ(PictureOf(image), Solid({3, 2}, white));
    }
    TDibHolder dib;
    EXPECT_FALSE(dib.Allocate(2, 1, px8Gray));
    ASSERT_TRUE(dib.Allocate(2, 1, pxRGB24));
    dib.Canvas().FillRect({1, 0, 2, 1}, MakeRGB(255, 0, 0));
    TDibHolder copy;
    copy.Assign(dib);
    copy.Assign(TDibHolder());
    TImageContainer image;
    image.AssignFromDib(&copy);
    EXPECT_EQ(PictureOf(image), Sketch("KR")) << "an empty holder is not copied";

    // A bitmap holds only 1, 24 and 32 bits, so the source is changed first.
    TBitmap source({3, 2}, pf8bit);
    image.AsTBitmap();
    image.Assign(source);
    EXPECT_EQ(source.GetPixelFormat(), pf24bit);
    EXPECT_EQ(image.GetPixelFormat(), pxRGB24);
    EXPECT_EQ(PictureOf(image), Solid({3, 2}, kWhite));
}

TEST(Container, AssignCopiesPaletteAndAlpha) {
    TImageContainer source, copy;
    Paint(source, Sketch("RG"), px8Palette);
    source.GetAlphaPlane()->Fill('a');
    copy.Assign(source);
    // Recolours the source's first pixel without touching its index. The copy stays RG only if it
    // has a palette of its own.
    source.SetPaletteColor(0, kWhite);
    EXPECT_EQ(PictureOf(copy), Sketch("RG"));
    EXPECT_EQ(AlphaOf(copy), Sketch("aa"));
    EXPECT_EQ(copy.GetPaletteColor(256), kBlack);

    // An empty source empties a container, but leaves a bitmap as it is.
    copy.Assign(TImageContainer());
    EXPECT_TRUE(copy.IsEmpty());
    source.AsTBitmap();
    source.Assign(TImageContainer());
    EXPECT_EQ(PictureOf(source), Sketch("WG"));
}

TEST(Container, FillsEveryRowAndTellsWhetherThatMadeItOpaque) {
    struct Case {
        TPixelFormatKind Format;
        double Value;
        Bytes Row;
        bool Opaque;
    };
    // A byte still at 7 was not written: the padding after 6 or 18 bytes of 16-bit samples, and
    // the fourth byte of a 32-bit pixel. Rows of 1 and 8 bits are filled to their end. Opaque is
    // expected where the value is the format's largest, so 254 and green do not give it.
    const Case cases[] = {
        {px1Bit, 1, Bytes(4, 0xFF), true},
        {px8Gray, 254, Bytes(4, 0xFE), false},
        {px16Gray, 65535, Join({Bytes(6, 0xFF), Bytes(2, 7)}), true},
        {px32f, 1, {0, 0, 0x80, 0x3F, 0, 0, 0x80, 0x3F, 0, 0, 0x80, 0x3F}, true},
        {pxRGB48, ToPlatformColor(kWhite), Join({Bytes(18, 0xFF), Bytes(2, 7)}), true},
        {pxRGB32, ToPlatformColor(MakeRGB(0, 255, 0)), {0, 255, 0, 7, 0, 255, 0, 7, 0, 255, 0, 7}, false},
    };
    for (const Case& c : cases) {
        TImageContainer image(3, 3, c.Format);
        for (int y = 0; y < 3; ++y) std::ranges::fill(image.GetScanLine(y), 7);
        image.Fill(c.Value);
        for (int y = 0; y < 3; ++y) EXPECT_EQ(ToBytes(image.GetScanLine(y)), c.Row) << static_cast<int>(c.Format);
        EXPECT_EQ(image.Opaque, c.Opaque) << static_cast<int>(c.Format);
    }
    TImageContainer gray(2, 1, px32f);
    gray.FillArea(0, 0, 1, 0, 0.5);
    EXPECT_EQ(ViewAs<float>(gray.GetScanLine(0))[1], 0.0F) << "an area takes whole values only";
}

TEST(Container, ClampsAreas) {
    for (const TPixelFormatKind format : {px1Bit, px8Gray, pxRGB48}) {
        TImageContainer source, target;
        Paint(source, Sketch("KKWKW/WWWWW"), format);
        Paint(target, Sketch("KKKK/KKKK"), format);
        // The points are source, then destination. Source columns 0 and 1 would land at -2 and -1
        // and are dropped, columns 2 to 4 (WKW) land at 0 to 2, and source row 1 would land below
        // the target.
        source.CopyAreaTo(target, {0, 0}, {-2, 1}, {99, 99});
        EXPECT_EQ(PictureOf(target), Sketch("KKKK/WKWK"));
        target.MoveArea(0, 1, 2, 1, {1, 0}, 0);
        EXPECT_EQ(PictureOf(target), Sketch("KWKW/KKKK"));
    }
    TImageContainer mono, gray, target;
    Paint(mono, Sketch("WKW"), px1Bit);
    Paint(gray, Sketch("WWW"), px8Gray);
    Paint(target, Sketch("RRRR"));
    gray.CopyAreaTo(target, {}, {}, {3, 1});
    mono.CopyAreaTo(target, {1, 0}, {2, 0}, {9, 1});
    EXPECT_EQ(PictureOf(target), Sketch("RRKW")) << "only 1 bit goes into another format";
}

TEST(Container, ResizesItsCanvasAndKeepsItsPalette) {
    // Centring halves the difference in width towards zero: 3 spare columns put 1 on the left and
    // 2 on the right. A smaller canvas cuts by the same alignment, so width 1 keeps the middle
    // pixel and End keeps the right ones.
    const std::tuple<TSize, Align, std::string_view> cases[] = {
        {{6, 1}, Align::Center, "WRGBWW"},
        {{4, 2}, Align::End, "WWWW/WRGB"},
        {{2, 1}, Align::End, "GB"},
        {{1, 1}, Align::Center, "G"},
    };
    TImageContainer image;
    for (const auto& [size, align, expected] : cases) {
        Paint(image, Sketch("RGB"));
        image.ResizeCanvas(size, ToPlatformColor(kWhite), 0, align, align);
        EXPECT_EQ(PictureOf(image), Sketch(expected));
    }
    Paint(image, Sketch("RGB/BGR"), px8Palette);
    image.GetAlphaPlane();
    image.SetWidth(2);
    image.SetHeight(1);
    EXPECT_EQ(PictureOf(image), Sketch("RG"));
    EXPECT_EQ(AlphaOf(image), Sketch("WW"));

    TBitmap bitmap = BitmapOf(Sketch("RG"));
    image.WrapTBitmap(&bitmap, true);
    image.GetAlphaPlane()->FillArea(0, 0, 0, 0, 0);
    // The new column goes in front and moves the cleared alpha value from x = 0 to x = 1.
    // SetHeight then adds a white row below, again in the caller's bitmap.
    image.ResizeCanvas({3, 1}, ToPlatformColor(kBlack), 0, Align::End, Align::Start);
    image.SetHeight(2);
    EXPECT_EQ(PictureOf(bitmap), Sketch("KRG/WWW"));
    EXPECT_EQ(AlphaOf(image).Size, (TSize{3, 2}));
    EXPECT_EQ(AlphaOf(image).At(1, 0), kBlack);
}

TEST(Container, BlendsAndMergesAlpha) {
    TImageContainer image, other(1, 1, px8Gray);
    Paint(image, Solid({1, 1}, MakeGray(200)));
    image.GetAlphaPlane()->Fill(20);
    other.GetAlphaPlane()->Fill(128);
    other.MergeAlphaArea(image, {}, {}, {1, 1});
    EXPECT_EQ(image.GetAlphaAt(0, 0), 128);
    // Alpha 128 takes half of each colour: (200 * 128 + 100 * 128) / 256 = 150.
    image.DropAlpha(true, ToPlatformColor(MakeGray(100)));
    EXPECT_EQ(GetPixelAsRGB(image, 0, 0), MakeGray(150));
    EXPECT_FALSE(image.HasAlpha());
    EXPECT_EQ(image.GetAlphaAt(0, 0), 255) << "a new alpha plane is opaque";
}

TEST(AlphaMask, TracksItsBoxAndFullnessAndBecomesAPlane) {
    for (const unsigned bits : {1, 8}) {
        TAlphaMask mask, copy;
        mask.AllocateBits(10, 2, bits);
        mask.SetValue(9, 0, 255);
        mask.SetValue(2, 1, 255);
        // Lies just outside the 10 columns and must be ignored, or the box would reach to 10.
        mask.SetValue(10, 1, 255);
        EXPECT_EQ(mask.Box, (TAlphaMask::Bounds{2, 0, 9, 1}));

        TImageContainer image(10, 2, pxRGB24);
        image.GetAlphaPlane()->AssignFromMask(&mask);
        EXPECT_EQ(AlphaOf(image), Sketch("KKKKKKKKKW/KKWKKKKKKK"));
        image.GetAlphaPlane()->StoreToMask(copy);
        copy.RecomputeBox();
        EXPECT_EQ(copy.Box, mask.Box);

        mask.FillAll(255);
        mask.RecheckFull();
        EXPECT_TRUE(mask.Full);
        // Clears the very last pixel, so a check that stops early would still report a full mask.
        mask.SetValue(9, 1, 0);
        mask.RecheckFull();
        EXPECT_FALSE(mask.Full);
    }
}

}  // namespace
}  // namespace velk
