/*
 * Paints paths on a surface under a state that can be saved and restored. Drawing calls either
 * paint at once or, after BeginPath, gather in path_, which outlives EndPath until DrawPath,
 * ClipToPath or AbortPath drops it. Logical coordinates become surface pixels as a path is built,
 * so a later change of mapping does not move it. Painting goes through State.Clip, and copies of
 * regions and states are charged to the shared budget.
 */
#include "modules/imaging/metafile/drawing/device_context.h"

#include "modules/imaging/metafile/drawing/shapes.h"
#include "platform/base/numbers.h"

namespace velk::metafile {
namespace {

// Both clips begin as the whole surface, and OuterClip goes on to bound what ClipTo and OffsetClip
// produce.
DrawingState FirstState(const Mapping& mapping, TSize surface) {
    const Region all(TRect::Of(surface));
    return {.Map = mapping, .Clip = all, .OuterClip = all};
}

}  // namespace

DeviceContext::DeviceContext(Surface& surface, int cell, const Mapping& mapping, WorkBudget& budget)
    : State(FirstState(mapping, surface.Size())), surface_(surface), cell_(cell), budget_(budget) {}

void DeviceContext::Save() {
    // Charged because each save keeps a full copy of the state, and a file may ask for any number
    // of them.
    budget_.Spend(4 * sizeof State);
    saved_.push_back(State);
}

// After three saves, -1 takes index 2 and 1 takes index 0. The chosen save and those after it are
// dropped, so level 1 empties the list. Level 0 gives index -1 and, like any level out of range,
// changes nothing.
void DeviceContext::Restore(int level) {
    const int64_t index = level < 0 ? std::ssize(saved_) + level : level - 1;
    if (index < 0 || index >= std::ssize(saved_)) return;
    State = std::move(saved_[index]);
    saved_.erase(saved_.begin() + index, saved_.end());
}

void DeviceContext::Select(const Object& object) {
    if (const auto* pen = std::get_if<Pen>(&object)) State.SelectedPen = *pen;
    if (const auto* brush = std::get_if<Brush>(&object)) State.SelectedBrush = *brush;
    if (const auto* font = std::get_if<Font>(&object)) State.SelectedFont = *font;
    if (const auto* palette = std::get_if<Palette>(&object)) State.SelectedPalette = *palette;
    // Boxes go through DeviceToPixels instead of the logical mapping, so the current window and
    // scale do not affect them.
    if (const auto* boxes = std::get_if<RegionBoxes>(&object))
        ClipTo(WithBoxes(NewPath(State.Map.DeviceToPixels()), **boxes), RegionMode::Replace);
}

void DeviceContext::DrawLines(const Path& path) {
    // collecting_ is set only while path_ holds a path, so no test for an empty one is needed.
    if (collecting_) return path_->Append(path);
    Stroke(path);
}

void DeviceContext::DrawArea(const Path& path) {
    if (collecting_) return path_->Append(path);
    // The area comes first, so that the outline lies over its edge.
    Fill(path, MixedInkOf(State.SelectedBrush), {.Rule = State.Rule});
    Stroke(path);
}

void DeviceContext::DrawOnward(const Path& path, Point end) {
    // While collecting, the first line after MoveTo is appended as a new figure, and the following
    // ones extend it. Without that, two connected lines would be two figures, with no join between
    // them.
    if (collecting_ && figureBegun_)
        path_->Continue(path);
    else
        DrawLines(path);
    State.Position = end;
    figureBegun_ = true;
}

void DeviceContext::MoveTo(Point position) {
    State.Position = position;
    figureBegun_ = false;
}

void DeviceContext::BeginPath() {
    // Drops an unused earlier path along with its widening, which would otherwise apply to the new
    // one.
    AbortPath();
    path_ = NewPath();
    collecting_ = true;
}

void DeviceContext::AbortPath() {
    path_.reset();
    widening_.reset();
    collecting_ = false;
}

void DeviceContext::CloseFigure() {
    if (collecting_) path_->Close();
}

void DeviceContext::WidenPath() {
    // The pen is captured now, so selecting another before DrawPath does not change the widened
    // area. The path itself keeps its lines.
    if (path_) widening_ = PenStroke();
}

void DeviceContext::DrawPath(PathUse use) {
    if (!path_) return;
    // A widened path is filled by stroking its lines with the brush. This comes before CloseAll,
    // which would add closing edges to the lines being widened.
    if (use.Fill && widening_)
        surface_.Stroke(*path_, *widening_, MixedInkOf(State.SelectedBrush), State.Clip);
    else if (use.Fill)
        Fill(*path_, MixedInkOf(State.SelectedBrush), {.Rule = State.Rule});
    // A path that is both filled and outlined gets its closing edges outlined too, while one that
    // is only stroked keeps its open figures.
    if (use.Fill) path_->CloseAll();
    if (use.Stroke) Stroke(std::move(*path_));
    AbortPath();
}

void DeviceContext::ClipToPath(RegionMode mode) {
    if (path_) ClipTo(*path_, mode, State.Rule);
    AbortPath();
}

void DeviceContext::ClipTo(const Path& path, RegionMode mode, FillRule rule) {
    State.Clip = State.Clip.Combined(surface_.RegionOf(path, rule), mode, budget_);
    // And and Subtract can only shrink the clip. The other modes can add to it, so their result is
    // cut back to the outer limit.
    if (mode != RegionMode::And && mode != RegionMode::Subtract)
        State.Clip = State.Clip.Combined(State.OuterClip, RegionMode::And, budget_);
}

void DeviceContext::ClipTo(Box box, RegionMode mode) { ClipTo(WithBoxes(NewPath(), {&box, 1}), mode); }

void DeviceContext::OffsetClip(Point offset) {
    // A clip that still equals the outer one stands for no clipping. Shifting it would wrongly cut
    // a strip off one side of the picture.
    if (State.Clip.IsCopyOf(State.OuterClip)) return;
    const Point pixels = State.Map.ToPixels().Vector(offset);
    const Region shifted = State.Clip.Shifted({Round(Tame(pixels.X)), Round(Tame(pixels.Y))}, budget_);
    State.Clip = shifted.Combined(State.OuterClip, RegionMode::And, budget_);
}

Ink DeviceContext::InkOf(const Brush& brush) const {
    switch (brush.Style) {
        case BrushStyle::Solid: return SolidInk(brush.Color);
        case BrushStyle::Hatched:
            // The background colour goes along only in opaque mode; otherwise the hatch gets none.
            return HatchInk(brush.Lines, brush.Color,
                            State.OpaqueBackground ? std::optional(State.BackgroundColor) : std::nullopt, cell_);
        case BrushStyle::Pattern: {
            const Point origin = State.Map.DeviceToPixels()(State.BrushOrigin);
            const std::array colors{State.TextColor, State.BackgroundColor};
            // A monochrome tile takes its two colours from the state at the time of painting, text
            // colour first, while a coloured tile brings its own.
            return TileInk(*brush.Tile, brush.Monochrome ? std::optional(colors) : std::nullopt,
                           {Round(Tame(origin.X)), Round(Tame(origin.Y))}, cell_);
        }
        case BrushStyle::Null: break;
    }
    return {};
}

StrokeStyle DeviceContext::PenStroke() const {
    StrokeStyle style = StrokeStyleOf(State.SelectedPen, State.Map.ToPixels().Across.Length(), cell_);
    // The file's miter limit matters only for pens wider than one finished pixel; thinner joins
    // keep what StrokeStyleOf chose.
    if (style.Width > cell_) style.MiterLimit = State.MiterLimit;
    return style;
}

// Takes the path by value because CentreLines alters it, and DrawLines and DrawArea hand in paths
// that belong to their callers.
void DeviceContext::Stroke(Path path) {
    const Pen& pen = State.SelectedPen;
    if (pen.Style == PenStyle::Null) return;
    const StrokeStyle style = PenStroke();
    if (style.Width == cell_) {
        path.CentreLines(cell_, surface_.Size());
        // For a thin dashed pen on an opaque background, an unbroken line in the background colour
        // is laid first, so that it shows in the gaps once the dashes are drawn over it.
        if (!style.Dashes.empty() && State.OpaqueBackground && pen.Width <= 1 && pen.Style < PenStyle::Null)
            surface_.Stroke(path, {.Width = style.Width, .Cap = LineCap::Flat},
                            MixedInkOf({.Color = State.BackgroundColor}), State.Clip);
    }
    surface_.Stroke(path, style, MixedInkOf(pen.Fill), State.Clip);
}

}  // namespace velk::metafile
