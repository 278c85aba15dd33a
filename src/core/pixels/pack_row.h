#pragma once

#include "core/pixels/quantizer.h"

namespace velk {

// Converts one row of `width` pixels between bit depths for a writer, and tells the length of a row of the target's
// depth (0 unless that is 1, 4, 8 or 24). Both rows must be long enough. The pairs of depths are:
//   1, 4, 8 or 24 to the same, and 32 to 24;
//   1 to 4, 1 or 4 to 8, and 8 to 1, which keep each pixel's value;
//   1, 4 or 8 to 24, through the palette;
//   24 to 4 or 8, through the quantizer, which may be null for every other pair.
// Any other pair converts nothing. The spare bits of a row that is packed here are 0.
size_t PackRow(ByteView source, ByteSpan target, unsigned sourceBits, unsigned targetBits, int width,
               const ColorTable& palette, const TQuantizer* quantizer);

}  // namespace velk
