#include "io/jpeg_markers.h"

#include <gtest/gtest.h>

#include "core/metadata/photoshop_resource.h"
#include "core/metadata/xmp.h"
#include "support/files.h"
#include "support/jpeg_files.h"

namespace velk {
namespace {

Bytes Resolution(const Bytes& nameAndSize, const Bytes& data) {
    return Join({BytesOf("8BIM\x03\xED"), nameAndSize, data});
}

// 300 and 96 dots per inch.
const Bytes kPatched = {1, 0x2C, 0, 0, 0, 1, 0, 1, 0, 96, 0, 0, 0, 1, 0, 1};

TEST(JpegMarkers, PatchesOnlyAWholeResolutionResource) {
    const struct {
        Bytes NameAndSize, Before, After;
    } cases[] = {
        {{0, 0, 0, 0, 0, 16}, Bytes(16), kPatched},
        {{2, 'a', 'b', 0, 0, 0, 0, 16}, Bytes(16), kPatched},
        {{0, 0, 0, 0, 0, 15}, Bytes(16), Bytes(16)},
        {{0, 0, 0, 0, 0, 16}, Bytes(15), Bytes(15)},
        {{200}, Bytes(30), Bytes(30)},
    };
    for (const auto& c : cases) {
        TImageParams params;
        params.SetDpiX(300);
        params.SetDpiY(96);
        params.IptcInfo.ListChanged = false;
        params.JpegMarkerList.AddMarker(kMarkerApp13, Resolution(c.NameAndSize, c.Before));
        PrepareJpegMarkers(params);
        EXPECT_EQ(ToBytes(params.JpegMarkerList.GetData(0)), Resolution(c.NameAndSize, c.After));
    }
}

TEST(JpegMarkers, PatchesAResolutionResourceThatGoesOnIntoTheNextSegment) {
    const auto block = [](const Bytes& data) {
        return Join({BytesOf(kPhotoshopHead), Resolution({0, 0, 0, 0, 0, 16}, data)});
    };
    const TMarkerList::Marker stranger{kMarkerApp13, BytesOf("c")};
    // The resource's header takes 12 bytes.
    for (const size_t room : {3, 20}) {
        for (const bool isInterrupted : {false, true}) {
            SCOPED_TRACE(testing::Message() << room << " bytes in a segment, interrupted " << isInterrupted);
            std::vector<TMarkerList::Marker> before = ResourceSegments(block(Bytes(16)), room);
            std::vector<TMarkerList::Marker> after = ResourceSegments(block(kPatched), room);
            if (isInterrupted) {
                before.insert(before.begin() + 1, stranger);
                after = before;
            }
            TImageParams params;
            params.SetDpiX(300);
            params.SetDpiY(96);
            params.IptcInfo.ListChanged = false;
            for (const auto& [type, payload] : before) params.JpegMarkerList.AddMarker(type, payload);
            PrepareJpegMarkers(params);
            EXPECT_TRUE(std::ranges::equal(params.JpegMarkerList, after));
        }
    }
}

TEST(JpegMarkers, ReplacesOldBlocksAndLeavesOutThoseThatFitNoSegment) {
    TImageParams params;
    const TMarkerList& markers = params.JpegMarkerList;
    const auto prepare = [&](size_t size) {
        params.XmpPacket.assign(3 * size, 'x');
        for (int i = 0; i < 3; ++i) params.IptcInfo.AddItem(2, 25, Bytes(size, 'k'));
        params.IptcInfo.ListChanged = true;
        PrepareJpegMarkers(params);
    };
    prepare(1);
    prepare(2);
    ASSERT_EQ(markers.Count(), 2U);
    EXPECT_EQ(ToBytes(markers.GetData(0)), params.IptcInfo.SaveToBlock(true));
    EXPECT_EQ(ToBytes(markers.GetData(1)), BuildXmpBlock(params));
    prepare(22000);
    EXPECT_EQ(markers.Count(), 0U);
}

}  // namespace
}  // namespace velk
