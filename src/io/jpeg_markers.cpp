#include "io/jpeg_markers.h"

#include "codecs/tiff/exif_builder.h"
#include "core/metadata/xmp.h"
#include "platform/base/byte_reader.h"
#include "platform/base/byte_writer.h"

namespace velk {
namespace {

constexpr std::string_view kResolutionResource = "8BIM\x03\xED";
constexpr uint16_t kInches = 1;

bool FitsSegment(ByteView block) { return !block.empty() && block.size() <= kMaxSegmentPayload; }

bool IsXmpBlock(ByteView payload) { return FindXmpPacket(payload).has_value(); }

// Empty when the payload has no resolution resource. Throws EBadData for one that is cut short.
ByteSpan ResolutionDataOf(ByteSpan payload) {
    const size_t start = AsText(payload).find(kResolutionResource);
    if (start == std::string_view::npos) return {};
    ByteReader in = ByteReader(payload).At(start + kResolutionResource.size());
    // The name is padded so that it comes to an even size with its length byte.
    in.Skip(in.U8() | 1);
    const uint32_t size = in.U32BE();
    return payload.last(in.Left()).first(std::min<size_t>(size, in.Left()));
}

void PatchJpegResolutionResource(TImageParams& params) {
    const std::optional<size_t> index = params.JpegMarkerList.IndexOfType(kMarkerApp13);
    if (!index) return;
    ByteWriter resolution;
    for (const int dpi : {params.DpiX, params.DpiY})
        resolution.U32BE(static_cast<uint32_t>(dpi) << 16).U16BE(kInches).U16BE(kInches);
    const ByteSpan data = Attempt([&] { return ResolutionDataOf(params.JpegMarkerList.GetData(*index)); });
    if (data.size() >= resolution.Size()) CopyBytes(resolution.View(), data);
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

// The old block goes even when the new one has no room, for it no longer tells the truth.
void ReplaceApp1(TMarkerList& markers, bool (*isOld)(ByteView payload), ByteView block) {
    if (const std::optional<size_t> old = markers.IndexOfType(kMarkerApp1, isOld)) markers.DeleteMarker(*old);
    if (FitsSegment(block)) markers.AddMarker(kMarkerApp1, block);
}

}  // namespace

void PrepareJpegMarkers(TImageParams& params) {
    TMarkerList& markers = params.JpegMarkerList;
    PatchJpegResolutionResource(params);
    UpdateIptcMarker(params.IptcInfo, markers);
    if (params.ExifHasData) ReplaceApp1(markers, IsExifBlock, BuildExifBlock(params).value_or(Bytes()));
    if (!params.XmpPacket.empty()) ReplaceApp1(markers, IsXmpBlock, BuildXmpBlock(params));
}

}  // namespace velk
