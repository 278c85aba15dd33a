#pragma once

#include <string>

#include "picture/png/chunks/chunk.h"

// The chunks that are kept for whoever asks and change no pixel.
namespace velk {

class TChunkpHYs : public TChunk {
public:
    static constexpr PngChunkType ChunkName = ChunkTypeOf("pHYs");
    explicit TChunkpHYs(TPngPicture& owner) : TChunk(owner, ChunkName) {}

    void CopyChunk(const TChunk& source) override { Density = AsSameClass<TChunkpHYs>(source).Density; }
    void ReadChunk(PngLoad& load, uint32_t length) override;
    void WriteChunk(TStream& stream) override;

    struct {
        uint32_t PixelsPerUnitX = 0, PixelsPerUnitY = 0;
        uint8_t Unit = 0;
    } Density;
};

class TChunktIME : public TChunk {
public:
    static constexpr PngChunkType ChunkName = ChunkTypeOf("tIME");
    explicit TChunktIME(TPngPicture& owner) : TChunk(owner, ChunkName) {}

    void CopyChunk(const TChunk& source) override { Time = AsSameClass<TChunktIME>(source).Time; }
    void ReadChunk(PngLoad& load, uint32_t length) override;
    void WriteChunk(TStream& stream) override;

    struct {
        uint16_t Year = 0;
        uint8_t Month = 0, Day = 0, Hour = 0, Minute = 0, Second = 0;
    } Time;
};

// Data without a NUL is all keyword.
class TChunktEXt : public TChunk {
public:
    static constexpr PngChunkType ChunkName = ChunkTypeOf("tEXt");
    explicit TChunktEXt(TPngPicture& owner, PngChunkType type = ChunkName) : TChunk(owner, type) {}

    void CopyChunk(const TChunk& source) override;
    void ReadChunk(PngLoad& load, uint32_t length) override;
    void WriteChunk(TStream& stream) override;

    std::string Keyword, Text;

protected:
    void WriteWithKeyword(TStream& stream, ByteView content);
};

// Text that cannot be inflated stays empty: it is no reason to refuse the picture.
class TChunkzTXt : public TChunktEXt {
public:
    static constexpr PngChunkType ChunkName = ChunkTypeOf("zTXt");
    explicit TChunkzTXt(TPngPicture& owner) : TChunktEXt(owner, ChunkName) {}

    void ReadChunk(PngLoad& load, uint32_t length) override;
    void WriteChunk(TStream& stream) override;
};

}  // namespace velk
