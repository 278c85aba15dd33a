#pragma once

#include <iosfwd>

#include "core/metadata/marker_list.h"
#include "support/pictures.h"

// JPEG files made and judged by bare libjpeg.
namespace velk {

struct JpegRecipe {
    enum { YCbCr, Gray, Rgb, Cmyk, Ycck, TwoChannels } Coding = YCbCr;
    bool Progressive = false;
    bool Subsampled = false;
    uint8_t DensityUnit = 1;
    uint16_t Density = 72;
    std::vector<TMarkerList::Marker> Markers;
};

// Inks are stored inverted, and no black is used.
Bytes MakeJpeg(const Picture& picture, const JpegRecipe& recipe = {});

Picture DecodeWithLibjpeg(ByteView file);

struct JpegCoding {
    // Falls as the quality rises.
    int FirstLuminanceQuantizer;
    std::vector<TSize> Sampling;
    bool operator==(const JpegCoding&) const = default;
};
JpegCoding CodingOf(ByteView file);
// For failures: the type, the size and how the payload starts.
void PrintTo(const TMarkerList::Marker& marker, std::ostream* out);
// Every application and comment segment, in order.
std::vector<TMarkerList::Marker> MarkersOf(ByteView file);

// An image resource without a name, padded to an even size.
Bytes ImageResource(uint16_t id, ByteView data);

// A block of image resources, head first, spread over APP13 segments as a large one is: each segment holds the head
// and the next `room` bytes of the resources.
std::vector<TMarkerList::Marker> ResourceSegments(ByteView block, size_t room);

}  // namespace velk
