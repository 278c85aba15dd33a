#pragma once

#include "modules/imaging/metafile/drawing/drawing_state.h"
#include "modules/imaging/metafile/raster/surface.h"

namespace velk::metafile {

// The drawing state that both players steer, and the painting of paths under it.
class DeviceContext {
public:
    // One pixel of the finished picture takes `cell` pixels of the surface a side.
    DeviceContext(Surface& surface, int cell, const Mapping& mapping, WorkBudget& budget);

    DrawingState State;

    int Cell() const { return cell_; }
    WorkBudget& Budget() { return budget_; }

    void Save();
    // Counts from the first save when positive, and back from the last when negative.
    void Restore(int level);
    // A region is selected as the clip, and is then in the units of the device.
    void Select(const Object& object);

    // For points in logical units.
    Path NewPath() { return {State.Map.ToPixels(), budget_}; }
    Path NewPath(const Transform& toPixels) { return {toPixels, budget_}; }

    // With the pen, and with pen and brush. Between BeginPath and EndPath they are collected instead.
    void DrawLines(const Path& path);
    void DrawArea(const Path& path);
    // For lines that start at the current position, which then moves to their end.
    void DrawOnward(const Path& path, Point end);
    void MoveTo(Point position);

    void BeginPath();
    void EndPath() { collecting_ = false; }
    void AbortPath();
    void CloseFigure();
    void WidenPath();
    bool IsCollecting() const { return collecting_; }
    // These use up the collected path.
    struct PathUse {
        bool Fill = false, Stroke = false;
    };
    void DrawPath(PathUse use);
    void ClipToPath(RegionMode mode);

    void ClipTo(const Path& path, RegionMode mode, FillRule rule = FillRule::Winding);
    void ClipTo(Box box, RegionMode mode);
    void ResetClip() { State.Clip = State.OuterClip; }
    void OffsetClip(Point offset);

    Ink InkOf(const Brush& brush) const;
    // The brush as the mix mode applies it.
    Ink MixedInkOf(const Brush& brush) const { return CombinedInk(State.Mix, InkOf(brush)); }
    void Fill(const Path& path, const Ink& ink, FillStyle style = {}) { surface_.Fill(path, style, ink, State.Clip); }

private:
    StrokeStyle PenStroke() const;
    void Stroke(Path path);

    Surface& surface_;
    int cell_;
    WorkBudget& budget_;
    std::vector<DrawingState> saved_;

    std::optional<Path> path_;
    bool collecting_ = false, figureBegun_ = false;
    // Set once the collected path stands for the area that this pen would paint along it.
    std::optional<StrokeStyle> widening_;
};

}  // namespace velk::metafile
