#include "io/jpeg_markers.h"

#include <gtest/gtest.h>

#include "core/metadata/xmp.h"
#include "support/files.h"

namespace velk {
namespace {

Bytes Resolution(const Bytes& nameAndSize, const Bytes& data) {
    return Join({BytesOf("8BIM\x03\xED"), nameAndSize, data});
}

TEST(JpegMarkers, PatchesOnlyAWholeResolutionResource) {
    const Bytes patched = {1, 0x2C, 0, 0, 0, 1, 0, 1, 0, 96, 0, 0, 0, 1, 0, 1};
    const struct {
        Bytes NameAndSize, Before, After;
    } cases[] = {
        {{0, 0, 0, 0, 0, 16}, Bytes(16), patched},
        {{2, 'a', 'b', 0, 0, 0, 0, 16}, Bytes(16), patched},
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
