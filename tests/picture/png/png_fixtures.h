#pragma once

#include "picture/png/png_picture.h"
#include "support/files.h"
#include "support/pictures.h"

// PNG files put together by hand, and libpng as the judge of what they hold.
namespace velk::png_test {

using enum PngColorType;

Bytes Chunk(std::string_view type, const Bytes& data = {});
Bytes Ihdr(TSize size, uint8_t depth, PngColorType type, uint8_t interlace = 0);
Bytes Gama(uint32_t value);
// Each row starts with its filter type.
Bytes Idat(const Bytes& rows);
// Adds the signature and the end chunk.
Bytes PngFile(std::initializer_list<Bytes> chunks);

struct ChunkInFile {
    std::string Type;
    Bytes Data;
    friend bool operator==(const ChunkInFile&, const ChunkInFile&) = default;
};

std::vector<ChunkInFile> ChunksOf(const Bytes& file);

std::unique_ptr<TPngPicture> Opened(const Bytes& file);
Bytes Saved(TPngPicture& picture);
Picture DrawnOver(Picture background, const TPngPicture& picture, TRect area);

// Random samples, with a palette where the type needs one. `filters` is a set of libpng's flags.
Bytes NoiseFromLibpng(TSize size, uint8_t depth, PngColorType type, bool interlaced, int filters);
// Transparent pixels are blended over white.
Picture DecodedByLibpng(const Bytes& file);

}  // namespace velk::png_test
