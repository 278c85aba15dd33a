#include "codecs/jpeg/jpeg_metadata.h"

#include <map>

#include "codecs/tiff/exif_parser.h"
#include "core/metadata/photoshop_resource.h"
#include "core/metadata/xmp.h"
#include "platform/base/byte_writer.h"
#include "platform/base/numbers.h"
#include "platform/jpeg/marker_codes.h"
#include "platform/streams/stream_reader.h"

namespace velk {
namespace {

constexpr size_t kStartPositions = 150;

constexpr bool HasNoSegment(uint8_t code) {
    return code < kMarkerFirstFrame || (code >= kMarkerFirstRestart && code <= kMarkerStartOfImage) ||
           code == kMarkerPrefix;
}

// A frame header or the end of the picture: no profile comes after either.
constexpr bool EndsTheSearch(uint8_t code) { return code == kMarkerEndOfImage || IsFrameMarker(code); }

std::map<uint8_t, Bytes> CollectIccChunks(StreamReader in) {
    std::map<uint8_t, Bytes> chunks;
    for (int found = 0; in.Left() >= kSegmentHeadSize;) {
        if (in.U8() != kMarkerPrefix || HasNoSegment(ByteReader(in.Peek(1)).U8())) continue;
        const uint8_t code = in.U8();
        const size_t length = std::max<size_t>(in.U16BE(), 2) - 2;
        if (EndsTheSearch(code) || length > in.Left()) break;
        if (code != kMarkerApp2) {
            in.Skip(length);
        } else if (const std::optional<IccChunk> chunk = ParseIccChunk(in.Take(length))) {
            chunks[chunk->Sequence] = ToBytes(chunk->Data);
            if (++found == chunk->Count) break;
        }
    }
    return chunks;
}

// Offers each marker of a type in turn, until one is taken.
bool OfferMarkers(const TMarkerList& markers, uint8_t type, std::predicate<ByteView> auto take) {
    return std::ranges::any_of(markers,
                               [&](const auto& marker) { return marker.Type == type && take(marker.Payload); });
}

// The datasets of the first APP13 block that holds any. A block of image resources is read whole, however many
// segments it fills, so that a dataset that one of them cuts short is not lost with all that follows it.
void ReadJpegIptc(const TMarkerList& markers, TIptcList& iptc) {
    for (size_t i = 0; i < markers.Count(); ++i) {
        if (markers.GetType(i) != kMarkerApp13) continue;
        const PhotoshopBlock block(markers, i);
        if (iptc.LoadFromBlock(block.Data())) return;
        i += block.SegmentCount() - 1;
    }
}

// The resolution is now the EXIF block's, and becomes a whole number of dots per inch.
void SettleResolution(TImageParams& params) {
    const bool isPerCentimetre =
        params.DpiX == 1 && params.DpiY == 1 && params.ExifResolutionUnit == kResolutionPerCentimetre;
    const double unitsPerInch = isPerCentimetre ? 2.54 : 1;
    params.SetDpiX(Trunc(params.ExifXResolution * unitsPerInch));
    params.SetDpiY(Trunc(params.ExifYResolution * unitsPerInch));
}

}  // namespace

std::optional<int64_t> JpegFindSOI(TStream& stream) {
    const Bytes head = stream.Peek(kStartPositions + kJpegSignature.size() - 1);
    const size_t offset = AsText(head).find(kJpegSignature);
    if (offset == std::string_view::npos) return std::nullopt;
    return stream.GetPosition() + offset;
}

void ReadJpegICC(TStream& stream, TImageParams& params) {
    const auto restore = KeepPosition(stream);
    ByteWriter profile;
    for (const auto& [sequence, data] : CollectIccChunks(StreamReader(stream))) profile.Append(data);
    if (profile.Size() != 0) params.GetInputICC().LoadFromBytes(profile.View());
}

void ParseJpegMetadata(TImageParams& params) {
    const TMarkerList& markers = params.JpegMarkerList;
    ReadJpegIptc(markers, params.IptcInfo);
    if (OfferMarkers(markers, kMarkerApp1, [&](ByteView payload) { return ParseExifBlock(payload, params); }))
        SettleResolution(params);
    OfferMarkers(markers, kMarkerApp1, [&](ByteView payload) { return ReadXmpBlock(payload, params); });
}

}  // namespace velk
