#pragma once

#include <optional>
#include <vector>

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
// Other writers fill several segments with whole resources each, and some readers take each segment alone.
class PhotoshopBlock {
public:
    // The block that starts in the APP13 segment at that index. A segment without the head is a block of its own.
    PhotoshopBlock(const TMarkerList& markers, size_t first);

    ByteView Data() const { return data_; }
    ByteSpan Data() { return data_; }
    size_t SegmentCount() const { return parts_.size(); }
    // Takes out the resources with those ids, and tells whether there was one. The resources are walked one after
    // another from the head: the first that is not whole ends the walk, and it and all after it stay as they are.
    // Where every boundary between two segments falls between two whole resources, each segment is walked on its own
    // and keeps the rest of its own resources; only a block whose resources go on across a boundary is walked whole.
    bool RemoveResources(std::span<const uint16_t> ids);
    // Puts the bytes back into the segments that they came from, which must not have changed meanwhile. A block
    // walked whole is laid out again, each segment taking at most what it held; a segment that is left with nothing
    // goes, and so does a block left with no resource. Gives the number of segments that the block takes now.
    size_t StoreIn(TMarkerList& markers) const;

private:
    // The bytes of the block that each segment holds after its head.
    std::vector<ByteView> Parts() const;

    size_t first_;
    // Nothing for a segment without the head.
    size_t headSize_;
    Bytes data_;
    // What each segment holds after its head; none for a segment that goes.
    std::vector<std::optional<size_t>> parts_;
};

}  // namespace velk
