/*
 * Builds small Photoshop files in memory and checks what the decoder makes of them. Psd holds
 * header fields that default to a valid 2x1 RGB picture, so a case names just what it changes, and
 * With puts the sections in file order around the pixel data. The table compares the decoded
 * picture, or nullopt for a refusal; a second test covers probing and the error text.
 */
#include "picture/psd_graphic.h"

#include "picture/graphic_support.h"

namespace velk {
namespace {

// Many cases fill these fields by position, so reordering them would silently change what those
// cases build.
struct Psd {
    uint16_t Mode = 3, Channels = 3, Depth = 8;
    TSize Size = {2, 1};
    uint16_t Compression = 0, Version = 1;
    Bytes ModeData;

    Bytes With(const Bytes& data) const {
        ByteWriter out;
        out.Text("8BPS").U16BE(Version).Zeros(6).U16BE(Channels).U32BE(Size.Height).U32BE(Size.Width);
        out.U16BE(Depth).U16BE(Mode).U32BE(ModeData.size()).Append(ModeData);
        // The resource and layer sections hold filler, so a decoder that doesn't step over them by
        // their stated lengths misreads the compression field.
        return out.U32BE(2).Text("rs").U32BE(3).Text("lyr").U16BE(Compression).Append(data).Finish();
    }
};

TEST(PsdGraphic, DecodesOrRefuses) {
    // Samples are stored plane by plane: red 255, 0, then green 0, 255, then blue 0, 0. Palettes
    // are planar too, so these bytes also serve as a two-colour palette.
    const Bytes redGreen = {255, 0, 0, 255, 0, 0};
    const Psd packed{.Compression = 1};
    // In the packed cases the row byte counts come first. A code below 128 copies code + 1 bytes,
    // while 250 repeats the next byte 257 - 250 = 7 times, cut here to the row's two pixels; a row
    // that ends early stays white.
    const GraphicCase cases[] = {
        {"raw", Psd{}.With(redGreen), Sketch("RG")},
        {"packed", packed.With({0, 3, 0, 4, 0, 2, 1, 255, 0, 0, 0, 0, 255, 255, 0}), Sketch("RG")},
        {"packed rows too long and too short", Psd{1, 1, 8, {2, 2}, 1}.With({0, 2, 0, 2, 250, 'a', 0, 'b'}),
         Sketch("aa/bW")},
        {"five channels", Psd{3, 5}.With(Join({redGreen, Bytes(4, 9)})), Sketch("RG")},
        {"CMYK", Psd{4, 4}.With({0, 255, 255, 255, 255, 255, 255, 0}), Sketch("CK")},
        {"bitmap", Psd{0, 1, 1, {9, 2}}.With({0x80, 0x80, 0x40, 0}), Sketch("KWWWWWWWK/WKWWWWWWW")},
        {"16-bit gray", Psd{1, 1, 16}.With({'a', 'a', 'b', 0xFF}), Sketch("ab")},
        {"16-bit Lab", Psd{9, 3, 16, {1, 1}}.With({128, 0, 128, 0, 128, 0}), Solid({1, 1}, MakeGray(119))},
        {"duotone", Psd{.Mode = 8, .Channels = 1, .ModeData = Bytes(9)}.With({'a', 'b'}), Sketch("ab")},
        {"indexed", Psd{2, 1, 8, {3, 1}, 0, 1, redGreen}.With({1, 0, 200}), Sketch("GRK")},
        {"indexed without colours", Psd{2, 1}.With({1, 0}), std::nullopt},
        {"version 2", Psd{.Version = 2}.With(redGreen), std::nullopt},
        {"deflated", Psd{.Compression = 2}.With(redGreen), std::nullopt},
        {"unknown mode", Psd{.Mode = 5}.With(redGreen), std::nullopt},
        {"gray with alpha", Psd{1, 2}.With(redGreen), std::nullopt},
        {"gray with three channels", Psd{1, 3}.With(redGreen), std::nullopt},
        {"indexed with four channels", Psd{2, 4, 8, {2, 1}, 0, 1, redGreen}.With(Bytes(8)), std::nullopt},
        {"CMYK without black", Psd{4, 3}.With(Bytes(8)), std::nullopt},
        {"1-bit colour", Psd{.Depth = 1}.With(redGreen), std::nullopt},
        {"32 bits", Psd{.Depth = 32}.With(Bytes(24)), std::nullopt},
        {"cut", Psd{}.With(Bytes(5)), std::nullopt},
        {"huge with empty rows", Psd{1, 1, 8, {500'000'000, 2}, 1}.With(Bytes(4)), std::nullopt},
    };
    for (const GraphicCase& c : cases) EXPECT_EQ(DecodeAs<TPSDGraphic>(c.File), c.Expected) << c.Name;
}

TEST(PsdGraphic, ProbesInAnyCaseButLoadsTheExactSignatureOnly) {
    Bytes file = Psd{}.With(Bytes(6));
    // The signature becomes "8bPS", which probing accepts and loading refuses.
    file[1] = 'b';
    EXPECT_TRUE(Probes<TPSDGraphic>(file));
    EXPECT_EQ(LoadErrorOf<TPSDGraphic>(file), "不能加载图片. 无效或异常的 PSD or PDD 图片格式.");
    EXPECT_FALSE(Probes<TPSDGraphic>(Psd{.Version = 2}.With(Bytes(6))));
}

}  // namespace
}  // namespace velk
