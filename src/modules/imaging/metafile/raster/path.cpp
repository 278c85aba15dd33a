/*
 * Collects outlines as straight-sided figures in surface pixels. New points pass through Add,
 * which charges the budget, opens a figure when none is open and bounds the coordinates. Curves
 * are split as they arrive, and Append and Continue share AddFigures, which copies points that are
 * already in pixels and so skips the transform.
 */
#include "modules/imaging/metafile/raster/path.h"

#include "platform/base/numbers.h"

namespace velk::metafile {
namespace {

constexpr double kPointCost = 70, kFigureCost = 300;
// How far, in pixels, the straight pieces may stray from a curve.
constexpr double kFlatness = 0.2;
constexpr int kMaxCurvePieces = 64;

// With a cell of 4, 7.9 counts as 8, which begins cell 2, and gives 10. On a surface 400 wide, 400
// would begin a cell outside, so it gives 398, the middle of the last one.
double CellMiddle(double coordinate, int cell, int limit) {
    // A whole coordinate names the cell that it begins, even when rounding has left it just short.
    constexpr double kSlack = 0.05;
    const double index = std::floor(coordinate / cell + kSlack);
    // A frame drawn along the far edge of the picture is meant to be seen.
    return (index * cell == limit ? index - 0.5 : index + 0.5) * cell;
}

}  // namespace

double Tame(double coordinate) {
    // NaN needs its own test, since clamp would let it through.
    return std::isnan(coordinate) ? 0 : std::clamp(coordinate, -kMaxCoordinate, kMaxCoordinate);
}

TRect PixelsOf(Box box) {
    // A box from 2.4 to 5.2 gets the edges 2 and 5, and so the pixels 2, 3 and 4, whose centres
    // are 2.5, 3.5 and 4.5.
    const auto edge = [](double coordinate) { return Trunc(std::floor(Tame(coordinate) + 0.5)); };
    const auto [from, to] = box.Ordered();
    return {edge(from.X), edge(from.Y), edge(to.X), edge(to.Y)};
}

void Path::BeginFigure() {
    budget_->Spend(kFigureCost + kPointCost);
    figures_.emplace_back();
}

void Path::Add(Point pixel) {
    budget_->Spend(kPointCost);
    if (!IsOpen()) BeginFigure();
    figures_.back().Points.push_back({Tame(pixel.X), Tame(pixel.Y)});
}

void Path::MoveTo(Point point) {
    BeginFigure();
    LineTo(point);
}

void Path::CurveTo(Point control1, Point control2, Point end) {
    if (!IsOpen()) LineTo(control1);
    // The last point is already in pixels, so only the new ones are mapped. It exists because the
    // line above opens a figure when there is none.
    const Point a = figures_.back().Points.back(), b = toPixels_(control1), c = toPixels_(control2), d = toPixels_(end);
    const double bend = std::max((a - b * 2 + c).Length(), (b - c * 2 + d).Length());
    // The error of the pieces falls with the square of their number, hence the root. A bend of 15
    // gives the root of 56.25, which is 7.5, and so 8 pieces; a straight curve gets one.
    const int pieces = std::clamp(Trunc(std::ceil(std::sqrt(0.75 * bend / kFlatness))), 1, kMaxCurvePieces);
    for (int i = 1; i < pieces; ++i) {
        const double t = static_cast<double>(i) / pieces, s = 1 - t;
        Add(a * (s * s * s) + b * (3 * s * s * t) + c * (3 * s * t * t) + d * (t * t * t));
    }
    Add(d);
}

void Path::Close() {
    if (IsOpen()) figures_.back().Closed = true;
}

void Path::CloseAll() {
    for (Figure& figure : figures_) figure.Closed = true;
}

void Path::AddLines(std::span<const Point> points) {
    if (points.empty()) return;
    MoveTo(points.front());
    for (const Point point : points.subspan(1)) LineTo(point);
}

void Path::AddBox(Box box) {
    const Point corners[] = {{box.To.X, box.From.Y}, box.From, {box.From.X, box.To.Y}, box.To};
    AddLines(corners);
    Close();
}

void Path::AddFigures(const Path& other, bool joinFirst) {
    for (const Figure& figure : other.figures_) {
        const bool joined = joinFirst && &figure == other.figures_.data();
        // A joined figure goes on in the open one and leaves out its first point, which is already
        // there as the last.
        if (!joined) BeginFigure();
        for (const Point pixel : std::span(figure.Points).subspan(joined ? 1 : 0)) Add(pixel);
        if (figure.Closed) Close();
    }
}

void Path::Append(const Path& other) { AddFigures(other, false); }

void Path::Continue(const Path& other) {
    AddFigures(other,
               IsOpen() && !other.figures_.empty() && other.figures_[0].Points[0] == figures_.back().Points.back());
}

std::optional<Box> Path::AsBox() const {
    if (figures_.size() != 1) return std::nullopt;
    const std::vector<Point>& p = figures_[0].Points;
    if (p.size() != 4 && (p.size() != 5 || p[4] != p[0])) return std::nullopt;
    // With p[0] and p[2] as opposite corners, the other two may come in either order, so both
    // directions of travel are accepted. The comparison is exact, and a slightly tilted box gives
    // nothing.
    const Point oneCorner{p[0].X, p[2].Y}, otherCorner{p[2].X, p[0].Y};
    if ((p[1] == oneCorner && p[3] == otherCorner) || (p[1] == otherCorner && p[3] == oneCorner))
        return Box{p[0], p[2]};
    return std::nullopt;
}

void Path::CentreLines(int cell, TSize surface) {
    for (Figure& figure : figures_) {
        // Lengths and directions are judged on a copy, because moving one line also moves an end
        // of its neighbours.
        const std::vector<Point> original = figure.Points;
        for (size_t from = 0; from < original.size() - (figure.Closed ? 0 : 1); ++from) {
            const size_t to = (from + 1) % original.size();
            const Point a = original[from], b = original[to];
            // The short pieces of a curve would get kinks.
            if ((b - a).Length() < 2 * cell) continue;
            // An upright line changes only X and a level one only Y, so the corner of a box gets
            // one coordinate from each of its lines.
            if (a.X == b.X) figure.Points[from].X = figure.Points[to].X = CellMiddle(a.X, cell, surface.Width);
            if (a.Y == b.Y) figure.Points[from].Y = figure.Points[to].Y = CellMiddle(a.Y, cell, surface.Height);
        }
    }
}

}  // namespace velk::metafile
