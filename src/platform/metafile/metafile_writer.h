#pragma once

#include <vector>

#include "platform/graphics/bitmap.h"

namespace velk {

// What was drawn on a metafile canvas, in the order of drawing and in neither file format yet.
struct MetafileRecording {
    struct Copy {
        TRect Area;
        TBitmap Pixels;
    };

    TSize Size;
    std::vector<Copy> Copies;
};

// Both throw ERangeError, before they write anything, for a recording that the format's fields cannot hold.
void WritePlaceableWmf(const MetafileRecording& recording, TStream& stream);
void WriteEmf(const MetafileRecording& recording, TStream& stream);

}  // namespace velk
