/*
 * Loads a JPEG, a PNG, a BMP and a TIFF twice each, as a small file and padded with zero bytes
 * beyond the size up to which files are read whole, and expects the same pixels and page count
 * both times.
 */
#include "picture/png/png_fixtures.h"
#include "support/dib_files.h"
#include "support/jpeg_files.h"
#include "support/library.h"
#include "support/tiff_files.h"

namespace velk {
namespace {

using RequestFiles = LibraryTest;

// A small file is read whole and a large one from the disk, by the same loaders.
TEST_F(RequestFiles, GiveTheSamePicturesFromMemoryAsFromTheDisk) {
    using namespace png_test;
    const std::pair<const char*, Bytes> cases[] = {
        {"photo.jpg", MakeJpeg(Sketch("RGB/KWY"))},
        {"drawing.png", PngFile({Ihdr({2, 1}, 8, Gray), Idat({0, 'a', 'b'})})},
        {"bitmap.bmp", BmpFile({{1, 1}, 24, "", {0, 0, 255, 0}})},
        {"page.tif", MakeTiff({{{2, 1}, PHOTOMETRIC_MINISBLACK, 8, 1, {{'a', 'b'}}}})},
    };
    // The padding lies behind the picture's own end, so it changes the length and nothing that a
    // loader should decode.
    constexpr size_t kBeyondReadingWhole = 100'000;
    for (const auto& [name, file] : cases) {
        const std::optional<Loaded> small = Load(Folder.Write(name, file));
        // The prefix goes in front, so the extension stays as it was.
        const std::optional<Loaded> large =
            Load(Folder.Write(std::string("padded ") + name, Join({file, Bytes(kBeyondReadingWhole)})));
        ASSERT_TRUE(small && large) << name;
        EXPECT_EQ(small->Pixels, large->Pixels) << name;
        EXPECT_EQ(small->PageCount, large->PageCount) << name;
    }
}

}  // namespace
}  // namespace velk
