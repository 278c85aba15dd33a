#pragma once

#include "core/params/image_params.h"
#include "core/params/progress.h"

// Walks over a JPEG datastream, segment by segment, that decode nothing.
namespace velk {

// Which of the source's EXIF blocks the new one replaces.
enum class ExifBlocks : uint8_t { First, All };

// Copies everything else unchanged, and puts the block at the first APP0 or APP1 segment. False when there is none,
// when the source makes no sense, and when the destination takes less than it is given.
bool JpegReplaceExifCopy(TStream& source, TStream& destination, ByteView block, ExifBlocks replaced,
                         TProgressRecord& progress);
// With a block that is built from the record.
bool JpegReplaceExifCopy(TStream& source, TStream& destination, const TImageParams& params, TProgressRecord& progress);

// The bytes from the position to the end of the picture, or else of the stream. The position stays.
int64_t JpegStreamLength(TStream& stream);

}  // namespace velk
