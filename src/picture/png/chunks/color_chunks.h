#pragma once

#include "picture/png/chunks/chunk.h"
#include "platform/graphics/color.h"

// The chunks that say what the samples look like.
namespace velk {

// The colours themselves are kept by the header chunk.
class TChunkPLTE : public TChunk {
public:
    static constexpr PngChunkType ChunkName = ChunkTypeOf("PLTE");
    explicit TChunkPLTE(TPngPicture& owner) : TChunk(owner, ChunkName) {}

    void CopyChunk(const TChunk& source) override;
    void ReadChunk(PngLoad& load, uint32_t length) override;
    void WriteChunk(TStream& stream) override;

    // Throws EPngError unless the index is below EntryCount.
    Bgr EntryColor(size_t index) const;

    size_t EntryCount = 0;
};

using AlphaTable = std::array<uint8_t, 256>;

class TChunktRNS : public TChunk {
public:
    static constexpr PngChunkType ChunkName = ChunkTypeOf("tRNS");
    explicit TChunktRNS(TPngPicture& owner) : TChunk(owner, ChunkName) { TrnsBytes.fill(255); }

    void CopyChunk(const TChunk& source) override;
    void ReadChunk(PngLoad& load, uint32_t length) override;
    void WriteChunk(TStream& stream) override;

    TColor TransparentColor() const;
    void SetTransparentColor(TColor color);

    // For a gray or palette picture: the alpha of each value in the store.
    AlphaTable AlphaOfValues() const;
    // For an RGB picture: the key as the store would hold it.
    Bgr StoredKeyColor() const;
    // Keeps the key of a gray picture on the same pixels when they go from two bits to four.
    void WidenTwoBitKey();

    // The alpha of each palette entry, or else the key: the 16-bit samples of the one transparent colour.
    AlphaTable TrnsBytes;
    bool SingleTransparent = false;

private:
    uint8_t StoredKeySample(size_t channel) const;
    void SetKey(std::initializer_list<uint8_t> samples);
};

class TChunkgAMA : public TChunk {
public:
    static constexpr PngChunkType ChunkName = ChunkTypeOf("gAMA");
    explicit TChunkgAMA(TPngPicture& owner) : TChunk(owner, ChunkName) { SetGammaValue(1); }

    void CopyChunk(const TChunk& source) override;
    // Also builds the owner's gamma tables, unless the data is 0 or no 32-bit number: such a chunk changes nothing
    // and is written back as it was read.
    void ReadChunk(PngLoad& load, uint32_t length) override;

    // The file's gamma times 100000; 1 when the data is not a 32-bit number.
    uint32_t GammaValue() const;
    void SetGammaValue(uint32_t value);
};

}  // namespace velk
