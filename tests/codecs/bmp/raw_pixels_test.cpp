/*
 * Checks that pixel data without a description of its own is read by the layout in the parameters,
 * loading red above yellow from differently arranged bytes.
 */
#include "support/codec_test.h"

namespace velk {
namespace {

using RawPixels = CodecTest<FileFormat::RawPixels>;

TEST_F(RawPixels, FollowTheRecordsLayout) {
    // The nines are header or padding and must be skipped. In the planar cases all reds come
    // first, then the greens, then the blues.
    const std::tuple<RawPixelFields, TPixelFormatKind, Bytes> cases[] = {
        {{}, pxRGB24, {255, 0, 0, 255, 255, 0}},
        {{.RawChannelOrder = TChannelOrder::Bgr, .RawRowAlign = 32}, pxRGB24, {0, 0, 255, 9, 0, 255, 255, 9}},
        {{.RawPlanar = true, .RawHeaderSize = 2}, pxRGB24, {9, 9, 255, 255, 0, 255, 0, 0}},
        {{.RawPlanar = true}, pxRGB48, {255, 255, 255, 255, 0, 0, 255, 255, 0, 0, 0, 0}},
        {{.RawChannelOrder = TChannelOrder::Bgr}, pxRGB48, {0, 0, 0, 0, 255, 255, 0, 0, 255, 255, 255, 255}},
    };
    for (const auto& [fields, format, data] : cases) {
        // Replaces the whole group of fields, so no setting survives from the case before.
        static_cast<RawPixelFields&>(IO.Params) = fields;
        // The data gives neither size nor format, so the image must have both before loading.
        Paint(Image, Sketch("x/x"), format);
        TMemoryViewStream stream(data);
        IO.LoadFromStreamRAW(stream);
        EXPECT_EQ(PictureOf(Image), Sketch("R/Y"));
    }
}

}  // namespace
}  // namespace velk
