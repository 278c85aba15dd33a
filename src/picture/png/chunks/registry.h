#pragma once

#include "picture/png/chunks/chunk.h"

// Which class reads which type of chunk. The standard ones are there from the start.
namespace velk {

struct PngChunkClass {
    PngChunkType ChunkName;
    std::unique_ptr<TChunk> (*Create)(TPngPicture& owner);
};

template <std::derived_from<TChunk> Chunk>
inline constexpr PngChunkClass kChunkClassOf = {
    Chunk::ChunkName, [](TPngPicture& owner) -> std::unique_ptr<TChunk> { return std::make_unique<Chunk>(owner); }};

// For start-up only: loads read the registry without a lock. The first class registered for a type keeps it.
void RegisterChunkClass(PngChunkClass chunkClass);
bool IsRegisteredChunk(PngChunkType type);
// A plain TChunk for a type that has no class.
std::unique_ptr<TChunk> NewChunkByName(TPngPicture& owner, PngChunkType type);

}  // namespace velk
