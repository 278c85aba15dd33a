#pragma once

#include "core/params/image_params.h"

namespace velk {

// From the payload of an APP1 segment into the record's EXIF and GPS fields and its upright ExifThumbnail. False, with
// the record untouched, when the payload is something else; a damaged block gives what could be read of it.
bool ParseExifBlock(ByteView payload, TImageParams& params);

// From a record that the TIFF reader has filled. ExifHasData and the thumbnail are not copied.
void CopyExifParams(const TImageParams& source, TImageParams& target);

}  // namespace velk
