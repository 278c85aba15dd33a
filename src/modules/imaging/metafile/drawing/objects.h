#pragma once

#include <memory>
#include <variant>

#include "modules/imaging/metafile/raster/ink.h"
#include "modules/imaging/metafile/raster/rasterizer.h"
#include "modules/imaging/metafile/text/font.h"

// What a file creates, selects and deletes. All are cheap to copy, so a selection outlives the deletion of its object.
// The values of the enumerations are those of the file formats.
namespace velk::metafile {

enum class BrushStyle : uint32_t { Solid, Null, Hatched, Pattern };

struct Brush {
    BrushStyle Style = BrushStyle::Solid;
    Bgr Color = kWhite;
    Hatch Lines = Hatch::Horizontal;
    // For a pattern: 24-bit pixels, and whether its black and white stand for the text and background colours.
    std::shared_ptr<const TBitmap> Tile;
    bool Monochrome = false;
};

enum class PenStyle : uint8_t { Solid, Dash, Dot, DashDot, DashDotDot, Null, InsideFrame, User, Alternate };

struct Pen {
    PenStyle Style = PenStyle::Solid;
    LineCap Cap = LineCap::Round;
    LineJoin Join = LineJoin::Round;
    // In logical units; 0 is one pixel at any scale.
    double Width = 0;
    Brush Fill{.Color = kBlack};
    std::vector<double> UserDashes;
};

using Palette = std::shared_ptr<const std::vector<Bgr>>;
using RegionBoxes = std::shared_ptr<const std::vector<Box>>;

// The first alternative takes the place of an object that cannot be played.
using Object = std::variant<std::monostate, Pen, Brush, Font, Palette, RegionBoxes>;

// From the fields that both formats share. A brush of a style that needs a bitmap becomes a solid one.
Pen MakePen(uint32_t style, double width, Brush fill);
Brush MakeBrush(uint32_t style, Bgr color, uint32_t hatch);
Brush MakePatternBrush(TBitmap tile, bool monochrome);

Palette DefaultPalette();
Object StockObject(uint32_t number);

// How a pen draws where a logical unit takes `scale` pixels of the surface, and a pixel of the picture takes `cell`.
StrokeStyle StrokeStyleOf(const Pen& pen, double scale, int cell);

}  // namespace velk::metafile
