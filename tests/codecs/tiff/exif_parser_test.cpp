/*
 * Builds Exif blocks in memory from lists of test tags, runs them through ParseExifBlock and
 * compares the filled TImageParams with what the tags hold. A block's first page carries the
 * picture's own tags, its second page the thumbnail, which ThumbnailOf fetches as parsed. The last
 * test puts such blocks into a JPEG file and checks what TImageIO makes of them on loading.
 */
#include "codecs/tiff/exif_parser.h"

#include "io/image_io.h"
#include "support/containers.h"
#include "support/exif_blocks.h"
#include "support/files.h"

namespace velk {
namespace {

using namespace std::string_literals;

constexpr ByteOrder kOrders[] = {ByteOrder::Little, ByteOrder::Big};

// The orientation sits on the first page and applies to the thumbnail on the second. A refused
// thumbnail comes back with size zero, not as a failed parse.
Picture ThumbnailOf(const TestTags& page, int orientation = 1) {
    TImageParams params;
    EXPECT_TRUE(ParseExifBlock(MakeExifBlock({{ShortTag(274, orientation)}, page}), params));
    return PictureOf(*params.ExifThumbnail);
}

TEST(ExifParser, ReadsEachKindOfValueInBothByteOrders) {
    const TestTags page = {
        TextTag(270, "harbour"),
        TextTag(271, "LGE"),
        ShortTag(274, 6),
        RationalTag(282, {719, 10}),
        {40091, 1, {'H', 0, 'i', 0, 0, 0}},
        RationalTag(318, {1, 2, 3, 0}),
        ExifTags({RationalTag(33434, {30'000'000, 3'000'000'000}),
                  RationalTag(37380, {-1, 3}),
                  {34855, 3, {400, 1, 2}},
                  {41728, 7, {3}},
                  LongTag(40962, 70000),
                  TextTag(37510, "ASCII\0\0\0Hi"s)}),
        GpsTags({{0, 1, {2, 3, 0, 0}}, {5, 1, {1}}, TextTag(21, "W"), RationalTag(22, {40, 1, 26, 1, 93, 2})})};
    for (const ByteOrder order : kOrders) {
        TImageParams p;
        ASSERT_TRUE(ParseExifBlock(MakeExifBlock({page}, order), p));
        EXPECT_TRUE(p.ExifHasData && p.ExifThumbnail->IsEmpty());
        // Text of up to four bytes with its NUL, such as "LGE", keeps the NUL; the longer
        // "harbour" loses it.
        EXPECT_EQ(std::tie(p.ExifImageDescription, p.ExifMake, p.ExifXPTitle), std::tuple("harbour", "LGE\0"s, u"Hi"));
        // 719/10 is 71.9, which DpiX holds cut to 71, not rounded.
        EXPECT_EQ(std::tie(p.TiffOrientation, p.DpiX, p.ExifXResolution), std::tuple(6, 71, 71.9));
        // A zero denominator gives the numerator: 1/2 is 0.5 and 3/0 is 3.0.
        EXPECT_EQ(p.ExifWhitePoint, (std::array{0.5, 3.0}));
        EXPECT_EQ(std::tie(p.ExifExposureTime, p.ExifExposureBiasValue), std::tuple(0.01, -1.0 / 3));
        EXPECT_EQ(std::tie(p.ExifISOSpeedRatings, p.ExifFileSource, p.ExifPixelXDimension), std::tuple(400, 3, 70000));
        // The NUL is the test tag's: a comment has no end mark, and one in UTF-16 is made of NULs in part.
        EXPECT_EQ(std::tie(p.ExifUserCommentCode, p.ExifUserComment), std::tuple("ASCII\0\0\0"s, "Hi\0"s));
        EXPECT_EQ(std::tie(p.ExifRating, p.ExifExposureMode), std::tuple(-1, 0));
        EXPECT_EQ(std::tie(p.GpsVersionID, p.GpsAltitudeRef, p.GpsDestLongitudeRef),
                  std::tuple("2.3.0.0", "1", "W\0"s));
        EXPECT_EQ(std::tie(p.GpsDestLongitudeDegrees, p.GpsDestLongitudeSeconds), std::tuple(40, 46.5));
    }
}

TEST(ExifParser, KeepsAMakerNoteAsOneLittleEndianDirectory) {
    const auto noteOf = [](const TestTags& note, ByteOrder order) {
        TImageParams params;
        ParseExifBlock(MakeExifBlock({{ExifTags({MakerNoteTags(note)})}}, order), params);
        return params.ExifMakerNote;
    };
    const TestTags note = {
        ShortTag(1, 0x0102), {2, 3, {1, 2, 3}}, RationalTag(3, {4, 5}), ShortTag(4, 0), TextTag(9, "Owner")};
    const TTagsHandler handler = noteOf(note, ByteOrder::Big);
    EXPECT_EQ(handler, noteOf(note, ByteOrder::Little));
    // Five tags go in and four come out. The rational is still third and tag 9 is found, so the
    // one left out is tag 4, whose value is zero.
    ASSERT_EQ(handler.Entries().size(), 4);
    EXPECT_EQ(handler.ValueOf(handler.Entries()[2]), (Bytes{4, 0, 0, 0, 5, 0, 0, 0}));
    EXPECT_EQ(handler.ReadTagText(9), "Owner");

    // The note is dropped whole, with its readable text, for one entry of type 13. The same goes
    // for 257 entries below.
    EXPECT_EQ(noteOf({TextTag(9, "Owner"), {1, 13, {1}}}, ByteOrder::Little), TTagsHandler());
    EXPECT_EQ(noteOf(TestTags(257, ShortTag(1, 1)), ByteOrder::Little), TTagsHandler());
}

TEST(ExifParser, StandsTheThumbnailUprightAndRefusesCostlyOnes) {
    const auto plain = [](int width) {
        return TestTags{ShortTag(256, width), ShortTag(257, 1), ShortTag(258, 8), ShortTag(262, 1),
                        DataTag(273, BytesOf("ab"))};
    };
    EXPECT_EQ(ThumbnailOf(plain(2), 6), Sketch("a/b"));
    EXPECT_EQ(ThumbnailOf(plain(401)).Size, TSize());
    EXPECT_EQ(ThumbnailOf(ThumbnailPage(MakeJpeg(Solid({640, 480}, kWhite))), 8).Size, (TSize{480, 640}));

    Bytes vast = MakeJpeg(Gradient({8, 8}));
    // Five bytes into the frame header, after marker, length and precision, come height and width.
    // Both become 0x2020, so a picture of 8 by 8 claims 8224 by 8224.
    std::fill_n(&vast[AsText(vast).find("\xFF\xC0") + 5], 4, 0x20);
    EXPECT_EQ(ThumbnailOf(ThumbnailPage(vast)).Size, TSize());

    Bytes scans = MakeJpeg(Solid({800, 800}, kBlack), {.Progressive = true});
    // A copy, because a vector cannot insert a range of itself. The scans go in before the
    // two-byte end marker, so each adds another pass over 800 by 800 pixels.
    const Bytes lastScan(scans.begin() + static_cast<ptrdiff_t>(AsText(scans).rfind("\xFF\xDA")), scans.end() - 2);
    for (int i = 0; i < 1000; ++i) scans.insert(scans.end() - 2, lastScan.begin(), lastScan.end());
    EXPECT_EQ(ThumbnailOf(ThumbnailPage(scans)).Size, TSize());

    // The thumbnail is itself a photo with an orientation and a thumbnail. Neither is followed, or
    // the size would be 8 by 16 or 8 by 8.
    const Bytes nested = MakePhoto(Gradient({16, 8}), {{ShortTag(274, 6)}, ThumbnailPage(MakeJpeg(Gradient({8, 8})))});
    EXPECT_EQ(ThumbnailOf(ThumbnailPage(nested)).Size, (TSize{16, 8}));
}

TEST(ExifParser, ABlockCutAnywhereGivesWhatCameBefore) {
    const Bytes block = MakeExifBlock({{TextTag(271, "Maker"), ExifTags({MakerNoteTags({TextTag(9, "Owner")})})},
                                       ThumbnailPage(MakeJpeg(Gradient({8, 8})))});
    // The five letters are enough: a cut just before their NUL still gives the text.
    const size_t makerEnd = AsText(block).find("Maker") + 5;
    for (size_t size = 6; size < block.size(); ++size) {
        TImageParams params;
        ASSERT_TRUE(ParseExifBlock(CutTo(size, block), params));
        EXPECT_EQ(params.ExifMake == "Maker", size >= makerEnd) << size;
    }
}

TEST(JpegExif, TheFirstExifSegmentGivesResolutionOrientationAndThumbnail) {
    const auto block = [](int orientation) {
        return MakeExifBlock(
            {{ShortTag(274, orientation), RationalTag(282, {725, 10})}, ThumbnailPage(MakeJpeg(Gradient({4, 2})))});
    };
    // The first segment is not Exif and is passed over. Of the two that are, the first wins:
    // orientation 6 turns 16 by 8 into 8 by 16, where 1 would leave it.
    const Bytes file =
        MakeJpeg(Gradient({16, 8}),
                 {.Markers = {{kMarkerApp1, BytesOf("other")}, {kMarkerApp1, block(6)}, {kMarkerApp1, block(1)}}});
    TImageIO io;
    io.Params.JpegApplyOrientation = true;
    io.LoadFromBuffer(file, FileFormat::Jpeg);
    EXPECT_EQ(io.Container->GetSize(), (TSize{8, 16}));
    EXPECT_EQ(std::tie(io.Params.DpiX, io.Params.ExifXResolution), std::tuple(72, 72.0));

    io.Params.SetGetExifThumbnail(true);
    io.LoadFromBuffer(file, FileFormat::Jpeg);
    EXPECT_EQ(io.Container->GetSize(), (TSize{2, 4}));
}

}  // namespace
}  // namespace velk
