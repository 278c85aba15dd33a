/*
 * Loads one gray and alpha PNG under a fitting name, a wrong one and with JPEG start bytes in an
 * early chunk, then a copy cut after 50 bytes, which must fail.
 */
#include "picture/png/png_fixtures.h"
#include "support/library.h"

namespace velk::png_test {
namespace {

using PngRouting = LibraryTest;

TEST_F(PngRouting, OpensAPngOverWhiteWhateverItsNameAndWhateverBytesItStartsWith) {
    // The opaque 'a' keeps its gray, and the transparent 'b' gives way to white, hence "aW".
    const Bytes header = Ihdr({2, 1}, 8, GrayAlpha), data = Idat({0, 'a', 255, 'b', 0});
    const std::pair<const char*, Bytes> cases[] = {
        {"plain.png", PngFile({header, data})},
        {"misnamed.jpg", PngFile({header, data})},
        {"starts like a JPEG.png", PngFile({header, Chunk("prVt", {0xFF, 0xD8, 0xFF}), data})},
    };
    for (const auto& [name, file] : cases) {
        const std::optional<Loaded> loaded = Load(Folder.Write(name, file));
        ASSERT_TRUE(loaded) << name;
        EXPECT_EQ(loaded->Pixels, Sketch("aW")) << name;
    }
    EXPECT_FALSE(Load(Folder.Write("cut.png", CutTo(50, PngFile({header, data})))));
}

}  // namespace
}  // namespace velk::png_test
