/*
 * Saves pictures with MySaveImgFile and checks the files written: pixels, metadata taken over from
 * a source file, compression, permissions, and the old file after a failed save. Most tests go
 * through the fixture's Save, which names the target in the scratch folder, and read the result
 * back with Load, ParamsOf, the tests' own EXIF reader or libtiff. A source lends its metadata
 * and, for a TIFF, its compression, but what describes its own picture, such as size, orientation
 * and thumbnail, must come from the picture saved.
 */
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/metadata/exif_tags.h"
#include "core/metadata/photoshop_resource.h"
#include "io/image_io.h"
#include "support/disk_faults.h"
#include "support/dng.h"
#include "support/exif_blocks.h"
#include "support/jpeg_files.h"
#include "support/library.h"
#include "support/other_user.h"
#include "support/tiff_files.h"

namespace velk {
namespace {

namespace fs = std::filesystem;
using testing::_;
using testing::AnyOf;
using testing::ElementsAre;
using testing::Not;

constexpr const char* kWritable[] = {"a.jpg", "a.png", "a.tif", "a.gif", "a.bmp", "a.pcx",
                                     "a.dcx", "a.tga", "a.ppm", "a.wmf", "a.emf"};

// A quality of -1 leaves the choice to the save. For a TIFF the quality is the number of a
// compression instead. An empty source means that there is none, and the depth is a code from 0 to
// 5.
struct SaveOptions {
    int Quality = -1;
    fs::path Source;
    int Depth = 5;
};

class Saving : public LibraryTest {
protected:
    bool Save(std::string_view name, const Picture& picture, const SaveOptions& options = {}) {
        // ReleaseHandle gives the bitmap up to the call. The 300 and the 0 are the resolutions
        // asked for across and down; a TIFF states them as 300 and 96, a JPEG as 96 and 96.
        return MySaveImgFile(BitmapOf(picture).ReleaseHandle(), HostString(Folder / name), options.Quality,
                             HostString(options.Source), options.Depth, 300, 0);
    }

    // The record belongs to the one reader, and the next call overwrites it. Check what a
    // reference shows before asking for another file.
    const TImageParams& ParamsOf(std::string_view name) {
        reader_.ParamsFromFile((Folder / name).u16string());
        return reader_.Params;
    }

    // A source whose orientation, EXIF width and black thumbnail are all wrong for the pictures
    // saved from it, so that a value copied by mistake shows.
    fs::path TurnedPhoto() {
        const TestTags camera = {TextTag(271, "Maker"), ShortTag(274, 6), ExifTags({LongTag(40962, 4000)})};
        const Bytes thumbnail = MakeJpeg(Solid({8, 8}, kBlack));
        return Folder.Write("source.jpg", MakePhoto(Gradient({16, 8}), {camera, ThumbnailPage(thumbnail)}));
    }

private:
    TImageIO reader_;
};

TEST_F(Saving, EveryFormatAndDepthReadsBackWithOrWithoutASource) {
    // Black and white alone, so that the smallest depth can hold the picture. The rows are 17
    // pixels wide, one more than two full bytes at one bit a pixel, so the padding of rows is
    // tested too.
    const Picture picture = Sketch("KKKKKKKKWWWWWWWWK/KKKKKKKKWWWWWWWWK/WWWWWWWWKKKKKKKKW");
    for (const fs::path& source : {fs::path(), TurnedPhoto()})
        for (const char* name : kWritable)
            for (int depth = 0; depth <= 5; ++depth) {
                SCOPED_TRACE(testing::Message() << name << " at depth " << depth << " from " << source);
                ASSERT_TRUE(Save(name, picture, {.Source = source, .Depth = depth}));
                // A ramp of four grays ends at 192.
                EXPECT_TRUE(LooksLike(Load(Folder / name).value().Pixels, picture, depth == 1 ? 63 : 40));
            }
}

TEST_F(Saving, MetadataDescribesTheSavedPicture) {
    // The width of 320 replaces the source's 4000, and the orientation 1 its 6, since the picture
    // is saved as it is shown.
    ASSERT_TRUE(Save("a.jpg", Gradient({320, 80}), {.Source = TurnedPhoto()}));
    const TImageParams& jpeg = ParamsOf("a.jpg");
    EXPECT_EQ(std::tie(jpeg.ExifMake, jpeg.ExifSoftware), std::tuple("Maker", "VelkImage"));
    EXPECT_EQ(std::tie(jpeg.ExifOrientation, jpeg.DpiX), std::tuple(1, 96));
    EXPECT_EQ(std::tie(jpeg.ExifPixelXDimension, jpeg.ExifPixelYDimension), std::tuple(320, 80));
    ASSERT_TRUE(jpeg.ExifThumbnail);
    // Reduced from 320 x 80 with its proportions kept; the source's thumbnail was 8 x 8.
    EXPECT_EQ(jpeg.ExifThumbnail->GetSize(), (TSize{160, 40}));
    // The thumbnail's own resolution is the picture's, per inch.
    const WrittenExif written(WrittenExif::BlockOf(ReadFile(Folder / "a.jpg")).value());
    for (const uint16_t tag : {282, 283}) EXPECT_EQ(TIFFReadRational(written.Thumbnail, tag, 0), (TiffRational{96, 1}));
    // Unit 2 is the inch. Without it the 96 above could be taken for another measure.
    EXPECT_EQ(TIFFReadIntTag(written.Thumbnail, 296, 0), 2);

    ASSERT_TRUE(Save("a.tif", Gradient({32, 8}), {.Quality = 6, .Source = TurnedPhoto()}));
    const TImageParams& tiff = ParamsOf("a.tif");
    // The resolution down was given as 0, so the file states 96 for it, while the 300 across is
    // kept.
    EXPECT_EQ(std::tie(tiff.ExifMake, tiff.TiffOrientation, tiff.DpiX, tiff.DpiY), std::tuple("Maker", 1, 300, 96));
    EXPECT_EQ(tiff.TiffCompression, TTiffCompression::PackBits);
    EXPECT_EQ(std::tie(tiff.ExifPixelXDimension, tiff.ExifPixelYDimension), std::tuple(32, 8));
}

TEST_F(Saving, WritesWhatTheSourceHeldAsItWasAndTheSizeOfThePictureItWrites) {
    // A user comment starts with eight bytes that name its character set. This one has nothing but
    // spaces after them, and the tags expected below do not include its 37510.
    const std::string blank = "ASCII" + std::string(3, '\0') + std::string(56, ' ');
    // These fractions do not survive a detour through a floating-point number: 3195/256 could come
    // back in other terms, 2777777778 is too large for a signed 32-bit number, and 0/0 has no
    // value at all. Type 10 is the signed fraction, here -1/3.
    const TestTags exif = {RationalTag(33434, {1, 3224}),
                           RationalTag(37386, {3195, 256}),
                           RationalTag(41493, {1, 2777777778}),
                           RationalTag(41988, {0, 0}),
                           {37380, 10, {-1, 3}},
                           {37510, 7, {blank.begin(), blank.end()}},
                           LongTag(40962, 4000),
                           LongTag(40963, 3000)};
    const TestTags camera = {TextTag(271, "Phone"), ShortTag(274, 6), ExifTags(exif),
                             GpsTags({{0, 1, {2, 2, 0, 0}}, TextTag(9, "V")})};
    const fs::path source = Folder.Write("source.jpg", MakePhoto(Gradient({32, 16}), {camera}));

    // The picture as it is shown, turned upright, and a smaller one.
    for (const auto& [name, size] : {std::pair("a.jpg", TSize{16, 32}), {"a.tif", TSize{16, 32}}, {"b.jpg", {5, 3}}}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Save(name, Gradient(size), {.Source = source}));
        const Bytes file = ReadFile(Folder / name);
        const bool isJpeg = fs::path(name).extension() == ".jpg";
        // A TIFF file is itself the structure that a JPEG carries in its EXIF block, so one reader
        // serves both.
        const WrittenExif written(isJpeg ? WrittenExif::BlockOf(file).value() : file);
        // Only a JPEG save names itself.
        const std::vector<uint16_t> pageTags = isJpeg ? std::vector<uint16_t>{271, 305} : std::vector<uint16_t>{271};
        // Goes through the whole table of page tags, so that a tag written without need fails as
        // well as one left out.
        for (const ExifTag& tag : ExifTagsOf(ExifDirectory::Page)) {
            const bool isWanted = std::ranges::find(pageTags, tag.Id) != pageTags.end();
            EXPECT_EQ(TIFFFindTag(written.Page, tag.Id) != nullptr, isWanted) << tag.Id;
        }
        EXPECT_THAT(WrittenExif::TagsOf(written.Exif), ElementsAre(33434, 37380, 37386, 40962, 40963, 41493, 41988));
        EXPECT_THAT(WrittenExif::TagsOf(written.Gps), ElementsAre(0, 9));
        // The fractions are read as unsigned numbers, so the -1 of tag 37380 appears as
        // UINT32_MAX.
        for (const auto& [tag, fraction] : {std::pair(33434, TiffRational{1, 3224}),
                                            {37380, {UINT32_MAX, 3}},
                                            {37386, {3195, 256}},
                                            {41493, {1, 2777777778}},
                                            {41988, {0, 0}}})
            EXPECT_EQ(TIFFReadRational(written.Exif, tag, 0), fraction) << tag;
        const TImageParams& saved = ParamsOf(name);
        EXPECT_EQ((TSize{saved.ExifPixelXDimension, saved.ExifPixelYDimension}), size);
    }
}

// The EXIF tags of no type, with this version, and the size of a picture of 16 x 8 as a camera gives it.
TestTags TagsOfNoTypeAndSize(std::vector<int64_t> exifVersion) {
    // Type 7 is TIFF's UNDEFINED, bytes without a meaning of their own, which a writer could
    // easily turn into text or numbers.
    return {{36864, 7, std::move(exifVersion)},
            {40960, 7, {'0', '1', '0', '0'}},
            {41728, 7, {3}},
            {41729, 7, {1}},
            ShortTag(40962, 16),
            ShortTag(40963, 8)};
}

TEST_F(Saving, WritesExifsOwnTypesWithTheSourcesBytes) {
    // A version of three bytes, which the JPEG save of a camera raw file gives as well.
    const TestTags exif = TagsOfNoTypeAndSize({'2', '.', '1'});
    const fs::path source = Folder.Write("source.jpg", MakePhoto(Gradient({16, 8}), {{ExifTags(exif)}}));
    // The source gives its size as SHORT. A JPEG keeps that type, while a TIFF gets LONG.
    for (const auto& [name, sizeType] : {std::pair("a.jpg", TiffType::Short), {"a.tif", TiffType::Long}}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(Save(name, Gradient({16, 8}), {.Source = source}));
        const Bytes file = ReadFile(Folder / name);
        const WrittenExif written(fs::path(name).extension() == ".jpg" ? WrittenExif::BlockOf(file).value() : file);
        for (const auto& [tag, bytes] :
             {std::pair<uint16_t, std::string_view>(36864, "2.1"), {40960, "0100"}, {41728, "\3"}, {41729, "\1"}}) {
            const TiffEntry& entry = *TIFFFindTag(written.Exif, tag);
            // The value has as many bytes as the entry counts, so a version "2.1" filled up to
            // four bytes would fail.
            EXPECT_EQ(std::pair(entry.Type, AsText(written.Exif.ValueOf(entry))),
                      std::pair(TiffType::Undefined, bytes));
        }
        for (const uint16_t tag : {40962, 40963}) EXPECT_EQ(TIFFFindTag(written.Exif, tag)->Type, sizeType) << tag;
        const TImageParams& saved = ParamsOf(name);
        EXPECT_EQ(std::tie(saved.ExifVersion, saved.ExifFlashPixVersion, saved.ExifFileSource, saved.ExifSceneType),
                  std::tuple("2.1", "0100", 3, 1));
        EXPECT_EQ(std::tie(saved.ExifPixelXDimension, saved.ExifPixelYDimension), std::tuple(16, 8));
    }
}

// libtiff drops, with a warning only, every EXIF tag of a type other than its own.
TEST_F(Saving, WritesATiffsExifTagsInTheTypesThatLibtiffTakes) {
    const TestTags exif = TagsOfNoTypeAndSize({'0', '2', '3', '0'});
    const fs::path source = Folder.Write("source.jpg", MakePhoto(Gradient({16, 8}), {{ExifTags(exif)}}));
    ASSERT_TRUE(Save("a.tif", Gradient({16, 8}), {.Source = source}));
    // Here libtiff reads the file instead of the project's own reader, which might accept a type
    // that others refuse.
    const TiffJudge judge(ReadFile(Folder / "a.tif"));
    TIFF* tiff = judge.Handle();
    toff_t exifPage = 0;
    ASSERT_TRUE(TIFFGetField(tiff, TIFFTAG_EXIFIFD, &exifPage));
    // From here on TIFFGetField answers from the EXIF directory and no longer from the page.
    ASSERT_TRUE(TIFFReadEXIFDirectory(tiff, exifPage));
    // libtiff hands out a pointer to bytes without a terminator, so the length must be given. It
    // fits the two version tags, which have four bytes each.
    const auto fourBytes = [&](uint32_t tag) {
        const uint8_t* bytes = nullptr;
        return TIFFGetField(tiff, tag, &bytes) ? std::string(reinterpret_cast<const char*>(bytes), 4) : "";
    };
    EXPECT_EQ(fourBytes(EXIFTAG_EXIFVERSION), "0230");
    EXPECT_EQ(fourBytes(EXIFTAG_FLASHPIXVERSION), "0100");
    // libtiff writes through these pointers without knowing their type, so each variable must have
    // the size that it uses for the tag: one byte here, 32 bits for the dimensions.
    uint8_t fileSource = 0, sceneType = 0;
    uint32_t width = 0, height = 0;
    EXPECT_TRUE(TIFFGetField(tiff, EXIFTAG_FILESOURCE, &fileSource) &&
                TIFFGetField(tiff, EXIFTAG_SCENETYPE, &sceneType));
    EXPECT_TRUE(TIFFGetField(tiff, EXIFTAG_PIXELXDIMENSION, &width) &&
                TIFFGetField(tiff, EXIFTAG_PIXELYDIMENSION, &height));
    EXPECT_EQ(std::tuple(fileSource, sceneType, width, height), std::tuple(3, 1, 16U, 8U));
}

TEST_F(Saving, KeepsEveryIptcDatasetOfABlockThatFillsTwoSegments) {
    TIptcList iptc;
    // The record's version, which only the block of a TIFF file carries.
    iptc.AddItem(2, 0, Bytes{0, 2});
    iptc.AddItem(2, 5, AsBytes("Title"));
    // More than one JPEG segment can hold. The key added after it therefore lies in the second
    // segment and is lost if a reader stops at the first.
    iptc.AddItem(2, 120, Bytes(70000, 'c'));
    iptc.AddItem(2, 25, AsBytes("key"));
    // Each segment begins with the Photoshop head, so that much less is left for the resources.
    const std::vector<TMarkerList::Marker> segments =
        ResourceSegments(iptc.SaveToBlock(true), kMaxSegmentPayload - kPhotoshopHead.size());
    ASSERT_EQ(segments.size(), 2U);
    const fs::path source = Folder.Write("source.jpg", MakeJpeg(Gradient({16, 8}), {.Markers = segments}));
    // The second value is the index of the first dataset expected. A JPEG leaves out the record's
    // version, dataset 0, and so starts at 1.
    for (const auto& [name, first] : {std::pair{"a.tif", 0}, {"a.jpg", 1}}) {
        ASSERT_TRUE(Save(name, Gradient({16, 8}), {.Source = source})) << name;
        EXPECT_TRUE(std::ranges::equal(ParamsOf(name).IptcInfo.Items(), iptc.Items().subspan(first))) << name;
    }
}

TEST_F(Saving, LeavesOutWhatShowsTheSourcesPictureAndWritesOneJfifHeaderAndOneExifBlockOfItsOwn) {
    // Builds a whole segment with its marker. The length counts its own two bytes and has one byte
    // here, so a payload may have at most 253 bytes.
    const auto app0 = [](const Bytes& payload) {
        return Join({{0xFF, 0xE0, 0, static_cast<uint8_t>(payload.size() + 2)}, payload});
    };
    const TMarkerList::Marker video{kMarkerApp0, Join({BytesOf("AVI1"), Bytes(10, 1)})};
    // The extension of the JFIF header: a thumbnail of 1 by 1 pixel.
    const TMarkerList::Marker jfxx{kMarkerApp0, Join({BytesOf("JFXX"), {0, 0x13, 1, 1}, {0, 0, 0xFF}})};
    const TMarkerList::Marker exif{kMarkerApp1, MakeExifBlock({{TextTag(271, "Maker")}})};
    // As some writers add one.
    const TMarkerList::Marker secondExif{kMarkerApp1, MakeExifBlock({{TextTag(271, "Other")}})};
    const TMarkerList::Marker index{kMarkerApp2, Join({BytesOf("MPF"), {0}, BytesOf("II*"), Bytes(40)})};
    const Bytes iptc = ImageResource(kIptcResource, Bytes{0x1C, 2, 5, 0, 3, 'T', 'o', 'p'});
    const Bytes digest = ImageResource(0x0425, Bytes(16, 7));
    // Serves for the source and for the result: with two empty thumbnails it gives the segment
    // that a save should write, with the other resources in their order.
    const auto resources = [&](const std::vector<Bytes>& thumbnails) {
        return TMarkerList::Marker{kMarkerApp13,
                                   Join({BytesOf(kPhotoshopHead), thumbnails[0], iptc, thumbnails[1], digest})};
    };
    const Bytes thumbnail = ImageResource(kThumbnailResource, MakeJpeg(Solid({8, 8}, kBlack)));
    const Bytes oldThumbnail = ImageResource(kOldThumbnailResource, MakeJpeg(Solid({8, 8}, kWhite)));
    // A second segment of whole resources, which keeps the rest of its own.
    const Bytes odd = ImageResource(0x0428, Bytes(3, 1));
    const TMarkerList::Marker more{kMarkerApp13, Join({BytesOf(kPhotoshopHead), thumbnail, odd})};
    const TMarkerList::Marker kept{kMarkerApp13, Join({BytesOf(kPhotoshopHead), odd})};
    const Bytes made = MakeJpeg(
        Gradient({16, 8}), {.Markers = {jfxx, exif, secondExif, index, resources({thumbnail, oldThumbnail}), more}});
    // Another APP0 segment ahead of the JFIF header.
    const Bytes file = Join({Slice(made, 0, 2), app0(video.Payload), Slice(made, 2)});
    const fs::path source = Folder.Write("source.jpg", file);
    // The segment put in front is number 0, which makes the JFIF header number 1.
    const TMarkerList::Marker sourceJfif = MarkersOf(file).at(1);
    ASSERT_TRUE(IsJfifHeader(sourceJfif.Payload));
    // Gives the segments that are EXIF blocks or those that are not. The two are checked apart,
    // because a rewritten EXIF block cannot be compared byte for byte with the source's.
    const auto segments = [](const Bytes& jpeg, bool areExif) {
        std::vector<TMarkerList::Marker> markers = MarkersOf(jpeg);
        std::erase_if(markers,
                      [&](const TMarkerList::Marker& marker) { return IsExifBlock(marker.Payload) != areExif; });
        return markers;
    };
    const auto withoutExif = [&](const Bytes& jpeg) { return segments(jpeg, false); };
    const auto exifOf = [&](const Bytes& jpeg) { return segments(jpeg, true); };

    ASSERT_TRUE(Save("a.jpg", Gradient({16, 8}), {.Source = source}));
    // Version 1.01, 96 dots per inch, no thumbnail.
    const TMarkerList::Marker savedJfif{kMarkerApp0, Join({BytesOf("JFIF"), {0, 1, 1, 1, 0, 96, 0, 96, 0, 0}})};
    // The JFXX thumbnail and the MPF index are gone, since both belong to the source's picture.
    // The second APP13 segment stays, without its thumbnail.
    EXPECT_THAT(withoutExif(ReadFile(Folder / "a.jpg")), ElementsAre(savedJfif, video, resources({{}, {}}), kept));
    // Exactly one EXIF block, and a copy of neither of the source's.
    EXPECT_THAT(exifOf(ReadFile(Folder / "a.jpg")), ElementsAre(Not(AnyOf(exif, secondExif))));
    // The data comes from the first EXIF block and not from the second, which says "Other".
    EXPECT_EQ(ParamsOf("a.jpg").ExifMake, "Maker");

    // A rotation carries every segment as it was, with the JFIF header first.
    const fs::path turned = Folder.Write("turned.jpg", file);
    ASSERT_TRUE(MyJpegLosslessRotate(HostString(turned), 2));
    // The thumbnails of the other segments stay here, unlike in a save.
    EXPECT_THAT(withoutExif(ReadFile(turned)),
                ElementsAre(sourceJfif, video, jfxx, index, resources({thumbnail, oldThumbnail}), more));
    // The rotation rewrites the first EXIF block, hence the wildcard, and copies the second.
    EXPECT_THAT(exifOf(ReadFile(turned)), ElementsAre(_, secondExif));
}

TEST_F(Saving, AJpegHasTheQualityAskedForFullColourAnd96Dpi) {
    // libjpeg's first luminance quantizer at qualities 85, 70 and 100.
    for (const auto& [quality, quantizer] : {std::pair{0, 5}, {70, 10}, {100, 1}}) {
        ASSERT_TRUE(Save("a.jpg", Gradient({32, 16}), {.Quality = quality}));
        EXPECT_EQ(CodingOf(ReadFile(Folder / "a.jpg")), (JpegCoding{quantizer, {{1, 1}, {1, 1}, {1, 1}}})) << quality;
        EXPECT_EQ(std::tie(ParamsOf("a.jpg").DpiX, ParamsOf("a.jpg").DpiY), std::tuple(96, 96));
    }
}

TEST_F(Saving, ACameraRawSourceLendsItsShootingData) {
    // The source is a raw file, so its values have to be carried over into an EXIF block made for
    // the JPEG.
    ASSERT_TRUE(Save("a.jpg", Gradient({32, 8}), {.Source = Folder.Write("shot.dng", MakeDng())}));
    const TImageParams& jpeg = ParamsOf("a.jpg");
    EXPECT_EQ(std::tie(jpeg.ExifMake, jpeg.ExifModel, jpeg.ExifSoftware, jpeg.ExifVersion),
              std::tuple("Velk", "Test One", "VelkImage", "2.1"));
    EXPECT_NEAR(jpeg.ExifExposureTime, 0.004, 1e-9);
    EXPECT_NEAR(jpeg.ExifFNumber, 2.8, 1e-6);
    EXPECT_EQ(std::tie(jpeg.ExifFocalLength, jpeg.ExifISOSpeedRatings), std::tuple(35.0, 200));
    // The sensor's size is not the saved picture's.
    EXPECT_EQ(std::tie(jpeg.ExifPixelXDimension, jpeg.ExifPixelYDimension), std::tuple(32, 8));
    // No thumbnail object and an empty one are both accepted.
    EXPECT_TRUE(!jpeg.ExifThumbnail || jpeg.ExifThumbnail->IsEmpty());
}

TEST_F(Saving, TheQualityChoosesATiffsCompression) {
    using enum TTiffCompression;
    // Depth 0 and a picture in black and white, because the Huffman, Group 3 and Group 4
    // compressions take one bit a pixel.
    const Picture picture = Sketch("KWWK/WKKW");
    // Without a source -1 means LZW, and 7, which is beyond the last number, means no compression.
    const std::pair<int, TTiffCompression> cases[] = {{-1, Lzw},
                                                      {0, None},
                                                      {1, ModifiedHuffman},
                                                      {2, Group3OneDimensional},
                                                      {3, Group3TwoDimensional},
                                                      {4, Group4},
                                                      {5, Lzw},
                                                      {6, PackBits},
                                                      {7, None}};
    for (const auto& [quality, compression] : cases) {
        ASSERT_TRUE(Save("a.tif", picture, {.Quality = quality, .Depth = 0})) << quality;
        EXPECT_EQ(ParamsOf("a.tif").TiffCompression, compression) << quality;
        // Each of these compressions is lossless, so the pixels must match exactly.
        EXPECT_EQ(Load(Folder / "a.tif").value().Pixels, picture) << quality;
    }
    // Left to choose, a save takes the compression of its source.
    ASSERT_TRUE(Save("source.tif", picture, {.Quality = 6, .Depth = 0}));
    ASSERT_TRUE(Save("a.tif", picture, {.Quality = -1, .Source = Folder / "source.tif", .Depth = 0}));
    // The same quality of -1 gave LZW above, so PackBits can only come from the source.
    EXPECT_EQ(ParamsOf("a.tif").TiffCompression, PackBits);
}

TEST_F(Saving, CreatesNothingWithoutAWriterOrAPicture) {
    // Extensions that the save does not write, a name without one, and a folder that does not
    // exist.
    for (const char* name : {"a.ico", "a.wbmp", "a.cur", "a.psd", "a.nef", "a", "missing/a.png", "missing/a.jpg"})
        EXPECT_FALSE(Save(name, Sketch("R"))) << name;
    // The picture of the call before is still held, and must not stand in.
    EXPECT_FALSE(MySaveImgFile(0, HostString(Folder / "a.png"), 0, nullptr, 5, 0, 0));
    EXPECT_THAT(Folder.Names(), testing::IsEmpty());
}

TEST_F(Saving, NewFilesFollowTheUmaskAndReadOnlyOnesBecomeWritable) {
    // New files ask for 0666, from which a mask of 027 leaves 0640.
    const mode_t usual = umask(027);
    EXPECT_TRUE(Save("a.png", Sketch("R")));
    // The mask belongs to the whole process, so it is put back before anything else is written.
    umask(usual);
    EXPECT_EQ(fs::status(Folder / "a.png").permissions(), fs::perms{0640});

    fs::permissions(Folder / "a.png", fs::perms{0444});
    EXPECT_TRUE(Save("a.png", Sketch("G")));
    // The owner's right to write is added, 0444 | 0200, and the others still may only read.
    EXPECT_EQ(fs::status(Folder / "a.png").permissions(), fs::perms{0644});
}

TEST_F(Saving, TellsTheUserOfAFileThatIsSomebodyElses) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can act as another user";
    const fs::path file = Folder.Write("a.png", BytesOf("old"));
    // The file belongs to root, and others may only read it, while the folder is open to all. The
    // refusal is therefore about the file and not the folder.
    fs::permissions(file, fs::perms{0644});
    fs::permissions(file.parent_path(), fs::perms::all);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(AsNobody([&] { return Save("a.png", Sketch("R")); }));
    EXPECT_THAT(testing::internal::GetCapturedStderr(), testing::HasSubstr("出错文件：" + file.string()));
    EXPECT_EQ(ReadFile(file), BytesOf("old"));
}

TEST_F(Saving, AFailedSaveLeavesAReadOnlyFileAsItWas) {
    using Fault = std::function<bool(const fs::path&, const Rewrite&)>;
    // Saves without a fault, for the names that fail on their own.
    const Fault none = [](const fs::path&, const Rewrite& save) { return save(); };
    // Lets the save run on a disk with no room for a single byte.
    const Fault fullDisk = [](const fs::path&, const Rewrite& save) { return WithRoomFor(0, save); };
    const struct {
        const char* Name;
        const char* Cause;
        Fault Inject;
    } cases[] = {
        {"a.ico", "no format writes it", none},
        {"a.psd", "no format writes it", none},
        {"a.png", "the disk is full", fullDisk},
        {"a.jpg", "the disk is full", fullDisk},
        {"a.tif", "the disk is full", fullDisk},
        {"a.png", "the folder is read-only", InReadOnlyFolder},
        {"a.jpg", "the folder is read-only", InReadOnlyFolder},
    };
    for (const auto& [name, cause, inject] : cases) {
        SCOPED_TRACE(testing::Message() << name << ": " << cause);
        const fs::path file = Folder.Write(name, BytesOf("the only copy"));
        // A successful save would make the file writable. A failed one must not leave that step
        // behind, so the mode is checked again below.
        fs::permissions(file, fs::perms{0444});
        testing::internal::CaptureStderr();
        EXPECT_FALSE(inject(file, [&] { return Save(name, Sketch("RGB/KWY")); }));
        // The file could have been made writable, so that is not what failed.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(ReadFile(file), BytesOf("the only copy"));
        EXPECT_EQ(fs::status(file).permissions(), fs::perms{0444});
        // One name means that no temporary file was left.
        EXPECT_THAT(Folder.Names(), testing::ElementsAre(name));
        // The next round expects its own file to be alone in the folder.
        fs::remove(file);
    }
}

TEST_F(Saving, AFailedSaveLosesNothing) {
    for (const char* name : kWritable) {
        // Each format gets an old file to lose, since the formats have writers of their own that
        // may fail at different points.
        Folder.Write(name, BytesOf("the only copy"));
        ExpectFileSurvivesFaults(Folder, name, [&] { return Save(name, Sketch("RGB/KWY")); });
    }
}

}  // namespace
}  // namespace velk
