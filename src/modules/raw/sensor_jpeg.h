#pragma once

#include "platform/base/bytes.h"

struct jpeg_decompress_struct;

// Some cameras pack their sensor data as JPEG. LibRaw leaves libjpeg to print its warnings, to work for as long as a
// header says, and to keep its memory when a header is bad.
namespace velk {

// Makes a decoder of LibRaw's quiet and bounded; when it fails, it frees its memory and throws a LibRaw exception.
void TameSensorJpeg(jpeg_decompress_struct& decoder);
void AbandonSensorJpeg(jpeg_decompress_struct& decoder);

// For data that LibRaw hands to a decoder out of our reach: true when libjpeg has nothing at all to say about it.
bool IsFlawlessJpeg(ByteView data);

}  // namespace velk
