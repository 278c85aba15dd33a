#pragma once

#include "modules/imaging/metafile/drawing/device_context.h"

// The shapes of both formats, in logical units.
namespace velk::metafile {

using Points = std::vector<Point>;

enum class LineKind : uint8_t { Straight, Bezier };
enum class ArcKind : uint8_t { Open, Onward, Chord, Pie };

// An ellipse, and a point on each of the two rays from its centre that cut the arc out of it.
struct Arc {
    Box Ellipse;
    Point Start, End;
};

Path WithBoxes(Path path, std::span<const Box> boxes);

void DrawPolylines(DeviceContext& dc, std::span<const Points> lines, LineKind kind = LineKind::Straight);
void DrawPolygons(DeviceContext& dc, std::span<const Points> polygons);
// From the current position.
void DrawLinesTo(DeviceContext& dc, std::span<const Point> points, LineKind kind = LineKind::Straight);

void DrawRectangle(DeviceContext& dc, Box box);
// The corner is the size of the ellipse that rounds it.
void DrawRoundRectangle(DeviceContext& dc, Box box, Point corner);
void DrawEllipse(DeviceContext& dc, Box box);
void DrawArc(DeviceContext& dc, const Arc& arc, ArcKind kind);
// Onward from the current position. The angles are in degrees, anticlockwise.
void DrawAngleArc(DeviceContext& dc, Point centre, double radius, double start, double sweep);

void DrawPixel(DeviceContext& dc, Point place, Bgr color);
void FillBoxes(DeviceContext& dc, std::span<const Box> boxes, const Ink& ink);
// Paints a border of the given width and height along the inside of the area that the boxes make together.
void FrameBoxes(DeviceContext& dc, std::span<const Box> boxes, Point border, const Ink& ink);
// Fills the polygon with the colours that run between three vertices.
void FillGradient(DeviceContext& dc, std::span<const Point> polygon, std::array<GradientVertex, 3> vertices);

}  // namespace velk::metafile
