#pragma once

#include <optional>

#include "support/pictures.h"

// GIF files as giflib writes and reads them.
namespace velk {

struct GifPart {
    Picture Pixels;
    TPoint Corner;
    int Disposal = 1;
    std::optional<Bgr> Transparent;
    bool Interlaced = false;
};

// Each frame has a table of its own, with its colours in the order in which they appear. The background is blue.
Bytes MakeGif(TSize screen, const std::vector<GifPart>& frames);

struct DecodedGif {
    Picture Pixels;  // Magenta where transparent.
    int Bits, BackgroundIndex, TransparentIndex;
};

// The first frame; none for a file that giflib refuses, as version 5.2 does one with an empty comment extension.
std::optional<DecodedGif> DecodeWithGiflib(ByteView file);

}  // namespace velk
