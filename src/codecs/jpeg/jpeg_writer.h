#pragma once

#include "core/image/image_container.h"
#include "core/params/image_params.h"
#include "core/params/progress.h"

namespace velk {

// Encodes at the stream's position, with the record's options and markers. An empty picture or a short write sets the
// abort flag; an error of the JPEG library sets it too and throws EJpegError.
void WriteJpegStream(TStream& stream, const TImageContainer& bitmap, TImageParams& params, TProgressRecord& progress);

}  // namespace velk
