#include "codecs/tiff/exif_builder.h"

#include "codecs/tiff/exif_parser.h"
#include "codecs/tiff/writing/entry_list.h"
#include "support/containers.h"
#include "support/exif_blocks.h"
#include "support/files.h"

namespace velk {
namespace {

void Parse(TImageParams& params, const TestTags& page) {
    ASSERT_TRUE(ParseExifBlock(MakeExifBlock({page}, ByteOrder::Big), params));
}

void SetThumbnail(TImageParams& params, const Picture& picture) {
    params.ExifThumbnail = std::make_unique<TImageContainer>();
    Paint(*params.ExifThumbnail, picture);
}

TEST(ExifBuilder, EachKindOfFieldAndTheThumbnailComeBack) {
    TImageParams params;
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
    params.ExifUserCommentCode = std::string("ASCII\0\0\0", 8);
    params.ExifUserComment = "Hi";
    params.GpsAltitudeRef = "1";
    SetThumbnail(params, Gradient({80, 60}));

    TImageParams back;
    ASSERT_TRUE(ParseExifBlock(BuildExifBlock(params).value(), back));
    EXPECT_TRUE(static_cast<ExifFields&>(back) == params);
    EXPECT_EQ(back.ExifMakerNote.ReadTagText(9), "An owner");
    EXPECT_TRUE(LooksLike(PictureOf(*back.ExifThumbnail), Gradient({80, 60}), 16));
}

TEST(ExifBuilder, SignedValuesGetTheSignedTypeAndAbsentOnesNoTag) {
    TImageParams params;
    params.ExifHasData = true;
    const Bytes block = BuildExifBlock(params).value();
    TMemoryViewStream stream(ByteView(block).subspan(6));
    const TiffChain pages = TIFFReadIFD({&stream}, 0, TIFFReadHeader(stream).value().FirstDirectory);
    ASSERT_EQ(pages.Count, 1);
    EXPECT_EQ(TIFFFindTag(*pages.Selected, kTagGpsDirectory), nullptr);
    const TTIFFDirectory exif = TIFFLoadDirectory({&stream}, TIFFReadIntTag(*pages.Selected, kTagExifDirectory, 0));
    EXPECT_TRUE(std::ranges::is_sorted(exif.Entries, CompareTIFFEntryTags));
    for (const int tag : {37377, 37379, 37380}) EXPECT_EQ(TIFFFindTag(exif, tag)->Type, TiffType::SignedRational);
    for (const int tag : {37500, 37510, 40960, 41986, 41988}) EXPECT_EQ(TIFFFindTag(exif, tag), nullptr) << tag;
}

TEST(ExifBuilder, GivesUpTheMakerNoteAndThenTheThumbnailToFitASegment) {
    TImageParams params;
    Parse(params, {ExifTags({MakerNoteTags(TestTags(20, TextTag(9, std::string(1000, 'n'))))})});
    SetThumbnail(params, Gradient({160, 120}));
    const std::tuple<size_t, bool, bool> cases[] = {
        {30'000, true, true}, {50'000, false, true}, {64'000, false, false}};
    for (const auto& [size, hasNote, hasThumbnail] : cases) {
        params.ExifCopyright = std::string(size, 'c');
        const Bytes block = BuildExifBlock(params).value();
        EXPECT_LE(block.size(), 65533U);
        TImageParams back;
        ParseExifBlock(block, back);
        EXPECT_EQ(std::tuple(back.ExifCopyright.size(), back.ExifMakerNote.HasTag(9), !back.ExifThumbnail->IsEmpty()),
                  std::tuple(size, hasNote, hasThumbnail));
    }
    params.ExifCopyright = std::string(65'500, 'c');
    EXPECT_EQ(BuildExifBlock(params), std::nullopt);
}

TEST(ExifBuilder, RationalsTakeTheFinestDenominatorThatFits) {
    const std::tuple<double, int64_t, uint32_t> cases[] = {
        {1.0 / 60, 16667, 1'000'000}, {3000, 300'000'000, 100'000}, {-3000, -300'000'000, 100'000}, {3e9, 0, 0}};
    for (const auto& [value, numerator, denominator] : cases) {
        const TiffFraction fraction = DoubleToRational(value);
        EXPECT_EQ(std::pair(fraction.Numerator, fraction.Denominator), std::pair(numerator, denominator));
    }
}

}  // namespace
}  // namespace velk
