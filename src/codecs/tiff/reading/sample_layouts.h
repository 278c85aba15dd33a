#pragma once

#include "codecs/tiff/reading/tiff_vars.h"
#include "core/image/pixel_format.h"

namespace velk {

// One decoded row, and where its pixels go.
struct SampleRow {
    const TTIFFVars& Page;
    // As the file has them, but with words in the processor's byte order. Placing may change them.
    ByteSpan Samples;
    size_t Count;
    TPixelFormatKind Format;
    ByteSpan Target;
    // Empty unless alpha is taken.
    ByteSpan Alpha;
};

// How the samples of a page become pixels of its container.
struct SampleLayout {
    bool (*Matches)(const TTIFFVars& page);
    void (*Place)(const SampleRow& row);
    // What a record that asks for native formats gets.
    TPixelFormatKind NativeFormat = pxRGB24;
    bool CarriesAlpha = false;
};

// Null for a page whose samples nothing here can place.
const SampleLayout* SampleLayoutOf(const TTIFFVars& page);

// The bytes of one decoded row of so many pixels, with all its samples.
uint64_t DecodedRowBytes(const TTIFFVars& page, int width);

}  // namespace velk
