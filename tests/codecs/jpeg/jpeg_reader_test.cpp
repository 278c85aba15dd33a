/*
 * Checks the JPEG reader against libjpeg's own decoding and against files with chosen markers,
 * damage and scales. The fixture's Read runs the reader over a file in memory and leaves the
 * image, the parameters and the row count for the test to inspect. The image and parameters live
 * as long as the test, so settings made before a call apply to later calls as well.
 */
#include "codecs/jpeg/jpeg_reader.h"

#include <gmock/gmock.h>

#include "codecs/jpeg/jpeg_library.h"
#include "support/containers.h"
#include "support/files.h"
#include "support/jpeg_files.h"

namespace velk {
namespace {

// Both sides divide by 8, so all the scales tested below give whole sizes.
const Picture kPicture = Gradient({64, 48});

class JpegReader : public testing::Test {
protected:
    // Success is judged by whether the reader aborted. The progress object is new for each call,
    // so an earlier failure does not carry over.
    bool Read(ByteView file, const JpegReadOptions& options = {}) {
        TMemoryViewStream stream(file);
        SilentProgress progress;
        Rows = ReadJpegStream(stream, Bitmap, Params, progress, options);
        return !progress.Aborted();
    }

    TImageContainer Bitmap;
    TImageParams Params;
    int Rows = 0;
};

TEST_F(JpegReader, DecodesEveryColorSpaceAsLibjpegDoes) {
    struct Case {
        JpegRecipe Recipe;
        TJpegColorSpace Reported;
        TPixelFormatKind Native;
    };
    const Case cases[] = {
        {{.Subsampled = true}, TJpegColorSpace::YCbCr, pxRGB24},
        {{.Progressive = true}, TJpegColorSpace::YCbCr, pxRGB24},
        {{.Coding = JpegRecipe::Gray}, TJpegColorSpace::Gray, px8Gray},
        {{.Coding = JpegRecipe::Rgb}, TJpegColorSpace::Rgb, pxRGB24},
        {{.Coding = JpegRecipe::Cmyk}, TJpegColorSpace::Cmyk, pxCMYK},
        {{.Coding = JpegRecipe::Ycck}, TJpegColorSpace::Ycck, pxCMYK},
    };
    for (const Case& c : cases) {
        // The native format changes how the bitmap is stored, and the picture compared has to be
        // the same either way.
        for (const bool native : {false, true}) {
            SCOPED_TRACE(testing::Message() << "coding " << c.Recipe.Coding << ", native " << native);
            const Bytes file = MakeJpeg(kPicture, c.Recipe);
            ASSERT_TRUE(Read(file, {.NativeFormat = native}));
            EXPECT_EQ(Bitmap.GetPixelFormat(), native ? c.Native : pxRGB24);
            EXPECT_EQ(PictureOf(Bitmap), DecodeWithLibjpeg(file));
            EXPECT_EQ(Params.JpegColorSpace, c.Reported);
            EXPECT_EQ(Params.JpegProgressive, c.Recipe.Progressive);
        }
    }
    ASSERT_TRUE(Read(MakeJpeg(kPicture, {.Coding = JpegRecipe::Cmyk}), {.InvertCMYK = true}));
    EXPECT_EQ(PictureOf(Bitmap), Solid(kPicture.Size, kBlack));
}

TEST_F(JpegReader, DecodesOrRefuses) {
    const Bytes file = MakeJpeg(kPicture);
    // Up to 149 bytes before the start of the picture are skipped, and 150 are too many. A file
    // cut inside its scan still decodes at full size, but one cut inside its header does not.
    const std::tuple<const char*, Bytes, bool> cases[] = {
        {"149 bytes before the start", Join({Bytes(149), file}), true},
        {"150 bytes before the start", Join({Bytes(150), file}), false},
        {"cut in the scan", CutTo(file.size() - 200, file), true},
        {"cut in the header", CutTo(100, file), false},
        {"unknown colour space", MakeJpeg(kPicture, {.Coding = JpegRecipe::TwoChannels}), false},
        {"empty", {}, false},
    };
    for (const auto& [name, bytes, decodes] : cases) {
        // Without this, the size left by the case before could pass for the result of this one.
        Bitmap.Clear();
        EXPECT_EQ(Read(bytes), decodes) << name;
        EXPECT_EQ(Bitmap.GetSize(), decodes ? kPicture.Size : TSize()) << name;
    }
    // The last case was the empty file, so the damaged one is read again for its warnings.
    Read(CutTo(file.size() - 200, file));
    EXPECT_GT(Params.JpegWarnings, 0);
}

TEST_F(JpegReader, DecodesAsManyRowsAsItIsAskedFor) {
    EXPECT_TRUE(Read(MakeJpeg(kPicture), {.MaxLines = 16}));
    EXPECT_EQ(Rows, 16);
    // The picture has 48 rows, and asking for one more is an error, not a request for all of them.
    EXPECT_FALSE(Read(MakeJpeg(kPicture), {.MaxLines = 49}));
}

TEST_F(JpegReader, ChoosesItsScale) {
    // A wanted size of 8 by 40 gives an eighth, 8 by 6: reaching one side is enough. For 9 by 7 an
    // eighth falls short on both sides, so a quarter is taken, 16 by 12. A zero side, a size
    // beyond the picture and the unknown code 9 all leave it at full size.
    const std::tuple<TScaleCode, TSize, int> cases[] = {
        {TScaleCode::Half, {}, 2},           {TScaleCode{9}, {}, 1},
        {TScaleCode::Automatic, {8, 40}, 8}, {TScaleCode::Automatic, {9, 7}, 4},
        {TScaleCode::Automatic, {0, 6}, 1},  {TScaleCode::Automatic, {99, 99}, 1},
    };
    for (const auto& [code, wanted, denominator] : cases) {
        Params.JpegScale = code;
        Params.Width = wanted.Width;
        Params.Height = wanted.Height;
        ASSERT_TRUE(Read(MakeJpeg(kPicture)));
        EXPECT_EQ(Bitmap.GetSize(), (TSize{64 / denominator, 48 / denominator})) << wanted.Width;
    }
}

TEST_F(JpegReader, WithoutAnExifThumbnailDecodesThePictureAtTheWantedScale) {
    Params.SetGetExifThumbnail(true);
    Params.JpegScale = TScaleCode::Automatic;
    Params.Width = 8;
    Params.Height = 6;
    ASSERT_TRUE(Read(MakeJpeg(kPicture)));
    // An eighth of 64 by 48: the request for a thumbnail has not stopped the automatic scale from
    // working.
    EXPECT_EQ(Bitmap.GetSize(), (TSize{8, 6}));
}

TEST_F(JpegReader, PreviewGivesHeaderAndMetadataWithoutPixels) {
    const auto profilePiece = [](uint8_t number, std::string_view data) {
        // An ICC segment has its signature, a zero, its own number and the total, 3 here.
        return TMarkerList::Marker{kMarkerApp2, Join({BytesOf("ICC_PROFILE"), {0, number, 3}, BytesOf(data)})};
    };
    // The profile's pieces stand in the order 3, 1, 2 with other markers between them, so joining
    // them as they come would give "cab".
    const JpegRecipe recipe{
        .DensityUnit = 2,
        .Density = 118,
        .Markers = {{kMarkerApp0, BytesOf("JFXX")},
                    profilePiece(3, "c"),
                    profilePiece(1, "a"),
                    {kMarkerApp1, Join({BytesOf("http://ns.adobe.com/xap/1.0/"), {0}, BytesOf("<x/>")})},
                    profilePiece(2, "b"),
                    {kMarkerApp13, {0x1C, 2, 5, 0, 1, 'A'}}}};
    Params.JpegScale = TScaleCode::Eighth;
    ASSERT_TRUE(Read(MakeJpeg(kPicture, recipe), {.Preview = true}));

    EXPECT_TRUE(Bitmap.IsEmpty());
    // The width stays that of the full picture, although the scale used is reported as an eighth.
    EXPECT_EQ(Params.Width, 64);
    EXPECT_EQ(Params.JpegScaleUsed, 8);
    // Unit 2 means dots per centimetre, and 118 times 2.54 is 299.7, rounded to 300.
    EXPECT_EQ(Params.DpiX, 300);
    // The markers are kept in the file's order, even though the profile is put together by number.
    EXPECT_THAT(std::vector(Params.JpegMarkerList.begin(), Params.JpegMarkerList.end()), recipe.Markers);
    EXPECT_EQ(AsText(Params.GetInputICC().ProfileBytes()), "abc");
    EXPECT_EQ(Params.XmpPacket, "<x/>");
    EXPECT_EQ(Params.IptcInfo.Count(), 1u);
}

TEST_F(JpegReader, ReadsABlockOfResourcesWholeOverTheSegmentsThatItFills) {
    using Marker = TMarkerList::Marker;
    TIptcList iptc;
    iptc.AddItem(2, 5, AsBytes("Title"));
    iptc.AddItem(2, 120, AsBytes("A caption that a segment cuts"));
    iptc.AddItem(2, 25, AsBytes("key"));
    const Bytes block = iptc.SaveToBlock(true);
    // Cuts the block into segments of at most the given room and can put a foreign marker behind
    // the first one.
    const auto spread = [&](size_t room, std::optional<Marker> between = std::nullopt) {
        std::vector<Marker> segments = ResourceSegments(block, room);
        if (between) segments.insert(segments.begin() + 1, *between);
        return segments;
    };
    // The resources' header takes 12 bytes, and the first dataset 10.
    const std::tuple<const char*, std::vector<Marker>, size_t> cases[] = {
        {"one segment", spread(block.size()), 3},
        {"cut inside a dataset", spread(30), 3},
        {"cut inside the resource's signature", spread(5), 3},
        {"another marker between", spread(30, Marker{kMarkerComment, BytesOf("c")}), 1},
        {"an APP13 segment without the head between", spread(30, Marker{kMarkerApp13, BytesOf("c")}), 1},
    };
    // With room for 30 bytes, the first segment holds the 12 of the header, the 10 of the first
    // dataset and 8 of the second. When another marker follows, the block ends there and just the
    // first dataset is whole, hence the count of 1.
    for (const auto& [name, markers, count] : cases) {
        ASSERT_TRUE(Read(MakeJpeg(kPicture, {.Markers = markers}), {.Preview = true})) << name;
        EXPECT_TRUE(std::ranges::equal(Params.IptcInfo.Items(), iptc.Items().first(count))) << name;
        // Filling the list from a file must not count as a change to it.
        EXPECT_FALSE(Params.IptcInfo.ListChanged) << name;
    }
}

TEST(JpegMessages, HideTheirValues) {
    const std::pair<int, std::string_view> cases[] = {
        {0, "Bogus message code ?"},
        {29, "Bogus DAC value 0x?"},
        {53, "Not a JPEG file: starts with ?"},
        {67, "Application transferred too few scanlines"},
        {81, "Define Quantization Table ?  precision ?"},
        {101, "Component ?: ?hx?v q=?"},
        {121, "Corrupt JPEG data: found marker ? instead of RST?"},
        {124, "Corrupted"},
    };
    // Where libjpeg's text has a placeholder for a number the table has a question mark, and the
    // fixed text around it stays, as in "0x?".
    for (const auto& [code, text] : cases) EXPECT_EQ(JpegMessageTable(code), text);
}

}  // namespace
}  // namespace velk
