/*
 * Finds the mapping and the extent of a Windows metafile by walking its records without drawing
 * them. Each record goes to NoteMapping, which keeps the window, the viewport and the kind of map
 * mode, and to Bounds, which grows a box around the coordinates of drawing calls. Both read
 * parameters through Words, so a short record yields zeros and does not stop the scan.
 */
#include "platform/metafile/wmf_layout.h"

namespace velk {
namespace {

using enum WmfFunction;

// The modes with a fixed physical scale, whose y axis points up.
constexpr int kFirstMetricMode = 2, kLastMetricMode = 6;

// Reads words that may be missing as zero: judging records is left to the player.
class Words {
public:
    explicit Words(ByteView bytes) : bytes_(bytes) {}

    size_t Count() const { return bytes_.size() / 2; }
    // A record of five bytes has two words: index 2 gives zero, and the odd byte is ignored.
    int operator[](size_t index) const { return index < Count() ? ByteReader(bytes_).At(index * 2).I16LE() : 0; }

private:
    ByteView bytes_;
};

class Bounds {
public:
    // The box starts inside out, so this holds until the first point is added. A single point is
    // not empty here, though its frame has no width.
    bool IsEmpty() const { return box_.Right < box_.Left; }
    MetafileFrame Frame() const {
        return IsEmpty() ? MetafileFrame{}
                         : MetafileFrame{1.0 * box_.Left, 1.0 * box_.Top, 1.0 * box_.Width(), 1.0 * box_.Height()};
    }

    void Add(const WmfRecord& record) {
        const Words words(record.Parameters);
        switch (record.Function) {
            case MoveTo:
            case LineTo:
            // The numbers passed on are the index of the first coordinate word and the count of
            // points. They differ because parameters are stored last first, with flags, colours or
            // source rectangles in front of the position.
            case ExtTextOut: return AddReversed(words, 0, 1);
            case SetPixel: return AddReversed(words, 2, 1);
            // The position follows a text of varying length, so it is found from the end.
            case TextOut: return AddReversed(words, words.Count() - 2, 1);
            case Rectangle:
            case Ellipse: return AddReversed(words, 0, 2);
            // The first two words are the size of the rounded corners, not a place.
            case RoundRect: return AddReversed(words, 2, 2);
            case Arc:
            case Chord:
            // The first four words give the two radial points, which may lie far outside the
            // shape.
            case Pie: return AddReversed(words, 4, 2);
            case Polygon:
            case Polyline: return AddPoints(words, 1);
            // The number of polygons is followed by a point count for each, so with two polygons
            // the points start at word 3.
            case PolyPolygon: return AddPoints(words, 1 + static_cast<uint16_t>(words[0]));
            case PatBlt: return AddTarget(words, 2);
            case BitBlt:
            case DibBitBlt: return AddTarget(words, 4);
            case SetDibToDevice: return AddTarget(words, 5);
            case StretchBlt:
            case DibStretchBlt: return AddTarget(words, 6);
            case StretchDib: return AddTarget(words, 7);
            default: return;
        }
    }

private:
    void Add(int x, int y) {
        box_ = {std::min(box_.Left, x), std::min(box_.Top, y), std::max(box_.Right, x), std::max(box_.Bottom, y)};
    }
    void AddReversed(Words words, size_t first, size_t count) {
        // Each pair holds y before x.
        for (size_t i = 0; i < count; ++i) Add(words[first + 2 * i + 1], words[first + 2 * i]);
    }
    void AddPoints(Words words, size_t first) {
        // Runs to the end of the record without using the stored point count, and leaves out a
        // point that is cut in half.
        for (size_t i = first; i + 1 < words.Count(); i += 2) Add(words[i], words[i + 1]);
    }
    // Height, width, top, left.
    void AddTarget(Words words, size_t first) {
        AddReversed(words, first + 2, 1);
        // The words 20, 30, 5, 10 add the corners (10, 5) and (40, 25). A negative extent works as
        // well, since Add sorts the corners.
        Add(words[first + 3] + words[first + 1], words[first + 2] + words[first]);
    }

    TRect box_{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
};

void NoteMapping(const WmfRecord& record, WmfLayout& layout) {
    const Words words(record.Parameters);
    // The parameters hold y first, and an extent its height first.
    const auto set = [&](double& x, double& y) {
        x = words[1];
        y = words[0];
    };
    switch (record.Function) {
        case SetWindowOrg: return set(layout.Window.X, layout.Window.Y);
        case SetWindowExt: return set(layout.Window.Width, layout.Window.Height);
        case SetViewportOrg: return set(layout.Viewport.X, layout.Viewport.Y);
        case SetViewportExt: return set(layout.Viewport.Width, layout.Viewport.Height);
        case SetMapMode: layout.Metric = words[0] >= kFirstMetricMode && words[0] <= kLastMetricMode; return;
        default: return;
    }
}

}  // namespace

WmfLayout ScanWmfLayout(ByteReader records) {
    WmfLayout layout;
    Bounds drawn;
    while (const std::optional<WmfRecord> record = TakeWmfRecord(records)) {
        NoteMapping(*record, layout);
        drawn.Add(*record);
        // Stopping here keeps the window in force at the start of the drawing from being replaced
        // by later ones. A MoveTo leaves no mark, so it does not end the scan. Without a window
        // the scan runs to the end, as Drawn then has to cover the whole picture.
        if (!drawn.IsEmpty() && record->Function != MoveTo && layout.Window.Width != 0) break;
    }
    layout.Drawn = drawn.Frame();
    return layout;
}

}  // namespace velk
