/*
 * Checks how PrepareJpegMarkers brings a marker list up to date before a JPEG file is written.
 * Each test fills TImageParams with markers, calls it once or more, and compares the list byte for
 * byte and in order. It patches the resolution inside Photoshop resources, replaces the IPTC and
 * XMP blocks, and drops thumbnails and picture indexes that would no longer fit the picture. Data
 * that cannot be parsed as whole resources has to come out unchanged.
 */
#include "io/jpeg_markers.h"

#include <gtest/gtest.h>

#include "core/metadata/photoshop_resource.h"
#include "core/metadata/xmp.h"
#include "support/files.h"
#include "support/jpeg_files.h"

namespace velk {
namespace {

// The caller passes the name and the size field as raw bytes, so that a case can make them
// disagree with the data. {0, 0, 0, 0, 0, 16} is an empty name padded to two bytes, then a
// big-endian length of 16.
Bytes Resolution(const Bytes& nameAndSize, const Bytes& data) {
    return Join({BytesOf("8BIM\x03\xED"), nameAndSize, data});
}

// 300 and 96 dots per inch.
const Bytes kPatched = {1, 0x2C, 0, 0, 0, 1, 0, 1, 0, 96, 0, 0, 0, 1, 0, 1};

TEST(JpegMarkers, PatchesOnlyAWholeResolutionResource) {
    // The second case has a name of 2 letters, whose length byte and pad byte make it 4 bytes
    // long, so the data starts 2 bytes later. The last three must stay untouched: a stated size of
    // 15 is too small for the 16-byte structure, 15 bytes of data fall short of the stated 16, and
    // a name of 200 bytes runs past the end.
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
        // While ListChanged is false, the APP13 data already in the list is kept and patched
        // instead of being replaced by a block made from IptcInfo.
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
    // An APP13 marker without the Photoshop head belongs to no resource block, so it breaks a run
    // of segments in two.
    const TMarkerList::Marker stranger{kMarkerApp13, BytesOf("c")};
    // The resource's header takes 12 bytes.
    for (const size_t room : {3, 20}) {
        // A room of 3 cuts inside the resource's header. A room of 20 lets the 12 header bytes
        // through and splits the 16 data bytes after the eighth, so the patch has to write into
        // two segments.
        for (const bool isInterrupted : {false, true}) {
            SCOPED_TRACE(testing::Message() << room << " bytes in a segment, interrupted " << isInterrupted);
            std::vector<TMarkerList::Marker> before = ResourceSegments(block(Bytes(16)), room);
            std::vector<TMarkerList::Marker> after = ResourceSegments(block(kPatched), room);
            if (isInterrupted) {
                before.insert(before.begin() + 1, stranger);
                // With the stranger after the first segment the resource is never seen whole, so
                // even its leading part must keep its old bytes.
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
        // At 22000 the packet has 66000 bytes, and so do the three items together. A JPEG segment
        // holds at most 65533 bytes after its length field. Each single item stays below 32768,
        // the bound of a plain IPTC length, so it is the sum that does not fit.
        params.XmpPacket.assign(3 * size, 'x');
        for (int i = 0; i < 3; ++i) params.IptcInfo.AddItem(2, 25, Bytes(size, 'k'));
        params.IptcInfo.ListChanged = true;
        PrepareJpegMarkers(params);
    };
    prepare(1);
    // The second call has to remove what the first one added, or the count would be 4 instead of
    // 2.
    prepare(2);
    ASSERT_EQ(markers.Count(), 2U);
    EXPECT_EQ(ToBytes(markers.GetData(0)), params.IptcInfo.SaveToBlock(true));
    EXPECT_EQ(ToBytes(markers.GetData(1)), BuildXmpBlock(params));
    // The blocks from the earlier call must go as well, although nothing takes their place.
    prepare(22000);
    EXPECT_EQ(markers.Count(), 0U);
}

TEST(JpegMarkers, LeavesOutTheIndexOfFurtherPicturesAndTheResourceThumbnails) {
    const Bytes iptc = ImageResource(kIptcResource, Bytes{0x1C, 2, 5, 0, 3, 'T', 'o', 'p'});
    const Bytes digest = ImageResource(0x0425, Bytes(16, 7));
    // Three data bytes need a pad byte to reach an even length, as do the 41 of the old thumbnail.
    // A parser that forgot the pad would lose its place at the next resource.
    const Bytes odd = ImageResource(0x0428, Bytes(3, 1));
    const Bytes thumbnail = ImageResource(kThumbnailResource, Bytes(300, 't'));
    const Bytes oldThumbnail = ImageResource(kOldThumbnailResource, Bytes(41, 'o'));
    const Bytes head = BytesOf(kPhotoshopHead);
    // Removal needs a readable run of resources. Behind the junk, or when the thumbnail's stated
    // 300 bytes are cut short, the block stays as it was. A missing pad byte at the very end is no
    // obstacle, and the old thumbnail still goes.
    const struct {
        const char* Name;
        Bytes Before, After;
    } cases[] = {
        {"among other resources", Join({head, iptc, thumbnail, digest, oldThumbnail, odd}),
         Join({head, iptc, digest, odd})},
        {"alone", Join({head, thumbnail, oldThumbnail}), head},
        {"last, without its pad byte", Join({head, iptc, CutTo(oldThumbnail.size() - 1, oldThumbnail)}),
         Join({head, iptc})},
        {"after bytes that are no resource", Join({head, iptc, BytesOf("junk"), thumbnail}),
         Join({head, iptc, BytesOf("junk"), thumbnail})},
        {"cut short", Join({head, iptc, CutTo(100, thumbnail)}), Join({head, iptc, CutTo(100, thumbnail)})},
    };
    const TMarkerList::Marker profile{kMarkerApp2, Join({BytesOf("ICC_PROFILE"), {0, 1, 1}, Bytes(128)})};
    const TMarkerList::Marker index{kMarkerApp2, Join({BytesOf("MPF"), {0}, BytesOf("II*"), Bytes(40)})};
    // A thumbnail coded as JPEG, then one of 2 by 1 pixels from a palette.
    const TMarkerList::Marker jfxx{kMarkerApp0, Join({BytesOf("JFXX"), {0, 0x10, 0xFF, 0xD8, 0xFF, 0xD9}})};
    const TMarkerList::Marker paletted{kMarkerApp0, Join({BytesOf("JFXX"), {0, 0x11, 2, 1}, Bytes(768 + 2)})};
    const TMarkerList::Marker comment{kMarkerComment, BytesOf("after")};
    // A thumbnail that goes on from one segment into the next, and one that fits.
    for (const size_t room : {50, 1000})
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.Name << ", " << room << " bytes in a segment");
            TImageParams params;
            params.IptcInfo.ListChanged = false;
            // The index stands on both sides of the profile, each time right behind another marker
            // that is dropped. This covers the removal of neighbours, where an index into the list
            // could skip one.
            for (const TMarkerList::Marker& marker : {jfxx, index, profile, paletted, index})
                params.JpegMarkerList.AddMarker(marker.Type, marker.Payload);
            for (const auto& [type, payload] : ResourceSegments(c.Before, room))
                params.JpegMarkerList.AddMarker(type, payload);
            params.JpegMarkerList.AddMarker(comment.Type, comment.Payload);
            PrepareJpegMarkers(params);

            std::vector<TMarkerList::Marker> wanted = ResourceSegments(c.After, room);
            wanted.insert(wanted.begin(), profile);
            wanted.push_back(comment);
            EXPECT_TRUE(std::ranges::equal(params.JpegMarkerList, wanted));
        }
}

TEST(JpegMarkers, DropsAThumbnailFromTheSegmentThatHoldsIt) {
    const Bytes iptc = ImageResource(kIptcResource, Bytes{0x1C, 2, 5, 0, 3, 'T', 'o', 'p'});
    const Bytes digest = ImageResource(0x0425, Bytes(16, 7));
    const Bytes odd = ImageResource(0x0428, Bytes(3, 1));
    const Bytes unpadded = CutTo(odd.size() - 1, odd);
    const Bytes thumbnail = ImageResource(kThumbnailResource, Bytes(300, 't'));
    const Bytes oldThumbnail = ImageResource(kOldThumbnailResource, Bytes(41, 'o'));
    const Bytes resolution = Resolution({0, 0, 0, 0, 0, 16}, Bytes(16));
    using Segments = std::vector<std::vector<Bytes>>;
    // Where each segment holds whole resources, the segments keep their bounds: {iptc, thumbnail,
    // digest} becomes {iptc, digest}, and nothing moves up from the next one. A segment left
    // without resources disappears. A missing pad byte or a cut resource at a segment's end is
    // kept as found.
    const struct {
        const char* Name;
        Segments Before, After;
    } cases[] = {
        {"among other resources",
         {{iptc, thumbnail, digest}, {odd, oldThumbnail, resolution}},
         {{iptc, digest}, {odd, Resolution({0, 0, 0, 0, 0, 16}, kPatched)}}},
        {"alone in a segment", {{thumbnail, oldThumbnail}, {iptc}}, {{iptc}}},
        {"after a segment that ends without its pad byte",
         {{iptc, unpadded}, {thumbnail, digest}},
         {{iptc, unpadded}, {digest}}},
        {"before a last segment that is cut short",
         {{iptc, thumbnail}, {digest, CutTo(100, thumbnail)}},
         {{iptc}, {digest, CutTo(100, thumbnail)}}},
        // A resource's pad byte opens the next segment: the block is laid out again.
        {"in a block whose resources run across", {{unpadded}, {{0}, thumbnail, iptc}}, {{unpadded}, {{0}, iptc}}},
    };
    const TMarkerList::Marker between{kMarkerComment, BytesOf("between")};
    // Turns each inner list into one APP13 payload with a Photoshop head of its own.
    const auto markersOf = [](const Segments& segments) {
        std::vector<TMarkerList::Marker> markers;
        for (const std::vector<Bytes>& resources : segments) {
            Bytes payload = BytesOf(kPhotoshopHead);
            for (const Bytes& resource : resources) payload.insert(payload.end(), resource.begin(), resource.end());
            markers.push_back({kMarkerApp13, payload});
        }
        return markers;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TImageParams params;
        params.SetDpiX(300);
        params.SetDpiY(96);
        params.IptcInfo.ListChanged = false;
        // Another block follows, parted from this one by another marker.
        std::vector<TMarkerList::Marker> before = markersOf(c.Before);
        before.push_back(between);
        before.push_back(markersOf({{thumbnail, digest}}).front());
        for (const auto& [type, payload] : before) params.JpegMarkerList.AddMarker(type, payload);
        PrepareJpegMarkers(params);

        std::vector<TMarkerList::Marker> wanted = markersOf(c.After);
        wanted.push_back(between);
        // The thumbnail of the second block goes too, and its digest must not be joined to the
        // first block across the comment.
        wanted.push_back(markersOf({{digest}}).front());
        EXPECT_EQ(std::vector(params.JpegMarkerList.begin(), params.JpegMarkerList.end()), wanted);
    }
}

}  // namespace
}  // namespace velk
