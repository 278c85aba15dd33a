/*
 * Turns JPEG files in place with MyJpegLosslessRotate and checks the pixels, the EXIF block, the
 * thumbnail, the file's date, owner and mode, and what is left after a failure. Most tests write
 * photo.jpg into the fixture's folder, call Rotate, and read the file again through Load, the
 * header reader, or libjpeg, which shows the stored pixels without the EXIF orientation. The last
 * two tests go below that call, to the transform of a JPEG stream and to the copy that replaces
 * its EXIF block.
 */
#include <gmock/gmock.h>
#include <sys/stat.h>
#include <unistd.h>

#include "codecs/jpeg/jpeg_copy.h"
#include "codecs/jpeg/jpeg_transform.h"
#include "io/image_io.h"
#include "platform/graphics/orientation.h"
#include "platform/system/file.h"
#include "support/containers.h"
#include "support/disk_faults.h"
#include "support/exif_blocks.h"
#include "support/library.h"
#include "support/other_user.h"

namespace velk {
namespace {

using namespace std::chrono_literals;

// Gives the payload of the first EXIF block, or nothing if the file has none.
Bytes ExifBlockOf(ByteView file) {
    for (const auto& [type, payload] : MarkersOf(file))
        if (IsExifBlock(payload)) return payload;
    return {};
}

// What the thumbnail page of a file's EXIF block says, and the size of the thumbnail that it leads to.
struct ThumbnailPageFacts {
    std::vector<uint16_t> Tags;
    std::optional<TiffType> WidthType, HeightType;
    // Stated comes from the page's size tags and is 0 x 0 without them. Held comes from decoding
    // the thumbnail itself, so the two can disagree.
    TSize Stated, Held;
};

ThumbnailPageFacts ThumbnailPageOf(ByteView file) {
    const Bytes block = ExifBlockOf(file);
    // The TIFF structure begins behind the six bytes of the "Exif" head, and its offsets count
    // from there. The file must therefore have an EXIF block.
    TMemoryViewStream structure(ByteView(block).subspan(6));
    const std::optional<TiffHeader> header = TIFFReadHeader(structure);
    if (!header) return {};
    // Directory 0 describes the picture and directory 1 the thumbnail.
    const std::optional<TTIFFDirectory> page =
        TIFFReadIFD({&structure, header->Order}, 1, header->FirstDirectory).Selected;
    if (!page) return {};
    const auto typeOf = [&](uint16_t tag) -> std::optional<TiffType> {
        const TiffEntry* entry = TIFFFindTag(*page, tag);
        return entry != nullptr ? std::optional(entry->Type) : std::nullopt;
    };
    const Bytes jpeg = page->ReadAtMost(TIFFReadIntItem(*page, kTagJpegInterchangeFormat, 0),
                                        TIFFReadIntItem(*page, kTagJpegInterchangeFormatLength, 0));
    return {.Tags = WrittenExif::TagsOf(*page),
            .WidthType = typeOf(kTagImageWidth),
            .HeightType = typeOf(kTagImageLength),
            .Stated = {TIFFReadIntTag(*page, kTagImageWidth, 0), TIFFReadIntTag(*page, kTagImageLength, 0)},
            .Held = DecodeWithLibjpeg(jpeg).Size};
}

class Rotation : public LibraryTest {
protected:
    // Both sides are multiples of 16, so that a turn finds no partial blocks and trims nothing.
    // They also differ, so that a quarter turn shows in the size.
    static constexpr TSize kStoredSize{48, 32};

    // The EXIF size is not the picture's where software has turned the pixels and left the EXIF data as it was. Some
    // cameras give its sides different types.
    static TestTags Camera(int orientation, TSize exifSize = kStoredSize) {
        // The lens text and the maker note are there to be found again after a turn.
        const TestTags exif = {ShortTag(40962, exifSize.Width), LongTag(40963, exifSize.Height),
                               TextTag(42036, "A lens that no table knows"), MakerNoteTags({TextTag(9, "The owner")})};
        return {TextTag(271, "Maker"), ShortTag(274, orientation), ExifTags(exif)};
    }
    // Makes a thumbnail page whose tag 514 claims the JPEG and the zero bytes behind it, room
    // bytes together. The room must not be less than the JPEG's size, or the subtraction would
    // wrap around.
    static TestTags Page(size_t room) {
        const Bytes jpeg = MakeJpeg(Solid({8, 8}, kBlack));
        return {ShortTag(259, 6), DataTag(513, Join({jpeg, Bytes(room - jpeg.size())})), LongTag(514, room)};
    }

    bool Rotate(int operation) { return MyJpegLosslessRotate(HostString(Photo), operation); }
    // A file that does not load gives an empty picture, which then fails the comparison in the
    // test.
    Picture Shown() const {
        const std::optional<Loaded> loaded = Load(Photo);
        return loaded ? loaded->Pixels : Picture();
    }
    // Reads the file again at each call, so it shows what the last turn wrote. The reference is to
    // the one reader's record, which the next call overwrites.
    const TImageParams& Header() {
        reader_.ParamsFromFile(Photo.u16string());
        return reader_.Params;
    }

    const Picture Stored = Gradient(kStoredSize);
    const std::filesystem::path Photo = Folder / "photo.jpg";

private:
    TImageIO reader_;
};

TEST_F(Rotation, AppliesEachOperationToThePictureAsItIsShown) {
    using enum Orientation;
    const std::pair<int, Orientation> operations[] = {
        {1, TurnCounterClockwise}, {2, HalfTurn}, {3, TurnClockwise}, {4, Mirror}, {5, Flip},
        {9, TurnCounterClockwise}};
    // With the sides swapped, 32 x 48 for a stored 48 x 32, the EXIF data says that the pixels
    // were turned already. The orientation then no longer counts, and the picture is shown as if
    // it were 1.
    for (const TSize exifSize : {kStoredSize, kStoredSize.Turned()}) {
        for (const int orientation : {1, 3, 6, 8}) {
            for (const auto& [operation, turn] : operations) {
                SCOPED_TRACE(testing::Message() << "orientation " << orientation << " of a " << exifSize.Width << " x "
                                                << exifSize.Height << " picture, operation " << operation);
                Folder.Write("photo.jpg", MakePhoto(Stored, {Camera(orientation, exifSize)}, ByteOrder::Big));
                const Picture shown = Turned(Stored, OrientationFromTag(exifSize == kStoredSize ? orientation : 1));
                ASSERT_TRUE(LooksLike(Shown(), shown, 6));
                ASSERT_TRUE(Rotate(operation));
                // The operation applies to what the user sees, so orientation and operation add
                // up. Orientation 6 shows the picture turned clockwise; operation 1 turns that
                // back, and the stored pixels stay 48 x 32.
                const Picture expected = Turned(shown, turn);
                EXPECT_TRUE(LooksLike(Shown(), expected, 6));
                // The turn is now in the pixels. An orientation left at 6 would turn them a second
                // time when shown.
                EXPECT_EQ(Header().ExifOrientation, 1);
                // It turns with the stored picture, whether or not it was that picture's, like no other EXIF value.
                const bool isTurned = DecodeWithLibjpeg(ReadFile(Photo)).Size != kStoredSize;
                const TSize exifSizeAfter{Header().ExifPixelXDimension, Header().ExifPixelYDimension};
                EXPECT_EQ(exifSizeAfter, isTurned ? exifSize.Turned() : exifSize);
                // The thumbnail is a reduced picture, so its shape and its first pixel are
                // compared, with a wider tolerance than the picture's.
                const Picture thumbnail = PictureOf(*Header().ExifThumbnail);
                EXPECT_EQ(thumbnail.Size.IsLandscape(), expected.Size.IsLandscape());
                EXPECT_TRUE(LooksLike(Solid({1, 1}, thumbnail.At(0, 0)), Solid({1, 1}, expected.At(0, 0)), 20));
            }
        }
    }
}

// An edge that moves loses its partial blocks, and an EXIF size that was the picture's stays the picture's. One that
// was not keeps what it was to the picture: turned with it, never trimmed.
TEST_F(Rotation, TheExifSizeFollowsThePicture) {
    // 44 and 28 are multiples of neither 8 nor 16, so here a moved edge does lose pixels.
    for (const TSize stored : {kStoredSize, TSize{44, 28}}) {
        for (const bool described : {true, false}) {
            const TSize exifSize = described ? stored : TSize{4000, 3000};
            for (const int operation : {1, 2, 3, 4, 5}) {
                SCOPED_TRACE(testing::Message() << stored.Width << " x " << stored.Height << (described ? "" : " not")
                                                << " described, operation " << operation);
                Folder.Write("photo.jpg", MakePhoto(Gradient(stored), {Camera(1, exifSize)}));
                ASSERT_TRUE(Rotate(operation));
                // The size is taken from the decoded file, so the test need not work out which
                // edges were trimmed.
                const TSize after = DecodeWithLibjpeg(ReadFile(Photo)).Size;
                const bool isQuarter = operation == 1 || operation == 3;
                // An EXIF size of 4000 x 3000 becomes 3000 x 4000 with operation 1 and stays as it
                // is with operation 2, whatever the pixels lost.
                const TSize wanted = described ? after : isQuarter ? exifSize.Turned() : exifSize;
                EXPECT_EQ((TSize{Header().ExifPixelXDimension, Header().ExifPixelYDimension}), wanted);
            }
        }
    }
}

// Every road that gives the file a new thumbnail keeps the camera's page for it, which then states the new size where
// it stated the old one's, in the type that it used. A page without a size gets none, since the page cannot grow.
TEST_F(Rotation, TheThumbnailPageStatesTheNewThumbnailsSize) {
    const Bytes old = MakeJpeg(Gradient({64, 48}));
    const TestTags sizes[] = {{ShortTag(256, 64), ShortTag(257, 48)},
                              {LongTag(256, 64), LongTag(257, 48)},
                              {ShortTag(256, 64), LongTag(257, 48)},
                              {}};
    // Pairs of orientation and operation. With 6 and 1 the two cancel out, which leaves the stored
    // pixels alone; with 6 and 3 they add up to a half turn.
    const std::pair<int, int> turns[] = {{1, 3}, {1, 1}, {1, 2}, {1, 4}, {1, 5}, {6, 1}, {6, 3}};
    for (const ByteOrder order : {ByteOrder::Little, ByteOrder::Big}) {
        for (const TestTags& size : sizes) {
            for (const auto& [orientation, operation] : turns) {
                SCOPED_TRACE(testing::Message()
                             << (order == ByteOrder::Big ? "big" : "little") << "-endian, " << size.size()
                             << " size tags, orientation " << orientation << ", operation " << operation);
                // The size tags go in first, because the entries of a TIFF directory stand in
                // ascending order and 256 and 257 come before 259.
                TestTags page = size;
                page.insert(page.end(), {ShortTag(259, 6), DataTag(513, old), LongTag(514, old.size())});
                Folder.Write("photo.jpg", MakePhoto(Stored, {Camera(orientation), page}, order));
                const ThumbnailPageFacts before = ThumbnailPageOf(ReadFile(Photo));
                ASSERT_TRUE(Rotate(operation));
                const ThumbnailPageFacts after = ThumbnailPageOf(ReadFile(Photo));
                // If old and new thumbnails had the same size, a size left over from the old one
                // would pass the checks below.
                ASSERT_NE(after.Held, before.Held);
                EXPECT_EQ(after.Tags, before.Tags);
                EXPECT_EQ(after.WidthType, before.WidthType);
                EXPECT_EQ(after.HeightType, before.HeightType);
                // Without size tags there is nothing to state, so the size read stays 0 x 0.
                EXPECT_EQ(after.Stated, size.empty() ? TSize{} : after.Held);
            }
        }
    }
}

TEST_F(Rotation, LosesNothingAndDoesNotGrowWhenRepeated) {
    // The expected outcome depends on the room: with 1000 bytes the block grows once to take the
    // new thumbnail, with 20000 the new one fits into the old one's place.
    for (const size_t room : {1000, 20000}) {
        const Bytes original = Join({MakePhoto(Stored, {Camera(1), Page(room)}), BytesOf("a film clip")});
        Folder.Write("photo.jpg", original);
        std::vector<Bytes> afterFullTurn;
        for (int turn = 1; turn <= 8; ++turn) {
            ASSERT_TRUE(Rotate(3));
            // Four clockwise quarter turns make a full one, so this keeps the file after turns 4
            // and 8.
            if (turn % 4 == 0) afterFullTurn.push_back(ReadFile(Photo));
        }
        // Any growth must have happened in the first full turn; the second one gives the same file
        // byte for byte.
        EXPECT_EQ(afterFullTurn[0], afterFullTurn[1]);
        // Equal pixels, without a tolerance: the coefficients are moved and not coded anew.
        EXPECT_EQ(DecodeWithLibjpeg(afterFullTurn[1]), DecodeWithLibjpeg(original));
        EXPECT_TRUE(AsText(afterFullTurn[1])
                        .ends_with("\xFF\xD9"
                                   "a film clip"));
        // The texts must be at the same offsets as before, since a maker note can hold offsets of
        // its own that count from the start of the block.
        const Bytes before = ExifBlockOf(original), after = ExifBlockOf(afterFullTurn[1]);
        for (const std::string_view text : {"A lens that no table knows", "The owner"})
            EXPECT_EQ(AsText(after).find(text), AsText(before).find(text)) << text;
        EXPECT_EQ(after.size() <= before.size(), room == 20000);
    }
}

TEST_F(Rotation, SparesWhatAnOverstatedThumbnailLengthCovers) {
    // The thumbnail's JPEG ends before the maker's data, but the length tag claims 30000 bytes,
    // more than both together. Clearing the claimed range would wipe out that data.
    const Bytes thumbnail = Join({MakeJpeg(Solid({8, 8}, kBlack)), BytesOf("a maker's own data")});
    Folder.Write("photo.jpg", MakePhoto(Stored, {Camera(1), {DataTag(513, thumbnail), LongTag(514, 30000)}}));
    ASSERT_TRUE(Rotate(2));
    EXPECT_THAT(AsText(ReadFile(Photo)), testing::HasSubstr("a maker's own data"));
}

TEST_F(Rotation, UnlinksAThumbnailThatHasNoRoom) {
    TestTags camera = Camera(1);
    // A JPEG segment holds at most 65533 bytes. These 64300 and the 800 of the old thumbnail's
    // room leave too little for a larger thumbnail, so the page loses its thumbnail and the rest
    // of the block stays.
    camera.push_back(DataTag(50000, Bytes(64'300, 1)));
    Folder.Write("photo.jpg", MakePhoto(Stored, {camera, Page(800)}));
    ASSERT_TRUE(Rotate(2));
    EXPECT_TRUE(Header().ExifThumbnail->IsEmpty());
    EXPECT_EQ(Header().ExifMake, "Maker");
}

TEST_F(Rotation, NudgesTheDateOfACamerasFileOnly) {
    // A multiple of 60, so the seconds added below are the seconds within the minute.
    constexpr std::chrono::sys_seconds kMinute{1'600'000'020s};
    // The seconds move by a little and stay in the same minute: 41 becomes 38, and 12 becomes 14.
    for (const auto& [before, after] : {std::pair(41s, 38s), {12s, 14s}}) {
        SetFileDate(Folder.Write("photo.jpg", MakePhoto(Stored, {Camera(1)})), kMinute + before);
        ASSERT_TRUE(Rotate(2));
        EXPECT_EQ(GetFileDate(Photo), kMinute + after);
    }
    SetFileDate(Folder.Write("photo.jpg", MakeJpeg(Stored)), kMinute);
    ASSERT_TRUE(Rotate(2));
    // Without a camera's EXIF data the old date is not kept. The time of the turn is not known
    // exactly, so the check asks for a date much later than the old one.
    EXPECT_GT(GetFileDate(Photo), kMinute + 1h);
}

TEST_F(Rotation, LeavesAFileThatItCannotTurnAsItWas) {
    const Bytes whole = MakeJpeg(Stored);
    // A picture that ends too soon, a file of another kind, and a picture smaller than one block,
    // of which trimming would leave nothing.
    for (const Bytes& file :
         {CutTo(whole.size() - 100, whole), BytesOf("not a picture"), MakeJpeg(Solid({4, 4}, kBlack))}) {
        Folder.Write("photo.jpg", file);
        EXPECT_FALSE(Rotate(3));
        EXPECT_EQ(ReadFile(Photo), file);
        // No temporary file may stay behind either.
        EXPECT_THAT(Folder.Names(), testing::ElementsAre("photo.jpg"));
    }
}

TEST_F(Rotation, SurvivesEveryFaultOfTheDisk) {
    Folder.Write("photo.jpg", MakeJpeg(Gradient({8, 8})));
    ExpectFileSurvivesFaults(Folder, "photo.jpg", [&] { return Rotate(3); });
    // The turn that undoes the orientation takes a road of its own.
    Folder.Write("photo.jpg", MakePhoto(Solid({200, 8}, kBlack), {Camera(6, {200, 8})}));
    ExpectFileSurvivesFaults(Folder, "photo.jpg", [&] { return Rotate(1); });
}

TEST_F(Rotation, TurnsOnlyAFileThatASaveWouldReplace) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can give a file away and act as another user";
    namespace fs = std::filesystem;
    const Bytes plain = MakeJpeg(Stored), turnedByExif = MakePhoto(Stored, {Camera(6)});
    // A case may hold references to the files, since both outlive the table. Owner 0 is root,
    // while the turn itself runs as kNobody.
    const struct {
        const char* Whose;
        const Bytes& File;
        int Operation;
        uid_t Owner;
        fs::perms Mode;
        bool Turns;
    } cases[] = {
        {"somebody else's", plain, 3, 0, fs::perms{0644}, false},
        // The turn that the orientation undoes rewrites only the EXIF block.
        {"somebody else's, upright once turned", turnedByExif, 1, 0, fs::perms{0644}, false},
        {"one's own, read-only", plain, 3, kNobody, fs::perms{0444}, true},
    };
    // Whoever may write a folder may rename over any file in it.
    ASSERT_EQ(chown(Photo.parent_path().c_str(), kNobody, kNobody), 0);
    // The folder belongs to kNobody by now, so a refusal can come from the file's owner alone. The
    // read-only file is turned because its owner may change its mode.
    for (const auto& [whose, file, operation, owner, mode, turns] : cases) {
        SCOPED_TRACE(whose);
        Folder.Write("photo.jpg", file);
        ASSERT_EQ(chown(Photo.c_str(), owner, owner), 0);
        fs::permissions(Photo, mode);
        EXPECT_EQ(AsNobody([&] { return Rotate(operation); }), turns);
        EXPECT_EQ(ReadFile(Photo) != file, turns);
        // Also after a successful turn the file must have its former owner and mode, 0444
        // included.
        struct stat after {};
        ASSERT_EQ(stat(Photo.c_str(), &after), 0);
        EXPECT_EQ(after.st_uid, owner);
        EXPECT_EQ(fs::status(Photo).permissions(), mode);
        EXPECT_THAT(Folder.Names(), testing::ElementsAre("photo.jpg"));
    }
}

TEST_F(Rotation, RewritesTheExifBlockFromTheRecord) {
    Folder.Write("photo.jpg", MakePhoto(Stored, {Camera(6)}));
    TImageIO io;
    io.ParamsFromFile(Photo.u16string());
    io.Params.ExifMake = "Another maker";
    // Header reads with the fixture's own reader, so the new maker can reach it through the file
    // alone.
    ASSERT_TRUE(io.RewriteJpegEXIF(Photo.u16string()));
    EXPECT_EQ(Header().ExifMake, "Another maker");

    // In a JPEG coded as RGB there is no place for the block, and the call has to say so.
    TMemoryStream withoutPlace(MakeJpeg(Stored, {.Coding = JpegRecipe::Rgb})), copy;
    EXPECT_FALSE(io.ReplaceJpegEXIF(withoutPlace, copy));
}

// The source is 100 x 90 with blocks of 16 x 16. Rotate90 moves the bottom edge to the left, so 90
// is trimmed to 80 while 100 stays; Transpose moves neither far edge and trims nothing. In gray
// the blocks are 8 x 8, so 90 becomes 88. A crop at 20, 85 starts at 16, 80, where 10 rows are
// left, and one at column 100 lies outside the picture.
TEST(JpegTransform, TrimsCropsAndDropsColor) {
    using enum JpegTransformCode;
    const std::pair<JpegTransformOptions, std::optional<TSize>> cases[] = {
        {{Rotate90}, TSize{80, 100}},
        {{Transpose}, TSize{90, 100}},
        {{MirrorLeftRight}, TSize{96, 90}},
        {{.Transform = Rotate180, .Grayscale = true}, TSize{96, 88}},
        {{.Transform = Crop, .CopyMarkers = MarkerCopy::None, .CropRect = {20, 20, 59, 59}}, TSize{48, 48}},
        {{.Transform = Crop, .CropRect = {20, 85, 999, 999}}, TSize{80, 10}},
        {{.Transform = Crop, .CropRect = {100, 0, 120, 10}}, std::nullopt},
    };
    const Picture picture = Gradient({100, 90});
    for (const auto& [options, size] : cases) {
        TMemoryStream source(MakeJpeg(picture, {.Subsampled = true, .Markers = {{kMarkerComment, {'x'}}}})), result;
        SilentProgress progress;
        JpegLosslessTransformStream(source, result, progress, options);
        // An abort reported to the progress object is how the transform says that it failed.
        ASSERT_EQ(progress.Aborted(), !size);
        if (!size) continue;
        const Picture found = DecodeWithLibjpeg(result.Memory());
        EXPECT_EQ(found.Size, size);
        EXPECT_EQ(MarkersOf(result.Memory()).size(), options.CopyMarkers == MarkerCopy::None ? 1u : 2u);
        // A pixel is gray if it equals the gray made from its own green value.
        EXPECT_EQ(found.At(0, 0) == MakeGray(found.At(0, 0).G), options.Grayscale);
        // The corner moved back to the start of its block: 85 / 16 * 16 is 80.
        const Bgr corner = picture.At(options.CropRect.Left / 16 * 16, options.CropRect.Top / 16 * 16);
        EXPECT_TRUE(options.Transform != Crop || LooksLike(Solid({1, 1}, found.At(0, 0)), Solid({1, 1}, corner), 8));
    }
}

TEST(JpegCopy, ReplacesOnlyTheExifBlock) {
    // The start has a fill byte ahead of its APP0 marker, which is legal and has to be copied.
    const Bytes start = {0xFF, 0xD8, 0xFF, 0xFF, 0xE0, 0, 3, 'J'}, old = {0xFF, 0xE1, 0, 6, 'E', 'x', 'i', 'f'};
    // The scan holds a stuffed FF 00 and a restart marker FF D0, neither of which ends the
    // picture. The trailer would be a bad marker if it were read as one.
    const Bytes picture = {0xFF, 0xDA, 0, 2, 7, 0xFF, 0, 0xFF, 0xD0, 0xFF, 0xD9}, trailer = {0xFF, 0x02};
    const auto copy = [](const Bytes& file) {
        TMemoryStream source(file), result;
        SilentProgress progress;
        return JpegReplaceExifCopy(source, result, AsBytes("N"), ExifBlocks::All, progress) ? result.Release()
                                                                                            : Bytes();
    };
    // Two old blocks become one new block, whose length 3 counts its own two bytes and the "N".
    // Behind the end marker the trailer is copied as it is.
    EXPECT_EQ(copy(Join({start, old, old, picture, trailer})),
              Join({start, {0xFF, 0xE1, 0, 3, 'N'}, picture, trailer}));
    EXPECT_EQ(copy(Join({start, trailer, picture})), Bytes()) << "no such marker";
    // The segment claims 6 bytes, and 4 of them are there.
    EXPECT_EQ(copy(Join({start, CutTo(6, old)})), Bytes()) << "segment cut short";

    TMemoryStream twoPictures(Join({start, picture, start, picture}));
    // The length ends with the first picture's end marker, so the second picture does not count.
    EXPECT_EQ(JpegStreamLength(twoPictures), std::ssize(start) + std::ssize(picture));
}

}  // namespace
}  // namespace velk
