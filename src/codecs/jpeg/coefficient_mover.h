#pragma once

#include <vector>

#include "codecs/jpeg/jpeg_library.h"

namespace velk {

// Any turn or flip: the source is mirrored along its own axes, then transposed.
struct BlockMotion {
    bool MirrorX = false;
    bool MirrorY = false;
    bool Transpose = false;
};

// Turns a picture by rearranging its DCT coefficients. A partial MCU at a mirrored edge is dropped.
class CoefficientMover {
public:
    // After the header and before the coefficients are read: libjpeg allocates all of its arrays at once.
    CoefficientMover(JpegDecompressor& source, BlockMotion motion);

    // Reads the source's coefficients and starts the result, which the caller gives its markers and finishes.
    void MoveTo(JpegCompressor& result);

private:
    JpegDecompressor& source_;
    BlockMotion motion_;
    JDIMENSION width_, height_;
    std::vector<jvirt_barray_ptr> arrays_;
};

}  // namespace velk
