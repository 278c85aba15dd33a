/*
 * Builds pens, brushes and stock objects from the raw numbers of a file, and works out how a pen
 * strokes at a given scale. Numbers out of range fall back to the first value of their
 * enumeration, so creation does not fail on them. A pen stays in logical units until StrokeStyleOf
 * turns it into pixels, choosing between two sets of dash lengths by the resulting width.
 */
#include "modules/imaging/metafile/drawing/objects.h"

namespace velk::metafile {
namespace {

// A pen below this many pixels is drawn as exactly one.
constexpr double kThinPen = 1.5;

// In pixels.
std::vector<double> ThinDashes(PenStyle style) {
    // Dashes and gaps alternate, beginning with a dash. An empty list is an unbroken line, which
    // is also what InsideFrame gets.
    switch (style) {
        case PenStyle::Dash: return {18, 6};
        case PenStyle::Dot: return {3, 3};
        case PenStyle::DashDot: return {9, 6, 3, 6};
        case PenStyle::DashDotDot: return {9, 3, 3, 3, 3, 3};
        case PenStyle::Alternate: return {1, 1};
        default: return {};
    }
}

// In widths of the pen, with the caps.
std::vector<double> WideDashes(PenStyle style) {
    switch (style) {
        case PenStyle::Dash: return {3, 1};
        case PenStyle::Dot:
        case PenStyle::Alternate: return {1, 1};
        case PenStyle::DashDot: return {3, 1, 1, 1};
        case PenStyle::DashDotDot: return {3, 1, 1, 1, 1, 1};
        default: return {};
    }
}

std::vector<double> Scaled(std::vector<double> lengths, double factor) {
    for (double& length : lengths) length *= factor;
    return lengths;
}

// The last enumerator is the highest accepted value, so a new one at the end of an enumeration
// needs a change in the callers.
template <class Enumeration>
Enumeration UpTo(Enumeration last, uint32_t value) {
    return static_cast<Enumeration>(value <= static_cast<uint32_t>(last) ? value : 0);
}

}  // namespace

// The style packs three fields of four bits: 0x2101 holds style 1, cap 1 and join 2. A negative
// width counts as its absolute value.
Pen MakePen(uint32_t style, double width, Brush fill) {
    return {.Style = UpTo(PenStyle::Alternate, style & 0xF),
            .Cap = UpTo(LineCap::Flat, style >> 8 & 0xF),
            .Join = UpTo(LineJoin::Miter, style >> 12 & 0xF),
            .Width = std::abs(width),
            .Fill = std::move(fill)};
}

Brush MakeBrush(uint32_t style, Bgr color, uint32_t hatch) {
    // The numbers after the hatches all ask for a solid colour.
    const bool solid = BrushStyle{style} == BrushStyle::Hatched && hatch > static_cast<uint32_t>(Hatch::DiagonalCross);
    // Style numbers above Hatched become 0, which is Solid.
    return {.Style = solid ? BrushStyle::Solid : UpTo(BrushStyle::Hatched, style),
            .Color = color,
            .Lines = UpTo(Hatch::DiagonalCross, hatch)};
}

// Copies of the brush share one tile, so selecting it copies no pixels.
Brush MakePatternBrush(TBitmap tile, bool monochrome) {
    return {.Style = BrushStyle::Pattern, .Tile = std::make_shared<TBitmap>(std::move(tile)), .Monochrome = monochrome};
}

Palette DefaultPalette() { return std::make_shared<std::vector<Bgr>>(std::vector{kBlack, kWhite}); }

// Number 9 is unassigned, and like those above 19 it gives the empty alternative.
Object StockObject(uint32_t number) {
    enum : uint8_t {
        kWhiteBrush,
        kLightGrayBrush,
        kGrayBrush,
        kDarkGrayBrush,
        kBlackBrush,
        kNullBrush,
        kWhitePen,
        kBlackPen,
        kNullPen,
        kOemFixedFont = 10,
        kFixedFont,
        kVariableFont,
        kSystemFont,
        kDeviceFont,
        kPalette,
        kSystemFixedFont,
        kDialogFont,
        kContextBrush,
        kContextPen
    };
    switch (number) {
        case kWhiteBrush:
        case kContextBrush: return Brush{};
        case kLightGrayBrush: return Brush{.Color = MakeGray(192)};
        case kGrayBrush: return Brush{.Color = MakeGray(128)};
        case kDarkGrayBrush: return Brush{.Color = MakeGray(64)};
        case kBlackBrush: return Brush{.Color = kBlack};
        case kNullBrush: return Brush{.Style = BrushStyle::Null};
        case kWhitePen: return Pen{.Fill = {.Color = kWhite}};
        case kBlackPen:
        case kContextPen: return Pen{};
        case kNullPen: return Pen{.Style = PenStyle::Null};
        case kOemFixedFont:
        case kFixedFont:
        case kSystemFixedFont: return Font{.FaceName = "Courier New"};
        case kVariableFont:
        case kSystemFont:
        case kDeviceFont:
        case kDialogFont: return Font{};
        case kPalette: return DefaultPalette();
        default: return {};
    }
}

StrokeStyle StrokeStyleOf(const Pen& pen, double scale, int cell) {
    // From here on lengths are in surface pixels, of which `cell` make up one pixel of the
    // picture: with a cell of 4, pens under 6 are thin.
    const double width = pen.Width * scale;
    const bool thin = width < kThinPen * cell;
    // User dashes are in logical units, but a pen of width 0 ignores the scale, and so its dashes
    // count in picture pixels.
    std::vector<double> dashes = pen.Style == PenStyle::User ? Scaled(pen.UserDashes, pen.Width == 0 ? cell : scale)
                                 : thin                      ? Scaled(ThinDashes(pen.Style), cell)
                                                             : Scaled(WideDashes(pen.Style), width);
    // Flat caps keep short dashes from growing into their gaps. The cap is chosen before the
    // dashes are moved away, as braces evaluate in order.
    if (thin)
        return {.Width = 1.0 * cell,
                .Cap = dashes.empty() ? LineCap::Square : LineCap::Flat,
                .Join = LineJoin::Miter,
                .MiterLimit = 2,
                .Dashes = std::move(dashes)};

    // Caps lengthen a dash by the pen's width, and would close the gaps.
    if (pen.Cap != LineCap::Flat && pen.Style != PenStyle::User)
        for (size_t i = 0; i < dashes.size(); ++i) dashes[i] += i % 2 == 0 ? -width : width;
    // For a round pen 10 wide, Dash went from {30, 10} to {20, 20}; the caps add 5 at each end,
    // which restores 30 and 10. A Dot becomes {0, 20}, nothing but caps.
    return {.Width = width, .Cap = pen.Cap, .Join = pen.Join, .Dashes = std::move(dashes)};
}

}  // namespace velk::metafile
