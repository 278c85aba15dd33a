/*
 * Checks the pixel code against small pictures whose right answers are written out, or against
 * what the platform's own code makes of the same picture. Most tests paint a picture into a
 * TImageContainer, run one turn, reduction or resampling on it, and read it back with PictureOf,
 * and with AlphaOf where the alpha plane has to follow. Sketches give such pictures as text, in
 * which a slash starts the next row. The conversion and HSL tests need no container and work on
 * bare rows or single colors.
 */
#include "core/pixels/color_spaces.h"
#include "core/pixels/convert_color.h"
#include "core/pixels/few_colors.h"
#include "core/pixels/resample.h"
#include "core/pixels/turns.h"
#include "platform/graphics/orientation.h"
#include "support/containers.h"

namespace velk {
namespace {

TEST(ConvertColor, KnowsEachKindOfRow) {
    using enum RowKind;
    // In the InvertedCmyk row 255, 127, 0, 128 the last byte is the brightest channel, 128, and
    // the others are shares of it: red 128/128 gives 255, green 64/128 gives 127, blue gives 0.
    // Black keeps a 1 there rather than 0. The 48-bit rows keep the high byte of each channel,
    // which is the second byte in Rgb48 and the first in Rgb48Swapped. In the YCbCr row red would
    // exceed 255 and is clipped.
    const std::tuple<RowKind, Bytes, RowKind, Bytes> cases[] = {
        {Rgb, {1, 2, 3}, Bgr, {3, 2, 1}},
        {Bgr, {1, 2, 3}, Bgr, {1, 2, 3}},
        {Bgr, {0, 0, 0}, InvertedCmyk, {0, 0, 0, 1}},
        {Bgr, {0, 64, 128}, InvertedCmyk, {255, 127, 0, 128}},
        {InvertedCmyk, {255, 0, 127, 255}, Bgr, {127, 0, 255}},
        {Bgr, {0, 0, 255}, Gray, {53}},
        {Bgr, {0, 0, 255, 0, 255, 0, 255, 0, 0}, CieLab, {135, 80, 67, 223, 170, 83, 82, 79, 149}},
        {Bgr, {128, 128, 128}, CieLab, {136, 0, 0}},
        {CieLab, {128, 0, 0}, Bgr, {119, 119, 119}},
        {Rgb48, {0x34, 0x12, 0x78, 0x56, 0xBC, 0x9A}, Bgr, {0x9A, 0x56, 0x12}},
        {Rgb48Swapped, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}, Bgr, {0x9A, 0x56, 0x12}},
        {YCbCr, {255, 128, 255}, Bgr, {255, 164, 255}},
        {Gray, {9}, Bgr, {0, 0, 0}},
    };
    for (const auto& [sourceKind, source, targetKind, expected] : cases) {
        // The target starts as zeros, and the expected row alone sets its length.
        Bytes target(expected.size());
        DefaultConvertColor(source, sourceKind, target, targetKind, 99);
        EXPECT_EQ(target, expected);
    }
}

TEST(Hsl, LeadsBackToTheSameColor) {
    // Hue is a fraction of the full circle, so 2/3 is blue.
    EXPECT_EQ(HSLToRGB({2.0 / 3, 1, 0.5}), MakeRGB(0, 0, 255));
    // The way back must be exact for each pixel, without a tolerance for rounding.
    for (const Bgr color : Gradient({16, 16}).Pixels) EXPECT_EQ(HSLToRGB(RGBToHSL(color)), color);
}

TEST(Turns, AgreeWithThePlatformInEveryFormatAndPlace) {
    // Black and white exist in all the formats below, even with one bit. A row of 70 such pixels
    // takes 8 bytes and 6 bits, so it ends inside a byte.
    Picture picture = Solid({70, 11}, kBlack);
    for (size_t i = 0; i < picture.Pixels.size(); i += 1 + i % 7) picture.Pixels[i] = kWhite;
    for (const TPixelFormatKind format : {px1Bit, px8Palette, pxRGB24, pxRGB48}) {
        // EXIF defines 1 to 8; 0 and 9 lie just outside, and must be treated as OrientationFromTag
        // treats them.
        for (int orientation = 0; orientation <= 9; ++orientation) {
            TImageContainer image;
            if (format == pxRGB48) image.FileThreshold = 0;
            Paint(image, picture, format);
            // The same picture goes into the alpha plane, so one expected bitmap serves for both.
            Paint(*image.GetAlphaPlane(), picture, px8Gray);
            ApplyExifOrientation(image, orientation);

            TBitmap expected = BitmapOf(picture);
            Reorient(expected, OrientationFromTag(orientation));
            EXPECT_EQ(PictureOf(image), PictureOf(expected)) << orientation;
            EXPECT_EQ(AlphaOf(image), PictureOf(expected)) << orientation;
        }
    }
}

TEST(Turns, CountAnglesCounterClockwise) {
    // Turning "RG" by 90 degrees brings its right end to the top, hence "G/R". 405 is a full turn
    // and 45 degrees more, which is no quarter turn, and the picture is expected to stay as it
    // was.
    const std::pair<double, std::string_view> cases[] = {
        {90, "G/R"}, {-90, "R/G"}, {270, "R/G"}, {-180, "GR"}, {405, "RG"}};
    TImageContainer image, turned;
    for (const auto& [angle, expected] : cases) {
        Paint(image, Sketch("RG"));
        RotateImage(image, angle);
        EXPECT_EQ(PictureOf(image), Sketch(expected)) << angle;
    }
    // The image still holds "RG" from the last case. The two quarter turns alone would cancel out;
    // with the flip between them a mirror image remains.
    RotateImage90(image, turned);
    FlipImage(turned, FlipDirection::Vertical);
    RotateImage270(turned, image);
    EXPECT_EQ(PictureOf(image), Sketch("GR"));
}

TEST(FewColors, TwoBecomeBitsWithTheDarkerAsZero) {
    TImageContainer image;
    Paint(image, Sketch("YBY"));
    const TwoColorBitmap two = ConvertToTwoColorBitmap(image).value();
    EXPECT_EQ(PictureOf(*two.Bits), Sketch("WKW"));
    // ColorA belongs to the zero bits and ColorB to the ones, whichever comes first in the
    // picture.
    EXPECT_EQ((std::vector{two.ColorA, two.ColorB}), Sketch("BY").Pixels);
    // Exactly two colors are wanted: one gives no result, and neither do three.
    for (const std::string_view other : {"YYY", "YB/BR"}) {
        Paint(image, Sketch(other));
        EXPECT_FALSE(ConvertToTwoColorBitmap(image)) << other;
    }
    // Pure red and pure green are equally far from this color, 55 off in one channel and 200 in
    // another; the lower index is expected.
    EXPECT_EQ(NearestPaletteIndex(Sketch("KRGW").Pixels, MakeRGB(200, 200, 0)), 1);
}

TEST(Resample, GivesTheValuesOfItsFormulas) {
    struct Case {
        void (*Run)(const TImageContainer&, TImageContainer&);
        TPixelFormatKind From, To;
        std::string_view Source, Expected;
    };
    // The expected values are exact results, not what an even split suggests: "RG" stretched to
    // six pixels gives four R and two G. One-bit sources get an RGB target, as the gray levels
    // between black and white need more than a bit.
    const Case cases[] = {
        {ResampleNearest, px8Palette, px8Palette, "RG", "RRRRGG"},
        {Resample, pxRGB24, pxRGB24, "\x10\x50", "\x10\x20\x30\x20"},
        {Resample, px8Gray, px8Gray, "\x10\x20\x60\x70", "\x30\x60"},
        {Resample, px8Gray, px8Gray, "\x10\x30/\x50\x70", "\x20\x30/\x40\x50/\x60\x70/\x60\x70"},
        {Resample1Bit, px1Bit, pxRGB24, "KW", "K\x7FWW"},
        {Resample1Bit, px1Bit, pxRGB24, "WKKK/KKWW/KKKK/KKKK", "\x3F\x55/K\x38"},
    };
    for (const Case& c : cases) {
        const Picture expected = Sketch(c.Expected);
        // The size of the expected sketch sets the scale of the resampling.
        TImageContainer source, target(expected.Size.Width, expected.Size.Height, c.To);
        Paint(source, Sketch(c.Source), c.From);
        c.Run(source, target);
        EXPECT_EQ(PictureOf(target), expected);
    }
}

TEST(Resample, WorksOutTheTargetSizeAndCarriesAlpha) {
    // A side of -1 follows the other in the proportions of the source: 16 wide gives 48 * 16 / 64
    // = 12 high. A height of 0 comes out as the source's 48, and the width beside it as 1. Other
    // negative sides lose their sign, and -1 twice gives an empty picture.
    const std::pair<TSize, TSize> cases[] = {
        {{16, -1}, {16, 12}}, {{-1, 0}, {1, 48}}, {{-8, 3}, {8, 3}}, {{-1, -1}, {}}};
    for (const auto& [request, expected] : cases) {
        TImageContainer source(64, 48, pxRGB24), target;
        // The colors are left as the container made them, which reads as gray 128; an alpha of 0
        // can thus be told apart from them.
        source.GetAlphaPlane()->Fill(0);
        ResampleToSize(source, target, request.Width, request.Height);
        EXPECT_EQ(PictureOf(target), Solid(expected, MakeGray(128)));
        EXPECT_EQ(AlphaOf(target), Solid(expected, kBlack));
    }

    const std::tuple<TPixelFormatKind, TPixelFormatKind, std::string_view> formats[] = {
        {px1Bit, pxRGB24, "K\x7FWW/K\x7FWW"}, {px8Palette, px8Palette, "RRGG/RRGG"}};
    for (const auto& [from, to, expected] : formats) {
        TImageContainer source, target;
        Paint(source, Sketch(from == px1Bit ? "KW" : "RG"), from);
        ResampleToSize(source, target, 4, 2);
        // The target was given no format, so ResampleToSize has to choose it: one-bit sources grow
        // to RGB, while palette sources stay as they are and get no mixed colors.
        EXPECT_EQ(target.GetPixelFormat(), to);
        EXPECT_EQ(PictureOf(target), Sketch(expected));
    }
}

}  // namespace
}  // namespace velk
