#pragma once

#include <optional>

#include "core/params/image_params.h"

// What can be had from a JPEG stream without the JPEG library.
namespace velk {

// Where the picture starts, if that is within 150 bytes. The position stays.
std::optional<int64_t> JpegFindSOI(TStream& stream);

// Joins the pieces of the colour profile into the record's InputICC. The position stays.
void ReadJpegICC(TStream& stream, TImageParams& params);

// Fills the record's IPTC, EXIF and XMP data from its marker list.
void ParseJpegMetadata(TImageParams& params);

}  // namespace velk
