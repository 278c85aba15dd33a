#pragma once

#include <vector>

#include "codecs/jpeg/jpeg_library.h"
#include "codecs/jpeg/jpeg_transform.h"

namespace velk {

// Any turn or flip: the source is mirrored along its own axes, then transposed.
struct BlockMotion {
    bool MirrorX = false;
    bool MirrorY = false;
    bool Transpose = false;
};

// Turns or crops a picture by rearranging its DCT coefficients. Throws EBadData.
class CoefficientMover {
public:
    // After the header and before the coefficients are read: libjpeg allocates all of its arrays at once.
    CoefficientMover(JpegDecompressor& source, const JpegTransformOptions& options);

    // Reads the source's coefficients and starts the result, which the caller gives its markers and finishes.
    void MoveTo(JpegCompressor& result);

private:
    TSize SamplingOf(int component) const;
    // The part of a component that is kept, in blocks.
    TRect BlocksOf(int component) const;

    JpegDecompressor& source_;
    BlockMotion motion_;
    int components_;
    TSize mcu_;
    TRect kept_;
    std::vector<jvirt_barray_ptr> arrays_;
};

}  // namespace velk
