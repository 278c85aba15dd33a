/*
 * Plays the records of a WMF file onto a device context. The header first gives the mapping from
 * window to frame, and then one player takes the records in file order, since each may depend on
 * the state and objects that earlier ones left. A record goes down a chain of switches, from state
 * through mapping, objects, shapes and regions to bitmaps, and is dropped if none knows it. The
 * reader is passed down by value, so every group starts at the first parameter. A record that
 * fails is skipped, but what it had already changed stays.
 */
#include <set>

#include "modules/imaging/metafile/records/players.h"
#include "modules/imaging/metafile/records/record_reader.h"
#include "modules/imaging/metafile/records/wmf_bitmaps.h"

namespace velk::metafile {
namespace {

using enum WmfFunction;

// A new object takes the lowest free index, and the file relies on that.
class ObjectTable {
public:
    // Returns an empty slot, either new or emptied by Delete. The reference holds until the next
    // Add, which may move the objects.
    Object& Add() {
        if (free_.empty()) {
            // Indexes have 16 bits, so the last object that can be added gets 65535.
            Require(objects_.size() <= UINT16_MAX, "too many objects");
            return objects_.emplace_back();
        }
        // The set is sorted, so its first element is the lowest index. With 0 to 2 in use,
        // deleting 2 and then 0 makes the next objects take 0, 2 and 3.
        return objects_[free_.extract(free_.begin()).value()];
    }
    // An index past the end is ignored, and deleting twice frees the slot once, because the set
    // holds no duplicates.
    void Delete(uint16_t index) {
        if (index >= objects_.size()) return;
        objects_[index] = {};
        free_.insert(index);
    }

    const Object& operator[](uint16_t index) const { return index < objects_.size() ? objects_[index] : none_; }
    // For records that cannot do without the object. An index past the end finds the empty object,
    // and a wrong kind throws, so the record is skipped.
    template <class Kind>
    const Kind& As(uint16_t index) const {
        const Kind* object = std::get_if<Kind>(&(*this)[index]);
        Require(object != nullptr, "object of another kind");
        return *object;
    }

private:
    std::vector<Object> objects_;
    // The indexes of emptied slots. The vector itself never shrinks, as that would shift the
    // numbering of later objects.
    std::set<uint16_t> free_;
    Object none_;
};

// The far corner comes first, and each corner has y before x: 40, 30, 20, 10 is the box from (10,
// 20) to (30, 40).
Box ReadReversedBox(ByteReader& in) {
    const Point to = ReadReversedPoint(in);
    return {ReadReversedPoint(in), to};
}

// Each axis has its divisor before its multiplier, and y comes before x: 2, 1, 4, 3 gives 3/4 for
// x and 1/2 for y.
Point ReadScaleFactors(ByteReader& in) {
    const Point y = ReadReversedPoint(in), x = ReadReversedPoint(in);
    Require(x.Y != 0 && y.Y != 0, "division by zero");
    return {x.X / x.Y, y.X / y.Y};
}

// Bands of rows, each with the left and right ends of its runs.
RegionBoxes ReadRegion(ByteReader in) {
    constexpr size_t kBandCountOffset = 10, kFirstBandOffset = 22;
    std::vector<Box> boxes;
    ByteReader bands = in.At(kFirstBandOffset);
    for (int left = in.At(kBandCountOffset).U16LE(); left > 0; --left) {
        const uint16_t endCount = bands.U16LE();
        const double top = bands.I16LE(), bottom = bands.I16LE();
        // The count is of ends, two to a run, and each pair is read as a point with the left end
        // in X and the right in Y. A count of 4 gives two boxes of the same height.
        for (const Point run : ReadPoints<int16_t>(bands, endCount / 2))
            boxes.push_back({{run.X, top}, {run.Y, bottom}});
        // The band closes with its count once more, and the next band would be misread without
        // this step.
        bands.Skip(sizeof endCount);
    }
    return std::make_shared<std::vector<Box>>(std::move(boxes));
}

class WmfPlayer {
public:
    // The state is held by reference, so what a record sets here is what the drawing functions
    // find in the context.
    explicit WmfPlayer(DeviceContext& dc) : dc_(dc), state_(dc.State), fonts_(dc.Budget()) {}

    // Each group of records passes those that are not its own to the next.
    void Play(WmfFunction function, ByteReader in) {
        switch (function) {
            case SaveDc: return dc_.Save();
            case RestoreDc: return dc_.Restore(in.I16LE());
            case SetBkColor: state_.BackgroundColor = state_.ColorOf(in.U32LE()); return;
            case SetTextColor: state_.TextColor = state_.ColorOf(in.U32LE()); return;
            case SetBkMode: return state_.SetBackgroundMode(in.U16LE());
            case SetPolyFillMode: return state_.SetFillMode(in.U16LE());
            case SetRop2: return state_.SetMixMode(in.U16LE());
            case SetTextAlign: state_.Alignment = {in.U16LE()}; return;
            case SetTextCharExtra: state_.CharacterExtra = in.I16LE(); return;
            case SetTextJustification: {
                const double spaces = in.I16LE();
                // The extra width is shared out among the spaces, with fractions kept: 10 over 4
                // spaces adds 2.5 to each. A count of zero or less turns it off and avoids the
                // division.
                state_.SpaceExtra = spaces > 0 ? in.I16LE() / spaces : 0;
                return;
            }
            case TextOut: return PlayTextOut(in);
            case ExtTextOut: return PlayExtTextOut(in);
            default: return PlayMapping(function, in);
        }
    }

private:
    // The map mode is ignored: whatever its units, the window is the picture.
    void PlayMapping(WmfFunction function, ByteReader in) {
        Mapping& map = state_.Map;
        switch (function) {
            case SetWindowOrg: map.WindowOrigin = ReadReversedPoint(in); return;
            case SetViewportOrg: map.ViewportOrigin = ReadReversedPoint(in); return;
            case OffsetWindowOrg: map.WindowOrigin = map.WindowOrigin + ReadReversedPoint(in); return;
            case OffsetViewportOrg: map.ViewportOrigin = map.ViewportOrigin + ReadReversedPoint(in); return;
            case SetWindowExt: return map.SetWindowExtent(ReadReversedPoint(in));
            case SetViewportExt: return map.SetViewportExtent(ReadReversedPoint(in));
            case ScaleWindowExt: return map.ScaleWindowExtent(ReadScaleFactors(in));
            case ScaleViewportExt: return map.ScaleViewportExtent(ReadScaleFactors(in));
            default: return PlayObject(function, in);
        }
    }

    void PlayObject(WmfFunction function, ByteReader in) {
        switch (function) {
            case CreatePenIndirect:
            case CreateBrushIndirect:
            case CreateFontIndirect:
            case CreatePatternBrush:
            case DibCreatePatternBrush:
            case CreatePalette:
            case CreateRegion:
            case CreateBrush:
            case CreateBitmap:
            case CreateBitmapIndirect: {
                // The index is taken even if the object turns out to be unreadable.
                Object& object = objects_.Add();
                // If this throws, the slot stays empty but taken, and later objects still get the
                // indexes that the file expects.
                object = ReadObject(function, in);
                return;
            }
            case SelectObject:
            case SelectPalette: return dc_.Select(objects_[in.U16LE()]);
            case DeleteObject: return objects_.Delete(in.U16LE());
            default: return PlayShape(function, in);
        }
    }

    Object ReadObject(WmfFunction function, ByteReader in) {
        switch (function) {
            case CreatePenIndirect: {
                const uint16_t style = in.U16LE();
                // The width is stored as a point, of which only X counts. Both halves must be read
                // to reach the colour.
                const double width = ReadPoint<int16_t>(in).X;
                return MakePen(style, width, {.Color = state_.ColorOf(in.U32LE())});
            }
            case CreateBrushIndirect: {
                const uint16_t style = in.U16LE();
                const Bgr color = state_.ColorOf(in.U32LE());
                // The hatch may be missing at the end of the record, and is then 0.
                return MakeBrush(style, color, in.Left() > 0 ? in.U16LE() : 0);
            }
            case CreateFontIndirect: {
                Font font = ReadFontFields<int16_t>(in);
                // The name is in bytes here, up to 32 of them, and a record that ends sooner is
                // accepted.
                font.FaceName = WideToUtf8(FileTextToWide(BeforeNul(in.TakeAtMost(kFaceNameLength))));
                return font;
            }
            case CreatePatternBrush:
            case DibCreatePatternBrush: return ReadWmfPatternBrush(dc_, function, in);
            case CreatePalette: return ReadPalette(in);
            case CreateRegion: return ReadRegion(in);
            // Kinds that are not supported give an empty object, which still fills the index taken
            // for it.
            default: return {};
        }
    }

    void PlayShape(WmfFunction function, ByteReader in) {
        switch (function) {
            case MoveTo: return dc_.MoveTo(ReadReversedPoint(in));
            case LineTo: return DrawLinesTo(dc_, std::array{ReadReversedPoint(in)});
            // A single line or polygon is one count and its points, the same as a set with one
            // list. PolyPolygon has the number of lists in front: 2, 3, 4 announces two lists, and
            // their 3 + 4 points follow both counts.
            case Polyline: return DrawPolylines(dc_, ReadPointLists<uint16_t, int16_t>(in, 1));
            case Polygon: return DrawPolygons(dc_, ReadPointLists<uint16_t, int16_t>(in, 1));
            case PolyPolygon: return DrawPolygons(dc_, ReadPointLists<uint16_t, int16_t>(in, in.U16LE()));
            case Rectangle: return DrawRectangle(dc_, ReadReversedBox(in));
            case Ellipse: return DrawEllipse(dc_, ReadReversedBox(in));
            case RoundRect: {
                // The corner size is stored ahead of the box, so it cannot be read among the
                // arguments, whose order is open.
                const Point corner = ReadReversedPoint(in);
                return DrawRoundRectangle(dc_, ReadReversedBox(in), corner);
            }
            case WmfFunction::Arc: return PlayArc(in, ArcKind::Open);
            case Chord: return PlayArc(in, ArcKind::Chord);
            case Pie: return PlayArc(in, ArcKind::Pie);
            case SetPixel: {
                const Bgr color = state_.ColorOf(in.U32LE());
                return DrawPixel(dc_, ReadReversedPoint(in), color);
            }
            default: return PlayRegion(function, in);
        }
    }

    void PlayRegion(WmfFunction function, ByteReader in) {
        // The index is read when this is called, not here, so records without a region lose no
        // word to it. Calling it twice would read two indexes.
        const auto boxes = [&]() -> const std::vector<Box>& { return *objects_.As<RegionBoxes>(in.U16LE()); };
        switch (function) {
            case IntersectClipRect: return dc_.ClipTo(ReadReversedBox(in), RegionMode::And);
            case ExcludeClipRect: return dc_.ClipTo(ReadReversedBox(in), RegionMode::Subtract);
            case OffsetClipRegion: return dc_.OffsetClip(ReadReversedPoint(in));
            case SelectClipRegion: {
                // There is no index for "no region", so writers name any other object.
                const Object& object = objects_[in.U16LE()];
                // An index past the end also finds an object that is no region, and so resets the
                // clip.
                return std::holds_alternative<RegionBoxes>(object) ? dc_.Select(object) : dc_.ResetClip();
            }
            case PaintRegion: return FillBoxes(dc_, boxes(), dc_.MixedInkOf(state_.SelectedBrush));
            case InvertRegion: return FillBoxes(dc_, boxes(), CombinedInk(kInvertDestination, {}));
            case FillRegion:
            case FrameRegion: {
                // The region comes before the brush in the record, and the size of a frame after
                // both, hence the separate statements.
                const std::vector<Box>& area = boxes();
                const Ink ink = dc_.MixedInkOf(objects_.As<Brush>(in.U16LE()));
                return function == FillRegion ? FillBoxes(dc_, area, ink)
                                              : FrameBoxes(dc_, area, ReadReversedPoint(in), ink);
            }
            default: return PlayWmfBitmap(dc_, function, in);
        }
    }

    void PlayArc(ByteReader in, ArcKind kind) {
        // The end of the arc is stored before its start, and the box comes last.
        const Point end = ReadReversedPoint(in), start = ReadReversedPoint(in);
        // Arcs run anticlockwise as they are seen, whichever way the axes point.
        state_.ClockwiseArcs = state_.Map.ToPixels().Determinant() < 0;
        DrawArc(dc_, {ReadReversedBox(in), start, end}, kind);
    }

    // Text is padded to a whole word.
    static ByteView TakeText(ByteReader& in, uint16_t length) {
        const ByteView text = in.Take(length);
        // A length of 5 is followed by one byte of padding, a length of 4 by none. The padding may
        // be missing at the end of a record.
        in.TakeAtMost(length % 2);
        return text;
    }

    void PlayTextOut(ByteReader in) {
        // Here the string comes before its place, unlike in ExtTextOut, so it must be taken first.
        const ByteView text = TakeText(in, in.U16LE());
        DrawText(dc_, fonts_,
                 {.Place = ReadReversedPoint(in), .Content = DecodeBytes(text, {}, state_.SelectedFont, dc_.Budget())});
    }

    void PlayExtTextOut(ByteReader in) {
        TextLine line{.Place = ReadReversedPoint(in)};
        const uint16_t length = in.U16LE();
        line.Options = {in.U16LE()};
        // The box is there only with one of these options. It is read if both it and the string
        // fit: a length of 10 needs 10 + 8 = 18 bytes. Otherwise all options are cleared, so
        // nothing is filled or clipped to a box that was never read.
        if (line.Options.FillsBox() || line.Options.ClipsToBox()) {
            // Some writers set the options and still leave the box out.
            if (in.Left() >= length + 4 * sizeof(int16_t))
                line.Bounds = ReadBox<int16_t>(in);
            else
                line.Options = {};
        }
        const ByteView text = TakeText(in, length);
        // The advances follow the padded string, one for each byte of it. If the record has too
        // few, the text is decoded without them.
        line.Content =
            DecodeBytes(text, ReadAdvances<int16_t>(in, length, line.Options), state_.SelectedFont, dc_.Budget());
        DrawText(dc_, fonts_, line);
    }

    DeviceContext& dc_;
    DrawingState& state_;
    // Shared by all text records of the picture, as are the objects below.
    FontLibrary fonts_;
    ObjectTable objects_;
};

}  // namespace

void PlayWmfRecords(ByteReader records, const MetafileHeader& header, DeviceContext& dc) {
    const Box window = BoxOf(header.Window), viewport = BoxOf(header.Frame);
    Mapping& map = dc.State.Map;
    // The mode comes before the extents, which in GDI count only in a mode that lets them be
    // chosen. This one scales each axis on its own. Records may still change the mapping later.
    map.SetMode(MapMode::Anisotropic);
    map.WindowOrigin = window.From;
    map.SetWindowExtent(window.Extent());
    map.ViewportOrigin = viewport.From;
    map.SetViewportExtent(viewport.Extent());

    WmfPlayer player(dc);
    // The record is taken off before it is played, so a failure inside it does not disturb where
    // the next begins. Its parameters get a reader of their own, which ends where they do.
    while (const std::optional<WmfRecord> record = TakeWmfRecord(records))
        PlayOrSkip(dc.Budget(), record->Parameters.size(),
                   [&] { player.Play(record->Function, ByteReader(record->Parameters)); });
}

}  // namespace velk::metafile
