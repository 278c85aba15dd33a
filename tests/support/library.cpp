/*
 * Calls the library's exported functions and turns their results into pictures that tests can
 * compare. Both loaders go through LoadThrough, which supplies the output variables and checks
 * what holds for every load; Thumbnail deals with a bitmap handle instead.
 */
#include "support/library.h"

namespace velk {
namespace {

std::optional<Loaded> LoadThrough(int page, auto call) {
    VelkBitmap bitmap;
    // The page count starts at 1, so the check below proves that a failing call has itself set it
    // to 0.
    Loaded loaded{.PageCount = 1};
    if (!call(&bitmap, &page, &loaded.PageCount, &loaded.ReportedSize.Width, &loaded.ReportedSize.Height)) {
        EXPECT_EQ(loaded.PageCount, 0);
        return std::nullopt;
    }
    EXPECT_EQ(bitmap.GetPixelFormat(), pf24bit);
    loaded.Pixels = PictureOf(bitmap);
    return loaded;
}

}  // namespace

std::optional<Loaded> LibraryTest::Load(const std::filesystem::path& path, int page, uint8_t scaleCode) {
    // The pack stands for four pointers: page, page count, width and height.
    return LoadThrough(page, [&](VelkBitmap* bitmap, auto... results) {
        return MyLoadImgFile(bitmap, HostString(path), results..., scaleCode);
    });
}

std::optional<Loaded> LibraryTest::LoadScaled(const std::filesystem::path& path, TSize target) {
    return LoadThrough(0, [&](VelkBitmap* bitmap, auto... results) {
        return MyLoadImgFileByWH(bitmap, HostString(path), target.Width, target.Height, results...);
    });
}

std::optional<Picture> LibraryTest::Thumbnail(const std::filesystem::path& path, TSize box, int mode) {
    TBitmap thumbnail;
    const VelkBitmapHandle handle = ReadImageThumb(HostString(path), box.Width, box.Height, mode);
    if (!thumbnail.SetHandle(handle)) return std::nullopt;
    // The picture is read after the handle is freed, so this order relies on the bitmap no longer
    // needing the handle.
    FreeBmp(handle);
    return PictureOf(thumbnail);
}

}  // namespace velk
