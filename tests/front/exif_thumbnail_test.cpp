/*
 * Checks when a scaled load may take the small picture stored in a photo's Exif data in place of
 * decoding the photo, and what is done to it on the way. Shot describes a photo with a JPEG
 * thumbnail and Write turns it into a file; PhotoWithRgbThumbnail does the same for an
 * uncompressed one. The tests tell the source of a result by its size or pixels, since
 * ReportedSize is that of the whole photo either way.
 */
#include "support/exif_blocks.h"
#include "support/library.h"

namespace velk {
namespace {

// ExifSize is the size that the tags claim. Its default copies Size, which therefore has to be
// declared before it; giving another value makes the photo look edited.
struct Shot {
    TSize Size;
    Picture Thumbnail;
    int Orientation = 1;
    TSize ExifSize = Size;
    const char* Model = "Camera";
};

// Older cameras store their thumbnails uncompressed, as rows of R, G, B bytes. The strips are kept last one first in a
// tag of their own, so that only their offsets tell where each begins.
Bytes PhotoWithRgbThumbnail(TSize size, const Picture& thumbnail, int rowsPerStrip, ByteOrder order,
                            uint16_t offsetType) {
    std::vector<Bytes> strips;
    for (int y = 0; y < thumbnail.Size.Height; ++y) {
        if (y % rowsPerStrip == 0) strips.emplace_back();
        for (int x = 0; x < thumbnail.Size.Width; ++x)
            strips.back().insert(strips.back().end(),
                                 {thumbnail.At(x, y).R, thumbnail.At(x, y).G, thumbnail.At(x, y).B});
    }
    Bytes stored;
    std::vector<int64_t> counts;
    for (const Bytes& strip : strips) {
        // Inserting at the front reverses the strips, while counts keeps their proper order.
        stored.insert(stored.begin(), strip.begin(), strip.end());
        counts.push_back(std::ssize(strip));
    }
    // Gives the tags of the photo and then those of the thumbnail. It runs twice, first with zero
    // offsets to learn where the strips land and then with the real ones.
    const auto pages = [&](std::vector<int64_t> offsets) {
        const TestTags picture = {ExifTags({ShortTag(40962, size.Width), ShortTag(40963, size.Height)})};
        const TestTags small = {ShortTag(256, thumbnail.Size.Width),
                                ShortTag(257, thumbnail.Size.Height),
                                {258, 3, {8, 8, 8}},
                                ShortTag(259, 1),
                                ShortTag(262, 2),
                                {273, offsetType, std::move(offsets)},
                                ShortTag(277, 3),
                                ShortTag(278, rowsPerStrip),
                                {279, 4, counts},
                                {65000, 1, {}, stored}};
        return std::vector<TestTags>{picture, small};
    };
    // Offsets take the same room whatever their values, so the strips stay where a first layout puts them.
    const Bytes layout = MakeTiffStructure(pages(std::vector<int64_t>(strips.size())), order);
    // Walks back from the end of the stored bytes, because the first strip lies last. Strips of
    // 630, 630 and 540 bytes start at 1170, 540 and 0 within them.
    auto end = static_cast<int64_t>(AsText(layout).find(AsText(stored)) + stored.size());
    std::vector<int64_t> offsets;
    for (const int64_t count : counts) offsets.push_back(end -= count);
    return MakePhoto(Gradient(size), pages(std::move(offsets)), order);
}

class ExifThumbnailTest : public LibraryTest {
protected:
    // Each call writes the same file name, so an earlier shot is gone after the next.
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
            // Orientation applies to the whole picture as well, so this pins down which way is up
            // before the thumbnail is compared.
            EXPECT_TRUE(LooksLike(whole.Pixels, Turned(Gradient(size), OrientationFromTag(orientation)), 8));

            const Loaded scaled = LoadScaled(path, {160, 160}).value();
            EXPECT_EQ(scaled.ReportedSize, whole.Pixels.Size);
            const TSize shown = scaled.Pixels.Size;
            // The photo is at least 120 wide whichever way it lies, so this width points to the
            // thumbnail.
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
    // A 3:2 picture fills 106 of the 120 rows, which leaves bars of 7. White starts only at row 9
    // and lasts for 103 rows, so a crop that took in one row more would show black.
    std::fill_n(&barred.Pixels[9 * 160], 103 * 160, kWhite);
    EXPECT_TRUE(
        LooksLike(LoadScaled(Write({{300, 200}, barred}), {160, 120}).value().Pixels, Solid({158, 103}, kWhite), 32));
}

TEST_F(ExifThumbnailTest, AnUncompressedOneIsShownAsStored) {
    const Picture small = Gradient({30, 20});
    const struct {
        const char* Name;
        int RowsPerStrip;
        ByteOrder Order;
        uint16_t OffsetType;
    } cases[] = {
        {"one strip", 20, ByteOrder::Little, 4},
        {"one strip at a short offset, big-endian", 20, ByteOrder::Big, 3},
        {"strips of 7 rows, the last one shorter", 7, ByteOrder::Little, 4},
    };
    for (const auto& c : cases) {
        const auto path =
            Folder.Write("photo.jpg", PhotoWithRgbThumbnail({300, 200}, small, c.RowsPerStrip, c.Order, c.OffsetType));
        const Loaded loaded = LoadScaled(path, {160, 160}).value();
        // The comparison is exact, so a strip read from the wrong offset or with its colors
        // swapped fails.
        EXPECT_EQ(loaded.Pixels, small) << c.Name;
        EXPECT_EQ(loaded.ReportedSize, (TSize{300, 200})) << c.Name;
        EXPECT_EQ(Thumbnail(path, {160, 160}), small) << c.Name;
    }
}

// Upright, the photo is 400 by 800 and has to be quartered to fit a height of 200. Going by the
// stored 800 by 400 would only halve it, to 200 by 400.
TEST_F(ExifThumbnailTest, AReducedLoadIsChosenByTheUprightSize) {
    const Loaded loaded = LoadScaled(Write({{800, 400}, Gradient({8, 4}), 6}), {400, 200}).value();
    EXPECT_EQ(loaded.Pixels.Size, (TSize{100, 200}));
    EXPECT_EQ(loaded.ReportedSize, (TSize{400, 800}));
}

}  // namespace
}  // namespace velk
