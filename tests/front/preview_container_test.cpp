/*
 * Builds small Photoshop and Fuji raw files around one JPEG and checks which picture a load shows:
 * the file's own, the JPEG inside it, or none. Each case also asks for the file's format, so that
 * the JPEG within never makes the container count as a JPEG.
 */
#include "platform/base/byte_writer.h"
#include "support/jpeg_files.h"
#include "support/library.h"

namespace velk {
namespace {

using PreviewContainers = LibraryTest;

constexpr uint16_t kThumbnailResource = 1036;

// A gray Photoshop file of 2 by 1 pixels whose first resource is a JPEG thumbnail, as many programs write them.
Bytes PhotoshopWithThumbnail(const Bytes& jpeg, uint16_t version = 1) {
    ByteWriter resource;
    resource.Text("8BIM").U16BE(kThumbnailResource).U16BE(0).U32BE(28 + jpeg.size()).Zeros(28).Append(jpeg);
    resource.AlignTo(2);
    ByteWriter file;
    file.Text("8BPS").U16BE(version).Zeros(6).U16BE(1).U32BE(1).U32BE(2).U16BE(8).U16BE(1).U32BE(0);
    // The section's length is taken after the padding, so it stays right when the JPEG has an odd
    // size.
    file.U32BE(resource.Size()).Append(resource.View()).U32BE(0).U16BE(0).Text("ab");
    return file.Finish();
}

// The start of a Fuji raw file, which keeps its preview at byte 148.
Bytes FujiRawWith(const Bytes& jpeg) {
    ByteWriter file;
    // The text takes 28 bytes, so the offset stands at byte 84, the length at 88, and the JPEG
    // follows at 92 + 56 = 148.
    file.Text("FUJIFILMCCD-RAW 0201FF383501").Zeros(56).U32BE(148).U32BE(jpeg.size()).Zeros(56).Append(jpeg);
    return file.Finish();
}

TEST_F(PreviewContainers, AreNoJpegAndShowTheirPreviewOnlyWhenTheirOwnDecoderFails) {
    const Picture preview = Sketch("RGB/KWY");
    const Bytes jpeg = MakeJpeg(preview);
    struct Case {
        const char* Name;
        Bytes File;
        std::optional<Picture> Expected;
    };
    const Case cases[] = {
        {"thumbnail.psd", PhotoshopWithThumbnail(jpeg), Sketch("ab")},
        {"unknown version.psd", PhotoshopWithThumbnail(jpeg, 9), preview},
        {"thumbnail.jpg", PhotoshopWithThumbnail(jpeg), preview},
        {"refused by the raw decoder.raf", FujiRawWith(jpeg), preview},
        {"without a preview.raf", FujiRawWith({}), std::nullopt},
    };
    for (const Case& c : cases) {
        const std::filesystem::path path = Folder.Write(c.Name, c.File);
        EXPECT_EQ(MyFindFileFormat(HostString(path)), 0) << c.Name;
        const std::optional<Loaded> loaded = Load(path);
        ASSERT_EQ(loaded.has_value(), c.Expected.has_value()) << c.Name;
        if (loaded) {
            // JPEG is lossy, so the preview may differ a little from the sketch.
            EXPECT_TRUE(LooksLike(loaded->Pixels, *c.Expected, 8)) << c.Name;
        }
    }
}

}  // namespace
}  // namespace velk
