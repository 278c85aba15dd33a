#include "picture/png/chunks/registry.h"

#include "picture/png/chunks/color_chunks.h"
#include "picture/png/chunks/header_chunk.h"
#include "picture/png/chunks/image_data_chunk.h"
#include "picture/png/chunks/info_chunks.h"

namespace velk {
namespace {

std::vector<PngChunkClass> RegisterStandardChunks() {
    return {kChunkClassOf<TChunkIEND>, kChunkClassOf<TChunkIHDR>, kChunkClassOf<TChunkIDAT>, kChunkClassOf<TChunkPLTE>,
            kChunkClassOf<TChunkgAMA>, kChunkClassOf<TChunktRNS>, kChunkClassOf<TChunkpHYs>, kChunkClassOf<TChunktIME>,
            kChunkClassOf<TChunktEXt>, kChunkClassOf<TChunkzTXt>};
}

std::vector<PngChunkClass>& ChunkClassRegistry() {
    static std::vector<PngChunkClass> registry = RegisterStandardChunks();
    return registry;
}

const PngChunkClass* FindChunkClass(PngChunkType type) {
    const auto found = std::ranges::find(ChunkClassRegistry(), type, &PngChunkClass::ChunkName);
    return found != ChunkClassRegistry().end() ? &*found : nullptr;
}

}  // namespace

void RegisterChunkClass(PngChunkClass chunkClass) { ChunkClassRegistry().push_back(chunkClass); }

bool IsRegisteredChunk(PngChunkType type) { return FindChunkClass(type) != nullptr; }

std::unique_ptr<TChunk> NewChunkByName(TPngPicture& owner, PngChunkType type) {
    const PngChunkClass* chunkClass = FindChunkClass(type);
    return chunkClass ? chunkClass->Create(owner) : std::make_unique<TChunk>(owner, type);
}

}  // namespace velk
