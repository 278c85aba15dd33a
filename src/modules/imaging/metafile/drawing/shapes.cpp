/*
 * Builds a path for each shape in logical units and hands it to the device context to be stroked,
 * filled or both. Round shapes all go through AddArc, which splits an arc into Bezier curves.
 * PenBox first shrinks the box of a framed shape if the pen must stay inside it. Shapes that
 * continue from the current position start their path there and pass their end point to
 * DrawOnward.
 */
#include "modules/imaging/metafile/drawing/shapes.h"

#include <numbers>

#include "platform/base/numbers.h"

namespace velk::metafile {
namespace {

constexpr double kQuarterTurn = std::numbers::pi / 2, kFullTurn = 2 * std::numbers::pi;

// Angles run clockwise from the x axis, on the circle that the ellipse is stretched from.
struct Ellipse {
    Point Centre, Radii;

    // The box is ordered so that mirrored corners do not give negative radii, which would turn the
    // angles round.
    static Ellipse In(Box box) { return {box.Centre(), box.Ordered().Extent() * 0.5}; }

    // A quarter turn further on, this is also the direction of the curve at `angle`, which AddArc
    // uses for its control points.
    Point Radius(double angle) const { return {Radii.X * std::cos(angle), Radii.Y * std::sin(angle)}; }
    Point At(double angle) const { return Centre + Radius(angle); }
    // Multiplying by the opposite radius undoes the stretching without a division, so a flat
    // ellipse is no special case. With radii 20 and 10, the offset (20, 10) gives 45 degrees, not
    // the 27 that one sees.
    double AngleToward(Point point) const {
        return std::atan2((point.Y - Centre.Y) * Radii.X, (point.X - Centre.X) * Radii.Y);
    }
};

// A line to the start of the arc, if a figure is open, and then the arc.
void AddArc(Path& path, const Ellipse& ellipse, double start, double sweep) {
    constexpr int kMostQuarters = 8;
    // Eight quarters suffice because DrawAngleArc keeps its sweep below two turns. At least one
    // piece avoids dividing by zero when the sweep is zero.
    const int pieces = std::clamp(Trunc(std::ceil(std::abs(sweep) / kQuarterTurn)), 1, kMostQuarters);
    // The handle is the usual length for a circular arc, about 0.552 of the radius for a quarter.
    // It has the sign of the step, so the same formula serves both directions.
    const double step = sweep / pieces, handle = 4 * std::tan(step / 4) / 3;
    path.LineTo(ellipse.At(start));
    for (int i = 0; i < pieces; ++i) {
        const double from = start + i * step, to = from + step;
        path.CurveTo(ellipse.At(from) + ellipse.Radius(from + kQuarterTurn) * handle,
                     ellipse.At(to) - ellipse.Radius(to + kQuarterTurn) * handle, ellipse.At(to));
    }
}

// Bezier points are taken in threes, two controls and an end; one or two left over are not drawn.
void AddOnward(Path& path, std::span<const Point> points, LineKind kind) {
    if (kind == LineKind::Straight)
        for (const Point point : points) path.LineTo(point);
    else
        for (; points.size() >= 3; points = points.subspan(3)) path.CurveTo(points[0], points[1], points[2]);
}

// The box through whose sides the middle of the pen runs.
Box PenBox(const DeviceContext& dc, Box box) {
    const Pen& pen = dc.State.SelectedPen;
    box = box.Ordered();
    if (pen.Style != PenStyle::InsideFrame) return box;
    const Point inset = Point{std::min(pen.Width, box.Extent().X), std::min(pen.Width, box.Extent().Y)} * 0.5;
    return {box.From + inset, box.To - inset};
}

}  // namespace

Path WithBoxes(Path path, std::span<const Box> boxes) {
    for (const Box& box : boxes) path.AddBox(box.Ordered());
    return path;
}

void DrawPolylines(DeviceContext& dc, std::span<const Points> lines, LineKind kind) {
    Path path = dc.NewPath();
    for (const std::span<const Point> points : lines) {
        // An empty line has no first point to move to.
        if (points.empty()) continue;
        path.MoveTo(points[0]);
        AddOnward(path, points.subspan(1), kind);
    }
    dc.DrawLines(path);
}

void DrawPolygons(DeviceContext& dc, std::span<const Points> polygons) {
    // All polygons share one path, so they are filled as one area, and overlaps follow the fill
    // rule.
    Path path = dc.NewPath();
    for (const Points& points : polygons) path.AddLines(points);
    path.CloseAll();
    dc.DrawArea(path);
}

void DrawLinesTo(DeviceContext& dc, std::span<const Point> points, LineKind kind) {
    if (points.empty()) return;
    Path path = dc.NewPath();
    path.MoveTo(dc.State.Position);
    AddOnward(path, points, kind);
    dc.DrawOnward(path, points.back());
}

void DrawRectangle(DeviceContext& dc, Box box) {
    box = PenBox(dc, box);
    // Swapping the two sides keeps the area but reverses the direction of the outline. It must
    // come after PenBox, which puts the corners in order again.
    if (dc.State.ClockwiseArcs) std::swap(box.From.Y, box.To.Y);
    Path path = dc.NewPath();
    path.AddBox(box);
    dc.DrawArea(path);
}

void DrawRoundRectangle(DeviceContext& dc, Box box, Point corner) {
    const auto [from, to] = box = PenBox(dc, box);
    // Half of the corner's size, but no more than half of the box: a corner of 30 by 30 in a box
    // of 100 by 20 gets radii 15 and 10.
    const Point radii =
        Point{std::min(std::abs(corner.X), box.Extent().X), std::min(std::abs(corner.Y), box.Extent().Y)} * 0.5;
    const Point first = from + radii, last = to - radii;
    Path path = dc.NewPath();
    double angle = 0;
    // From the right end of the top right corner, anticlockwise where y grows downward. The line
    // that begins each arc draws the side before it, and closing the path draws the last one.
    for (const Point centre : {Point{last.X, first.Y}, first, Point{first.X, last.Y}, last}) {
        AddArc(path, {centre, radii}, angle, -kQuarterTurn);
        angle -= kQuarterTurn;
    }
    path.Close();
    dc.DrawArea(path);
}

void DrawEllipse(DeviceContext& dc, Box box) {
    Path path = dc.NewPath();
    AddArc(path, Ellipse::In(PenBox(dc, box)), 0, dc.State.ClockwiseArcs ? kFullTurn : -kFullTurn);
    path.Close();
    dc.DrawArea(path);
}

void DrawArc(DeviceContext& dc, const Arc& arc, ArcKind kind) {
    const Ellipse ellipse = Ellipse::In(PenBox(dc, arc.Ellipse));
    const double start = ellipse.AngleToward(arc.Start), direction = dc.State.ClockwiseArcs ? 1 : -1;
    // Two rays that coincide mean the whole ellipse.
    double sweep = ellipse.AngleToward(arc.End) - start;
    // The sweep must have the sign of the direction. Anticlockwise from 0 to 90 degrees starts as
    // +90 and becomes -270, while from 90 to 0 it stays -90.
    if (sweep * direction <= 0) sweep += direction * kFullTurn;

    Path path = dc.NewPath();
    // A figure opened here makes AddArc begin with a line, from the position or the centre. A
    // chord opens none, so closing it joins the ends of the arc.
    if (kind == ArcKind::Onward) path.MoveTo(dc.State.Position);
    if (kind == ArcKind::Pie) path.MoveTo(ellipse.Centre);
    AddArc(path, ellipse, start, sweep);
    if (kind == ArcKind::Open) return dc.DrawLines(path);
    if (kind == ArcKind::Onward) {
        // The steps of the arc may add up to a slightly different point, so the path is led to
        // exactly the one that is passed on.
        path.LineTo(ellipse.At(start + sweep));
        return dc.DrawOnward(path, ellipse.At(start + sweep));
    }
    path.Close();
    dc.DrawArea(path);
}

void DrawAngleArc(DeviceContext& dc, Point centre, double radius, double start, double sweep) {
    // Negative, as the file's angles run anticlockwise and those of Ellipse clockwise.
    constexpr double kDegree = -kFullTurn / 360;
    const Ellipse circle{centre, {radius, radius}};
    const Point end = circle.At((start + sweep) * kDegree);
    // More turns than one only go over the same circle.
    const double drawn = std::fmod(sweep, 360) + (std::abs(sweep) >= 360 ? std::copysign(360, sweep) : 0);
    // A sweep of 800 degrees is drawn as 440: a whole circle, then the remaining 80. The end comes
    // from the full sweep and is the same point.
    Path path = dc.NewPath();
    path.MoveTo(dc.State.Position);
    AddArc(path, circle, start * kDegree, drawn * kDegree);
    path.LineTo(end);
    dc.DrawOnward(path, end);
}

void DrawPixel(DeviceContext& dc, Point place, Bgr color) {
    const double cell = dc.Cell();
    const Point pixel = dc.State.Map.ToPixels()(place);
    // Rounds to the nearest corner of a picture pixel: with a cell of 4, 10 becomes 12. The box is
    // then in surface pixels already, so its path must not apply the mapping again.
    const Box box = Box::At({std::round(pixel.X / cell) * cell, std::round(pixel.Y / cell) * cell}, {cell, cell});
    dc.Fill(WithBoxes(dc.NewPath({}), {&box, 1}), SolidInk(color));
}

void FillBoxes(DeviceContext& dc, std::span<const Box> boxes, const Ink& ink) {
    dc.Fill(WithBoxes(dc.NewPath(), boxes), ink);
}

void FrameBoxes(DeviceContext& dc, std::span<const Box> boxes, Point border, const Ink& ink) {
    // A copy, needed both to subtract from and to restore at the end.
    const Region clip = dc.State.Clip;
    const Transform toPixels = dc.State.Map.ToPixels();
    // What the area still covers when it is moved by the border in every direction is its inside.
    for (const Point shift : {border, Point{-border.X, border.Y}, Point{border.X, -border.Y}, border * -1})
        dc.ClipTo(WithBoxes(dc.NewPath(Transform::Shift(shift).Then(toPixels)), boxes), RegionMode::And);
    // A box from 0 to 100 with a border of 5 has left the clip at 5 to 95. Taking that from the
    // saved clip leaves just the border to paint.
    dc.State.Clip = clip.Combined(dc.State.Clip, RegionMode::Subtract, dc.Budget());
    FillBoxes(dc, boxes, ink);
    dc.State.Clip = clip;
}

void FillGradient(DeviceContext& dc, std::span<const Point> polygon, std::array<GradientVertex, 3> vertices) {
    Path path = dc.NewPath();
    path.AddLines(polygon);
    // The ink gets its vertices in surface pixels, while the path maps the polygon itself. The
    // array is the function's own copy, so the caller's vertices stay logical.
    for (GradientVertex& vertex : vertices) vertex.Place = dc.State.Map.ToPixels()(vertex.Place);
    dc.Fill(path, GradientInk(vertices));
}

}  // namespace velk::metafile
