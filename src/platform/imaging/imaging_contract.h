#pragma once

#include "platform/graphics/bitmap.h"
#include "platform/streams/stream.h"

// The entry points of VelkImaging.so, the system decoder. It is built and shipped with the platform, so the
// platform's types may cross; exceptions may not. A stream holds one file, from its position 0 to its end.
extern "C" {

// By content and from headers alone. 0 for an unknown format or a broken header.
int32_t VelkImagingCountFrames(velk::TStream& stream) noexcept;

// The frame as a 24-bit picture, upright and over white. A failure leaves the bitmap as it was.
bool VelkImagingLoadFrame(velk::TStream& stream, int32_t index, velk::TBitmap& bitmap) noexcept;

// Draws a WMF or EMF file over what the bitmap holds, stretched over the area. False when nothing could be drawn.
bool VelkImagingPlayMetafile(velk::ByteView file, velk::TBitmap& bitmap, velk::TRect area) noexcept;
}
