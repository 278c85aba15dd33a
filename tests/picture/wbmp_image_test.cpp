/*
 * Checks wireless bitmaps, one bit per pixel with 1 as white, in both directions. The first test
 * loads files into an existing bitmap and expects a refusal to leave it alone. The second saves a
 * thresholded picture, shows a loaded one in custom colours and copies between images.
 */
#include "picture/wbmp_image.h"

#include "picture/graphic_support.h"

namespace velk {
namespace {

TEST(WbmpImage, LoadsOrRefuses) {
    // Header numbers hold seven bits a byte, and a set high bit means more follow. The oversized
    // width is 2^32 + 8; cut to 32 bits it would be 8 and the file would look valid.
    const GraphicCase cases[] = {
        {"two rows", {0, 0, 8, 2, 171, 255}, Sketch("WKWKWKWW/WWWWWWWW")},
        {"rows of two bytes, any type", {5, 0x81, 0, 9, 2, 0, 0xFF, 0x80, 0x7F}, Sketch("KKKKKKKKW/WKKKKKKKK")},
        {"shorter than its rows", {0, 0, 9, 2, 1, 2, 3}, std::nullopt},
        {"no rows", {0, 0, 8, 0, 1}, std::nullopt},
        {"no columns", {0, 0, 0, 1, 1}, std::nullopt},
        {"ends inside a number", {0, 0, 0x81}, std::nullopt},
        {"width beyond 32 bits", {0, 0, 0x90, 0x80, 0x80, 0x80, 8, 1, 1}, std::nullopt},
    };
    const ScratchFolder folder;
    for (const GraphicCase& c : cases) {
        // The red pixel stands for earlier content, which must still be there after a failed load.
        TBitmap bitmap = BitmapOf(Sketch("R"));
        EXPECT_EQ(LoadWBMPToBitmap(bitmap, folder.Write("a.wbmp", c.File).u16string()), c.Expected.has_value())
            << c.Name;
        EXPECT_EQ(PictureOf(bitmap), c.Expected.value_or(Sketch("R"))) << c.Name;
        EXPECT_EQ(bitmap.GetPixelFormat(), pf24bit);
    }
}

TEST(WbmpImage, SavesABitmapAndShowsItInItsOwnColors) {
    Picture picture = Solid({200, 1}, MakeGray(20));
    picture.Pixels[0] = MakeGray(240);
    TWBMPImage image;
    TMemoryStream stream;
    image.Assign(BitmapOf(picture));
    image.SaveToStream(stream);
    const Bytes file = stream.Release();
    // The width 200 is 1 * 128 + 72, hence the bytes 129, 72. A row takes 25 bytes, and just its
    // first pixel is light enough to set a bit.
    EXPECT_EQ(file, Join({{0, 0, 129, 72, 1, 0x80}, Bytes(24)}));

    image.UsePalette = true;
    // Red sits in the low byte of this colour value.
    image.LightColor = 0x0000FF;
    LoadBytes(image, {0, 0, 2, 1, 0x40});
    TBitmap shown;
    image.AssignTo(shown);
    EXPECT_EQ(PictureOf(shown), Sketch("KR"));
    EXPECT_EQ(image.GetPalette(), (std::vector<Bgr>{kBlack, MakeRGB(255, 0, 0)}));

    TWBMPImage copy;
    LoadBytes(copy, {7, 3, 1, 1, 0});
    copy.Assign(image);
    const TWBMPFile& copied = copy.FileData();
    const std::vector<uint32_t> fields = {copied.TypeField, copied.FixHeader, copied.Width, copied.Height};
    // Assign brings over size and pixels, while the target keeps its own type and fixed header, 7
    // and 3.
    EXPECT_EQ(fields, (std::vector<uint32_t>{7, 3, 2, 1}));
    EXPECT_EQ(copied.Data, Bytes{0x40});
}

}  // namespace
}  // namespace velk
