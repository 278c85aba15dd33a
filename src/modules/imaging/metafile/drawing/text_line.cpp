#include "modules/imaging/metafile/drawing/text_line.h"

#include <numbers>

#include "modules/imaging/metafile/drawing/shapes.h"

namespace velk::metafile {
namespace {

constexpr double kLineCost = 3000, kCharacterCost = 200;
// In pixels of the picture.
constexpr double kDefaultSize = 13;
// In units of the font's size.
constexpr double kRuleThickness = 0.06, kUnderlineDrop = 0.1, kStrikeOutDrop = -0.3;
constexpr double kMostSqueeze = 0.6;
// The budget for a shape grows with the square of the edges that share a row, and in a line of text all do.
constexpr size_t kGlyphsAtOnce = 4;

// Text is laid out in pixels along a level baseline, and then turned.
struct TextFrame {
    double Angle;
    // The pixels that a logical unit takes along the baseline and across it.
    Point Unit;
    // Those that the font's size takes.
    Point Size;
};

// Letters are never mirrored or stretched by the window and the viewport; the world transform turns and stretches them.
TextFrame FrameOf(const DeviceContext& dc, Typeface& typeface) {
    const Font& font = dc.State.SelectedFont;
    const Transform &world = dc.State.Map.World, page = dc.State.Map.PageToPixels(), toPixels = world.Then(page);
    const double escapement = font.Escapement * std::numbers::pi / 1800 * (page.Determinant() < 0 ? -1 : 1);
    const Point direction = toPixels.Across * (page.Across.X < 0 ? -1 : 1);
    const Transform turned = Transform::Turn(-escapement).Then(toPixels);

    const double lineHeight = typeface.Ascent() + typeface.Descent();
    const double logicalSize = font.Height < 0 ? -font.Height : font.Height / lineHeight;
    const double height = font.Height == 0 ? kDefaultSize * dc.Cell() : logicalSize * toPixels.Down.Length();
    const double width = font.Width == 0 ? height * world.Across.Length() / world.Down.Length()
                                         : std::abs(font.Width) * toPixels.Across.Length() / typeface.AverageWidth();
    return {.Angle = std::atan2(direction.Y, direction.X) - escapement,
            .Unit = {turned.Across.Length(), turned.Down.Length()},
            .Size = {width, height}};
}

struct Layout {
    struct Placed {
        const Glyph* Shape;
        Point Place;
    };

    std::vector<Placed> Glyphs;
    Point End;
    double Squeeze = 1;
};

Layout LayOut(const Text& text, const DrawingState& state, const TextFrame& frame, Typeface& typeface) {
    Layout layout;
    // Over all but the last character, whose advance is often left zero or reaches to the next column.
    double natural = 0, given = 0;
    for (size_t i = 0; i < text.Characters.size(); ++i) {
        const char32_t character = text.Characters[i];
        const Glyph& glyph = typeface.GlyphOf(character);
        const double own = glyph.Advance * frame.Size.X;
        const double extra = state.CharacterExtra + (character == U' ' ? state.SpaceExtra : 0);
        const Point advance = i < text.Advances.size()
                                  ? Point{text.Advances[i].X * frame.Unit.X, -text.Advances[i].Y * frame.Unit.Y}
                                  : Point{own + extra * frame.Unit.X, 0};
        layout.Glyphs.push_back({&glyph, layout.End});
        layout.End = layout.End + advance;
        if (i + 1 < text.Characters.size() && advance.X > 0 && advance.Y == 0) {
            natural += own;
            given += advance.X;
        }
    }
    // A stand-in that is wider than the writer's font would run its letters into each other.
    if (given < natural) layout.Squeeze = std::max(kMostSqueeze, given / natural);
    return layout;
}

void PaintLayout(DeviceContext& dc, const Layout& layout, const TextFrame& frame, const Transform& toPixels,
                 const Typeface& typeface) {
    const DrawingState& state = dc.State;
    const auto band = [&](double top, double bottom) {
        return Box{{0, top * frame.Size.Y}, {layout.End.X, bottom * frame.Size.Y}};
    };
    const auto outlines = [&](std::span<const Layout::Placed> glyphs) {
        Path path = dc.NewPath();
        for (const auto& [glyph, place] : glyphs) {
            path.SetTransform(
                Transform::Onto(Box::At(place, {frame.Size.X * layout.Squeeze, frame.Size.Y})).Then(toPixels));
            glyph->AddTo(path);
        }
        return path;
    };
    if (dc.IsCollecting()) return dc.DrawArea(outlines(layout.Glyphs));

    Path background = dc.NewPath(toPixels), rules = dc.NewPath(toPixels);
    if (state.OpaqueBackground) {
        background.AddBox(band(-typeface.Ascent(), typeface.Descent()));
        dc.Fill(background, SolidInk(state.BackgroundColor));
    }
    for (std::span<const Layout::Placed> rest = layout.Glyphs; !rest.empty();) {
        const size_t count = std::min(rest.size(), kGlyphsAtOnce);
        dc.Fill(outlines(rest.first(count)), SolidInk(state.TextColor), {.Smooth = true});
        rest = rest.subspan(count);
    }
    if (state.SelectedFont.Underline) rules.AddBox(band(kUnderlineDrop, kUnderlineDrop + kRuleThickness));
    if (state.SelectedFont.StrikeOut) rules.AddBox(band(kStrikeOutDrop, kStrikeOutDrop + kRuleThickness));
    if (!rules.Figures().empty()) dc.Fill(rules, SolidInk(state.TextColor), {.Smooth = true});
}

void DrawCharacters(DeviceContext& dc, Typeface& typeface, const TextLine& line) {
    DrawingState& state = dc.State;
    const TextFrame frame = FrameOf(dc, typeface);
    const Layout layout = LayOut(line.Content, state, frame, typeface);

    const TextAlignment alignment = state.Alignment;
    const Transform toPixels = state.Map.ToPixels(), turn = Transform::Turn(frame.Angle);
    const Point anchor = toPixels(alignment.FollowsPosition() ? state.Position : line.Place);
    const Point start = layout.End * -alignment.WidthBefore() +
                        Point{0, alignment.Drop(typeface.Ascent(), typeface.Descent()) * frame.Size.Y};
    PaintLayout(dc, layout, frame, Transform::Shift(start).Then(turn).Then(Transform::Shift(anchor)), typeface);

    // The position goes to the other end of the text; centred text has none.
    if (alignment.FollowsPosition())
        dc.MoveTo(state.Position + toPixels.Inverse().Vector(turn(layout.End * (1 - 2 * alignment.WidthBefore()))));
}

}  // namespace

void DrawText(DeviceContext& dc, FontLibrary& fonts, const TextLine& line) {
    dc.Budget().Spend(kLineCost + kCharacterCost * line.Content.Characters.size());
    if (line.Options.FillsBox()) FillBoxes(dc, {&line.Bounds, 1}, SolidInk(dc.State.BackgroundColor));
    if (line.Content.Characters.empty()) return;

    const Region clip = dc.State.Clip;
    const Point extent = line.Bounds.Extent();
    // Some writers ask for clipping and leave the box unset.
    if (line.Options.ClipsToBox() && std::abs(extent.X) + std::abs(extent.Y) > 2)
        dc.ClipTo(line.Bounds, RegionMode::And);
    DrawCharacters(dc, fonts.Find(dc.State.SelectedFont), line);
    dc.State.Clip = clip;
}

}  // namespace velk::metafile
