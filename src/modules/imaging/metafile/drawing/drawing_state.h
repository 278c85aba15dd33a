#pragma once

#include "modules/imaging/metafile/drawing/mapping.h"
#include "modules/imaging/metafile/drawing/objects.h"
#include "modules/imaging/metafile/raster/region.h"

namespace velk::metafile {

// The alignment word of the file formats.
struct TextAlignment {
    uint32_t Flags = 0;

    bool FollowsPosition() const { return (Flags & 0x01) != 0; }
    // How much of the text's width lies before its point.
    double WidthBefore() const { return (Flags & 0x06) == 0x06 ? 0.5 : (Flags & 0x06) == 0x02 ? 1 : 0; }
    // How far below its point the baseline lies.
    double Drop(double ascent, double descent) const {
        return (Flags & 0x18) == 0x18 ? 0 : (Flags & 0x18) == 0x08 ? -descent : ascent;
    }
};

// Everything that a file can save and restore.
struct DrawingState {
    Mapping Map;
    // What may be painted, and the most that a later clip can allow.
    Region Clip, OuterClip;

    Pen SelectedPen;
    Brush SelectedBrush;
    Font SelectedFont;
    Palette SelectedPalette = DefaultPalette();

    Point Position;
    Point BrushOrigin;
    Bgr TextColor = kBlack, BackgroundColor = kWhite;
    bool OpaqueBackground = true;
    FillRule Rule = FillRule::Alternate;
    RasterOperation Mix = kCopyPattern;
    bool ClockwiseArcs = false;
    double MiterLimit = 10;

    TextAlignment Alignment;
    // In logical units: after every character, and after every space.
    double CharacterExtra = 0, SpaceExtra = 0;

    // These take the numbers of the file formats, and ignore those that mean nothing.
    void SetBackgroundMode(uint32_t mode) {
        if (mode == 1 || mode == 2) OpaqueBackground = mode == 2;
    }
    void SetFillMode(uint32_t mode) {
        if (mode == 1 || mode == 2) Rule = mode == 2 ? FillRule::Winding : FillRule::Alternate;
    }
    void SetMixMode(uint32_t mode) {
        if (mode >= 1 && mode <= 16) Mix = RasterOperation::FromBinaryCode(mode);
    }

    // A colour in a file may be an index into the palette.
    Bgr ColorOf(TColor color) const {
        constexpr uint32_t kPaletteIndexMark = 1;
        if (color >> 24 != kPaletteIndexMark || SelectedPalette->empty()) return PlatformColorToRGB(color);
        return (*SelectedPalette)[(color & 0xFFFF) % SelectedPalette->size()];
    }
};

}  // namespace velk::metafile
