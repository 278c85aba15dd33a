/*
 * Takes the records of an enhanced metafile off a reader one by one. TakeEmfRecord looks at the
 * type and the size in front, judges them, and hands out a view of the record while the reader
 * moves past it, so that a caller can loop until it gets none. The constants describe the fixed
 * start of the file, for checking a header as well as for writing one.
 */
#pragma once

#include <optional>

#include "platform/base/byte_reader.h"

namespace velk {

inline constexpr uint32_t kEmfSignature = 0x464D4520;
inline constexpr size_t kEmfSignatureOffset = 40;
// The device fields, 16 bytes from offset 72, end exactly here, so a file of this length holds all
// that the header reader takes.
inline constexpr size_t kEmfHeaderSize = 88;
// The type and the size, four bytes each. The size counts these eight bytes too.
inline constexpr size_t kEmfRecordHeadSize = 8;

// The numbers are the ones stored in files, so they must stay as they are. A record may carry a
// number without a name here, which the fixed underlying type can still hold.
enum class EmfType : uint32_t {
    Header = 1,
    PolyBezier = 2,
    Polygon = 3,
    Polyline = 4,
    PolyBezierTo = 5,
    PolylineTo = 6,
    PolyPolyline = 7,
    PolyPolygon = 8,
    SetWindowExt = 9,
    SetWindowOrg = 10,
    SetViewportExt = 11,
    SetViewportOrg = 12,
    SetBrushOrg = 13,
    EndOfFile = 14,
    SetPixel = 15,
    SetMapMode = 17,
    SetBkMode = 18,
    SetPolyFillMode = 19,
    SetRop2 = 20,
    SetTextAlign = 22,
    SetTextColor = 24,
    SetBkColor = 25,
    OffsetClipRegion = 26,
    MoveTo = 27,
    SetMetaRegion = 28,
    ExcludeClipRect = 29,
    IntersectClipRect = 30,
    ScaleViewportExt = 31,
    ScaleWindowExt = 32,
    SaveDc = 33,
    RestoreDc = 34,
    SetWorldTransform = 35,
    ModifyWorldTransform = 36,
    SelectObject = 37,
    CreatePen = 38,
    CreateBrushIndirect = 39,
    DeleteObject = 40,
    AngleArc = 41,
    Ellipse = 42,
    Rectangle = 43,
    RoundRect = 44,
    Arc = 45,
    Chord = 46,
    Pie = 47,
    SelectPalette = 48,
    CreatePalette = 49,
    LineTo = 54,
    ArcTo = 55,
    PolyDraw = 56,
    SetArcDirection = 57,
    SetMiterLimit = 58,
    BeginPath = 59,
    EndPath = 60,
    CloseFigure = 61,
    FillPath = 62,
    StrokeAndFillPath = 63,
    StrokePath = 64,
    WidenPath = 66,
    SelectClipPath = 67,
    AbortPath = 68,
    FillRegion = 71,
    FrameRegion = 72,
    InvertRegion = 73,
    PaintRegion = 74,
    ExtSelectClipRegion = 75,
    BitBlt = 76,
    StretchBlt = 77,
    MaskBlt = 78,
    PlgBlt = 79,
    SetDibToDevice = 80,
    StretchDib = 81,
    CreateFont = 82,
    ExtTextOutA = 83,
    ExtTextOutW = 84,
    PolyBezier16 = 85,
    Polygon16 = 86,
    Polyline16 = 87,
    PolyBezierTo16 = 88,
    PolylineTo16 = 89,
    PolyPolyline16 = 90,
    PolyPolygon16 = 91,
    PolyDraw16 = 92,
    CreateMonoBrush = 93,
    CreateDibPatternBrush = 94,
    ExtCreatePen = 95,
    PolyTextOutA = 96,
    PolyTextOutW = 97,
    SmallTextOut = 108,
    AlphaBlend = 114,
    TransparentBlt = 116,
    GradientFill = 118,
};

struct EmfRecord {
    EmfType Type;
    // With the type and the size, since the offsets in a record count from there.
    ByteView Whole;
};

// None at the end record, and at a record that the file does not hold in full.
inline std::optional<EmfRecord> TakeEmfRecord(ByteReader& records) {
    if (records.Left() < kEmfRecordHeadSize) return std::nullopt;
    // Reads from a copy, so the reader has not moved when a record is refused, and the final Take
    // starts at the type.
    ByteReader head = records;
    const EmfType type{head.U32LE()};
    const uint32_t size = head.U32LE();
    // A size below eight cannot cover its own head, and zero would yield the same record again and
    // again. With 20 bytes left, a size of 20 takes them all and 24 ends the walk.
    if (type == EmfType::EndOfFile || size < kEmfRecordHeadSize || size > records.Left()) return std::nullopt;
    return EmfRecord{type, records.Take(size)};
}

}  // namespace velk
