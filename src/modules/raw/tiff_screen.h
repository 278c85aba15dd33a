#pragma once

#include "platform/streams/stream.h"

namespace velk {

inline constexpr int kPhotometricCfa = 32803;

enum class TiffVerdict : uint8_t {
    Ordinary,    // Nothing in it speaks of a camera.
    NamesMaker,  // As a raw file does, and also any scan or edited photograph.
    MayBeRaw,    // It has a mark of raw files, or is no TIFF file at all.
};

// Judges a file by its first directory, since every TIFF file is offered to this module before it is shown.
TiffVerdict ScreenTiff(TStream& file);

}  // namespace velk
