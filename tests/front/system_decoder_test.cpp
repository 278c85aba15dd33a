/*
 * Runs the Gdip loading functions on real files written to a scratch folder and compares the
 * bitmap with a sketch that has one letter per pixel. The tests cover the choice of a page,
 * recognition by content and input that cannot be read. The imaging module is shared state: a load
 * after its release has to bring it back.
 */
#include "front/loading/system_decoder.h"

#include "platform/graphics/dib_encoder.h"
#include "platform/imaging/imaging_module.h"
#include "support/library.h"
#include "support/tiff_files.h"

namespace velk {
namespace {

using SystemDecoder = LibraryTest;

TEST_F(SystemDecoder, GivesTheFirstPageForAnIndexOutOfRange) {
    const auto grayPixel = [](uint8_t level) { return TiffPage{{1, 1}, PHOTOMETRIC_MINISBLACK, 8, 1, {{level}}}; };
    const std::filesystem::path path =
        Folder.Write("pages.tif", MakeTiff({grayPixel('a'), grayPixel('b'), grayPixel('c')}));
    EXPECT_EQ(GdipGetFrameCount(path.u16string()), 3);
    // Index 2 is the last of the three pages and gives c, while 3 and -1 both fall back to a.
    for (const auto& [index, pixel] : {std::pair{2, "c"}, {3, "a"}, {-1, "a"}}) {
        TBitmap bitmap;
        int count = 0;
        EXPECT_TRUE(GdipLoadFrameToBitmap(path.u16string(), bitmap, count, index));
        EXPECT_EQ(count, 3);
        EXPECT_EQ(PictureOf(bitmap), Sketch(pixel)) << index;
    }
}

TEST_F(SystemDecoder, OpensBmpByContentAlsoAfterItWasLetGo) {
    TMemoryStream bmp;
    WriteBmp(BitmapOf(Sketch("RG/BK")), bmp);
    const std::filesystem::path path = Folder.Write("misnamed.jpg", bmp.Memory());

    // Only a weak pointer is kept, so the test itself does not hold the module alive and expired()
    // tells whether the release dropped the last owner.
    const std::weak_ptr<const ImagingModule> first = AcquireImagingModule();
    ReleaseImagingModule();
    EXPECT_TRUE(first.expired());
    EXPECT_EQ(Load(path).value().Pixels, Sketch("RG/BK"));
}

TEST_F(SystemDecoder, FailsQuietlyAndKeepsTheBitmap) {
    TBitmap bitmap = BitmapOf(Sketch("R"));
    for (const std::filesystem::path& path : {Folder / "missing.bmp", Folder.Write("cut.bmp", BytesOf("BM"))}) {
        EXPECT_EQ(GdipGetFrameCount(path.u16string()), 0);
        EXPECT_FALSE(GdipLoadToBitmap(path.u16string(), bitmap));
    }
    EXPECT_EQ(PictureOf(bitmap), Sketch("R"));
}

}  // namespace
}  // namespace velk
