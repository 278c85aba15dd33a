#pragma once

#include <array>
#include <optional>

#include "platform/streams/stream_reader.h"

// A chunk in a file is its length, its type, its data, and a CRC of type and data.
namespace velk {

struct PngChunkType {
    std::array<char, 4> Letters{};

    constexpr std::string_view Name() const { return {Letters.data(), Letters.size()}; }
    // A reader that does not know such a chunk cannot go on.
    constexpr bool IsCritical() const { return (Letters[0] & 0x20) == 0; }
    friend constexpr bool operator==(PngChunkType, PngChunkType) = default;
};

constexpr PngChunkType ChunkTypeOf(std::string_view name) { return {{name[0], name[1], name[2], name[3]}}; }

struct PngChunkStart {
    uint32_t Length;
    PngChunkType Type;
};

inline constexpr size_t kPngCrcSize = 4;

// None at the end of the file.
std::optional<PngChunkStart> ReadChunkStart(StreamReader& in);

// Takes and gives a finished CRC; that of nothing is 0.
uint32_t PngCrcUpdate(uint32_t crc, ByteView bytes);

// Reads what follows a chunk's start. A wrong CRC, or a file that ends before it, throws EPngInvalidCRC.
class PngChunkReader {
public:
    PngChunkReader(StreamReader& in, PngChunkStart start);

    // Empty at the end of the data. It lasts until the file is read again.
    ByteView NextPiece();
    // Passes over whatever data is left and checks the CRC.
    void Finish();

private:
    StreamReader* in_;
    uint32_t left_;
    uint32_t crc_;
};

void WritePngChunk(TStream& stream, PngChunkType type, ByteView data);

}  // namespace velk
