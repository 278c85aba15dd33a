/*
 * Draws paths into an 8-bit coverage mask with Cairo and returns the rectangles where the mask may
 * be set. Fill and Stroke estimate the work from the edges and spend it before Cairo draws, so the
 * budget can stop a costly shape in time. Begin prepares the clip and the smoothing; Finish checks
 * for errors, makes the mask readable and charges for its pixels. Coverage stays in the mask
 * between calls, so used rectangles have to go through Erase before the next shape.
 */
#include "modules/imaging/metafile/raster/rasterizer.h"

#include <numeric>

#include "platform/base/numbers.h"

namespace velk::metafile {
namespace {

constexpr double kShapeCost = 2500;
constexpr double kEdgeCost = 250;
// For each row that an edge passes through.
constexpr double kSharpRowCost = 15, kSmoothRowCost = 60;
// For each two edges that share a row, and so may cross.
constexpr double kEdgePairCost = 3;
// For writing, reading and erasing the coverage.
constexpr double kPixelCost = 0.2, kPixelRowCost = 30;

constexpr double kMaxPenWidth = 1 << 15;
constexpr double kMaxMiterLimit = 20;
constexpr double kShortestDashPeriod = 2;
// A line that crosses itself often takes quadratic time, so a long one is drawn in pieces of this many points.
constexpr size_t kStrokePiece = 16;

cairo_t* NewContext(ByteSpan coverage, TSize size, size_t stride) {
    cairo_surface_t* surface = cairo_image_surface_create_for_data(coverage.data(), CAIRO_FORMAT_A8, size.Width,
                                                                   size.Height, static_cast<int>(stride));
    cairo_t* cairo = cairo_create(surface);
    // The context holds its own reference to the surface, so after this cairo_destroy releases
    // both. The coverage memory belongs to neither and must outlive the context.
    cairo_surface_destroy(surface);
    return cairo;
}

void Trace(cairo_t* cairo, std::span<const Point> points, bool closed) {
    cairo_move_to(cairo, points[0].X, points[0].Y);
    for (const Point point : points.subspan(1)) cairo_line_to(cairo, point.X, point.Y);
    if (closed) cairo_close_path(cairo);
}

void ForEachEdge(std::span<const Point> points, bool closed, auto visit) {
    for (size_t i = 1; i < points.size(); ++i) visit(points[i - 1], points[i]);
    if (closed) visit(points.back(), points.front());
}

// Each two edges that share a row are counted in the row where the later of them begins.
double CountEdgePairs(const Path& path, TRect limits) {
    struct Row {
        double Begun = 0, Ended = 0;
    };
    std::vector<Row> rows(limits.Height());
    const auto rowAt = [&](double y) -> Row& {
        // An edge that begins above the limits counts as begun in their first row, and one that
        // ends below them as ended in the last.
        return rows[std::clamp(Trunc(y) - limits.Top, 0, limits.Height() - 1)];
    };
    for (const Figure& figure : path.Figures())
        ForEachEdge(figure.Points, true, [&](Point a, Point b) {
            const double top = std::min(a.Y, b.Y), bottom = std::max(a.Y, b.Y);
            if (top == bottom || bottom < limits.Top || top > limits.Bottom) return;
            ++rowAt(top).Begun;
            ++rowAt(bottom).Ended;
        });
    double pairs = 0, active = 0;
    for (const Row& row : rows) {
        // Three edges that begin together add 3 * 1.5 = 4.5 pairs, and two more that begin while
        // those are active add 2 * (3 + 1) = 8. This is an estimate, slightly high for edges that
        // begin in the same row.
        pairs += row.Begun * (active + row.Begun / 2);
        // Edges leave only after their last row is counted, so they still pair with those that
        // begin in it.
        active += row.Begun - row.Ended;
    }
    return pairs;
}

StrokeStyle Tamed(StrokeStyle style) {
    style.Width = std::clamp(Tame(style.Width), 0.0, kMaxPenWidth);
    style.MiterLimit = std::clamp(Tame(style.MiterLimit), 1.0, kMaxMiterLimit);
    // Cairo puts a context into an error state for a negative dash or for dashes that are all
    // zero, and Finish would then throw. This line rules out the first and the next one the
    // second.
    for (double& length : style.Dashes) length = std::max(0.0, Tame(length));
    if (std::reduce(style.Dashes.begin(), style.Dashes.end()) < kShortestDashPeriod) style.Dashes.clear();
    return style;
}

// Strokes figures in one context and gathers their joint footprint. The constructor sets the pen
// once and works out the costs that DrawPiece then uses for each line.
class Stroker {
public:
    Stroker(cairo_t* cairo, const StrokeStyle& style, TRect limits, WorkBudget& budget)
        : cairo_(cairo), style_(Tamed(style)), footprint_(limits), budget_(budget) {
        // Both tables are indexed by the values of the style's enums, so their order has to follow
        // those declarations.
        constexpr cairo_line_cap_t kCaps[] = {CAIRO_LINE_CAP_ROUND, CAIRO_LINE_CAP_SQUARE, CAIRO_LINE_CAP_BUTT};
        constexpr cairo_line_join_t kJoins[] = {CAIRO_LINE_JOIN_ROUND, CAIRO_LINE_JOIN_BEVEL, CAIRO_LINE_JOIN_MITER};
        cairo_set_line_width(cairo, style_.Width);
        cairo_set_line_cap(cairo, kCaps[static_cast<size_t>(style_.Cap)]);
        cairo_set_line_join(cairo, kJoins[static_cast<size_t>(style_.Join)]);
        cairo_set_miter_limit(cairo, style_.MiterLimit);

        constexpr double kSquareCapReach = 1.5;
        // How far ink may lie from the line, with a pixel to spare for smoothing. A width of 10
        // gives 1 + 5 * 1.5 = 8.5, or 51 with mitred corners and a limit of 10. The corner of a
        // square cap lies about 1.41 half widths away, which 1.5 covers.
        reach_ =
            1 + style_.Width / 2 * std::max(kSquareCapReach, style_.Join == LineJoin::Miter ? style_.MiterLimit : 0);
        roundEndCost_ = kEdgeCost * 2 * std::sqrt(style_.Width);
        dashCost_ =
            8 * kEdgeCost + 2 * roundEndCost_ + 8 * kSmoothRowCost * std::min<double>(style_.Width, limits.Height());
        // Dashes and gaps take turns in the list, so half the entries are dashes. Lengths of 6 and
        // 2 give 2 / 8 / 2 = 0.125, one dash for every 8 pixels.
        if (!style_.Dashes.empty())
            dashesPerPixel_ = style_.Dashes.size() / std::reduce(style_.Dashes.begin(), style_.Dashes.end()) / 2;
    }

    void Draw(const Figure& figure) {
        if (figure.Points.size() < 2) return;
        if (figure.Points.size() <= kStrokePiece) return DrawPiece(figure.Points, figure.Closed, 0);

        // The pieces overlap by one line, so that every corner lies inside one of them.
        std::vector<Point> points = figure.Points;
        // Repeating the first two points turns a closed figure into an open line that still draws
        // the closing line and the corner at the start.
        if (figure.Closed) points.insert(points.end(), figure.Points.begin(), figure.Points.begin() + 2);
        double travelled = 0;
        for (std::span<const Point> rest = points;; rest = rest.subspan(kStrokePiece - 2)) {
            if (rest.size() <= kStrokePiece) return DrawPiece(rest, false, travelled);
            DrawPiece(rest.first(kStrokePiece), false, travelled);
            // The next piece starts at point 14, so the 14 lines before it count as travelled. The
            // line from 14 to 15 does not, because it is drawn again at the start of that piece.
            ForEachEdge(rest.first(kStrokePiece - 1), false, [&](Point a, Point b) { travelled += (b - a).Length(); });
        }
    }

    const Footprint& Covered() const { return footprint_; }

private:
    void DrawPiece(std::span<const Point> points, bool closed, double travelled) {
        double cost = kShapeCost + 2 * roundEndCost_, rows = 0;
        ForEachEdge(points, closed, [&](Point a, Point b) {
            rows += footprint_.Add(a, b, reach_);
            cost += 2 * kEdgeCost + roundEndCost_ + (b - a).Length() * dashesPerPixel_ * dashCost_;
        });
        // Nothing lies within the limits, so the piece is neither paid for nor drawn.
        if (rows == 0) return;
        budget_.Spend(cost + rows * (2 * kSmoothRowCost + kPixelCost * style_.Width));
        // Carries the dashes on from the piece before. An odd list swaps dashes and gaps on its
        // second round, so the pattern repeats after twice its sum: with a single length of 5, a
        // distance of 23 gives an offset of 3. The lower bound of 1 keeps fmod from a zero divisor
        // when there are no dashes.
        cairo_set_dash(
            cairo_, style_.Dashes.data(), static_cast<int>(style_.Dashes.size()),
            std::fmod(travelled, std::max(1.0, 2 * std::reduce(style_.Dashes.begin(), style_.Dashes.end()))));
        Trace(cairo_, points, closed);
        cairo_stroke(cairo_);
    }

    cairo_t* cairo_;
    StrokeStyle style_;
    Footprint footprint_;
    WorkBudget& budget_;
    double reach_, roundEndCost_, dashCost_, dashesPerPixel_ = 0;
};

}  // namespace

// The stride sizes the memory and both go into the context, so the class has to declare the
// members in this order, which also destroys the context before its memory.
Rasterizer::Rasterizer(TSize size, WorkBudget& budget)
    : budget_(budget),
      stride_(cairo_format_stride_for_width(CAIRO_FORMAT_A8, size.Width)),
      coverage_(MemoryBlock::Allocate(stride_ * size.Height)),
      cairo_(NewContext(coverage_.Span(), size, stride_), cairo_destroy) {}

cairo_t* Rasterizer::Begin(TRect limits, bool smooth) {
    cairo_t* cairo = cairo_.get();
    // Cairo intersects each new clip with the current one, so without the reset the drawable area
    // could only shrink from shape to shape.
    cairo_reset_clip(cairo);
    cairo_rectangle(cairo, limits.Left, limits.Top, limits.Width(), limits.Height());
    cairo_clip(cairo);
    cairo_set_antialias(cairo, smooth ? CAIRO_ANTIALIAS_GOOD : CAIRO_ANTIALIAS_NONE);
    // Or Cairo would take the coverage for still blank, and overwrite where it should add.
    cairo_surface_mark_dirty(cairo_get_target(cairo));
    return cairo;
}

std::vector<TRect> Rasterizer::Finish(const Footprint& footprint) {
    // An error in Cairo stays with the context, so one check here covers all the calls before it.
    if (cairo_status(cairo_.get()) != CAIRO_STATUS_SUCCESS) throw std::bad_alloc();
    // The mask is read directly from memory, so drawing that Cairo still holds back has to be
    // written out first.
    cairo_surface_flush(cairo_get_target(cairo_.get()));
    std::vector<TRect> rects = footprint.Rects();
    for (const TRect& rect : rects) budget_.Spend(rect.Height() * (kPixelRowCost + kPixelCost * rect.Width()));
    return rects;
}

std::vector<TRect> Rasterizer::Fill(const Path& path, FillStyle style, TRect limits) {
    // Fewer edges than this cannot cross often enough to be worth counting.
    constexpr size_t kFewEdges = 200;
    if (limits.IsEmpty()) return {};
    Footprint footprint(limits);
    const double rowCost = style.Smooth ? kSmoothRowCost : kSharpRowCost;
    size_t edges = 0;
    for (const Figure& figure : path.Figures()) {
        edges += figure.Points.size();
        // Filling joins the last point to the first even in an open figure, so that edge is
        // counted too. An edge outside the limits covers no rows but still costs its fixed share.
        ForEachEdge(figure.Points, true,
                    [&](Point a, Point b) { budget_.Spend(kEdgeCost + rowCost * footprint.Add(a, b, 1)); });
    }
    // Counting pairs walks all rows of the limits, and the height is added to pay for that.
    budget_.Spend(kShapeCost +
                  (edges > kFewEdges ? limits.Height() + kEdgePairCost * CountEdgePairs(path, limits) : 0));

    cairo_t* cairo = Begin(limits, style.Smooth);
    cairo_set_fill_rule(cairo, style.Rule == FillRule::Winding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
    for (const Figure& figure : path.Figures()) Trace(cairo, figure.Points, true);
    cairo_fill(cairo);
    return Finish(footprint);
}

std::vector<TRect> Rasterizer::Stroke(const Path& path, const StrokeStyle& style, TRect limits) {
    if (limits.IsEmpty()) return {};
    Stroker stroker(Begin(limits, true), style, limits, budget_);
    for (const Figure& figure : path.Figures()) stroker.Draw(figure);
    return Finish(stroker.Covered());
}

void Rasterizer::Erase(TRect rect) {
    for (int y = rect.Top; y < rect.Bottom; ++y) std::ranges::fill(Row(y, rect.Left, rect.Right), 0);
}

}  // namespace velk::metafile
