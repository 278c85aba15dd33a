/*
 * Plays the records of an enhanced metafile, one after another, on a device context. A record
 * passes through a chain of switches, from state to mapping, objects, shapes and regions, and
 * finally to the text and bitmap players; the first that knows its type reads the fields. The
 * drawing state belongs to the device context, while the table of created objects and the fonts
 * live in the player, so one player must serve all records of a file.
 */
#include <map>

#include "modules/imaging/metafile/records/emf_fields.h"
#include "modules/imaging/metafile/records/players.h"

namespace velk::metafile {
namespace {

using enum EmfType;

// Each axis has a numerator followed by its denominator: 6, 2, 1, 1 gives the factors 3 and 1.
Point ReadScaleFactors(EmfFields& in) {
    const Point x = in.NextPoint(), y = in.NextPoint();
    Require(x.Y != 0 && y.Y != 0, "division by zero");
    return {x.X / x.Y, y.X / y.Y};
}

RegionMode ReadRegionMode(EmfFields& in) {
    const uint32_t mode = in.U32LE();
    // Checked before the cast, so that code which switches on the mode meets just the five known
    // values.
    Require(mode >= static_cast<uint32_t>(RegionMode::And) && mode <= static_cast<uint32_t>(RegionMode::Replace),
            "unknown region mode");
    return static_cast<RegionMode>(mode);
}

std::vector<Box> ReadRegion(EmfFields& in) {
    in.Skip(2 * sizeof(uint32_t));  // The size of this header, and its type.
    const uint32_t count = in.U32LE();
    in.Skip(sizeof(uint32_t));
    in.SkipBounds();
    // The count comes from the file, so no room is reserved for it; the list grows as boxes are
    // really read.
    std::vector<Box> boxes;
    while (boxes.size() < count) boxes.push_back(in.NextBox());
    return boxes;
}

// The limit is documented as an integer, and most writers store a real number.
double ReadMiterLimit(EmfFields& in) {
    // The two forms do not collide: the real number 10 has the bits 0x41200000, far above 65535,
    // while bits up to 65535 would make a real number of almost zero.
    const uint32_t bits = in.U32LE();
    return bits <= UINT16_MAX ? static_cast<double>(bits) : std::bit_cast<float>(bits);
}

// Lines and curves with a type for each point. They are stroked together, so that they meet as a polyline's lines do.
void PlayTypedPoints(DeviceContext& dc, std::span<const Point> points, ByteView types) {
    constexpr uint8_t kCloses = 1, kCurve = 4, kMove = 6;
    Path path = dc.NewPath();
    // A list that does not begin with a move continues from the current position.
    Point figureStart = dc.State.Position, end = figureStart;
    bool isOpen = false;
    for (size_t i = 0; i < points.size(); ++i) {
        // The lowest bit closes the figure and is separate from the kind: 5 is a curve that also
        // closes.
        const int type = types[i] & ~kCloses;
        // A move is only remembered. The path gets it with the first line or curve that follows,
        // so moves in a row leave no empty figures.
        if (type == kMove) {
            figureStart = end = points[i];
            isOpen = false;
            continue;
        }
        const size_t count = type == kCurve ? 3 : 1;
        // A curve takes three points. With two left it is refused here, before the points beyond
        // the end are touched.
        Require(count <= points.size() - i, "curve without its points");
        if (!std::exchange(isOpen, true)) path.MoveTo(end);
        if (type == kCurve)
            path.CurveTo(points[i], points[i + 1], points[i + 2]);
        else
            path.LineTo(points[i]);
        // Goes to the last point of a curve, since that one's type tells whether to close. The
        // loop adds the remaining step.
        i += count - 1;
        end = points[i];
        if ((types[i] & kCloses) == 0) continue;
        path.Close();
        // What follows starts where the closed figure did.
        end = figureStart;
        isOpen = false;
    }
    // The end is passed on its own, because a move at the end of the list is not in the path.
    dc.DrawOnward(path, end);
}

// The records that come with 32-bit and with 16-bit points.
template <class Coordinate>
void PlayPoints(DeviceContext& dc, EmfType type, EmfFields in) {
    // The number of points or, for the records with several lines or polygons, the number of
    // lists.
    const uint32_t count = in.SkipBounds().U32LE();
    // The two layouts differ after the count, so nothing is read until the type has chosen one of
    // them.
    const auto one = [&] { return std::array{ReadPoints<Coordinate>(in, count)}; };
    const auto several = [&] {
        in.Skip(sizeof(uint32_t));  // The number of all points together.
        return ReadPointLists<uint32_t, Coordinate>(in, count);
    };
    switch (type) {
        case PolyBezier: return DrawPolylines(dc, one(), LineKind::Bezier);
        case Polygon: return DrawPolygons(dc, one());
        case Polyline: return DrawPolylines(dc, one());
        case PolyBezierTo: return DrawLinesTo(dc, one()[0], LineKind::Bezier);
        case PolylineTo: return DrawLinesTo(dc, one()[0]);
        case PolyPolyline: return DrawPolylines(dc, several());
        case PolyPolygon: return DrawPolygons(dc, several());
        default: {
            // The types lie behind all the points, so the points must be read in a statement of
            // their own.
            const Points points = ReadPoints<Coordinate>(in, count);
            return PlayTypedPoints(dc, points, in.Take(count));
        }
    }
}

class EmfPlayer {
public:
    explicit EmfPlayer(DeviceContext& dc) : dc_(dc), state_(dc.State), fonts_(dc.Budget()) {}

    // Each group of records passes those that are not its own to the next.
    void Play(EmfType type, EmfFields in) {
        constexpr uint32_t kClockwise = 2;
        switch (type) {
            case SaveDc: return dc_.Save();
            case RestoreDc: return dc_.Restore(in.I32LE());
            case SetBkColor: state_.BackgroundColor = state_.ColorOf(in.U32LE()); return;
            case SetTextColor: state_.TextColor = state_.ColorOf(in.U32LE()); return;
            case SetBkMode: return state_.SetBackgroundMode(in.U32LE());
            case SetPolyFillMode: return state_.SetFillMode(in.U32LE());
            case SetRop2: return state_.SetMixMode(in.U32LE());
            case SetTextAlign: state_.Alignment = {in.U32LE()}; return;
            case SetBrushOrg: state_.BrushOrigin = in.NextPoint(); return;
            case SetArcDirection: state_.ClockwiseArcs = in.U32LE() == kClockwise; return;
            case SetMiterLimit: state_.MiterLimit = ReadMiterLimit(in); return;
            case BeginPath: return dc_.BeginPath();
            case EndPath: return dc_.EndPath();
            case AbortPath: return dc_.AbortPath();
            case CloseFigure: return dc_.CloseFigure();
            case WidenPath: return dc_.WidenPath();
            case FillPath: return dc_.DrawPath({.Fill = true});
            case StrokePath: return dc_.DrawPath({.Stroke = true});
            case StrokeAndFillPath: return dc_.DrawPath({.Fill = true, .Stroke = true});
            // No field has been read at this point, so the next group starts at the record's first
            // one. The same holds further down the chain.
            default: return PlayMapping(type, in);
        }
    }

private:
    void PlayMapping(EmfType type, EmfFields in) {
        Mapping& map = state_.Map;
        switch (type) {
            case SetMapMode: return map.SetMode(MapMode{in.U32LE()});
            case SetWindowOrg: map.WindowOrigin = in.NextPoint(); return;
            case SetViewportOrg: map.ViewportOrigin = in.NextPoint(); return;
            case SetWindowExt: return map.SetWindowExtent(in.NextPoint());
            case SetViewportExt: return map.SetViewportExtent(in.NextPoint());
            case ScaleWindowExt: return map.ScaleWindowExtent(ReadScaleFactors(in));
            case ScaleViewportExt: return map.ScaleViewportExtent(ReadScaleFactors(in));
            case SetWorldTransform: return SetWorld(in.NextTransform());
            case ModifyWorldTransform: return ModifyWorld(in);
            default: return PlayObject(type, in);
        }
    }

    void SetWorld(const Transform& world) {
        // Ignores a matrix whose determinant is zero, subnormal, infinite or not a number, and
        // keeps the one before. The mapping gets inverted elsewhere, which a matrix that flattens
        // everything would not allow.
        if (std::isnormal(world.Determinant())) state_.Map.World = world;
    }

    void ModifyWorld(EmfFields in) {
        enum : uint8_t { kReset = 1, kBefore, kAfter, kReplace };
        // The matrix comes before the mode in the record, so it is read first even for a reset,
        // which ignores it.
        const Transform change = in.NextTransform(), world = state_.Map.World;
        switch (in.U32LE()) {
            case kReset: return SetWorld({});
            // The order decides the result. If the change doubles and the world adds 10, the
            // coordinate 1 becomes 12 with kBefore and 22 with kAfter.
            case kBefore: return SetWorld(change.Then(world));
            case kAfter: return SetWorld(world.Then(change));
            case kReplace: return SetWorld(change);
            default: return;
        }
    }

    void PlayObject(EmfType type, EmfFields in) {
        // Four units for each byte, the least that the budget asks for what stays in memory.
        constexpr double kObjectCost = 4 * sizeof(Object);
        switch (type) {
            case CreatePen:
            case ExtCreatePen:
            case CreateBrushIndirect:
            case CreateMonoBrush:
            case CreateDibPatternBrush:
            case CreateFont:
            case CreatePalette: {
                dc_.Budget().Spend(kObjectCost);
                // The old object goes before the new one is read. If reading fails, the index then
                // holds an empty object and not one that the file meant to replace. Reading the
                // index also moves the reader to the object's own fields.
                Object& object = objects_[in.U32LE()] = {};
                object = ReadObject(type, in);
                return;
            }
            case SelectObject:
            case SelectPalette: return dc_.Select(ObjectAt(in.U32LE()));
            // ObjectAt returns a copy, so erasing the entry does not reach into an object handed
            // out earlier.
            case DeleteObject: objects_.erase(in.U32LE()); return;
            default: return PlayShape(type, in);
        }
    }

    Object ObjectAt(uint32_t index) const {
        // The top bit marks a stock object, and the rest is its number: 0x80000005 asks for stock
        // object 5. Any other index is looked up without adding an entry, and an unknown one gives
        // an empty object.
        constexpr uint32_t kStockMark = 0x80000000;
        if ((index & kStockMark) != 0) return StockObject(index & ~kStockMark);
        const auto found = objects_.find(index);
        return found == objects_.end() ? Object() : found->second;
    }

    Object ReadObject(EmfType type, EmfFields in) {
        switch (type) {
            case CreatePen: {
                const uint32_t style = in.U32LE();
                // The width is stored as a point, of which the vertical part has no meaning here.
                const double width = in.NextPoint().X;
                return MakePen(style, width, {.Color = state_.ColorOf(in.U32LE())});
            }
            case ExtCreatePen: return ReadExtendedPen(in);
            case CreateBrushIndirect: return ReadBrush(in);
            case CreateFont: return ReadEmfFont(in);
            case CreatePalette: return ReadPalette(in);
            // PlayObject lets just the listed types in, so the two kinds of pattern brush are what
            // remains.
            default: return ReadEmfPatternBrush(dc_, type, in);
        }
    }

    // Takes the reader by reference, because ReadExtendedPen goes on reading right behind the
    // brush.
    Brush ReadBrush(EmfFields& in) const {
        const uint32_t style = in.U32LE();
        const Bgr color = state_.ColorOf(in.U32LE());
        return MakeBrush(style, color, in.U32LE());
    }

    Pen ReadExtendedPen(EmfFields in) const {
        constexpr uint32_t kGeometric = 0x10000, kMostDashes = 16;
        in.Skip(4 * sizeof(uint32_t));  // Where the bitmap of a patterned pen lies; such a pen is drawn solid.
        // MakePen gets the width 0 for a cosmetic pen of width 0 or 1; a geometric pen passes its
        // width on unchanged.
        const uint32_t style = in.U32LE(), width = in.U32LE();
        // A cosmetic pen must have the width 1. Writers that give another mean it.
        Pen pen = MakePen(style, (style & kGeometric) != 0 || width > 1 ? width : 0, ReadBrush(in));
        // The reader now stands at the number of dashes. At most 16 are taken, so a count of 40
        // reads 16 and leaves the rest.
        if (pen.Style == PenStyle::User)
            for (uint32_t left = std::min(in.U32LE(), kMostDashes); left > 0; --left)
                pen.UserDashes.push_back(in.U32LE());
        return pen;
    }

    void PlayShape(EmfType type, EmfFields in) {
        // The types with 16-bit points follow the same order as those with 32-bit points, so one
        // difference fits the whole range: from 85 to 2 it is 83, and 91 becomes 8.
        constexpr uint32_t kShortPointsOffset = static_cast<uint32_t>(PolyBezier16) - static_cast<uint32_t>(PolyBezier);
        if ((type >= PolyBezier && type <= PolyPolygon) || type == PolyDraw) return PlayPoints<int32_t>(dc_, type, in);
        if (type >= PolyBezier16 && type <= PolyPolygon16)
            return PlayPoints<int16_t>(dc_, EmfType{static_cast<uint32_t>(type) - kShortPointsOffset}, in);
        // The braces fix the order of reading: the box, then the two points.
        const auto arc = [&](ArcKind kind) { DrawArc(dc_, {in.NextBox(), in.NextPoint(), in.NextPoint()}, kind); };
        switch (type) {
            // Lies outside the range above, where subtracting the offset would turn it into an
            // unrelated type.
            case PolyDraw16: return PlayPoints<int16_t>(dc_, PolyDraw, in);
            case MoveTo: return dc_.MoveTo(in.NextPoint());
            case LineTo: return DrawLinesTo(dc_, std::array{in.NextPoint()});
            case Rectangle: return DrawRectangle(dc_, in.NextBox());
            case Ellipse: return DrawEllipse(dc_, in.NextBox());
            case RoundRect: {
                // The box must be read before the size of the corners, which a single call would
                // not ensure.
                const Box box = in.NextBox();
                return DrawRoundRectangle(dc_, box, in.NextPoint());
            }
            case EmfType::Arc: return arc(ArcKind::Open);
            case ArcTo: return arc(ArcKind::Onward);
            case Chord: return arc(ArcKind::Chord);
            case Pie: return arc(ArcKind::Pie);
            case AngleArc: {
                const Point centre = in.NextPoint();
                const double radius = in.U32LE(), start = in.F32LE(), sweep = in.F32LE();
                return DrawAngleArc(dc_, centre, radius, start, sweep);
            }
            case SetPixel: {
                const Point place = in.NextPoint();
                return DrawPixel(dc_, place, state_.ColorOf(in.U32LE()));
            }
            default: return PlayRegion(type, in);
        }
    }

    void PlayRegion(EmfType type, EmfFields in) {
        switch (type) {
            case IntersectClipRect: return dc_.ClipTo(in.NextBox(), RegionMode::And);
            case ExcludeClipRect: return dc_.ClipTo(in.NextBox(), RegionMode::Subtract);
            case OffsetClipRegion: return dc_.OffsetClip(in.NextPoint());
            case SetMetaRegion: state_.OuterClip = state_.Clip; return;
            case SelectClipPath: return dc_.ClipToPath(ReadRegionMode(in));
            case ExtSelectClipRegion: return SelectClip(in);
            case FillRegion:
            case FrameRegion:
            case InvertRegion:
            case PaintRegion: return DrawRegion(type, in);
            // Both get their own copy of the reader, so the text player's reading does not disturb
            // the bitmap player. A type that neither knows ends here without effect.
            default: PlayEmfText(dc_, fonts_, type, in); PlayEmfBitmap(dc_, type, in);
        }
    }

    // Unlike the regions that are painted, this one is in the units of the device.
    void SelectClip(EmfFields in) {
        const uint32_t size = in.U32LE();
        const RegionMode mode = ReadRegionMode(in);
        // A size of zero means that no region follows. With Replace this lifts the clip, and with
        // any other mode nothing happens.
        if (size != 0) return dc_.ClipTo(WithBoxes(dc_.NewPath(state_.Map.DeviceToPixels()), ReadRegion(in)), mode);
        if (mode == RegionMode::Replace) dc_.ResetClip();
    }

    void DrawRegion(EmfType type, EmfFields in) {
        in.SkipBounds().Skip(sizeof(uint32_t));  // The size of the region.
        // This type stores no brush, so the region follows at once; for FillRegion and FrameRegion
        // a brush index comes first.
        if (type == InvertRegion) return FillBoxes(dc_, ReadRegion(in), CombinedInk(kInvertDestination, {}));
        const Object object = type == PaintRegion ? Object(state_.SelectedBrush) : ObjectAt(in.U32LE());
        // The index may just as well name a pen or a font.
        Require(std::holds_alternative<Brush>(object), "not a brush");
        const Ink ink = dc_.MixedInkOf(std::get<Brush>(object));
        if (type != FrameRegion) return FillBoxes(dc_, ReadRegion(in), ink);
        // The border's width and height lie between the brush and the region.
        const Point border = in.NextPoint();
        FrameBoxes(dc_, ReadRegion(in), border, ink);
    }

    DeviceContext& dc_;
    // Refers to the state inside the device context, so what dc_ saves, restores or selects is
    // seen here at once.
    DrawingState& state_;
    FontLibrary fonts_;
    // The indexes come from the file. In a map a huge one costs a single entry, where an array
    // would need room up to it.
    std::map<uint32_t, Object> objects_;
};

}  // namespace

void PlayEmfRecords(ByteReader records, DeviceContext& dc) {
    EmfPlayer player(dc);
    // Each record gets its own reader, so one that leaves fields unread does not shift the next.
    // The loop ends when TakeEmfRecord gives no record.
    while (const std::optional<EmfRecord> record = TakeEmfRecord(records))
        PlayOrSkip(dc.Budget(), record->Whole.size(), [&] { player.Play(record->Type, EmfFields(*record)); });
}

}  // namespace velk::metafile
