/*
 * Writes tiny files by hand and checks that the extension picks the loader: the same SGI bytes
 * load as .BW and fail as .psp.
 */
#include "platform/base/byte_writer.h"
#include "support/library.h"

namespace velk {
namespace {

using PictureRouting = LibraryTest;

TEST_F(PictureRouting, FindsTheClassByTheExtension) {
    ByteWriter sgi, psd;
    sgi.U16BE(474).U8(0).U8(1).U16BE(2).U16BE(2).U16BE(1).U16BE(1).AlignTo(512).Text("ab");
    // Four channels of one pixel follow 40 bytes of headers: red 255, green 0, blue 0 and an alpha
    // that is ignored. Cutting the file to 42 bytes loses the last two.
    psd.Text("8BPS").U16BE(1).Zeros(6).U16BE(4).U32BE(1).U32BE(1).U16BE(8).U16BE(3).Zeros(14).U32BE(0xFF000080);
    struct Case {
        const char* Name;
        ByteView File;
        std::optional<Picture> Expected;
    };
    // Three pixels in one row; the top bits of 0xA0 are 101.
    const Bytes wbmp = {0, 0, 3, 1, 0xA0}, noise(7000, 0x55);
    const Case cases[] = {
        {"gray.BW", sgi.View(), Sketch("ab")},  {"gray.psp", sgi.View(), std::nullopt},
        {"alpha.pdd", psd.View(), Sketch("R")}, {"cut.psd", psd.View().first(42), std::nullopt},
        {"bits.wbm", wbmp, Sketch("WKW")},      {"empty.pcd", noise, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<Loaded> loaded = Load(Folder.Write(c.Name, c.File));
        ASSERT_EQ(loaded.has_value(), c.Expected.has_value()) << c.Name;
        if (!loaded) continue;
        EXPECT_EQ(loaded->Pixels, *c.Expected) << c.Name;
        EXPECT_EQ(loaded->PageCount, 1) << c.Name;
    }
}

}  // namespace
}  // namespace velk
