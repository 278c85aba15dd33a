#pragma once

#include <optional>

#include "platform/base/bytes.h"

namespace velk {

class TMarkerList;

inline constexpr char kPhotoshopSignature[] = "Photoshop 3.0";
// The signature and its NUL, with which each APP13 segment of image resources starts.
inline constexpr std::string_view kPhotoshopHead(kPhotoshopSignature, sizeof kPhotoshopSignature);
inline constexpr std::string_view kResourceSignature = "8BIM";
inline constexpr uint16_t kResolutionResource = 0x03ED;
inline constexpr uint16_t kIptcResource = 0x0404;
inline constexpr uint16_t kOldThumbnailResource = 0x0409;
inline constexpr uint16_t kThumbnailResource = 0x040C;

// Where the data of an image resource lies in a block of them, cut to what the block holds.
struct PhotoshopResource {
    size_t Offset, Size;
};

// The first resource with that id, wherever its signature stands; none when its header is cut short.
std::optional<PhotoshopResource> FindPhotoshopResource(ByteView block, uint16_t id);

// The image resources of a JPEG file. A block too large for one APP13 segment goes on in the segments right after it,
// each of which starts with the head again; joined, they give whole the resources that cross from one into the next.
class PhotoshopBlock {
public:
    // The block that starts in the APP13 segment at that index. A segment without the head is a block of its own.
    PhotoshopBlock(const TMarkerList& markers, size_t first);

    ByteView Data() const { return data_; }
    ByteSpan Data() { return data_; }
    size_t SegmentCount() const { return count_; }
    // Takes out the resources with those ids, and tells whether there was one. The resources are walked one after
    // another from the head: the first that is not whole ends the walk, and it and all after it stay as they are.
    bool RemoveResources(std::span<const uint16_t> ids);
    // Puts the bytes back into the segments that they came from, which must not have changed meanwhile. Each segment
    // takes at most what it held; those that are left with nothing go, and so does a block left with no resource.
    // Gives the number of segments that the block takes now.
    size_t StoreIn(TMarkerList& markers) const;

private:
    size_t first_, count_ = 1;
    Bytes data_;
};

}  // namespace velk
