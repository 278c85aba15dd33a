#pragma once

#include <memory>
#include <vector>

#include "picture/png/chunk_framing.h"
#include "picture/png/png_errors.h"

namespace velk {

class TChunkIHDR;
class TPngPicture;

struct PngLoadOptions {
    // Drawing never looks at the low bytes of 16-bit samples, and they double the memory.
    bool KeepLowBytes = true;
};

// What the chunks of one file share while it is being loaded.
struct PngLoad {
    StreamReader& In;
    PngLoadOptions Options;
    // Compressed text can grow a thousandfold, and nobody reads that much.
    size_t TextAllowance = 16 << 20;
};

// One chunk of a picture. Those of an unknown type are of this very class, and are written back as they were read.
class TChunk {
public:
    TChunk(TPngPicture& owner, PngChunkType type) : OwnerImage(owner), ChunkNameBytes(type) {}
    TChunk(const TChunk&) = delete;
    TChunk& operator=(const TChunk&) = delete;
    virtual ~TChunk() = default;

    // Those that have fields of their own throw EPngError for a source of another class.
    virtual void CopyChunk(const TChunk& source);
    // Reads what follows the chunk's length and type.
    virtual void ReadChunk(PngLoad& load, uint32_t length);
    virtual void WriteChunk(TStream& stream);

    TChunkIHDR& Header() const;

    TPngPicture& OwnerImage;
    PngChunkType ChunkNameBytes;
    Bytes ChunkData;

protected:
    template <class Chunk>
    static const Chunk& AsSameClass(const TChunk& source) {
        const auto* same = dynamic_cast<const Chunk*>(&source);
        if (same == nullptr) ThrowPngError<EPngError>(EPngError::kChunksDiffer);
        return *same;
    }
};

class TChunkIEND : public TChunk {
public:
    static constexpr PngChunkType ChunkName = ChunkTypeOf("IEND");
    explicit TChunkIEND(TPngPicture& owner) : TChunk(owner, ChunkName) {}
};

// A picture's chunks in the order of the file.
struct TPNGList : std::vector<std::unique_ptr<TChunk>> {
    // The first of that class or of one derived from it, or null.
    template <std::derived_from<TChunk> Chunk>
    Chunk* FindByClass() const {
        for (const std::unique_ptr<TChunk>& item : *this)
            if (auto* chunk = dynamic_cast<Chunk*>(item.get())) return chunk;
        return nullptr;
    }
};

}  // namespace velk
