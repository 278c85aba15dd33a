#pragma once

#include "modules/raw/camera_file.h"
#include "modules/raw/decode_progress.h"

namespace velk {

// The bits of LibRaw's flip code, which say where in the stored picture an upright pixel is found.
inline constexpr int kFlipColumns = 1;
inline constexpr int kFlipRows = 2;
inline constexpr int kFlipTranspose = 4;

// White-balanced linear samples, as the sensor lay.
struct LinearPicture {
    RawPixel* Pixels;
    TSize Size;
    int Channels;  // 1 or 3.
    int Flip;
    const uint32_t* Histogram;
};

// In place. For pictures without a colour mosaic, which LibRaw cannot develop at half size.
void Halve(LinearPicture& picture, const DecodeRequest& request);

// Fills the rows with the picture: upright, exposed for its highlights, and through the library's tone curve.
// Should a decoder have changed the size that the headers promised, the picture is stretched to fit the rows.
void Render(const LinearPicture& picture, const DecodeRequest& request, DecodeProgress& progress);

}  // namespace velk
