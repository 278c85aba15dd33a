#pragma once

#include <vector>

#include "modules/imaging/metafile/raster/path.h"

namespace velk::metafile {

// Where on a surface a shape may lie: a range of columns for each band of rows. A long slanted line has a large
// bounding box but a small footprint.
class Footprint {
public:
    explicit Footprint(TRect limits) : limits_(limits) {}

    // Takes in everything within reach of a line, and tells over how many rows that is.
    int Add(Point from, Point to, double reach);

    std::vector<TRect> Rects() const;

private:
    static constexpr int kBandRows = 16;

    struct Columns {
        double First = kMaxCoordinate, Last = -kMaxCoordinate;
    };

    TRect limits_;
    // From the top of the surface down to the last band touched.
    std::vector<Columns> bands_;
};

}  // namespace velk::metafile
