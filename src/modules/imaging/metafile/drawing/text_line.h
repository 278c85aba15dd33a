/*
 * Describes one run of text for drawing: DrawText takes the line together with a device context
 * and a font library, and the line's options word decides how its other fields are used.
 */
#pragma once

#include "modules/imaging/metafile/drawing/device_context.h"
#include "modules/imaging/metafile/text/encoding.h"
#include "modules/imaging/metafile/text/typeface.h"

namespace velk::metafile {

// The options word of a text record.
struct TextOptions {
    uint32_t Flags = 0;

    // Each test reads a single bit and ignores the rest, so a word of 0x0006 both fills the box
    // and clips to it.
    bool FillsBox() const { return (Flags & 0x0002) != 0; }
    bool ClipsToBox() const { return (Flags & 0x0004) != 0; }
    bool HasGlyphIndexes() const { return (Flags & 0x0010) != 0; }
    bool OmitsBox() const { return (Flags & 0x0100) != 0; }
    bool HasNarrowCharacters() const { return (Flags & 0x0200) != 0; }
    bool HasVerticalAdvances() const { return (Flags & 0x2000) != 0; }
};

struct TextLine {
    Point Place;
    TextOptions Options;
    Box Bounds;
    Text Content;
};

void DrawText(DeviceContext& dc, FontLibrary& fonts, const TextLine& line);

}  // namespace velk::metafile
