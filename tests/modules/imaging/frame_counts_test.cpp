/*
 * Runs hand-made image files through the imaging module as memory streams and compares the frame
 * counts. The pieces are joined into whole, cut and misleading files. A count is right only if the
 * format's structure is followed, not if marker bytes are searched for.
 */
#include <gtest/gtest.h>

#include "platform/imaging/imaging_module.h"
#include "support/files.h"

namespace velk {
namespace {

TEST(FrameCounts, ComeFromSoundHeadersOnly) {
    const Bytes start = {0xFF, 0xD8}, frame = {0xFF, 0xC2, 0, 11, 8, 0, 1, 0, 1, 1}, scan = {0xFF, 0xDA, 0, 2};
    // Length 12 covers its own two bytes and the ten of frame, so a skip by length passes over the
    // inner header.
    const Bytes segmentWithFrame = Join({{0xFF, 0xE1, 0, 12}, frame});
    const Bytes png = Join({BytesOf("\x89PNG\r\n\x1A\n"), {0, 0, 0, 13}, BytesOf("IHDR")});
    const Bytes screen = Join({BytesOf("GIF89a"), {1, 0, 1, 0, 0x80, 0, 0}, BytesOf(",,,;;;")});
    // Separator bytes fill the tables and the data block. The image has 21 bytes; the first 18
    // still hold its descriptor, colour table and block length, and count as a frame.
    const Bytes image = Join({{',', 0, 0, 0, 0, 1, 0, 1, 0, 0x80}, BytesOf(";;;,,,"), {2, 2, ',', ';', 0}});
    // Header and entry take 6 + 16 = 22 bytes, the offset the entry gives for its one-byte
    // picture, so the picture exists only once a byte is appended.
    const Bytes icon = {0, 0, 1, 0, 1, 0, 1, 1, 0, 0, 1, 0, 8, 0, 1, 0, 0, 0, 22, 0, 0, 0};
    const struct {
        const char* Name;
        Bytes File;
        int Frames;
    } cases[] = {
        {"JPEG with stray and fill bytes", Join({start, segmentWithFrame, {7, 0xFF, 0, 0xFF}, frame}), 1},
        {"JPEG whose only frame is a thumbnail's", Join({start, segmentWithFrame, scan, frame}), 0},
        {"JPEG with tables alone", Join({start, {0xFF, 0xC4, 0, 8, 1, 1, 1, 1, 1, 1}}), 0},
        {"PNG", Join({png, {0, 0, 0, 1, 0, 0, 0, 1, 8}}), 1},
        {"PNG without a width", Join({png, {0, 0, 0, 0, 0, 0, 0, 1, 8}}), 0},
        {"GIF", Join({screen, image, {'!', 0xFE, 1, ',', 0}, image, {';'}, image}), 2},
        {"GIF cut in its second frame", Join({screen, image, CutTo(18, image)}), 2},
        {"GIF without a frame", Join({screen, {';'}}), 0},
        {"icon", Join({icon, {0}}), 1},
        {"icon without its picture", icon, 0},
        {"text that begins like a BMP", BytesOf("BMX bicycles, and where to ride them"), 0},
        {"nothing", {}, 0},
    };
    const auto imaging = AcquireImagingModule();
    ASSERT_TRUE(imaging);
    for (const auto& c : cases) {
        TMemoryViewStream stream(c.File);
        EXPECT_EQ(imaging->CountFrames(stream), c.Frames) << c.Name;
    }
}

}  // namespace
}  // namespace velk
