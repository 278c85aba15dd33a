#include "modules/raw/dng_tiles.h"

#include <bitset>

#include "platform/base/byte_reader.h"
#include "platform/jpeg/marker_codes.h"
#include "platform/streams/stream_reader.h"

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

// An opcode starts with its id, the version that it needs, its flags and the length of its parameters.
constexpr uint64_t kVersionAndFlags = 2 * sizeof(uint32_t);
constexpr uint32_t kMapPolynomial = 8;
// A polynomial's parameters: their length and the rectangle, its plane, the count of planes and the steps of rows and
// columns, its degree and then its coefficients.
constexpr uint64_t kBeforePlane = 5 * sizeof(uint32_t);
constexpr uint64_t kBeforeDegree = 3 * sizeof(uint32_t);
constexpr uint32_t kColours = 3;
constexpr uint32_t kMaxDegree = 8;

}  // namespace

bool MapsEveryColour(TStream& file, int64_t opcodeList) {
    return Attempt([&] {
        file.SetPosition(opcodeList);
        StreamReader list(file);
        std::bitset<kColours> mapped;
        for (uint32_t count = list.U32BE(); count > 0; --count) {
            const uint32_t opcode = list.U32BE();
            list.Skip(kVersionAndFlags);
            if (opcode != kMapPolynomial) {
                list.Skip(list.U32BE());
                continue;
            }
            list.Skip(kBeforePlane);
            const uint32_t plane = list.U32BE();
            list.Skip(kBeforeDegree);
            const uint32_t degree = list.U32BE();
            if (plane >= kColours || degree > kMaxDegree) break;
            list.Skip((degree + 1) * sizeof(double));
            mapped.set(plane);
        }
        return mapped.all();
    });
}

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
