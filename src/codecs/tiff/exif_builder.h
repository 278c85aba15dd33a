#pragma once

#include <optional>

#include "core/params/image_params.h"

namespace velk {

// The payload of an APP1 segment with the record's EXIF and GPS fields and its thumbnail. To fit the segment it leaves
// out the maker note, and then the thumbnail too; none when that is not enough.
std::optional<Bytes> BuildExifBlock(const TImageParams& params);

}  // namespace velk
