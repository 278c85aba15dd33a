#pragma once

#include "platform/base/bytes.h"

// Rows in the fax codings of ITU-T T.4 and T.6. `dest` and `refRow` hold at least (width + 7) / 8 bytes, with 1 for
// white. No decoder fails: what is no code is skipped, and the end of the data ends the row.
namespace velk {

// A modified Huffman row, with or without an EOL code before it. Gives the bit position after the row.
uint64_t CCITTHuffmanDecodeRow(ByteSpan dest, ByteView src, int width, uint64_t bitPos, int fillOrder);

// The same for a row that starts on a byte boundary. Gives the number of bytes used, at most all of `src`.
size_t CCITTHuffmanDecodeRowBytes(ByteSpan dest, ByteView src, int width, int fillOrder);

// A row coded against `refRow`, which is all white at the start of a strip and receives the row. `eolFlag` allows fill
// bits before an EOL code. Gives the bit position after the row.
uint64_t CCITT2DDecodeRow(ByteSpan dest, ByteView src, int width, ByteSpan refRow, uint64_t bitPos, int fillOrder,
                          bool eolFlag);

}  // namespace velk
