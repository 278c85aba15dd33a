#pragma once

#include "codecs/gif/gif_file.h"
#include "io/roads/road.h"

namespace velk {

// Gives the job the screen as it looks once the frames up to `last` have been shown, or up to the one for whose number
// `afterFrame` is false. A damaged frame sets the abort flag and leaves the picture of the frame before it.
// Throws EBadData when there is no picture to give, and for more work than a file of this size can honestly ask for.
void ComposeGifFrames(GifFile& file, int last, ReadJob& job, const std::function<bool(size_t)>& afterFrame);

}  // namespace velk
