#pragma once

#include <optional>
#include <span>
#include <vector>

#include "modules/imaging/metafile/raster/geometry.h"
#include "modules/imaging/metafile/raster/work_budget.h"
#include "platform/graphics/geometry.h"

namespace velk::metafile {

// Far outside any picture, and small enough for the rasteriser's fixed-point arithmetic.
inline constexpr double kMaxCoordinate = 1 << 20;

// Any number that a file can cause, as one within kMaxCoordinate.
double Tame(double coordinate);
// The pixels whose centres lie inside.
TRect PixelsOf(Box box);

// Never without a point.
struct Figure {
    std::vector<Point> Points;
    bool Closed = false;
};

// Outlines in the pixels of a surface. They are drawn in other units, and curves become straight pieces at once.
class Path {
public:
    Path(const Transform& toPixels, WorkBudget& budget) : toPixels_(toPixels), budget_(&budget) {}

    // For the points that follow.
    void SetTransform(const Transform& toPixels) { toPixels_ = toPixels; }

    void MoveTo(Point point);
    // These begin a figure when none is open.
    void LineTo(Point point) { Add(toPixels_(point)); }
    void CurveTo(Point control1, Point control2, Point end);
    void Close();
    void CloseAll();

    void AddLines(std::span<const Point> points);
    void AddBox(Box box);
    void Append(const Path& other);
    // As Append, but a first figure that starts where the open one ends goes on with it.
    void Continue(const Path& other);

    std::span<const Figure> Figures() const { return figures_; }
    // When the whole path is one rectangle along the axes.
    std::optional<Box> AsBox() const;

    // Moves level and upright lines to the middle of the cells of a grid, where a thin pen draws them sharply.
    void CentreLines(int cell, TSize surface);

private:
    bool IsOpen() const { return !figures_.empty() && !figures_.back().Closed; }
    void BeginFigure();
    void Add(Point pixel);
    void AddFigures(const Path& other, bool joinFirst);

    Transform toPixels_;
    WorkBudget* budget_;
    std::vector<Figure> figures_;
};

}  // namespace velk::metafile
