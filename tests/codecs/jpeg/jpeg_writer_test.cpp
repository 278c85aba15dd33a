/*
 * Writes a gradient bitmap with WriteJpegStream into memory and checks the file both as a picture
 * and as a list of markers. The fixture holds the bitmap and the parameters, which a test alters
 * before it calls Write. Write hands back the file, or nothing when the progress object reports an
 * abort, and MarkerTypes reduces a file to its marker types in file order.
 */
#include "codecs/jpeg/jpeg_writer.h"

#include <gmock/gmock.h>

#include "codecs/jpeg/jpeg_library.h"
#include "support/containers.h"
#include "support/files.h"
#include "support/jpeg_files.h"

namespace velk {
namespace {

class JpegWriter : public testing::Test {
protected:
    JpegWriter() {
        Paint(Bitmap, Gradient({64, 48}), pxRGB32);
        Params.JpegQuality = 98;
    }

    // A room smaller than the file plays a full disk. An abort becomes nullopt, while an exception
    // of the writer passes through to the test.
    std::optional<Bytes> Write(int64_t room = INT32_MAX) {
        FullDiskStream stream(room);
        SilentProgress progress;
        WriteJpegStream(stream, Bitmap, Params, progress);
        return progress.Aborted() ? std::nullopt : std::optional(stream.Release());
    }

    static Bytes MarkerTypes(ByteView file) {
        Bytes types;
        for (const auto& marker : MarkersOf(file)) types.push_back(marker.Type);
        return types;
    }

    TImageContainer Bitmap;
    TImageParams Params;
};

TEST_F(JpegWriter, WritesEachColorSpaceWithItsOwnMarkers) {
    const std::pair<TJpegColorSpace, Bytes> cases[] = {
        {TJpegColorSpace::YCbCr, {kMarkerApp0}},
        {TJpegColorSpace::Rgb, {kMarkerApp14}},
        {TJpegColorSpace::Cmyk, {kMarkerApp0, kMarkerApp14}},
        {TJpegColorSpace::Ycck, {kMarkerApp14}},
    };
    for (const auto& [colorSpace, types] : cases) {
        Params.JpegColorSpace = colorSpace;
        // Rgb doubles as the progressive case.
        Params.JpegProgressive = colorSpace == TJpegColorSpace::Rgb;
        const Bytes file = Write().value();
        EXPECT_TRUE(LooksLike(DecodeWithLibjpeg(file), PictureOf(Bitmap), 12)) << static_cast<int>(colorSpace);
        EXPECT_EQ(MarkerTypes(file), types);
    }
}

TEST_F(JpegWriter, WritesTheListsMarkersSortedAndWithoutAdobes) {
    // Added as comment, App14, App1, but expected back as App1 before the comment, with the list's
    // App14 dropped.
    for (const uint8_t type : {kMarkerComment, kMarkerApp14, kMarkerApp1})
        Params.JpegMarkerList.AddMarker(type, AsBytes("x"));
    EXPECT_EQ(MarkerTypes(Write().value()), (Bytes{kMarkerApp0, kMarkerApp1, kMarkerComment}));
}

// A profile of the source would make colour-managed readers misread a file of another colour model.
TEST_F(JpegWriter, WritesAColourProfileOnlyIntoAFileOfItsModel) {
    const std::tuple<const char*, TJpegColorSpace, bool> cases[] = {
        {"RGB ", TJpegColorSpace::YCbCr, true},  {"CMYK", TJpegColorSpace::YCbCr, false},
        {"GRAY", TJpegColorSpace::YCbCr, false}, {"GRAY", TJpegColorSpace::Gray, true},
        {"RGB ", TJpegColorSpace::Gray, false},  {"CMYK", TJpegColorSpace::Ycck, true},
        {"Lab ", TJpegColorSpace::YCbCr, true},
    };
    for (const auto& [model, colorSpace, written] : cases) {
        // An ICC header has 128 bytes with the colour model at offset 16, hence 16 + 4 + 108.
        const Bytes profile = Join({Bytes(16), BytesOf(model), Bytes(108)});
        // Params outlives a case, so an earlier profile would otherwise stay in the list.
        Params.JpegMarkerList.ClearAll();
        Params.JpegMarkerList.AddMarker(kMarkerApp2, Join({BytesOf("ICC_PROFILE"), {0, 1, 1}, profile}));
        Params.JpegColorSpace = colorSpace;
        const Bytes expected = written ? Bytes{kMarkerApp2} : Bytes{};
        Bytes types = MarkerTypes(Write().value());
        std::erase_if(types, [](uint8_t type) { return type != kMarkerApp2; });
        EXPECT_EQ(types, expected) << model << static_cast<int>(colorSpace);
    }
}

TEST_F(JpegWriter, ReportsWhatItCannotWrite) {
    // The inner call measures the whole file, and the outer one gets one byte less.
    EXPECT_FALSE(Write(std::ssize(Write().value()) - 1));
    Params.JpegMarkerList.AddMarker(kMarkerComment, Bytes(kMaxSegmentPayload + 1));
    EXPECT_THROW(Write(), EJpegError);
    // The oversized comment is still in the list, so the empty bitmap must be refused before that
    // marker can throw.
    Bitmap.Clear();
    EXPECT_FALSE(Write());
}

}  // namespace
}  // namespace velk
