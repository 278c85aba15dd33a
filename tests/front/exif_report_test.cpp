/*
 * Checks the Chinese text report made from a photo's Exif tags, along with the GPS strings handed
 * out beside it. The tests build tag lists, put them into a JPEG or TIFF, and let ReportOfFile run
 * the two exports and return the text as UTF-8. The output variables live in the fixture and are
 * passed in again for each report, so a test can also see whether an earlier result is left
 * behind. The last test calls the text functions without a file.
 */
#include <gmock/gmock.h>

#include "front/report/exif_texts.h"
#include "platform/base/host_strings.h"
#include "support/exif_blocks.h"
#include "support/library.h"

namespace velk {
namespace {

using namespace std::string_literals;
using testing::EndsWith;
using testing::HasSubstr;
using testing::Not;
using testing::StartsWith;

class ExifReportTest : public LibraryTest {
protected:
    // The report and both coordinate strings belong to the caller, so they are freed here once,
    // after the last report of the test.
    ~ExifReportTest() override {
        VelkWideStringFree(text_);
        VelkAnsiStringFree(Gps.Latitude);
        VelkAnsiStringFree(Gps.Longitude);
    }

    // The host's variables are used again, as a viewer would.
    std::string ReportOfFile(ByteView file) {
        const HostString name(Folder.Write("photo.jpg", file));
        HasExif = MyisHaveJpegExif(name);
        MyReadParametersOfEXIF(&text_, name, &Gps);
        return WideToUtf8(ViewOf(text_));
    }
    // The tags are stored big-endian here, while the TIFF test below calls ReportOfFile with a
    // structure in the default order.
    std::string Report(const TestTags& page) {
        return ReportOfFile(MakePhoto(Gradient({8, 8}), {page}, ByteOrder::Big));
    }

    // Starts zeroed, so both strings are null until a report finds a position.
    TExifGPS Gps{};
    bool HasExif = false;

private:
    VelkWideString text_ = nullptr;
};

const TestTag kMaker = TextTag(271, "LGE");
// 39 + 54/60 + 27/3600 is 39.9075 and 116 + 22.5/60 is 116.375; the 0/0 seconds count as zero. Tag
// 5 with the value 1 puts the altitude below sea level, so 87/2 = 43.5 is shown as -44.
const TestTags kPosition = {TextTag(1, "N"), RationalTag(2, {39, 1, 54, 1, 27, 1}),
                            TextTag(3, "W"), RationalTag(4, {116, 1, 45, 2, 0, 0}),
                            {5, 1, {1}},     RationalTag(6, {87, 2})};

// Text values end at their first null and lose the blanks around them: "v1 \0x" is shown as v1,
// and the s suffix is what keeps the bytes after the null in the tag. The four bytes of the model
// come out as two Chinese characters, so they are not read as UTF-8.
TEST_F(ExifReportTest, ListsAllShootingData) {
    TestTags position = kPosition;
    position.push_back({0, 1, {2, 3, 0, 0}});
    const TestTags exif = {RationalTag(33434, {1, 250}),
                           RationalTag(33437, {28, 10}),
                           ShortTag(34850, 3),
                           ShortTag(34855, 100),
                           {36864, 7, {'0', '2', '2', '1'}},
                           TextTag(36867, " 2020:02:29 23:59:58 "),
                           RationalTag(37122, {5, 1}),
                           RationalTag(37380, {-1, 3}),
                           RationalTag(37381, {3, 1}),
                           RationalTag(37382, {3, 2}),
                           ShortTag(37383, 5),
                           ShortTag(37384, 4),
                           ShortTag(37385, 25),
                           RationalTag(37386, {35, 1}),
                           MakerNoteTags({TextTag(9, "Ann\0junk"s)}),
                           {40960, 7, {'0', '1', '0', '0'}},
                           ShortTag(40961, 1),
                           ShortTag(40962, 4000),
                           ShortTag(40963, 3000),
                           ShortTag(41987, 1)};
    EXPECT_EQ(Report({kMaker, TextTag(272, "\xCF\xE0\xBB\xFA"), ShortTag(274, 6), TextTag(305, "v1 \0x"s),
                      ShortTag(531, 1), ExifTags(exif), GpsTags(position)}),
              "制造商=LGE\r\n机型=相机\r\n拍摄时间=2020:02:29 23:59:58\r\n方向=顺时针90°\r\n"
              "快门速度=1/250 秒\r\n光圈=F2.8\r\n焦距=35.00mm\r\nISO=100\r\n曝光补偿=-0.333333333333333EV\r\n"
              "最大光圈=F3.0\r\n闪光灯=开\r\n白平衡=手动\r\n测光模式=加权测光\r\n光源=\r\n曝光程序=光圈先决\r\n"
              "所有者=Ann\r\n对焦距离=1.50m\r\nExif版本=2.21\r\n软件=v1\r\n色彩空间=sRGB\r\nYCbCr位置=居中\r\n"
              "压缩率=5.0 Bits/Pixel\r\nFlashPix=1.00\r\n原照尺寸=4000 * 3000\r\n"
              "GPS版本=2.3.0.0\r\n纬度=北纬 39°54'27''\r\n经度=西经 116°22.5'0''\r\n海拔=-44 m");
    ASSERT_TRUE(HasExif && Gps.HasGPS);
    EXPECT_STREQ(Gps.Latitude, "N39.9075");
    EXPECT_STREQ(Gps.Longitude, "W116.375");
}

TEST_F(ExifReportTest, LeavesOutWhatIsMissingOrInfinite) {
    // A model without a maker is enough for a report. Some lines then stay with an empty or
    // default value, while others, such as shutter speed and aperture, are left out. The distance
    // is left out too, since a numerator of 0xFFFFFFFF means infinity in Exif.
    EXPECT_EQ(Report({TextTag(272, "Model"), ExifTags({RationalTag(37382, {0xFFFFFFFF, 1000})})}),
              "制造商=\r\n机型=Model\r\n拍摄时间=\r\n方向=正常\r\nExif版本=2.\r\n软件=\r\n色彩空间=sBW\r\n"
              "YCbCr位置=基准点\r\n压缩率=0.0 Bits/Pixel\r\nFlashPix=2.\r\n原照尺寸=0 * 0");
    EXPECT_FALSE(Gps.HasGPS);
}

TEST_F(ExifReportTest, APositionNeedsNoVersion) {
    // Without tag 0 the version is given as 2.2.0.0.
    EXPECT_THAT(Report({kMaker, GpsTags(kPosition)}), HasSubstr("GPS版本=2.2.0.0\r\n纬度=北纬"));
    EXPECT_TRUE(Gps.HasGPS);
    EXPECT_THAT(Report({kMaker, GpsTags({TextTag(18, "WGS-84")})}), Not(HasSubstr("GPS")));
    EXPECT_FALSE(Gps.HasGPS);
}

// A position needs both coordinates, each with a letter of its own axis. If anything of that is
// lacking, the report must equal the one of a photo that has no GPS block, with no version line
// left over.
TEST_F(ExifReportTest, AGpsBlockWithoutAPositionIsNone) {
    const TestTag version{0, 1, {2, 2, 0, 0}}, noFix = TextTag(9, "V");
    const TestTag latitude = RationalTag(2, {39, 1, 54, 1, 27, 1}), longitude = RationalTag(4, {116, 1, 22, 1, 30, 1});
    const TestTag undefined[] = {RationalTag(2, {0, 0, 0, 0, 0, 0}), RationalTag(4, {0, 0, 0, 0, 0, 0})};
    const struct {
        const char* Name;
        TestTags Gps;
    } cases[] = {
        {"a version and a status alone", {version, noFix}},
        {"undefined values, empty references", {version, TextTag(1, ""), undefined[0], TextTag(3, ""), undefined[1]}},
        {"a latitude without its reference", {latitude, TextTag(3, "E"), longitude}},
        {"a longitude without its reference", {TextTag(1, "N"), latitude, TextTag(3, ""), longitude}},
        {"references of the other axis", {TextTag(1, "E"), latitude, TextTag(3, "N"), longitude}},
        {"references without a latitude", {version, TextTag(1, "N"), TextTag(3, "E"), longitude}},
        {"references without a longitude", {version, TextTag(1, "N"), latitude, TextTag(3, "E")}},
    };
    const std::string withoutGps = Report({kMaker});
    for (const auto& c : cases) {
        EXPECT_EQ(Report({kMaker, GpsTags(c.Gps)}), withoutGps) << c.Name;
        EXPECT_FALSE(Gps.HasGPS) << c.Name;
    }
    // None of the cases above may have handed out a string, not even for the one coordinate that
    // was complete.
    EXPECT_EQ(Gps.Latitude, nullptr);
    EXPECT_EQ(Gps.Longitude, nullptr);
}

// Zero is a valid coordinate when written as 0/1, unlike the 0/0 degrees of the test before.
// Undefined seconds do no harm: 39 degrees and 54 minutes with 0/0 give 39.9.
TEST_F(ExifReportTest, APositionIsTwoCoordinatesWithTheirLetters) {
    const struct {
        TestTags Gps;
        const char *Lines, *Latitude, *Longitude;
    } cases[] = {
        {{TextTag(1, "S"), RationalTag(2, {39, 1, 54, 1, 0, 0}), TextTag(3, "E"),
          RationalTag(4, {116, 1, 45, 2, 0, 0})},
         "纬度=南纬 39°54'0''\r\n经度=东经 116°22.5'0''",
         "S39.9",
         "E116.375"},
        {{TextTag(1, "N"), RationalTag(2, {0, 1, 0, 1, 0, 1}), TextTag(3, "W"), RationalTag(4, {0, 1, 0, 1, 0, 1})},
         "纬度=北纬 0°0'0''\r\n经度=西经 0°0'0''",
         "N0",
         "W0"},
    };
    for (const auto& c : cases) {
        EXPECT_THAT(Report({kMaker, GpsTags(c.Gps)}), HasSubstr(c.Lines));
        ASSERT_TRUE(Gps.HasGPS);
        EXPECT_STREQ(Gps.Latitude, c.Latitude);
        EXPECT_STREQ(Gps.Longitude, c.Longitude);
    }
}

TEST_F(ExifReportTest, IsEmptyWithoutACameraOrAPicture) {
    // The third file below stops at the first quantization table, so its tags are there but the
    // picture is not.
    const Bytes photo = MakePhoto(Gradient({8, 8}), {{kMaker, GpsTags(kPosition)}});
    for (const Bytes& file :
         {MakeJpeg(Gradient({8, 8})), MakePhoto(Gradient({8, 8}), {{TextTag(271, ""), GpsTags(kPosition)}}),
          CutTo(AsText(photo).find("\xFF\xDB"), photo)}) {
        // Fills the text and the position first, so that the next report has something to clear.
        ASSERT_THAT(ReportOfFile(photo), EndsWith(" m"));
        EXPECT_EQ(ReportOfFile(file), "");
        EXPECT_FALSE(HasExif || Gps.HasGPS);
    }
}

TEST_F(ExifReportTest, ATiffFileHasAReportButExifOnlyWithThatDirectory) {
    // The least that describes a picture of one gray pixel; the tags are in ascending order, as
    // TIFF demands.
    TestTags page = {ShortTag(256, 1), ShortTag(257, 1),  ShortTag(258, 8), ShortTag(262, 1),
                     kMaker,           DataTag(273, {0}), LongTag(279, 1)};
    EXPECT_THAT(ReportOfFile(MakeTiffStructure({page})), StartsWith("制造商=LGE\r\n"));
    EXPECT_FALSE(HasExif);
    page.push_back(ExifTags({RationalTag(33434, {5, 2})}));
    EXPECT_THAT(ReportOfFile(MakeTiffStructure({page})), HasSubstr("快门速度=2.50 秒"));
    EXPECT_TRUE(HasExif);
}

TEST(ExifTexts, RoundAndSwitchAtTheirEdges) {
    // 1/0.3 is 3.33 and is rounded to 3. One second still has the form of a fraction, whereas the
    // 5/2 of the TIFF test is written as 2.50.
    EXPECT_EQ(ExposureTimeText(0.3), "1/3 秒");
    EXPECT_EQ(ExposureTimeText(1), "1/1 秒");
    EXPECT_EQ(ExposureTimeText(1e-7), "0 秒");
    EXPECT_EQ(ISOText(9), "自动");
    EXPECT_EQ(ISOText(10), "10");
    // Negative zero must not show its sign.
    EXPECT_EQ(ExposureBiasText(-0.0), "0EV");
}

}  // namespace
}  // namespace velk
