#pragma once

#include "core/params/tiff_coders.h"

// The LZW of TIFF 6.0, section 13.
namespace velk {

std::unique_ptr<TiffStripDecoder> TIFFLZWDecompress(ByteView data, int fillOrder);

// Always writes the high bit first. How the bytes are divided into rows makes no difference to the result.
std::unique_ptr<TiffStripEncoder> TIFFLZWCompress(TStream& stream);

namespace tiff_lzw {

inline constexpr unsigned kClearCode = 256;
inline constexpr unsigned kEndCode = 257;
inline constexpr unsigned kFirstFreeCode = 258;
inline constexpr unsigned kMinWidth = 9;
inline constexpr unsigned kMaxWidth = 12;
inline constexpr unsigned kCodeCount = 1U << kMaxWidth;

// Codes grow by a bit once this is the next free code: one earlier than they would need to.
constexpr unsigned HighestCode(unsigned width) { return (1U << width) - 1; }

}  // namespace tiff_lzw
}  // namespace velk
