/*
 * Builds JPEG files that declare a great deal of decoding work in very few bytes and checks that
 * the loaders turn them down. Hollow writes the headers, and InTiff wraps the result as the strips
 * of a TIFF. Two tests go through the library's exports, the second by way of a DNG's previews,
 * while the last compares JpegCost with JpegAllowance directly.
 */
#include "platform/jpeg/jpeg_cost.h"
#include "support/dng.h"
#include "support/library.h"
#include "support/tiff_files.h"

namespace velk {
namespace {

constexpr uint8_t kBaseline = 0xC0, kProgressive = 0xC2, kArithmetic = 0xC9;

// The length counts its own two bytes and its high byte is fixed at 0, so a payload may have at
// most 253 bytes.
Bytes Segment(uint8_t marker, const Bytes& payload) {
    return Join({{0xFF, marker, 0, static_cast<uint8_t>(payload.size() + 2)}, payload});
}

// A gray square whose scans have no data, which a decoder takes for a flat picture.
Bytes Hollow(uint8_t coding, int side, int scans = 1) {
    // A progressive scan that starts at coefficient 0 may hold no other, while a sequential scan
    // covers 0 to 63.
    const uint8_t high = side >> 8, low = side & 0xFF, lastCoefficient = coding == kProgressive ? 0 : 63;
    const Bytes oneCode = Join({{1}, Bytes(16)});
    Bytes file = Join({{0xFF, 0xD8},
                       Segment(0xDB, Join({{0}, Bytes(64, 1)})),
                       Segment(0xC4, Join({{0x00}, oneCode, {0x10}, oneCode})),
                       Segment(coding, {8, high, low, high, low, 1, 1, 0x11, 0})});
    const Bytes scan = Segment(0xDA, {1, 1, 0, 0, lastCoefficient, 0});
    for (int i = 0; i < scans; ++i) file.insert(file.end(), scan.begin(), scan.end());
    return Join({file, {0xFF, 0xD9}});
}

Bytes InTiff(const Bytes& jpeg, int side, int strips) {
    return MakeTiff({{.Size = {side, side * strips},
                      .Photometric = PHOTOMETRIC_MINISBLACK,
                      .Bits = 8,
                      .Samples = 1,
                      .Blocks = std::vector(strips, jpeg),
                      .Tags = {{TIFFTAG_COMPRESSION, COMPRESSION_JPEG}, {TIFFTAG_ROWSPERSTRIP, side}},
                      .Raw = true}});
}

using CostlyJpeg = LibraryTest;

// Each has a modest twin that loads, so it is the cost that is refused and not the form.
TEST_F(CostlyJpeg, IsRefusedByEveryDecoder) {
    struct Case {
        const char* Name;
        Bytes Modest, Costly;
    };
    // Each strip of the costly TIFF is the same JPEG as in its modest twin, so only the sum over
    // 200 strips tells them apart.
    const Case cases[] = {
        {"gigapixels.jpg", Hollow(kBaseline, 512), Hollow(kBaseline, 65000)},
        {"scans.jpg", Hollow(kProgressive, 512, 100), Hollow(kProgressive, 4096, 2000)},
        {"arithmetic.jpg", Hollow(kArithmetic, 512), Hollow(kArithmetic, 8192)},
        {"strips.tif", InTiff(Hollow(kArithmetic, 512), 512, 2), InTiff(Hollow(kArithmetic, 512), 512, 200)},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Thumbnail(Folder.Write(c.Name, c.Modest), {64, 64})) << c.Name;
        const std::filesystem::path path = Folder.Write(c.Name, c.Costly);
        EXPECT_FALSE(Thumbnail(path, {64, 64})) << c.Name;
        EXPECT_FALSE(Load(path)) << c.Name;
        EXPECT_FALSE(MyJpegLosslessRotate(HostString(path), 3)) << c.Name;
    }
}

TEST_F(CostlyJpeg, IsPassedOverAsTheCamerasPreview) {
    const auto loadWith = [&](int scans) {
        const Bytes dng = MakeDng({.Preview = Gradient({96, 64}), .JpegPreview = Hollow(kProgressive, 1024, scans)});
        return Load(Folder.Write("shot.dng", dng)).value().Pixels.Size;
    };
    // 128 is an eighth of 1024, so the JPEG preview was used; 48 by 32 has the 3:2 shape of the
    // other one.
    EXPECT_EQ(loadWith(10), (TSize{128, 128}));
    EXPECT_EQ(loadWith(3000), (TSize{48, 32}));
}

TEST(JpegCost, LetsAHugePictureThroughWhenItsDataIsThere) {
    // The least that Huffman codes can spend on a block is two bits.
    constexpr int kSide = 20000, kLeastSize = kSide / 8 * kSide / 8 / 4;
    // 2500 by 2500 blocks at two bits each make 1,562,500 bytes.
    for (const Bytes& headers : {Hollow(kBaseline, kSide), Hollow(kProgressive, kSide, 10)})
        EXPECT_LE(JpegCost(headers), JpegAllowance(kLeastSize));
}

}  // namespace
}  // namespace velk
