/*
 * Checks the JPEG reader's result codes and what it leaves in the bitmap. Both tests go through
 * Read, which puts the bytes into a scratch file with a name outside ASCII and reads them back at
 * a given scale.
 */
#include "front/companions/ijl_decoder.h"

#include "support/files.h"
#include "support/jpeg_files.h"
#include "support/pictures.h"

namespace velk {
namespace {

IjlResult Read(TBitmap& bitmap, ByteView file, int scale = 0) {
    const ScratchFolder folder;
    return ReadJpegIJL(bitmap, folder.Write("图.jpg", file).u16string(), scale);
}

TEST(ReadJpegIJL, DecodesUprightWithSidesRoundedUp) {
    const Bytes file = MakeJpeg(Gradient({201, 67}));
    // Each step of scale halves the sides again, rounding up: 201 by 67 at scale 3 is 25.125 by
    // 8.375, hence 26 by 9.
    for (int scale = 0; const TSize size : {TSize{201, 67}, {101, 34}, {51, 17}, {26, 9}}) {
        TBitmap bitmap;
        ASSERT_EQ(Read(bitmap, file, scale++), IjlResult::Decoded);
        EXPECT_TRUE(LooksLike(PictureOf(bitmap), Gradient(size), 32)) << size.Width;
    }
}

TEST(ReadJpegIJL, LeavesTheBitmapAloneUnlessItDecodes) {
    const Picture picture = Gradient({16, 16});
    const std::pair<Bytes, IjlResult> cases[] = {
        {MakeJpeg(picture, {.Coding = JpegRecipe::Gray}), IjlResult::OneChannel},
        {MakeJpeg(picture, {.Coding = JpegRecipe::Cmyk}), IjlResult::FourChannels},
        {MakeJpeg(picture, {.Coding = JpegRecipe::TwoChannels}), IjlResult::OtherChannels},
        {CutTo(40, MakeJpeg(picture)), IjlResult::Failed},
        {BytesOf("\x89PNG\r\n"), IjlResult::Failed},
        {{}, IjlResult::Failed},
    };
    // The bitmap holds a picture beforehand, and each refused file, down to an empty one, must
    // leave it as it was.
    for (const auto& [file, result] : cases) {
        TBitmap bitmap = BitmapOf(Sketch("RG"));
        EXPECT_EQ(Read(bitmap, file), result);
        EXPECT_EQ(PictureOf(bitmap), Sketch("RG"));
    }
}

}  // namespace
}  // namespace velk
