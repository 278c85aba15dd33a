#pragma once

#include <cairo.h>

#include <memory>

#include "modules/imaging/metafile/raster/footprint.h"
#include "platform/system/memory.h"

namespace velk::metafile {

enum class FillRule : uint8_t { Alternate, Winding };
enum class LineCap : uint8_t { Round, Square, Flat };
enum class LineJoin : uint8_t { Round, Bevel, Miter };

struct FillStyle {
    FillRule Rule = FillRule::Winding;
    // Areas that meet leave a seam when their edges are smoothed, so this is for those that stand alone.
    bool Smooth = false;
};

// Lengths are in pixels.
struct StrokeStyle {
    double Width = 1;
    LineCap Cap = LineCap::Round;
    LineJoin Join = LineJoin::Round;
    double MiterLimit = 10;
    // Dash, gap, dash and so on; none for a solid line.
    std::vector<double> Dashes;
};

// Turns one shape at a time into its coverage: a byte for each pixel, 0 outside and 255 inside.
class Rasterizer {
public:
    Rasterizer(TSize size, WorkBudget& budget);

    // Both draw within the limits only and tell where. The caller erases those rectangles before the next shape.
    std::vector<TRect> Fill(const Path& path, FillStyle style, TRect limits);
    std::vector<TRect> Stroke(const Path& path, const StrokeStyle& style, TRect limits);

    ByteSpan Row(int y, int left, int right) const {
        return coverage_.Span().subspan(y * stride_ + left, right - left);
    }
    void Erase(TRect rect);

private:
    cairo_t* Begin(TRect limits, bool smooth);
    std::vector<TRect> Finish(const Footprint& footprint);

    WorkBudget& budget_;
    size_t stride_;
    MemoryBlock coverage_;
    std::unique_ptr<cairo_t, decltype(&cairo_destroy)> cairo_;
};

}  // namespace velk::metafile
