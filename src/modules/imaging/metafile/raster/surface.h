#pragma once

#include "modules/imaging/metafile/raster/ink.h"
#include "modules/imaging/metafile/raster/rasterizer.h"
#include "modules/imaging/metafile/raster/region.h"

namespace velk::metafile {

// Paints on a 24-bit bitmap. Cairo only says which pixels a shape covers: it has no raster operations, and it would
// need a second, 32-bit copy of the picture. A clip region must lie within the bitmap; a missing ink paints nothing.
class Surface {
public:
    Surface(TBitmap& pixels, WorkBudget& budget)
        : pixels_(pixels), budget_(budget), rasterizer_(pixels.GetSize(), budget) {}

    TSize Size() const { return pixels_.GetSize(); }
    bool IsTouched() const { return touched_; }

    void Fill(const Path& path, FillStyle style, const Ink& ink, const Region& clip);
    void Stroke(const Path& path, const StrokeStyle& style, const Ink& ink, const Region& clip);
    Region RegionOf(const Path& path, FillRule rule);

private:
    void ForEachClippedRow(TRect area, const Region& clip, auto visit);
    void PaintCoverage(std::span<const TRect> rects, const Ink& ink, const Region& clip);
    void PaintRow(TPoint start, ByteView coverage, const Ink& ink);
    void PaintRun(TPoint start, std::span<Bgr> pixels, const Ink& ink);

    TBitmap& pixels_;
    WorkBudget& budget_;
    Rasterizer rasterizer_;
    std::vector<Bgr> edge_;
    bool touched_ = false;
};

}  // namespace velk::metafile
