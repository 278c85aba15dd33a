#pragma once

#include <functional>

#include "platform/graphics/geometry.h"
#include "platform/streams/stream_reader.h"

// The LZW coders of GIF as a parameter record holds them, so that a host can install others.
namespace velk {

// Takes the palette indexes of row y. Only the last row of data that ends early is shorter than the frame is wide.
using GifRowSink = std::function<void(int y, ByteView indexes)>;

// Starts at the code size byte and ends after the last sub-block. False, with the reader back at its start, for data
// that cannot be decoded; rows may have been delivered by then.
using TGifDecompressProc = bool (*)(StreamReader& in, TSize size, bool interlaced, const GifRowSink& output);
// The indexes, one byte a pixel from the top row down, all fit in `codeSize` bits. Throws EInOutError.
using TGifCompressProc = void (*)(TStream& stream, TSize size, bool interlaced, ByteView indexes, int codeSize);

// Installed at start-up, because the core cannot name a codec.
inline constinit TGifDecompressProc DefaultGIFLZWDecompress = nullptr;
inline constinit TGifCompressProc DefaultGIFLZWCompress = nullptr;

}  // namespace velk
