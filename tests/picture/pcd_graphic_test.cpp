/*
 * Builds Photo CD files in memory and checks the size, orientation, errors and metadata that
 * TPCDGraphic gives for them, then tries the plane upsampling by itself. The loading tests go
 * through LoadBytes and DecodeAs, so they also cover a stream whose data does not start at
 * position 0.
 */
#include "picture/pcd_graphic.h"

#include "picture/graphic_support.h"
#include "support/picture_files.h"

namespace velk {
namespace {

TEST(PcdGraphic, LoadsTheBasePictureOrTheFirstPreview) {
    struct Case {
        bool Overview;
        uint8_t Rotation;
        TSize Size;
        TPoint FirstPixel;
    };
    // One white pixel on black shows the turn: for rotation 1 it must land at X 0, Y 767, which is
    // index 767 * 512 = 392,704. Rotation 2 expects the same picture as rotation 0.
    const Case cases[] = {{false, 0, {768, 512}, {0, 0}},
                          {false, 1, {512, 768}, {0, 767}},
                          {false, 2, {768, 512}, {0, 0}},
                          {false, 3, {512, 768}, {511, 0}},
                          {true, 0, {192, 128}, {0, 0}}};
    for (const Case& c : cases) {
        Picture expected = Solid(c.Size, kBlack);
        expected.Pixels[c.FirstPixel.Y * c.Size.Width + c.FirstPixel.X] = kWhite;
        EXPECT_TRUE(Probes<TPCDGraphic>(PcdFile(c.Overview, c.Rotation)));
        EXPECT_TRUE(DecodeAs<TPCDGraphic>(PcdFile(c.Overview, c.Rotation)) == expected) << int{c.Rotation};
    }
}

TEST(PcdGraphic, FailsWhenCutAndStaysEmptyForOtherFiles) {
    TPCDGraphic graphic;
    EXPECT_THROW(LoadBytes(graphic, CutTo(500'000, PcdFile(false, 0))), EBadData);
    LoadBytes(graphic, PcdFile(true, 0));
    // Zeros raise no exception here, but they must also clear the picture loaded just before.
    LoadBytes(graphic, Bytes(7000));
    EXPECT_TRUE(graphic.IsEmpty());
}

TEST(PcdGraphic, DescribesTheLargestSizeForAnyHigherIndex) {
    TMemoryStream stream(PcdFile(false, 1));
    TPCDGraphic graphic;
    ASSERT_TRUE(graphic.ReadImageInfo(stream, 7));
    EXPECT_EQ((TSize{graphic.ImageProperties.Width, graphic.ImageProperties.Height}), (TSize{4096, 6144}));
    EXPECT_EQ(graphic.ImageProperties.Compression, TCompressionKind::PhotoCDHuffman);
}

TEST(PcdGraphic, UpsamplesInPlace) {
    Bytes plane = {10, 20, 0, 0, 30, 40, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    // The 2x2 source lies in the upper left of the 4x4 plane. Between 10 and 20 comes 15, between
    // 10 and the 30 below it comes 20; the last column and row repeat their neighbours.
    UpsamplePCDPlane({2, 2}, 4, plane);
    EXPECT_EQ(plane, (Bytes{10, 15, 20, 20, 20, 25, 30, 30, 30, 35, 40, 40, 30, 35, 40, 40}));
}

}  // namespace
}  // namespace velk
