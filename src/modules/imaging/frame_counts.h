#pragma once

#include "platform/streams/stream.h"

// The formats that the module only counts the frames of. A count reads no pixels; a broken header throws EBadData.
namespace velk::imaging {

bool IsJpeg(ByteView head);
int CountJpegFrames(TStream& stream);

bool IsPng(ByteView head);
int CountPngFrames(TStream& stream);

bool IsGif(ByteView head);
int CountGifFrames(TStream& stream);

bool IsIcon(ByteView head);
int CountIconFrames(TStream& stream);

}  // namespace velk::imaging
