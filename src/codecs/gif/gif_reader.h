#pragma once

#include "codecs/gif/gif_file.h"
#include "codecs/reading.h"
#include "core/image/alpha_mask.h"

namespace velk {

// Reads frame GifImageIndex as it is stored, not composed with those before it, and tells how many frames there are.
// The mask is null afterwards unless the frame has transparent pixels. A frame that fails leaves the bitmap empty.
int ReadGIFStream(TStream& stream, TImageContainer& bitmap, TImageParams& params, TProgressRecord& progress,
                  std::unique_ptr<TAlphaMask>& alphaMask, ReadOptions options = {});

// The same for a file that is open already. Throws EBadData.
void ReadGifFrame(GifFile& file, const GifFrame& frame, TImageContainer& bitmap, TProgressRecord& progress,
                  std::unique_ptr<TAlphaMask>& alphaMask, ReadOptions options);

}  // namespace velk
