/*
 * Checks the metadata that travels with an image: file markers, caption items, an XMP packet, a
 * colour profile and the parameters that hold such data. Most cases write a block and read it
 * back, or build its bytes by hand to fix the exact layout. Damaged blocks must give up only what
 * cannot be read.
 */
#include <gmock/gmock.h>

#include "core/metadata/xmp.h"
#include "core/params/image_params.h"
#include "platform/base/byte_writer.h"
#include "support/files.h"

namespace velk {
namespace {

using testing::ElementsAre;
using Marker = TMarkerList::Marker;

const Marker kExif{kMarkerApp1, {'E', 'x', 'i', 'f', 0, 0}};

TEST(MarkerList, SortsIntoWritingOrderFromAnyOrder) {
    const auto piece = [](uint8_t number) {
        return Marker{kMarkerApp2, Join({BytesOf("ICC_PROFILE"), {0, number, 3}})};
    };
    const std::vector<Marker> sorted = {kExif,    {kMarkerApp1, BytesOf("Exifs")}, piece(1), piece(2),
                                        piece(3), {kMarkerApp2, BytesOf("MPF")}};
    // Has to start in ascending order, because next_permutation stops after the last arrangement;
    // from here it passes through all 720.
    std::vector<size_t> order = {0, 1, 2, 3, 4, 5};
    do {
        TMarkerList list;
        for (const size_t i : order) list.AddMarker(sorted[i].Type, sorted[i].Payload);
        list.SortMarkers();
        ASSERT_TRUE(std::ranges::equal(list, sorted)) << testing::PrintToString(order);
    } while (std::ranges::next_permutation(order).found);
}

TEST(IptcList, WritesBothFormsAndReadsThemBack) {
    TIptcList list, copy;
    EXPECT_TRUE(list.SaveToBlock(true).empty());
    list.AddItem(2, 0, Bytes{0, 4});
    list.AddItem(2, 5, AsBytes("Hi"));
    EXPECT_EQ(list.SaveToBlock(false), (Bytes{0x1C, 2, 0, 0, 2, 0, 2, 0x1C, 2, 5, 0, 2, 'H', 'i'}));
    // This form leaves out item 2:0. The 7 is the length of the one remaining item, 5 bytes of
    // header and 2 of text, and the closing zero that makes the length even is not counted.
    EXPECT_EQ(
        list.SaveToBlock(true),
        Join(
            {BytesOf("Photoshop 3.0"), {0}, BytesOf("8BIM"), {4, 4, 0, 0, 0, 0, 0, 7, 0x1C, 2, 5, 0, 2, 'H', 'i', 0}}));

    // 32767 is the longest text whose length fits in 15 bits; one byte more needs the extended
    // length field.
    list.AddItem(2, 120, Bytes(32767, 'a'));
    list.AddItem(2, 121, Bytes(32768, 'b'));
    ASSERT_TRUE(copy.LoadFromBlock(list.SaveToBlock(true)));
    EXPECT_TRUE(std::ranges::equal(copy.Items(), list.Items().subspan(1)));
    EXPECT_FALSE(copy.ListChanged);

    TIptcList markerInSize;
    // With its 5-byte header the item is 0x1C05 bytes long, so the block's length field contains
    // 0x1C, the byte that opens an item. The reader must not start there.
    markerInSize.AddItem(2, 120, Bytes(0x1C05 - 5, 'c'));
    ASSERT_TRUE(copy.LoadFromBlock(markerInSize.SaveToBlock(true)));
    EXPECT_TRUE(std::ranges::equal(copy.Items(), markerInSize.Items()));
}

TEST(IptcList, KeepsWhatCameBeforeTheDamage) {
    // In order: stray opening bytes, a second item that promises 9 bytes and has 1, a four-byte
    // length of 0x80000000, a length field cut short, and a block name without its resource
    // header.
    const std::pair<Bytes, size_t> cases[] = {
        {{0x1C, 0x1C, 0x1C, 2, 5, 0, 1, 'A'}, 1},
        {{0x1C, 2, 5, 0, 1, 'A', 0x1C, 2, 5, 0, 9, 'B'}, 1},
        {{0x1C, 2, 5, 0x80, 4, 0x80, 0, 0, 0, 'A'}, 0},
        {{0x1C, 2, 5, 0x80, 4, 0}, 0},
        {Join({BytesOf("Photoshop 3.0"), {0x1C, 2, 5, 0, 1, 'A'}}), 0},
    };
    for (const auto& [block, count] : cases) {
        TIptcList list;
        EXPECT_EQ(list.LoadFromBlock(block), count != 0);
        EXPECT_EQ(list.Count(), count);
    }
}

TEST(Xmp, TravelsAfterItsNamespace) {
    TImageParams params, copy;
    EXPECT_FALSE(ReadXmpBlock(BuildXmpBlock(params), copy)) << "no packet";
    params.XmpPacket = "<x/>";
    EXPECT_TRUE(ReadXmpBlock(BuildXmpBlock(params), copy));
    EXPECT_EQ(copy.XmpPacket, "<x/>");
}

TEST(IccProfile, OpensWithASoundHeaderAndReadsItsTexts) {
    ByteWriter bytes;
    // The header and the count end at 132 and three entries of 12 bytes end at 168, where the text
    // data starts. The text follows 12 bytes later. The junk entry points past the 200 bytes and
    // must not stop the profile from opening.
    bytes.U32BE(200).Zeros(32).Text("acsp").Zeros(88).U32BE(3);
    bytes.Text("desc").U32BE(168).U32BE(16).Text("junk").U32BE(201).U32BE(0).Text("cprt").U32BE(168).U32BE(16);
    bytes.Zeros(12).Text("sRGB").Zeros(16);

    TIccProfile profile;
    profile.LoadFromBytes(bytes.View());
    EXPECT_TRUE(profile.IsOpen());
    EXPECT_EQ(profile.ProfileDescription, "sRGB");
    TMemoryStream saved;
    profile.SaveToStream(saved, false);
    EXPECT_EQ(saved.Release(), Join({{200, 0, 0, 0}, ToBytes(bytes.View())}));

    // The cuts fall inside the entry count, the entry table and the text, and each must also clear
    // what an earlier load left.
    for (const size_t size : {130, 150, 182}) {
        profile.LoadFromBytes(bytes.View().first(size));
        EXPECT_FALSE(profile.IsOpen());
        EXPECT_EQ(profile.ProfileDescription, "");
    }
}

TEST(ImageParams, ForgetMetadataAndKeepOptions) {
    TImageParams params;
    params.SetImageIndex(3);
    params.SetEXIFXResolution(71.9);
    params.ExifRating = 5;
    params.XmpPacket = "<x/>";
    // Added twice on purpose: ResetEXIF is expected to take away one of them.
    for (int i = 0; i < 2; ++i) params.JpegMarkerList.AddMarker(kExif.Type, kExif.Payload);

    params.ResetEXIF();
    EXPECT_EQ(params.JpegMarkerList.Count(), 1u);
    EXPECT_EQ(static_cast<ExifFields>(params), ExifFields());
    params.ClearAll();
    EXPECT_EQ(params.XmpPacket, "");
    EXPECT_THAT((std::vector{params.DpiX, params.GifImageIndex, params.CurImageIndex}), ElementsAre(71, 3, 3));
    params.SetDefaultParams();
    EXPECT_EQ(params.GifImageIndex, 0);
}

}  // namespace
}  // namespace velk
