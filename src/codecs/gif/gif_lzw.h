#pragma once

#include "core/params/gif_coders.h"

// The default coders; core/params/gif_coders.h has their contract.
namespace velk {

// Stops at the frame's last pixel. Data that ends before it, with or without an end code, is no failure.
bool GIFLZWDecompress(StreamReader& in, TSize size, bool interlaced, const GifRowSink& output);
void GIFLZWCompress(TStream& stream, TSize size, bool interlaced, ByteView indexes, int codeSize);

}  // namespace velk
