/*
 * Checks the EXIF block that BuildExifBlock makes from a TImageParams, mostly by a round trip.
 * Parse turns hand-made tags into a record, the builder writes it, and the result is read either
 * tag by tag through WrittenExif or as a new record through ParseExifBlock. ExifHeld ties these
 * steps together: it knows which tags the record has, so a test that sets a field directly must
 * also add its tag there. Further tests cover the size limit, the choice of fractions and the form
 * of single fields.
 */
#include "codecs/tiff/exif_builder.h"

#include <gmock/gmock.h>

#include <numbers>

#include "codecs/tiff/exif_parser.h"
#include "codecs/tiff/writing/entry_list.h"
#include "core/metadata/exif_tags.h"
#include "support/containers.h"
#include "support/exif_blocks.h"
#include "support/files.h"

namespace velk {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

void Parse(TImageParams& params, const TestTags& page) {
    // Fails the test but ends just this helper, so a caller goes on with whatever the record
    // holds. The source is big-endian.
    ASSERT_TRUE(ParseExifBlock(MakeExifBlock({page}, ByteOrder::Big), params));
}

void SetThumbnail(TImageParams& params, const Picture& picture) {
    // A fresh container replaces an earlier thumbnail.
    params.ExifThumbnail = std::make_unique<TImageContainer>();
    Paint(*params.ExifThumbnail, picture);
}

std::vector<uint16_t> EveryTag() {
    std::vector<uint16_t> tags;
    for (const ExifDirectory kind : {ExifDirectory::Page, ExifDirectory::Exif, ExifDirectory::Gps})
        for (const ExifTag& tag : ExifTagsOf(kind)) tags.push_back(tag.Id);
    return tags;
}

TEST(ExifBuilder, EachKindOfFieldAndTheThumbnailComeBack) {
    TImageParams params;
    // Parsing comes first and marks its tags as held. The fields assigned after it are not marked
    // by the assignment, which the loop over tag numbers below makes up for.
    Parse(params,
          {TextTag(270, "A description"), TextTag(271, "LGE"), RationalTag(282, {72, 1}), RationalTag(283, {96, 1}),
           ExifTags({RationalTag(33434, {1, 8000}), RationalTag(37382, {0xFFFFFFFF, 1}), ShortTag(34855, 400),
                     MakerNoteTags({TextTag(6, "Odd length"), TextTag(9, "An owner"), ShortTag(1, 5)})}),
           GpsTags({TextTag(1, "N"), RationalTag(2, {40, 1, 26, 1, 46302, 1000})})});
    params.ExifVersion = "0230";
    params.ExifXPTitle = u"标题";
    params.ExifRating = 4;
    params.ExifExposureBiasValue = -0.5;
    params.ExifWhitePoint = {0.25, 3000};
    // The length is given because the code has NULs inside it, at which a plain literal would end.
    params.ExifUserCommentCode = std::string("ASCII\0\0\0", 8);
    params.ExifUserComment = "Hi";
    params.GpsAltitudeRef = "1";
    for (const uint16_t tag : {36864, 40091, 18246, 37380, 318, 37510, 5}) params.ExifHeld.Add(tag);
    SetThumbnail(params, Gradient({80, 60}));

    TImageParams back;
    ASSERT_TRUE(ParseExifBlock(BuildExifBlock(params).value(), back));
    // Both directions count: a tag that got lost fails, and so does one that the builder added.
    for (const uint16_t tag : EveryTag()) EXPECT_EQ(back.ExifHeld.Holds(tag), params.ExifHeld.Holds(tag)) << tag;
    // The values that were set have their fractions now.
    back.ExifHeld = params.ExifHeld;
    EXPECT_TRUE(static_cast<ExifFields&>(back) == params);
    EXPECT_EQ(back.ExifMakerNote.ReadTagText(9), "An owner");
    // The thumbnail need only look alike, within a tolerance of 16.
    EXPECT_TRUE(LooksLike(PictureOf(*back.ExifThumbnail), Gradient({80, 60}), 16));
}

TEST(ExifBuilder, WritesTheTagsThatTheRecordHoldsAndNoOthers) {
    TImageParams none;
    none.ExifHasData = true;
    const WrittenExif empty(BuildExifBlock(none).value());
    // Orientation, resolution unit and the pointer to an empty Exif directory are written even for
    // a record without tags. There is no pointer to a GPS directory.
    EXPECT_THAT(WrittenExif::TagsOf(empty.Page), ElementsAre(274, 296, kTagExifDirectory));
    EXPECT_THAT(WrittenExif::TagsOf(empty.Exif), IsEmpty());

    // A receiver without a fix, and a camera that wrote no exposure.
    TImageParams few;
    Parse(few, {TextTag(271, "Phone"), ExifTags({TextTag(36867, "2024:01:02 03:04:05")}),
                GpsTags({{0, 1, {2, 2, 0, 0}}, TextTag(9, "V")})});
    const WrittenExif written(BuildExifBlock(few).value());
    // 274 and 296 were not in the source and are added; the GPS pointer is there because the
    // record has GPS tags. ElementsAre also checks the ascending order that TIFF asks for.
    EXPECT_THAT(WrittenExif::TagsOf(written.Page), ElementsAre(271, 274, 296, kTagExifDirectory, kTagGpsDirectory));
    EXPECT_THAT(WrittenExif::TagsOf(written.Exif), ElementsAre(36867));
    // Just the version and the status: no coordinates may be made up for them.
    EXPECT_THAT(WrittenExif::TagsOf(written.Gps), ElementsAre(0, 9));
}

TEST(ExifBuilder, WritesEachRationalOfAFileAsItWasStored) {
    // 0 / 0 is an unknown value, and BrightnessValue has been stored with the unsigned type.
    const TestTags exif = {RationalTag(33434, {1, 3224}),       RationalTag(37386, {3195, 256}),
                           RationalTag(41493, {1, 2777777778}), RationalTag(41988, {0, 0}),
                           RationalTag(37382, {0xFFFFFFFF, 0}), {37380, 10, {-2, 6}},
                           RationalTag(37379, {-13, 4}),        RationalTag(37378, {30'000'000, 3'000'000'000})};
    const TestTags gps = {TextTag(1, "N"), RationalTag(2, {40, 1, 26, 1, 0, 0}), RationalTag(7, {12, 1, 30, 1})};
    TImageParams params;
    // The fields pass through numbers, and a number can't give back 0 / 0 or the unreduced
    // 30'000'000 / 3'000'000'000. The stored pairs must therefore survive beside the values.
    Parse(params, {ExifTags(exif), GpsTags(gps)});
    const WrittenExif written(BuildExifBlock(params).value());
    for (const auto& [directory, tags] : {std::pair(&written.Exif, exif), {&written.Gps, gps}}) {
        for (const TestTag& tag : tags) {
            // Type 2 is text and has no fractions to compare.
            if (tag.Type == 2) continue;
            std::vector<int64_t> stored;
            // Reads pairs until an index has none, so a missing or an extra pair makes the lists
            // differ in length.
            for (size_t i = 0; const std::optional<TiffRational> item = TIFFReadRational(*directory, tag.Id, i); ++i)
                stored.insert(stored.end(), {static_cast<int32_t>(item->Numerator), item->Denominator});
            std::vector<int64_t> wanted = tag.Numbers;
            // Numbers holds numerators at even places. Both sides pass them through int32_t, so
            // that 0xFFFFFFFF and -1 compare equal whichever sign the type has. Denominators stay
            // unsigned, as 3'000'000'000 needs.
            for (size_t i = 0; i < wanted.size(); i += 2) wanted[i] = static_cast<int32_t>(wanted[i]);
            EXPECT_EQ(stored, wanted) << tag.Id;
        }
    }
    // 37379 came with the unsigned type and must leave with the signed one.
    for (const uint16_t tag : {37379, 37380}) EXPECT_EQ(TIFFFindTag(written.Exif, tag)->Type, TiffType::SignedRational);

    // A value that changed is written anew.
    params.ExifExposureTime = 0.5;
    EXPECT_EQ(TIFFReadRational(WrittenExif(BuildExifBlock(params).value()).Exif, 33434, 0), (TiffRational{1, 2}));
}

TEST(ExifBuilder, GivesTheThumbnailThePicturesResolutionOrExifsDefault) {
    // As the picture's page has it, where that is a resolution at all.
    const std::tuple<double, double, uint32_t, uint32_t> cases[] = {
        {96, 96, 96, 96}, {300.7, 0, 300, 72}, {0, 0, 72, 72}, {0.5, -4, 72, 72}};
    // The axes are judged separately: 300.7 is cut to 300, while the 0 beside it becomes 72. 0.5
    // would be cut to 0 and -4 is no resolution, so both become 72 too.
    for (const auto& [pictureX, pictureY, x, y] : cases) {
        TImageParams params;
        params.ExifHasData = true;
        params.ExifXResolution = pictureX;
        params.ExifYResolution = pictureY;
        SetThumbnail(params, Gradient({16, 8}));
        const WrittenExif written(BuildExifBlock(params).value());
        EXPECT_EQ(TIFFReadRational(written.Thumbnail, 282, 0), (TiffRational{x, 1})) << pictureX;
        EXPECT_EQ(TIFFReadRational(written.Thumbnail, 283, 0), (TiffRational{y, 1})) << pictureY;
        // 2 is the inch, the unit that the resolutions above are meant in.
        EXPECT_EQ(TIFFReadIntTag(written.Thumbnail, 296, 0), 2);
    }
}

TEST(ExifBuilder, WritesVersionsAndSourcesAsBytesOfNoTypeWithTheFilesOwnBytes) {
    using namespace std::string_literals;
    // 7 is the undefined type, with one number for each byte.
    const auto undefined = [](uint16_t id, std::string_view bytes) {
        return TestTag{id, 7, {bytes.begin(), bytes.end()}};
    };
    struct Case {
        const char* Name;
        TestTags Exif;
        std::string Version, FlashPixVersion, FileSource, SceneType;
    };
    // The s suffix keeps the NULs of a literal. In the last case a text and two shorts go in, and
    // the same undefined bytes as from a camera are expected: the short 3 becomes the single byte
    // 3, and the text loses its closing NUL.
    const Case cases[] = {
        {"a camera's",
         {undefined(36864, "0230"), undefined(40960, "0100"), undefined(41728, "\3"), undefined(41729, "\1")},
         "0230",
         "0100",
         "\3",
         "\1"},
        {"one byte and five", {undefined(36864, "2"), undefined(40960, "01000")}, "2", "01000", "", ""},
        {"zeros", {undefined(36864, "\0\0\0\0"s), undefined(41728, "\0"s)}, "\0\0\0\0"s, "", "\0"s, ""},
        // As older saves wrote them, with the NUL that ends a text.
        {"typed", {TextTag(36864, "0220"), ShortTag(41728, 3), ShortTag(41729, 1)}, "0220", "", "\3", "\1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TImageParams params;
        Parse(params, {ExifTags(c.Exif)});
        const Bytes block = BuildExifBlock(params).value();
        const WrittenExif written(block);
        for (const auto& [tag, bytes] :
             {std::pair(36864, c.Version), {40960, c.FlashPixVersion}, {41728, c.FileSource}, {41729, c.SceneType}}) {
            const TiffEntry* entry = TIFFFindTag(written.Exif, tag);
            // An empty expectation means that the tag must be absent, not that it is there without
            // bytes.
            ASSERT_EQ(entry != nullptr, !bytes.empty()) << tag;
            if (bytes.empty()) continue;
            EXPECT_EQ(entry->Type, TiffType::Undefined) << tag;
            EXPECT_EQ(AsText(written.Exif.ValueOf(*entry)), bytes) << tag;
        }
        TImageParams back;
        ASSERT_TRUE(ParseExifBlock(block, back));
        // The block must also read back as the same strings, since a wrong count of bytes could
        // show up here as a lost or an added NUL.
        EXPECT_EQ(
            std::tie(back.ExifVersion, back.ExifFlashPixVersion, back.ExifFileSource, back.ExifSceneType),
            std::tie(params.ExifVersion, params.ExifFlashPixVersion, params.ExifFileSource, params.ExifSceneType));
    }
}

TEST(ExifBuilder, GivesUpTheMakerNoteAndThenTheThumbnailToFitASegment) {
    TImageParams params;
    // Twenty texts of 1000 characters make a note of about 20'000 bytes.
    Parse(params, {ExifTags({MakerNoteTags(TestTags(20, TextTag(9, std::string(1000, 'n'))))})});
    SetThumbnail(params, Gradient({160, 120}));
    params.ExifHeld.Add(33432);
    // At 30'000 bytes the text, the note and the thumbnail fit together. At 50'000 the note's
    // 20'000 are too many, but the thumbnail still fits. At 64'000 the thumbnail has to go as
    // well.
    const std::tuple<size_t, bool, bool> cases[] = {
        {30'000, true, true}, {50'000, false, true}, {64'000, false, false}};
    for (const auto& [size, hasNote, hasThumbnail] : cases) {
        params.ExifCopyright = std::string(size, 'c');
        const Bytes block = BuildExifBlock(params).value();
        // A JPEG segment's 16-bit length counts its own two bytes, which leaves 65535 - 2 for the
        // content.
        EXPECT_LE(block.size(), 65533U);
        TImageParams back;
        ParseExifBlock(block, back);
        // The thumbnail is dereferenced without a check, so the parser must leave a container
        // there even if the block has no thumbnail.
        EXPECT_EQ(std::tuple(back.ExifCopyright.size(), back.ExifMakerNote.HasTag(9), !back.ExifThumbnail->IsEmpty()),
                  std::tuple(size, hasNote, hasThumbnail));
    }
    // With the directories around it the text alone is over the limit now, and with nothing left
    // to give up there is no block.
    params.ExifCopyright = std::string(65'500, 'c');
    EXPECT_EQ(BuildExifBlock(params), std::nullopt);
}

TEST(ExifBuilder, RationalsAreTheNearestFractionsThatTheirTypeHolds) {
    using enum TiffType;
    const double pi = std::numbers::pi;
    // Unsigned parts reach 4294967295 and signed ones 2147483647, so pi gets a different fraction
    // for each type. 1e-10 is nearer to 0 than to the smallest unsigned fraction, about 2.3e-10,
    // and becomes 0 / 1. A negative value in the unsigned type also ends at 0 / 1, but one too
    // large for its type, or not a number, gives 0 / 0, the unknown value.
    const std::tuple<double, TiffType, int64_t, uint32_t> cases[] = {
        {1.0 / 60, Rational, 1, 60},
        {1.0 / 3224, Rational, 1, 3224},
        {12.48046875, Rational, 3195, 256},
        {3.6e-10, Rational, 1, 2777777778},
        {1e-10, Rational, 0, 1},
        {0.07433217189, Rational, 301717945, 4059049229},
        {pi, Rational, 2698940791, 859099536},
        {pi, SignedRational, 1881244168, 598818617},
        {-0.7, SignedRational, -7, 10},
        {3000, Rational, 3000, 1},
        {-3000, SignedRational, -3000, 1},
        {-3000, Rational, 0, 1},
        {3e9, Rational, 3'000'000'000, 1},
        {3e9, SignedRational, 0, 0},
        {5e9, Rational, 0, 0},
        {std::nan(""), Rational, 0, 0},
    };
    for (const auto& [value, type, numerator, denominator] : cases) {
        const TiffFraction fraction = DoubleToRational(value, type);
        EXPECT_EQ(std::pair(fraction.Numerator, fraction.Denominator), std::pair(numerator, denominator)) << value;
    }
}

TEST(ExifBuilder, WritesAUserCommentAsBytesAfterItsCodeAndLeavesOutABlankOne) {
    using namespace std::string_literals;
    // The code takes eight bytes, so a bare ASCII is filled up with three NULs. Text made of
    // spaces and NULs counts as blank, in the two-byte form too.
    const std::tuple<std::string, std::string, std::optional<std::string>> cases[] = {
        {"ASCII\0\0\0"s, "Hi", "ASCII\0\0\0Hi"s},    {"UNICODE\0"s, "H\0i\0"s, "UNICODE\0H\0i\0"s},
        {"ASCII", "Hi", "ASCII\0\0\0Hi"s},           {"ASCII\0\0\0"s, std::string(56, ' '), std::nullopt},
        {"UNICODE\0"s, " \0 \0\0\0"s, std::nullopt}, {"", "", std::nullopt},
    };
    for (const auto& [code, text, written] : cases) {
        TImageParams params;
        params.ExifHasData = true;
        params.ExifUserCommentCode = code;
        params.ExifUserComment = text;
        // The tag is marked as held in the blank cases as well, so it is the content that keeps it
        // out of the block.
        params.ExifHeld.Add(37510);
        const WrittenExif block(BuildExifBlock(params).value());
        const TiffEntry* entry = TIFFFindTag(block.Exif, 37510);
        ASSERT_EQ(entry != nullptr, written.has_value()) << text;
        if (!written) continue;
        EXPECT_EQ(entry->Type, TiffType::Undefined);
        EXPECT_EQ(AsText(block.Exif.ValueOf(*entry)), *written);
    }
}

}  // namespace
}  // namespace velk
