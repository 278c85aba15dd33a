#include "support/exif_blocks.h"
#include "support/library.h"

namespace velk {
namespace {

struct Shot {
    TSize Size;
    Picture Thumbnail;
    int Orientation = 1;
    TSize ExifSize = Size;
    const char* Model = "Camera";
};

class ExifThumbnailTest : public LibraryTest {
protected:
    std::filesystem::path Write(const Shot& shot) {
        const TestTags page = {TextTag(272, shot.Model), ShortTag(274, shot.Orientation),
                               ExifTags({ShortTag(40962, shot.ExifSize.Width), ShortTag(40963, shot.ExifSize.Height)})};
        return Folder.Write("photo.jpg",
                            MakePhoto(Gradient(shot.Size), {page, ThumbnailPage(MakeJpeg(shot.Thumbnail))}));
    }
};

TEST_F(ExifThumbnailTest, IsTheSameWayUpAsTheWholePicture) {
    for (const TSize small : {TSize{60, 40}, {40, 60}, {50, 50}}) {
        for (const int orientation : {1, 3, 6, 8}) {
            SCOPED_TRACE(testing::PrintToString(std::pair(small, orientation)));
            const TSize size{small.Width * 3, small.Height * 3};
            const auto path = Write({size, Gradient(small), orientation});
            const Loaded whole = Load(path).value();
            EXPECT_TRUE(LooksLike(whole.Pixels, Turned(Gradient(size), OrientationFromTag(orientation)), 8));

            const Loaded scaled = LoadScaled(path, {160, 160}).value();
            EXPECT_EQ(scaled.ReportedSize, whole.Pixels.Size);
            const TSize shown = scaled.Pixels.Size;
            EXPECT_LE(shown.Width, 60);
            EXPECT_TRUE(LooksLike(
                scaled.Pixels,
                Turned(Gradient(orientation < 6 ? shown : shown.Turned()), OrientationFromTag(orientation)), 24));
        }
    }
}

TEST_F(ExifThumbnailTest, IsCopiedCroppedRescaledOrRefused) {
    const auto black = [](int width, int height) { return Solid({width, height}, kBlack); };
    const struct {
        const char* Name;
        Shot Photo;
        TSize Loaded;
        TSize Target{160, 160};
    } cases[] = {
        {"same proportions", {{300, 200}, black(150, 100)}, {150, 100}},
        {"nearly the same", {{300, 200}, black(160, 107)}, {158, 104}},
        {"squeezed", {{300, 200}, black(160, 120), 1, {300, 200}, "dcr-hc96e"}, {160, 106}},
        {"target too large", {{300, 200}, black(150, 100)}, {300, 200}, {161, 101}},
        {"lies the other way", {{300, 200}, black(100, 150)}, {300, 200}},
        {"edited since, so not turned either", {{300, 200}, black(150, 100), 6, {600, 400}}, {300, 200}},
        {"nothing left of the crop", {{300, 4}, black(160, 120)}, {300, 4}},
    };
    for (const auto& c : cases) {
        const Loaded loaded = LoadScaled(Write(c.Photo), c.Target).value();
        EXPECT_EQ(loaded.Pixels.Size, c.Loaded) << c.Name;
        EXPECT_EQ(loaded.ReportedSize, c.Photo.Size) << c.Name;
    }
}

TEST_F(ExifThumbnailTest, ACropStartsInsideTheBlackBars) {
    Picture barred = Solid({160, 120}, kBlack);
    std::fill_n(&barred.Pixels[9 * 160], 103 * 160, kWhite);
    EXPECT_TRUE(
        LooksLike(LoadScaled(Write({{300, 200}, barred}), {160, 120}).value().Pixels, Solid({158, 103}, kWhite), 32));
}

TEST_F(ExifThumbnailTest, AReducedLoadIsChosenByTheUprightSize) {
    const Loaded loaded = LoadScaled(Write({{800, 400}, Gradient({8, 4}), 6}), {400, 200}).value();
    EXPECT_EQ(loaded.Pixels.Size, (TSize{100, 200}));
    EXPECT_EQ(loaded.ReportedSize, (TSize{400, 800}));
}

}  // namespace
}  // namespace velk
