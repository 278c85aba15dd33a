#include "io/jpeg_markers.h"

#include "codecs/tiff/exif_builder.h"
#include "core/metadata/photoshop_resource.h"
#include "core/metadata/xmp.h"
#include "platform/base/byte_writer.h"

namespace velk {
namespace {

constexpr uint16_t kInches = 1;

bool FitsSegment(ByteView block) { return !block.empty() && block.size() <= kMaxSegmentPayload; }

bool IsXmpBlock(ByteView payload) { return FindXmpPacket(payload).has_value(); }

bool IsMpfBlock(ByteView payload) { return BeforeNul(payload) == "MPF"; }

// Empty when the payload has no resolution resource whose header is whole.
ByteSpan ResolutionDataOf(ByteSpan payload) {
    const std::optional<PhotoshopResource> resource = FindPhotoshopResource(payload, kResolutionResource);
    return resource ? payload.subspan(resource->Offset, resource->Size) : ByteSpan();
}

void PatchJpegResolutionResource(TImageParams& params) {
    TMarkerList& markers = params.JpegMarkerList;
    const std::optional<size_t> index = markers.IndexOfType(kMarkerApp13);
    if (!index) return;
    ByteWriter resolution;
    for (const int dpi : {params.DpiX, params.DpiY})
        resolution.U32BE(static_cast<uint32_t>(dpi) << 16).U16BE(kInches).U16BE(kInches);
    PhotoshopBlock block(markers, *index);
    const ByteSpan data = ResolutionDataOf(block.Data());
    if (data.size() < resolution.Size()) return;
    CopyBytes(resolution.View(), data);
    block.StoreIn(markers);
}

void UpdateIptcMarker(const TIptcList& iptc, TMarkerList& markers) {
    if (!iptc.ListChanged && markers.Count() != 0) return;
    const Bytes block = iptc.SaveToBlock(true);
    const std::optional<size_t> old = markers.IndexOfType(kMarkerApp13);
    if (!FitsSegment(block)) {
        if (old) markers.DeleteMarker(*old);
    } else if (old) {
        markers.SetMarker(*old, kMarkerApp13, block);
    } else {
        markers.AddMarker(kMarkerApp13, block);
    }
}

// An extension of the JFIF header, which holds nothing but a thumbnail.
bool IsJfxxBlock(ByteView payload) { return BeforeNul(payload) == "JFXX"; }

void DeleteEvery(TMarkerList& markers, uint8_t type, bool (*accepts)(ByteView payload)) {
    while (const std::optional<size_t> index = markers.IndexOfType(type, accepts)) markers.DeleteMarker(*index);
}

// A save writes another picture than the one that the markers came with. That one's index of further pictures, none of
// which the save writes, the thumbnails that extend its JFIF header and those among its image resources would tell of
// it; the other resources, IPTC data among them, stay as they were.
void DropWhatShowsTheOldPicture(TMarkerList& markers) {
    DeleteEvery(markers, kMarkerApp2, IsMpfBlock);
    DeleteEvery(markers, kMarkerApp0, IsJfxxBlock);
    constexpr uint16_t kThumbnails[] = {kThumbnailResource, kOldThumbnailResource};
    for (size_t i = 0; i < markers.Count();) {
        if (markers.GetType(i) != kMarkerApp13) {
            ++i;
            continue;
        }
        PhotoshopBlock block(markers, i);
        i += block.RemoveResources(kThumbnails) ? block.StoreIn(markers) : block.SegmentCount();
    }
}

void AddApp1(TMarkerList& markers, ByteView block) {
    if (FitsSegment(block)) markers.AddMarker(kMarkerApp1, block);
}

}  // namespace

void PrepareJpegMarkers(TImageParams& params) {
    TMarkerList& markers = params.JpegMarkerList;
    PatchJpegResolutionResource(params);
    UpdateIptcMarker(params.IptcInfo, markers);
    DropWhatShowsTheOldPicture(markers);
    // An old block goes even when the new one has no room, for it no longer tells the truth.
    if (params.ExifHasData) {
        // Some writers add a second EXIF block, which is as much the old picture's as the first.
        DeleteEvery(markers, kMarkerApp1, IsExifBlock);
        AddApp1(markers, BuildExifBlock(params).value_or(Bytes()));
    }
    if (!params.XmpPacket.empty()) {
        if (const std::optional<size_t> old = markers.IndexOfType(kMarkerApp1, IsXmpBlock)) markers.DeleteMarker(*old);
        AddApp1(markers, BuildXmpBlock(params));
    }
}

}  // namespace velk
