/*
 * Checks how an image is drawn onto another: placing and clipping, mixing by alpha, colour
 * settings, filters and blend formulas. The drawing tests go through one helper that paints the
 * target, stretches the whole source over a rectangle and returns the target, so pixels outside
 * the rectangle show whether they were left alone. The blend formulas are called directly on pairs
 * of colours.
 */
#include "support/containers.h"

namespace velk {
namespace {

Picture Rendered(const TImageContainer& source, std::string_view under, TRect to, const RenderOptions& options = {}) {
    TImageContainer dest;
    Paint(dest, Sketch(under));
    source.StretchRender(dest, to, TRect::Of(source.GetSize()), options);
    return PictureOf(dest);
}

TEST(StretchRender, MapsAndClips) {
    // Target column 0 reads source column 1 and column 1 reads column 0. The entry 2 is past the
    // two source columns, so drawing ends there and the rest keeps its dots.
    RenderTables mirrored{.ColumnTable = {1, 0, 2}};
    struct Case {
        const char* Name;
        TRect To;
        RenderOptions Options;
        const char* Expected;
    };
    // Rectangles exclude their right and bottom edges and may reach outside the 4 x 3 target. In
    // the first case source column 0 falls at x = -1 and the lower row at y = 3, which leaves only
    // G.
    const Case cases[] = {
        {"cut at the left and the bottom", {-1, 2, 1, 4}, {}, "..../..../G..."},
        {"enlarged", {0, 0, 4, 4}, {}, "RRGG/RRGG/BBWW"},
        {"enlarged with repeated rows", {0, 0, 4, 4}, {.RowRepeat = true}, "RRGG/RRGG/BBWW"},
        {"shrunk", {1, 1, 2, 2}, {}, "..../.R../...."},
        {"clipped", {0, 0, 4, 4}, {.Clip = TRect{1, 1, 3, 9}}, "..../.RG./.BW."},
        {"outside", {4, 0, 6, 2}, {}, "..../..../...."},
        {"given columns end with the source", {0, 0, 4, 2}, {.Tables = &mirrored}, "GR../WB../...."},
    };
    for (const TPixelFormatKind format : {pxRGB24, px8Palette, pxRGB32, pxRGB48}) {
        TImageContainer source;
        Paint(source, Sketch("RG/BW"));
        source.SetPixelFormat(format);
        for (const Case& c : cases)
            EXPECT_EQ(Rendered(source, "..../..../....", c.To, c.Options), Sketch(c.Expected)) << c.Name;
    }
}

TEST(StretchRender, MixesByTheLesserOfAlphaAndTransparency) {
    TImageContainer source;
    Paint(source, Sketch("WWW"), px1Bit);
    Paint(*source.GetAlphaPlane(), Sketch("WAK"), px8Gray);
    source.GetAlphaPlane()->RecheckOpaque();
    const TRect all = TRect::Of(source.GetSize());
    EXPECT_EQ(Rendered(source, "KKK", all), Sketch("WWW"));
    EXPECT_EQ(Rendered(source, "KKK", all, {.UseAlpha = true}), Sketch("W@K"));
    // The alphas are 255, 65 and 0. The limit of 100 lowers only the first: 255 * 100 / 256 gives
    // 99, the letter c, while 255 * 65 / 256 gives 64, the sign @, as before.
    EXPECT_EQ(Rendered(source, "KKK", all, {.UseAlpha = true, .Transparency = 100}), Sketch("c@K"));
    source.GetAlphaPlane()->Opaque = true;
    EXPECT_EQ(Rendered(source, "KKK", all, {.UseAlpha = true}), Sketch("WWW")) << "an opaque plane goes unread";
}

TEST(StretchRender, AppliesDisplaySettingsAndFilters) {
    TImageContainer source;
    Paint(source, Sketch("adx"), px8Gray);
    source.DisplayLow = 99;
    source.DisplayHigh = 103;
    // 97 is below the range and 120 above it. 100 lies a quarter of the way from 99 to 103, and
    // 255 / 4 gives 63, the question mark.
    EXPECT_EQ(Rendered(source, "...", {0, 0, 3, 1}), Sketch("K?W"));

    Paint(source, Solid({1, 1}, MakeGray(100)));
    source.ContrastAmount = 10;
    source.ChannelOffsets = {10, 0, -90};
    // The offset comes first and contrast 10 then doubles the distance from 128: red 110 gives 92,
    // green 100 gives 72, and blue 10 would give -108 and stops at 0. Contrast first would make
    // red 82.
    EXPECT_EQ(Rendered(source, "K", {0, 0, 1, 1}).At(0, 0), MakeRGB(92, 72, 0));
    EXPECT_EQ(Rendered(source, "2", {0, 0, 1, 1}, {.Blend = TBlendMode::Add}).At(0, 0), MakeRGB(142, 122, 50));
    source.SetPixelFormat(pxRGB48);
    source.ChannelOffsets = {2560, 0, -23040};
    EXPECT_EQ(Rendered(source, "K", {0, 0, 1, 1}).At(0, 0), MakeRGB(92, 72, 0));

    TImageContainer edge;
    Paint(edge, Sketch("KW"));
    EXPECT_EQ(Rendered(edge, "....", {0, 0, 4, 1}), Sketch("KKWW"));
    const int between = Rendered(edge, "....", {0, 0, 4, 1}, {.Filter = 1}).At(1, 0).G;
    EXPECT_TRUE(between > 0 && between < 255) << between;

    Paint(edge, Sketch("KW"), px1Bit);
    const Picture mono = Rendered(edge, "....", {0, 0, 4, 1}, {.Filter = 12});
    EXPECT_TRUE(std::ranges::all_of(mono.Pixels, [](Bgr pixel) { return pixel == kBlack || pixel == kWhite; }));
    Paint(*edge.GetAlphaPlane(), Sketch("WK"), px8Gray);
    const Picture faded = Rendered(edge, "RRRR", {0, 0, 4, 1}, {.UseAlpha = true, .Filter = 12});
    EXPECT_EQ(faded.At(0, 0), kBlack);
    EXPECT_EQ(faded.At(3, 0), MakeRGB(255, 0, 0));
}

TEST(BlendOperators, FollowTheirFormulas) {
    // 200 over 100, in the order of the modes.
    const int expected[] = {200, 78,  222, 100, 200, 100, 144, 210, 157, 244, 134, 189, 255, 57,  185, 156, 255,
                            45,  181, 255, 135, 225, 100, 200, 100, 156, 0,   236, 64,  172, 150, 134, 255, 115};
    // The position in the table is the number of the mode, so a new mode in the middle shifts the
    // later values.
    for (size_t mode = 0; mode < std::size(expected); ++mode)
        EXPECT_EQ(SelectBlendOperator(TBlendMode(mode))(MakeGray(200), MakeGray(100)).G, expected[mode]) << mode;

    using enum TBlendMode;
    const Bgr red = MakeRGB(255, 0, 0), darkBlue = MakeRGB(0, 0, 102);
    // Each row holds top, base and result. Dodge, burn and divide are given the colours that would
    // make their divisor zero. The hue family keeps lightness: dark blue has (102 + 0) / 2 = 51,
    // and full red at 51 is (102, 0, 0).
    const std::tuple<TBlendMode, Bgr, Bgr, Bgr> cases[] = {
        {TBlendMode(38), red, kWhite, red},
        {TBlendMode(129), kWhite, kWhite, MakeGray(254)},
        {Exclusion, kWhite, kWhite, MakeGray(2)},
        {ColorDodge, kWhite, kBlack, kWhite},
        {ColorBurn, kBlack, kWhite, kBlack},
        {Divide, kBlack, darkBlue, darkBlue},
        {RedOnly, kWhite, kBlack, red},
        {SoftLight, kBlack, MakeGray(144), MakeGray(97)},
        {Hue, red, darkBlue, MakeRGB(102, 0, 0)},
        {Saturation, kWhite, darkBlue, MakeGray(51)},
        {Color, red, MakeGray(51), MakeRGB(102, 0, 0)},
        {HueAndLightness, red, darkBlue, red},
    };
    for (const auto& [mode, top, base, result] : cases)
        EXPECT_EQ(SelectBlendOperator(mode)(top, base), result) << static_cast<int>(mode);
}

}  // namespace
}  // namespace velk
