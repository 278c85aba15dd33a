/*
 * Converts small rows of pixels between colour layouts and compares the bytes written. Convert
 * sets up a fresh manager for each conversion, source and target layouts and options first, since
 * the conversion works from them. The target starts out filled with a known byte, which shows what
 * was left untouched. Other tests check the Lab curve against its formula, the errors for layouts
 * and buffers that don't fit, and the building of palettes.
 */
#include "picture/color/color_manager.h"

#include <cmath>

#include "picture/graphic_support.h"

namespace velk {
namespace {

constexpr uint8_t kOld = 0x77;

struct Conversion {
    const char* Name;
    TColorLayout Source, Target;
    TColorOptionSet Options;
    // One entry holds interleaved pixels; several entries hold one channel each.
    std::vector<Bytes> Planes;
    size_t Count;
    // Its size is also the size of the target buffer, so the range error tests use it to offer too
    // little room.
    Bytes Expected;
    uint8_t Mask = kAllPixels;
};

Bytes Convert(const Conversion& c) {
    TColorManager manager;
    manager.SetSource(c.Source);
    manager.SetTarget(c.Target);
    // Both sides share the options, so SwapBytes applies to words read and to words written.
    manager.SourceOptions() = manager.TargetOptions() = c.Options;
    Bytes target(c.Expected.size(), kOld);
    manager.ConvertPixels(std::vector<ByteView>(c.Planes.begin(), c.Planes.end()), target, c.Count, c.Mask);
    return target;
}

// Words are scaled by 255 / 65535 and rounded down, not cut to their high byte: 0xFF00 gives 254
// and 0x8000 gives 127. Inks multiply: magenta 100 with black 55 leaves (255 - 100) * (255 - 55) /
// 255 = 121 for green. A layout may also have no row conversion and leave the target as it was, as
// with 4-bit RGB.
TEST(ColorManager, ConvertsRows) {
    // With these Lab options L runs from 0 to 255 and 128 is neutral for a and b. Without them L
    // is 0 to 100 and a, b are signed, so 0xEC means -20.
    const TColorOptionSet swap{.SwapBytes = true}, lab{.SwapBytes = true, .LabScaledL = true, .LabUnsignedAB = true};
    const TColorLayout rgba{schRGBA, 8, 4}, bgra{schBGRA, 8, 4}, bgr{schBGR}, cmyk{schCMYK, 8, 4};
    // Indexes are rescaled to the new depth: 4-bit 0xF and 1 become 255 and 17. Mask bits count
    // from the highest, and the source advances only at set bits. Mask 0x90 writes pixels 0 and 3,
    // so over the old 0x77 the 2-bit values 3 and 0 give 11 11 01 00, or 0xF4.
    const auto indexed = [](int bits) { return TColorLayout{schIndexed, bits, 1}; };
    // clang-format off
    const Conversion cases[] = {
        {"alpha dropped", rgba, bgr, {}, {{1, 2, 3, 4, 5, 6, 7, 8}}, 2, {3, 2, 1, 7, 6, 5}},
        {"alpha left alone", {schRGB}, bgra, {}, {{1}, {2}, {3}}, 1, {3, 2, 1, kOld}},
        {"planes with alpha", rgba, bgra, {}, {{1, 5}, {2, 6}, {3, 7}, {4, 8}}, 2, {3, 2, 1, 4, 7, 6, 5, 8}},
        {"gamma spares alpha", bgra, bgra, {.ApplyGamma = true}, {{0, 128, 255, 128}}, 1, {0, 186, 255, 128}},
        {"big-endian words", {schBGR, 16}, {schRGB}, swap, {{255, 0, 0, 255, 255, 255}}, 1, {255, 0, 254}},
        {"little-endian words", {schRGB, 16}, bgr, {}, {{0, 255, 255, 255, 0, 128}}, 1, {127, 255, 254}},
        {"to words", {schRGB}, {schRGB, 16}, {}, {{1, 2, 3}}, 1, {1, 1, 2, 2, 3, 3}},
        {"no form for 4 bits", {schRGB, 4}, bgr, {}, {{1, 2, 3}}, 1, {kOld, kOld, kOld}},
        {"masked", {schRGB}, bgr, {}, {{1, 4}, {2, 5}, {3, 6}}, 3, {3, 2, 1, kOld, kOld, kOld, 6, 5, 4}, 0xAA},
        {"inks", cmyk, bgr, {}, {{0, 100, 255, 55}}, 1, {0, 121, 200}},
        {"16-bit inks", {schCMYK, 16, 4}, {schRGB}, swap, {{255, 255}, {0, 0}, {128, 0}, {128, 0}}, 1, {0, 128, 64}},
        {"Lab white and mid-gray", {schCIELab}, bgr, lab, {{255, 128}, {128, 128}, {128, 128}}, 2,
         {255, 255, 255, 119, 119, 119}},
        {"16-bit Lab", {schCIELab, 16}, bgr, lab, {{128, 0}, {128, 0}, {128, 0}}, 1, {119, 119, 119}},
        {"signed Lab", {schCIELab}, {schRGB}, {}, {{50, 0xEC, 0}}, 1, {78, 129, 118}},
        {"YCbCr", {schYCbCr}, {schRGB}, {}, {{100, 118, 228}}, 1, {240, 32, 82}},
        {"neutral PhotoYCC", {schPhotoYCC}, bgr, {}, {{128}, {156}, {137}}, 1, {128, 128, 128}},
        {"gray drops alpha", {schGrayAlpha, 16, 2}, {schGray, 8, 1}, swap, {{255, 0, 9, 9, 1, 1, 9, 9}}, 2, {254, 1}},
        {"gray to words", {schGray, 8, 1}, {schGray, 16, 1}, swap, {{3}}, 1, {3, 3}},
        {"4 to 8 bits", indexed(4), indexed(8), {}, {{0xF1, 0x20}}, 3, {255, 17, 34}},
        {"masked bits", indexed(8), indexed(2), {}, {{255, 0}}, 4, {0xF4}, 0x90},
        {"words to bits", indexed(16), indexed(4), swap, {{255, 255, 0x11, 0x11}}, 2, {0xF1}},
        {"bits to words", indexed(1), indexed(16), {}, {{0x80}}, 2, {255, 255, 0, 0}},
        {"swapped words", indexed(16), indexed(16), swap, {{1, 2}}, 1, {2, 1}},
    };
    // clang-format on
    for (const Conversion& c : cases) EXPECT_EQ(Convert(c), c.Expected) << c.Name;
}

TEST(ColorManager, LabGraysFollowTheTransferCurve) {
    for (int lightness = 0; lightness <= 100; ++lightness) {
        const Bytes pixel = Convert({"", {schCIELab}, {schBGR}, {}, {{uint8_t(lightness), 0, 0}}, 1, Bytes(3)});
        // Neutral Lab goes to linear light and then through the sRGB curve, both with a straight
        // part near black. Lightness 50 gives (66 / 116)^3 = 0.184, then 0.466, and so 119.
        const double linear = lightness < 8 ? lightness / 903.3 : std::pow((lightness + 16) / 116.0, 3);
        const double shown = linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
        EXPECT_EQ(pixel[1], std::lround(255 * shown)) << lightness;
    }
}

TEST(ColorManager, RefusesWhatItCannotDo) {
    const auto errorOf = [](TColorLayout source, TColorLayout target) {
        // Eight bytes on each side are enough for one pixel of these layouts, so the error comes
        // from the layouts and not from the buffers.
        return ErrorOf([&] { Convert({"", source, target, {}, {Bytes(8)}, 1, Bytes(8)}); });
    };
    EXPECT_EQ(errorOf({schRGB, 17}, {schBGR}), "色深无效. 必须是1, 2, 4, 8 or 16.");
    EXPECT_EQ(errorOf({schRGB}, {schBGR, 8, 5}), "每像素取样数不符合指定颜色方案.");
    EXPECT_EQ(errorOf({schGrayAlpha}, {schGrayAlpha}), "不支持在索引和非索引像素格式间转换.");
    EXPECT_EQ(errorOf({schGray, 16}, {schGray, 4}), "颜色转换失败. 不能找到合适方法.");
    EXPECT_EQ(errorOf({schCMY}, {schBGR}), "颜色转换失败. 不能找到合适方法.");
    // Two RGB pixels need six bytes; first the source and then the target is one short.
    EXPECT_THROW(Convert({"", {schRGB}, {schBGR}, {}, {Bytes(5)}, 2, Bytes(6)}), ERangeError);
    EXPECT_THROW(Convert({"", {schRGB}, {schBGR}, {}, {Bytes(6)}, 2, Bytes(5)}), ERangeError);

    TColorManager manager;
    EXPECT_EQ(ErrorOf([&] { manager.SetChromaParameters({}, 3, 1); }), "二次取样值无效. 必须是1, 2和4.");
    EXPECT_EQ(ErrorOf([&] { manager.SetChromaParameters({}, 2, 4); }), "垂直二次取样值<=水平二次取样值.");
}

TEST(ColorManager, BuildsPalettes) {
    using Palette = std::vector<Bgr>;
    TColorManager manager;
    manager.SourceOptions().SwapBytes = true;
    // Both byte orders of each word here are equal, so SwapBytes can't change the 16-bit result.
    // Three 8-bit triples would need nine bytes, one more than there are.
    const Bytes data = {255, 255, 0, 0, 1, 1, 9, 9};
    const ByteView entries[] = {data};
    EXPECT_EQ(manager.PaletteFromPlanes(entries, TPaletteLayout::Quads8, 2, true), (Palette{{255, 255, 0}, {1, 1, 9}}));
    EXPECT_EQ(manager.PaletteFromPlanes(entries, TPaletteLayout::Triples16, 1, false), Palette{MakeRGB(255, 0, 1)});
    EXPECT_THROW(manager.PaletteFromPlanes(entries, TPaletteLayout::Triples8, 3, false), EBadData);

    manager.SetSource({schIndexed, 1, 1});
    manager.SetTarget({schIndexed, 2, 1});
    const Bgr first = MakeRGB(255, 255, 0), second = MakeRGB(0, 1, 1);
    // A 1-bit index grows to 2 bits by a factor of 3, so source colour 1 lands at entry 3. Entries
    // 1 and 2 round down to colour 0.
    EXPECT_EQ(manager.PaletteFromPlanes(entries, TPaletteLayout::Triples8, 2, false),
              (Palette{first, first, first, second}));
    // Four entries for the 2-bit target lie 255 / 3 = 85 apart, here from white down to black.
    EXPECT_EQ(manager.GrayRampPalette(true), (Palette{kWhite, MakeGray(170), MakeGray(85), kBlack}));
}

}  // namespace
}  // namespace velk
