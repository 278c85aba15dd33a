#pragma once

#include "codecs/reading.h"

namespace velk {

struct JpegReadOptions {
    // A tables-only datastream to read first, as TIFF keeps one for all its strips.
    TStream* TablesStream = nullptr;
    // Fill the parameter record, and allocate no pixels.
    bool Preview = false;
    // Deliver Y, Cb and Cr bytes as they are.
    bool RawYCbCr = false;
    // Parse IPTC, EXIF and XMP from the markers.
    bool ParseMetadata = true;
    // The file holds plain ink values, not inverted ones.
    bool InvertCMYK = false;
    bool ReadICC = true;
    // The rows to decode, which the picture must have; negative is all of them.
    int MaxLines = -1;
    // Keep gray and CMYK pictures in those formats.
    bool NativeFormat = false;
};

// Decodes from the stream's position, at the record's JpegScale, and tells how many rows that was.
int ReadJpegStream(TStream& stream, TImageContainer& bitmap, TImageParams& params, TProgressRecord& progress,
                   const JpegReadOptions& options = {});

}  // namespace velk
