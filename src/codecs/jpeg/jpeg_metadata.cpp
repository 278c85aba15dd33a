#include "codecs/jpeg/jpeg_metadata.h"

#include <map>

#include "core/metadata/xmp.h"
#include "platform/base/byte_writer.h"
#include "platform/streams/stream_reader.h"

namespace velk {
namespace {

constexpr std::string_view kStartOfImage = "\xFF\xD8\xFF";
constexpr size_t kStartPositions = 150;

constexpr bool HasNoSegment(uint8_t code) { return code < 0xC0 || (code >= 0xD0 && code <= 0xD8) || code == 0xFF; }

// A frame header or the end of the picture: no profile comes after either.
constexpr bool EndsTheSearch(uint8_t code) {
    return code == 0xD9 || (code <= 0xCF && code != 0xC4 && code != 0xC8 && code != 0xCC);
}

std::map<uint8_t, Bytes> CollectIccChunks(StreamReader in) {
    constexpr size_t kMarkerAndLength = 4;
    std::map<uint8_t, Bytes> chunks;
    for (int found = 0; in.Left() >= kMarkerAndLength;) {
        if (in.U8() != 0xFF || HasNoSegment(ByteReader(in.Peek(1)).U8())) continue;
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

}  // namespace

std::optional<int64_t> JpegFindSOI(TStream& stream) {
    const Bytes head = stream.Peek(kStartPositions + kStartOfImage.size() - 1);
    const size_t offset = AsText(head).find(kStartOfImage);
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
    OfferMarkers(markers, kMarkerApp13, [&](ByteView payload) { return params.IptcInfo.LoadFromBlock(payload); });
    OfferMarkers(markers, kMarkerApp1, [&](ByteView payload) { return ReadXmpBlock(payload, params); });
}

}  // namespace velk
