#pragma once

#include <cairo.h>

#include <memory>
#include <span>

#include "modules/imaging/metafile/raster/work_budget.h"
#include "platform/graphics/geometry.h"

namespace velk::metafile {

// The values are those of the file formats.
enum class RegionMode : uint8_t { And = 1, Or, Xor, Subtract, Replace };

// A set of pixels. It never changes, so copies share it.
class Region {
public:
    explicit Region(TRect rect) : Region(std::span(&rect, 1)) {}
    explicit Region(std::span<const TRect> rects);

    Region Combined(const Region& other, RegionMode mode, WorkBudget& budget) const;
    Region Shifted(TPoint offset, WorkBudget& budget) const;
    bool IsCopyOf(const Region& other) const { return region_ == other.region_; }

    TRect Bounds() const;
    // The rectangles do not overlap, and come from top to bottom.
    int Count() const { return cairo_region_num_rectangles(region_.get()); }
    TRect operator[](int index) const;
    // The first that reaches the row or lies below it.
    int FirstFrom(int y) const;

private:
    explicit Region(cairo_region_t* region);

    std::shared_ptr<cairo_region_t> region_;
};

}  // namespace velk::metafile
