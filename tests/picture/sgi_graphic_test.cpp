/*
 * Checks decoding of SGI pictures, whose rows are stored from the bottom up and whose channels are
 * separate planes. Verbatim and PackedGray both start from Header and add either plain planes or
 * row tables with run-length data. The first test compares pictures and refusals, then error texts
 * and probing from memory and from disk. The second follows the progress events of a load and
 * checks that alpha survives assignment to another graphic class.
 */
#include "picture/sgi_graphic.h"

#include "picture/graphic_support.h"

namespace velk {
namespace {

Bytes Header(bool packed, uint8_t bytesPerChannel, TSize size, uint16_t channels) {
    ByteWriter out;
    out.U16BE(474).U8(packed).U8(bytesPerChannel).U16BE(3).U16BE(size.Width).U16BE(size.Height).U16BE(channels);
    // Padding to 512 bytes matters to PackedGray, whose row offsets assume a header of that size.
    return out.AlignTo(512).Finish();
}

Bytes Verbatim(uint8_t bytesPerChannel, TSize size, uint16_t channels, const Bytes& planes) {
    return Join({Header(false, bytesPerChannel, size, channels), planes});
}

// The starts count from the data.
Bytes PackedGray(uint8_t bytesPerChannel, int width, const std::vector<uint32_t>& starts, const Bytes& data) {
    ByteWriter out;
    out.Append(Header(true, bytesPerChannel, {width, int(starts.size())}, 1));
    // The table of starts and the table of lengths take four bytes a row each, so with two rows
    // the data begins at 512 + 16 = 528.
    for (const uint32_t start : starts) out.U32BE(512 + 8 * starts.size() + start);
    // The lengths are absurd on purpose of the format test: a decoder that trusted them would
    // refuse rows that the cases expect to decode.
    for (size_t row = 0; row < starts.size(); ++row) out.U32BE(UINT32_MAX);
    return out.Append(data).Finish();
}

TEST(SgiGraphic, DecodesOrRefuses) {
    // Here a code with the high bit set copies literals and one without it repeats: 130 copies 'b'
    // and 'c', while 2, 'a' gives "aa". With two bytes per channel the codes are 16 bits wide as
    // well, and the high byte of a sample becomes the level. Pixels that a short or unreachable
    // row doesn't supply stay white, but a file that yields no pixels is refused.
    const GraphicCase cases[] = {
        {"bottom row first", Verbatim(1, {2, 2}, 3, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 0}), Sketch("BY/RG")},
        {"16-bit colour", Verbatim(2, {1, 1}, 4, {255, 255, 0, 255, 0, 0, 9, 9}), Sketch("R")},
        {"16-bit gray", PackedGray(2, 3, {0}, {0, 2, 'a', 'a', 0, 129, 'b', 0xFF, 0, 0}), Sketch("aab")},
        {"rows shared and out of order", PackedGray(1, 2, {3, 0, 3}, {2, 'a', 0, 130, 'b', 'c'}), Sketch("bc/aa/bc")},
        {"cut file", Verbatim(1, {2, 2}, 1, {'a', 'b', 'c'}), Sketch("cW/ab")},
        {"row outside the file", PackedGray(1, 2, {0, 1u << 31}, {1, 'a', 0}), Sketch("WW/aW")},
        {"no pixels at all", Verbatim(1, {2, 2}, 3, {}), std::nullopt},
        {"gigabytes from a few bytes", Verbatim(1, {20000, 20000}, 3, Bytes(100)), std::nullopt},
        {"gigabytes from one shared row", PackedGray(1, 30000, std::vector<uint32_t>(20000), Bytes(60000, 1)), {}},
        {"tables cut", CutTo(520, PackedGray(1, 2, {0, 0}, {})), std::nullopt},
    };
    for (const GraphicCase& c : cases) EXPECT_EQ(DecodeAs<TSGIGraphic>(c.File), c.Expected) << c.Name;

    EXPECT_EQ(LoadErrorOf<TSGIGraphic>(Bytes(600)), "不能加载图片. 无效或异常的 sgi, bw or rgb(a) 图片格式.");
    EXPECT_EQ(LoadErrorOf<TSGIGraphic>(Verbatim(1, {1, 1}, 2, {1, 2})), "无效的像素格式");
    EXPECT_TRUE(Probes<TSGIGraphic>(cases[0].File));
    EXPECT_FALSE(Probes<TSGIGraphic>(Verbatim(3, {1, 1}, 1, {1, 2, 3})));

    const ScratchFolder folder;
    EXPECT_TRUE(TSGIGraphic().ProbeFile(folder.Write("a.sgi", cases[0].File).u16string()));
    // A file that can't be opened raises an exception instead of counting as "not this format".
    EXPECT_THROW(TSGIGraphic().ProbeFile((folder / "missing.sgi").u16string()), Exception);
}

TEST(SgiGraphic, KeepsAlphaReportsProgressAndCanBeAssigned) {
    TSGIGraphic graphic;
    std::string log;
    graphic.OnProgress = [&](const TGraphicProgress& progress) {
        if (progress.Stage == TProgressStage::Starting) log += progress.Message;
        if (progress.Stage == TProgressStage::Running) log += std::to_string(progress.Percent) + "%";
        if (progress.Stage == TProgressStage::Ending) log += "|";
    };
    LoadBytes(graphic, Verbatim(1, {1, 2}, 4, {1, 2, 3, 4, 5, 6, 7, 8}));
    // Preparation and transfer each start and end. The percentage counts the rows finished before
    // the current one, so two rows report 0 and 50, and 100 doesn't appear.
    EXPECT_EQ(log, "准备..|传输..0%50%|");

    TPictureGraphic copy;
    copy.Assign(graphic);
    // The planes are red 1, 2, green 3, 4, blue 5, 6 and alpha 7, 8. The top row is stored last,
    // so it takes the second value of each.
    EXPECT_EQ(copy.Row<Bgra>(0)[0], (Bgra{6, 4, 2, 8}));
    EXPECT_EQ(copy.ImageProperties.BitsPerPixel(), 32);
}

}  // namespace
}  // namespace velk
