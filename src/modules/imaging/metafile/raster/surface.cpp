/*
 * Paints shapes with an ink, within a clip region, on the rows of a bitmap. A path that is a plain
 * box goes straight to its clipped rows; other shapes become coverage bytes in the rasterizer,
 * which are split into runs, painted and then erased for the next shape. The painting paths end in
 * PaintRun, which charges for the ink and marks the surface as touched.
 */
#include "modules/imaging/metafile/raster/surface.h"

namespace velk::metafile {
namespace {

constexpr uint8_t kOutside = 0, kInside = 255;
constexpr double kClipRectCost = 15, kRowCost = 10, kRunCost = 40, kEdgePixelCost = 4, kRegionRunCost = 150;

// How many bytes at the front have the value. Most of a footprint is long runs, so they go by whole words.
size_t RunOf(uint8_t value, ByteView bytes) {
    // The product repeats the byte eight times, so that 255 gives a word of all ones.
    const uint64_t word = value * uint64_t{0x0101010101010101};
    size_t count = 0;
    while (count + sizeof word <= bytes.size() && Load<uint64_t>(&bytes[count], kNativeOrder) == word)
        count += sizeof word;
    while (count < bytes.size() && bytes[count] == value) ++count;
    return count;
}

// Gives `visit` the offset and the coverage of each run that lies wholly inside, and of each that lies on an edge.
void ForEachCoveredRun(ByteView coverage, auto visit) {
    // For the bytes 0 0 255 255 90 0 this visits offset 2 with two inner bytes, then offset 4 with
    // one edge byte. A visited run has at least one byte, so the loop moves on.
    for (size_t x = RunOf(kOutside, coverage); x < coverage.size(); x += RunOf(kOutside, coverage.subspan(x))) {
        const ByteView rest = coverage.subspan(x);
        const auto isWhole = [](uint8_t value) { return value == kOutside || value == kInside; };
        const size_t length =
            rest[0] == kInside ? RunOf(kInside, rest) : std::ranges::find_if(rest, isWhole) - rest.begin();
        visit(static_cast<int>(x), rest.first(length));
        x += length;
    }
}

}  // namespace

// The clip may cut a row into several pieces, which are visited one clip rectangle after another.
void Surface::ForEachClippedRow(TRect area, const Region& clip, auto visit) {
    for (int i = clip.FirstFrom(area.Top), count = clip.Count(); i < count; ++i) {
        const TRect rect = clip[i], part = Intersect(rect, area);
        // The rectangles come from top to bottom, so the later ones lie below the area too.
        if (rect.Top >= area.Bottom) return;
        budget_.Spend(kClipRectCost);
        if (part.IsEmpty()) continue;
        budget_.Spend(kRowCost * part.Height());
        for (int y = part.Top; y < part.Bottom; ++y) visit(TPoint{part.Left, y}, part.Width());
    }
}

void Surface::Fill(const Path& path, FillStyle style, const Ink& ink, const Region& clip) {
    if (!ink) return;
    // A smoothed box still needs coverage, since its edges may fall within pixels.
    const std::optional<Box> box = style.Smooth ? std::nullopt : path.AsBox();
    if (!box) return PaintCoverage(rasterizer_.Fill(path, style, clip.Bounds()), ink, clip);
    ForEachClippedRow(PixelsOf(*box), clip, [&](TPoint start, int width) {
        PaintRun(start, pixels_.Row(start.Y).subspan(start.X, width), ink);
    });
}

void Surface::Stroke(const Path& path, const StrokeStyle& style, const Ink& ink, const Region& clip) {
    if (ink) PaintCoverage(rasterizer_.Stroke(path, style, clip.Bounds()), ink, clip);
}

Region Surface::RegionOf(const Path& path, FillRule rule) {
    const TRect all = TRect::Of(Size());
    if (const std::optional<Box> box = path.AsBox()) return Region(Intersect(PixelsOf(*box), all));

    std::vector<TRect> runs;
    for (const TRect& rect : rasterizer_.Fill(path, {.Rule = rule}, all)) {
        for (int y = rect.Top; y < rect.Bottom; ++y)
            ForEachCoveredRun(rasterizer_.Row(y, rect.Left, rect.Right), [&](int x, ByteView run) {
                budget_.Spend(kRegionRunCost);
                runs.push_back(TRect::At({rect.Left + x, y}, {static_cast<int>(run.size()), 1}));
            });
        // The rasterizer's buffer is shared with painting, so the rectangles must be erased here
        // as well.
        rasterizer_.Erase(rect);
    }
    return Region(runs);
}

void Surface::PaintCoverage(std::span<const TRect> rects, const Ink& ink, const Region& clip) {
    for (const TRect& rect : rects) {
        ForEachClippedRow(rect, clip, [&](TPoint start, int width) {
            PaintRow(start, rasterizer_.Row(start.Y, start.X, start.X + width), ink);
        });
        // Erases the whole rectangle, including what the clip kept from being painted.
        rasterizer_.Erase(rect);
    }
}

void Surface::PaintRow(TPoint start, ByteView coverage, const Ink& ink) {
    const std::span<Bgr> row = pixels_.Row(start.Y);
    ForEachCoveredRun(coverage, [&](int offset, ByteView run) {
        const TPoint first{start.X + offset, start.Y};
        const std::span<Bgr> pixels = row.subspan(first.X, run.size());
        if (run[0] == kInside) return PaintRun(first, pixels, ink);

        budget_.Spend(kEdgePixelCost * run.size());
        // The ink may combine with what is already there, so it paints on a copy of the pixels.
        // Each original is then mixed with its painted copy by its coverage. The member keeps its
        // storage from one edge to the next.
        edge_.assign(pixels.begin(), pixels.end());
        PaintRun(first, edge_, ink);
        for (size_t x = 0; x < run.size(); ++x) pixels[x] = Mix(pixels[x], edge_[x], run[x]);
    });
}

void Surface::PaintRun(TPoint start, std::span<Bgr> pixels, const Ink& ink) {
    budget_.Spend(kRunCost + ink.PixelCost * pixels.size());
    ink.Paint(start, pixels);
    touched_ = true;
}

}  // namespace velk::metafile
