/*
 * Keeps sets of pixels as cairo regions and combines, shifts and searches them. Combining and
 * shifting charge the budget first, then change a fresh copy, so regions that share the old one
 * stay as they were. A failed cairo allocation becomes std::bad_alloc.
 */
#include "modules/imaging/metafile/raster/region.h"

#include <algorithm>
#include <vector>

namespace velk::metafile {
namespace {

constexpr double kRegionCost = 300, kRectCost = 64;

TRect RectOf(const cairo_rectangle_int_t& rect) { return TRect::At({rect.x, rect.y}, {rect.width, rect.height}); }

cairo_region_t* NewRegion(std::span<const TRect> rects) {
    std::vector<cairo_rectangle_int_t> converted;
    // An inverted rectangle would be reported on standard error.
    for (const TRect& rect : rects)
        if (!rect.IsEmpty()) converted.push_back({rect.Left, rect.Top, rect.Width(), rect.Height()});
    if (converted.empty()) return cairo_region_create();
    return cairo_region_create_rectangles(converted.data(), static_cast<int>(converted.size()));
}

double TotalHeight(const Region& region) {
    double height = 0;
    for (int i = 0; i < region.Count(); ++i) height += region[i].Height();
    return height;
}

void RequireMemory(cairo_status_t status) {
    if (status != CAIRO_STATUS_SUCCESS) throw std::bad_alloc();
}

}  // namespace

Region::Region(cairo_region_t* region) : region_(region, cairo_region_destroy) {
    RequireMemory(cairo_region_status(region));
}

Region::Region(std::span<const TRect> rects) : Region(NewRegion(rects)) {}

Region Region::Combined(const Region& other, RegionMode mode, WorkBudget& budget) const {
    // The copy shares the other's cairo region, so it costs nothing and IsCopyOf() holds for it.
    if (mode == RegionMode::Replace) return other;
    const auto combine = mode == RegionMode::And   ? cairo_region_intersect
                         : mode == RegionMode::Or  ? cairo_region_union
                         : mode == RegionMode::Xor ? cairo_region_xor
                                                   : cairo_region_subtract;
    // A tall rectangle of either is cut at every band of the other, but at most at every row.
    const double cuts = std::min(2.0 * Count() * other.Count(), TotalHeight(*this) + TotalHeight(other));
    // Paid before the copy is made. With 3 and 4 rectangles whose heights add up to 10, the cuts
    // are min(24, 10) = 10 and the price is 300 + 64 * 17 = 1388.
    budget.Spend(kRegionCost + kRectCost * (Count() + other.Count() + cuts));

    Region result(cairo_region_copy(region_.get()));
    // Cairo stores the result in its first argument. For Subtract the order matters: this region
    // loses the other's pixels.
    RequireMemory(combine(result.region_.get(), other.region_.get()));
    return result;
}

Region Region::Shifted(TPoint offset, WorkBudget& budget) const {
    budget.Spend(kRectCost * Count());
    Region result(cairo_region_copy(region_.get()));
    cairo_region_translate(result.region_.get(), offset.X, offset.Y);
    return result;
}

TRect Region::Bounds() const {
    cairo_rectangle_int_t rect;
    cairo_region_get_extents(region_.get(), &rect);
    return RectOf(rect);
}

TRect Region::operator[](int index) const {
    cairo_rectangle_int_t rect;
    cairo_region_get_rectangle(region_.get(), index, &rect);
    return RectOf(rect);
}

// A binary search, which works because the bottoms do not decrease with the index. Bottom is
// exclusive: a rectangle of rows 2 to 4 has the bottom 5 and is passed over for y = 5. The result
// is Count() if all end above the row.
int Region::FirstFrom(int y) const {
    int first = 0;
    for (int end = Count(); first < end;) {
        const int middle = first + (end - first) / 2;
        if ((*this)[middle].Bottom <= y)
            first = middle + 1;
        else
            end = middle;
    }
    return first;
}

}  // namespace velk::metafile
