#include "modules/raw/dng_tiles.h"

#include "platform/base/byte_reader.h"
#include "platform/jpeg/marker_codes.h"

namespace velk {
namespace {

constexpr uint16_t kStartOfImage = MarkerWord(kMarkerStartOfImage);
// The frames coded with Huffman tables, from baseline to lossless.
constexpr uint16_t kFirstFrameMarker = MarkerWord(kMarkerFirstFrame);
constexpr uint16_t kLastFrameMarker = MarkerWord(kMarkerLosslessFrame);
constexpr uint16_t kStartOfScan = MarkerWord(kMarkerStartOfScan);
constexpr int kMaxSegments = 32;
// Marker and length, then in a frame header: precision, height, width and channels.
constexpr size_t kSegmentPeekSize = 10;

// Setting up a tile costs far more than its header's bytes, and tiles may share one header.
constexpr uint64_t kFreeTiles = 1024;
constexpr uint64_t kBytesPerTile = 1024;

uint64_t CountJpegSamples(TStream& file, int64_t offset) {
    file.SetPosition(offset);
    Require(ByteReader(file.ReadAtMost(sizeof kStartOfImage)).U16BE() == kStartOfImage, "a tile is missing");
    uint64_t samples = 0;
    for (int segment = 0; segment < kMaxSegments; ++segment) {
        const Bytes head = file.Peek(kSegmentPeekSize);
        ByteReader in(head);
        const uint16_t marker = in.U16BE();
        if (marker == kStartOfScan) return samples;
        file.Seek(int64_t{sizeof marker} + in.U16BE(), SeekOrigin::Current);
        if (marker < kFirstFrameMarker || marker > kLastFrameMarker) continue;
        in.Skip(1);
        const uint64_t height = in.U16BE();
        const uint64_t width = in.U16BE();
        samples += height * width * in.U8();
    }
    ThrowBadData("a tile has no data");
}

}  // namespace

uint64_t CountTileSamples(TStream& file, const DngTiles& tiles) {
    if (!tiles.HasTable) return CountJpegSamples(file, tiles.Offset);
    Require(tiles.Count <= kFreeTiles + file.GetSize() / kBytesPerTile, "too many tiles");
    file.SetPosition(tiles.Offset);
    const Bytes table = file.ReadAtMost(tiles.Count * sizeof(uint32_t));
    ByteReader offsets(table);
    uint64_t samples = 0;
    for (uint64_t tile = 0; tile < tiles.Count; ++tile)
        samples += CountJpegSamples(file, offsets.Read<uint32_t>(tiles.Order));
    return samples;
}

}  // namespace velk
