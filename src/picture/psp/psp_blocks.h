#pragma once

#include <optional>

#include "platform/graphics/geometry.h"
#include "platform/streams/stream_reader.h"

// The structure of a Paint Shop Pro file. From major version 4 on, most records begin with their own length.
namespace velk {

enum class PspBlockId : uint16_t { Palette = 2, LayerBank = 3, Layer = 4 };

struct PspBlock {
    bool Tagged;  // False for whatever else follows the last block.
    PspBlockId Id;
    int64_t End;  // A position in the stream, which may lie beyond a cut file.
};

struct PspAttributes {
    int32_t Width, Height;
    double Resolution;
    uint8_t ResolutionUnit;
    uint16_t Compression, BitDepth;
    bool Greyscale;
};

// Where the stored bytes of a channel lie in the stream.
struct PspChannel {
    int64_t Position;
    uint32_t CompressedLength;
};

struct PspLayer {
    // Of the stored pixels; empty when the file does not tell.
    int64_t Left = 0, Top = 0, Width = 0, Height = 0;
    int ChannelCount = 0;
    // Gray or indexes, then red, green and blue.
    std::array<std::optional<PspChannel>, 4> Planes;
};

inline constexpr size_t kPspHeaderSize = 36;
inline constexpr size_t kPspPaletteEntrySize = 4;

// The major version; none unless the header is of a file that can be read.
std::optional<uint16_t> ParsePspHeader(ByteView header);

class PspBlockReader {
public:
    PspBlockReader(StreamReader& in, uint32_t majorVersion) : in_(in), hasChunkLengths_(majorVersion > 3) {}

    // None at the end of the stream.
    std::optional<PspBlock> ReadPSPBlockHeader();
    void LeaveBlock(const PspBlock& block) { MoveTowards(block.End); }

    // Each of these starts after the header of its block.
    PspAttributes ReadAttributes();
    // None when there are more colours than a palette or the file can hold.
    std::optional<Bytes> ReadPalette();
    std::optional<PspLayer> FindRasterLayer();

private:
    std::optional<PspLayer> ReadRasterLayer();
    void ReadPSPChannel(PspLayer& layer);
    // The end of the chunk that starts here, in the versions that tell it.
    std::optional<int64_t> EnterChunk();
    void LeaveChunk(std::optional<int64_t> end);
    void MoveTowards(int64_t position);

    StreamReader& in_;
    bool hasChunkLengths_;
};

}  // namespace velk
