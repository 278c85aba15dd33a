#pragma once

#include "core/image/image_container.h"

namespace velk {

// Chooses a small palette by cutting the colour cube, at 5 bits a channel, into the boxes of least variance.
class StdQuantizer {
public:
    // The image is 24-bit. The palette's size is the most boxes wanted, up to 256; entries left over are not touched.
    StdQuantizer(const TImageContainer& image, std::span<Bgr> palette);

    // Meant for the image's own colours: one that lies in no box gives 0.
    int StdQuantColorIndex(Bgr color) const;

private:
    Bytes boxOfCell_;
};

}  // namespace velk
