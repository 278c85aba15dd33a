/*
 * Tracks which parts of a surface a shape may touch. Add widens the column range of each band that
 * a line and its reach pass through, and Rects turns the ranges into pixel rectangles cut to the
 * limits.
 */
#include "modules/imaging/metafile/raster/footprint.h"

#include "platform/base/numbers.h"

namespace velk::metafile {

int Footprint::Add(Point from, Point to, double reach) {
    if (from.Y > to.Y) std::swap(from, to);
    const int top = std::max(limits_.Top, Trunc(from.Y - reach));
    const int bottom = std::min(limits_.Bottom, Trunc(to.Y + reach + 1));
    if (top >= bottom) return 0;

    const int endBand = DivideRoundingUp(bottom, kBandRows);
    // New bands start with First above Last, so Rects drops those that no line has reached.
    if (std::ssize(bands_) < endBand) bands_.resize(endBand);
    // The column of the line at a given height, held at the end points beyond them. The two early
    // returns also keep a level line from dividing by zero.
    const auto xAt = [&](double y) {
        if (y <= from.Y) return from.X;
        return y >= to.Y ? to.X : from.X + (to.X - from.X) * (y - from.Y) / (to.Y - from.Y);
    };
    for (int band = top / kBandRows; band < endBand; ++band) {
        // A row more on either side keeps both ends of a level line in its band.
        const double a = xAt(band * kBandRows - reach - 1), b = xAt((band + 1) * kBandRows + reach + 1);
        Columns& columns = bands_[band];
        columns = {std::min({columns.First, a - reach, b - reach}), std::max({columns.Last, a + reach, b + reach})};
    }
    return bottom - top;
}

std::vector<TRect> Footprint::Rects() const {
    std::vector<TRect> rects;
    for (int band = 0; band < std::ssize(bands_); ++band) {
        const auto [first, last] = bands_[band];
        const TRect rect =
            Intersect({Trunc(first), band * kBandRows, Trunc(last + 1), (band + 1) * kBandRows}, limits_);
        if (!rect.IsEmpty()) rects.push_back(rect);
    }
    return rects;
}

}  // namespace velk::metafile
