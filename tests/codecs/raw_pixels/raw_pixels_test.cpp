/*
 * Loads headerless pixels, for which the size and pixel format come from the image already in
 * place and the layout from the raw fields of Params. Image must therefore be painted before each
 * load.
 */
#include "support/codec_test.h"

namespace velk {
namespace {

using RawPixels = CodecTest<FileFormat::RawPixels>;

TEST_F(RawPixels, FollowTheRecordsLayout) {
    const std::tuple<RawPixelFields, TPixelFormatKind, Bytes> cases[] = {
        {{}, pxRGB24, {255, 0, 0, 255, 255, 0}},
        {{.RawChannelOrder = TChannelOrder::Bgr, .RawRowAlign = 32}, pxRGB24, {0, 0, 255, 9, 0, 255, 255, 9}},
        {{.RawPlanar = true, .RawHeaderSize = 2}, pxRGB24, {9, 9, 255, 255, 0, 255, 0, 0}},
        {{.RawPlanar = true}, pxRGB48, {255, 255, 255, 255, 0, 0, 255, 255, 0, 0, 0, 0}},
        {{.RawChannelOrder = TChannelOrder::Bgr}, pxRGB48, {0, 0, 0, 0, 255, 255, 0, 0, 255, 255, 255, 255}},
    };
    // The picture is one pixel wide and two high, red above yellow. Aligned to 32 bits, a row of
    // three bytes gets a filler, 9; planar data starts with the red of both rows, 255, 255.
    for (const auto& [fields, format, data] : cases) {
        // Replaces just the raw fields, so what a case doesn't name falls back to its default.
        static_cast<RawPixelFields&>(IO.Params) = fields;
        Paint(Image, Sketch("x/x"), format);
        TMemoryViewStream stream(data);
        IO.LoadFromStreamRAW(stream);
        EXPECT_EQ(PictureOf(Image), Sketch("R/Y"));
    }
}

TEST_F(RawPixels, ComeFromANamedFileThatSaysNothingOfResolution) {
    int finished = 0;
    IO.OnFinishWork = [&](void*) { ++finished; };
    // Set beforehand to show that the first call leaves it alone; the load of a real file must
    // clear it.
    IO.Aborting = true;
    IO.LoadFromFileRAW(u"");
    EXPECT_TRUE(IO.Aborting);
    EXPECT_EQ(finished, 0);

    const ScratchFolder folder;
    const WideString name = folder.Write("pixels", Bytes{255, 0, 0, 255, 255, 0}).u16string();
    Paint(Image, Sketch("x/x"));
    IO.Params.SetDpi(1);
    IO.LoadFromFileRAW(name);
    EXPECT_EQ(PictureOf(Image), Sketch("R/Y"));
    // The resolution set before the load survives, and the finish event has come once.
    EXPECT_EQ(std::tuple(IO.Params.FileName, IO.Params.FileType, IO.Params.DpiX, IO.Aborting.load(), finished),
              std::tuple(name, FileFormat::RawPixels, 1, false, 1));
}

}  // namespace
}  // namespace velk
