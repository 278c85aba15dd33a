/*
 * Checks the exported functions as a host program calls them: loading by page and scale,
 * thumbnails, saving, progress reports and the lifetime of handles. Most tests start from one JPEG
 * of 400 by 200, which the fixture writes under a Chinese name with an upper-case extension.
 * VelkFree ends the life of the handles that the library holds, and loading fails after it. The
 * last test calls the fitting functions directly.
 */
#include <gmock/gmock.h>

#include <numeric>

#include "front/loading/fitting.h"
#include "support/dib_files.h"
#include "support/gif_files.h"
#include "support/jpeg_files.h"
#include "support/library.h"
#include "support/pcx_files.h"
#include "support/tiff_files.h"

namespace velk {
namespace {

class Exports : public LibraryTest {
protected:
    // A handle counts as alive as long as its pixels can still be had.
    static bool IsAlive(VelkBitmapHandle handle) {
        VelkPixels pixels{};
        return VelkHandleGetPixels(handle, &pixels);
    }

    // Calls `onPercent` for each report; true cancels.
    void Watch(std::function<bool(int)> onPercent) {
        watcher_ = std::move(onPercent);
        SetViewProgressFunc(
            nullptr,
            [](void* test, void*, int32_t percent, bool* cancel) {
                *cancel = static_cast<Exports*>(test)->watcher_(percent);
            },
            this);
    }

    // Has to stay above Photo, whose initializer writes these bytes.
    const Bytes Jpeg = MakeJpeg(Gradient({400, 200}));
    const std::filesystem::path Photo = Folder.Write("照片.JPG", Jpeg);

private:
    std::function<bool(int)> watcher_;
};

// JPEG data named .png is still recognized and decoded, but the scale of 4 is ignored; under a
// JPEG name a scale of 2 halves the picture.
TEST_F(Exports, LoadByContentAndScaleByName) {
    const std::filesystem::path misnamed = Folder.Write("photo.png", Jpeg);
    EXPECT_EQ(Load(misnamed, 0, 4).value().Pixels, DecodeWithLibjpeg(Jpeg));
    EXPECT_EQ(MyFindFileFormat(HostString(misnamed)), 3);
    const Loaded half = Load(Photo, 0, 2).value();
    EXPECT_EQ(half.ReportedSize, (TSize{200, 100}));
    EXPECT_EQ(half.PageCount, 1);
}

// The extensions promise pages but the data is a JPEG, so the caller's count must come back as it
// went in, whether 0 or 7.
TEST_F(Exports, LeaveThePageCountOfAFormatWithoutPages) {
    VelkBitmap bitmap;
    for (const char* name : {"photo.jpg", "photo.gif", "favicon.ico", "photo.dcx"}) {
        const std::filesystem::path path = Folder.Write(name, Jpeg);
        for (const int32_t given : {0, 7}) {
            int32_t index = 0, count = given, width = 0, height = 0;
            EXPECT_TRUE(MyLoadImgFile(&bitmap, HostString(path), &index, &count, &width, &height, 1));
            EXPECT_EQ(count, given) << path;
        }
    }
}

// As image.h tells it, format by format.
TEST_F(Exports, GiveAPageOutOfRangeAsItsFormatDoes) {
    std::vector<TiffPage> tiffPages;
    for (const uint8_t level : {'a', 'b', 'c'}) tiffPages.push_back({{1, 1}, PHOTOMETRIC_MINISBLACK, 8, 1, {{level}}});
    std::vector<Bytes> dcxPages;
    std::vector<GifPart> gifFrames;
    for (const char* color : {"R", "G", "B"}) {
        dcxPages.push_back(PcxFile({{1, 1}, 8, 1, 1}, Join({{0}, PaletteBytes(color, 256)})));
        gifFrames.push_back({Sketch(color)});
    }
    // Each picture of one pixel, blue, green and red in a row padded to 4 bytes, and then its mask, which is a row too.
    const std::vector<IconEntry> icons = {IconEntryOf({{1, 1}, 24, "", {0, 0, 255, 0, 0, 0, 0, 0}}),
                                          IconEntryOf({{1, 1}, 24, "", {0, 255, 0, 0, 0, 0, 0, 0}})};
    const Bytes tiff = MakeTiff(tiffPages), dcx = DcxFile(dcxPages), gif = MakeGif({1, 1}, gifFrames);
    const Bytes ico = IconDirectory(1, icons), cur = IconDirectory(2, icons);

    using Page = std::pair<int, std::optional<Picture>>;
    struct Case {
        const char* Name;
        // Only refers to the bytes, so the files above have to outlive the cases.
        const Bytes& File;
        std::vector<Page> Pages;
    };
    // Past the end, a TIFF gives its first page, DCX and GIF their last, and an icon nothing.
    // Below zero, DCX gives the first page but GIF the last. GIF and icon files under an unknown
    // extension give the first picture even for index 1, while a TIFF still obeys it.
    const Case cases[] = {
        {"a.tif", tiff, {{1, Sketch("b")}, {3, Sketch("a")}, {-1, Sketch("a")}}},
        {"tiff.any", tiff, {{1, Sketch("b")}, {3, Sketch("a")}}},
        {"a.dcx", dcx, {{1, Sketch("G")}, {7, Sketch("B")}, {-1, Sketch("R")}}},
        {"a.gif", gif, {{1, Sketch("G")}, {5, Sketch("B")}, {-1, Sketch("B")}}},
        {"gif.any", gif, {{1, Sketch("R")}}},
        {"a.ico", ico, {{1, Sketch("G")}, {2, std::nullopt}, {-1, std::nullopt}}},
        {"a.cur", cur, {{1, Sketch("G")}, {2, std::nullopt}, {-1, std::nullopt}}},
        {"ico.any", ico, {{1, Sketch("R")}}},
    };
    for (const Case& c : cases) {
        const std::filesystem::path path = Folder.Write(c.Name, c.File);
        for (const auto& [index, pixels] : c.Pages) {
            const std::optional<Loaded> loaded = Load(path, index);
            EXPECT_EQ(loaded ? std::optional(loaded->Pixels) : std::nullopt, pixels) << c.Name << " at " << index;
        }
    }
}

TEST_F(Exports, DecodeNoMoreThanTheTargetNeeds) {
    // The photo is halved as long as it still fills the target in one direction. Half of it is 200
    // by 100, too small for 201 by 101, so that is decoded whole; 51 by 26 gets a quarter, since
    // an eighth is 50 by 25.
    const std::pair<TSize, int> cases[] = {{{201, 101}, 400}, {{200, 999}, 200}, {{51, 26}, 100}, {{999, 25}, 50}};
    for (const auto& [target, width] : cases) {
        const Loaded loaded = LoadScaled(Photo, target).value();
        EXPECT_EQ(loaded.Pixels.Size.Width, width);
        EXPECT_EQ(loaded.ReportedSize, (TSize{400, 200}));
    }
    EXPECT_FALSE(LoadScaled(Photo, {0, 50}));
}

TEST_F(Exports, CentreAThumbnailOnWhiteInModeTwo) {
    const Picture fitted = Thumbnail(Photo, {80, 80}).value();
    EXPECT_TRUE(LooksLike(fitted, Gradient({80, 40}), 6));
    Picture padded = Solid({80, 80}, kWhite);
    // The fitted picture is 40 rows high, so (80 - 40) / 2 = 20 white rows go above it.
    std::ranges::copy(fitted.Pixels, padded.Pixels.begin() + 20 * 80);
    EXPECT_EQ(Thumbnail(Photo, {80, 80}, 2), padded);
    EXPECT_FALSE(Thumbnail(Photo, {80, -1}));
    // Mode 2 needs a canvas as large as the box, however small the photo is.
    EXPECT_FALSE(Thumbnail(Photo, {INT32_MAX, INT32_MAX}, 2));
}

// FreeBmp gives back only what ReadImageThumb handed out: a second call for the same handle does
// nothing, and a handle the caller created survives both it and VelkFree. A further VelkInit must
// not drop the thumbnails still in use.
TEST_F(Exports, KeepThumbnailsUntilTheyAreGivenBack) {
    const HostString name(Photo);
    const VelkBitmapHandle first = ReadImageThumb(name, 9, 9, 1), second = ReadImageThumb(name, 9, 9, 1);
    const VelkBitmapHandle own = VelkHandleCreate(1, 1);
    VelkInit();
    for (const VelkBitmapHandle handle : {first, first, own}) FreeBmp(handle);
    EXPECT_FALSE(IsAlive(first));
    EXPECT_TRUE(IsAlive(second));
    VelkFree();
    EXPECT_FALSE(IsAlive(second));
    EXPECT_TRUE(IsAlive(own));
    VelkHandleDelete(own);
}

// A saved handle passes to the library, which keeps it until the next save or VelkFree, so the
// test deletes neither of them.
TEST_F(Exports, HoldTheHandleOfTheLatestSaveOnly) {
    const HostString target(Folder / "saved.png");
    const VelkBitmapHandle first = VelkHandleCreate(2, 2), second = VelkHandleCreate(2, 2);
    EXPECT_TRUE(MySaveImgFile(first, target, 0, nullptr, 5, 0, 0));
    EXPECT_TRUE(IsAlive(first));
    EXPECT_TRUE(MySaveImgFile(second, target, 0, nullptr, 5, 0, 0));
    EXPECT_FALSE(IsAlive(first));
    EXPECT_TRUE(IsAlive(second));
    VelkFree();
    EXPECT_FALSE(IsAlive(second));
}

TEST_F(Exports, FailWhenMisused) {
    VelkBitmap bitmap;
    int32_t number = 0;
    EXPECT_FALSE(MyLoadImgFile(nullptr, HostString(Photo), &number, &number, &number, &number, 1));
    EXPECT_FALSE(MyLoadImgFile(&bitmap, HostString(Photo), &number, nullptr, &number, &number, 1));
    EXPECT_FALSE(MyLoadImgFileByWH(&bitmap, HostString(Photo), 9, 9, nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(ReadImageThumb(nullptr, 9, 9, 1), 0u);
    for (const std::string_view name : {"missing.jpg", "."}) EXPECT_FALSE(Load(Folder / name)) << name;
    EXPECT_FALSE(Load(""));

    // A second VelkFree must do no harm. Finding the format works without the library being
    // initialized, unlike loading.
    VelkFree();
    VelkFree();
    EXPECT_FALSE(Load(Photo));
    EXPECT_FALSE(Thumbnail(Photo, {9, 9}));
    EXPECT_EQ(MyFindFileFormat(HostString(Photo)), 3);
}

TEST_F(Exports, ReportEachPercentAndKeepTheRowsBeforeACancel) {
    std::vector<int> percents, expected(51);
    // Cancels at 50 percent, after 100 of the 200 rows; the rest stays white. A final report of
    // 100 still follows the cancel.
    Watch([&](int percent) { return percents.emplace_back(percent) == 50; });
    const Picture partial = Load(Photo).value().Pixels;

    std::iota(expected.begin(), expected.end(), 0);
    expected.push_back(100);
    EXPECT_EQ(percents, expected);
    Picture upperHalf = DecodeWithLibjpeg(Jpeg);
    std::fill(upperHalf.Pixels.begin() + 100 * 400, upperHalf.Pixels.end(), kWhite);
    EXPECT_EQ(partial, upperHalf);
}

TEST_F(Exports, MayBeCalledFromAProgressCallback) {
    Watch([&](int) {
        // Must come first, or the nested load would report progress to this same callback and
        // never end. It leaves watcher_ alone, which is still running at this point.
        SetViewProgressFunc(nullptr, nullptr, nullptr);
        Load(Photo);
        VelkFree();
        return false;
    });
    EXPECT_NE(ReadImageThumb(HostString(Photo), 300, 300, 1), 0u);
}

TEST(Fitting, KeepsProportionsAndNeverEnlarges) {
    // 39.6 becomes 40 and 2.5 becomes 2, but a side of 0.08 is kept at 1. FitRectInBox instead
    // cuts 106.67 down to 106.
    const std::pair<TSize, TSize> sizes[] = {
        {{100, 50}, {80, 40}}, {{40, 20}, {40, 20}}, {{50, 101}, {40, 80}}, {{1000, 1}, {80, 1}}, {{160, 5}, {80, 2}}};
    for (const auto& [size, fitted] : sizes) EXPECT_EQ(FitSizeInBox(TBitmap(size, pf1bit), {80, 80}), fitted);
    EXPECT_EQ(FitRectInBox({3000, 2000}, {160, 120}).Size(), (TSize{160, 106}));
    EXPECT_EQ(FitRectInBox({1, 1}, {160, 120}).Size(), (TSize{2, 2}));
}

}  // namespace
}  // namespace velk
