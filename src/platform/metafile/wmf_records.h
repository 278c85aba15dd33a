/*
 * Takes a Windows metafile apart into records. WmfHeaderOffset tells where the standard header
 * begins; once a reader stands behind that header, repeated calls of TakeWmfRecord yield the
 * records in file order until one gives none. The parameters stay undecoded, as a view, for the
 * caller to interpret.
 */
#pragma once

#include <optional>

#include "platform/base/byte_reader.h"

namespace velk {

inline constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
inline constexpr size_t kPlaceableHeaderSize = 22;
inline constexpr size_t kWmfHeaderSize = 18;
inline constexpr size_t kWmfRecordHeadSize = 6;
inline constexpr uint16_t kWmfInMemory = 1;
inline constexpr uint16_t kWmfOnDisk = 2;

// A function number is converted to this type unchecked, so a record may carry a value that has no
// name here.
enum class WmfFunction : uint16_t {
    EndOfFile = 0x0000,
    SaveDc = 0x001E,
    CreatePalette = 0x00F7,
    SetBkMode = 0x0102,
    SetMapMode = 0x0103,
    SetRop2 = 0x0104,
    SetPolyFillMode = 0x0106,
    SetTextCharExtra = 0x0108,
    RestoreDc = 0x0127,
    InvertRegion = 0x012A,
    PaintRegion = 0x012B,
    SelectClipRegion = 0x012C,
    SelectObject = 0x012D,
    SetTextAlign = 0x012E,
    DibCreatePatternBrush = 0x0142,
    DeleteObject = 0x01F0,
    CreatePatternBrush = 0x01F9,
    SetBkColor = 0x0201,
    SetTextColor = 0x0209,
    SetTextJustification = 0x020A,
    SetWindowOrg = 0x020B,
    SetWindowExt = 0x020C,
    SetViewportOrg = 0x020D,
    SetViewportExt = 0x020E,
    OffsetWindowOrg = 0x020F,
    OffsetViewportOrg = 0x0211,
    LineTo = 0x0213,
    MoveTo = 0x0214,
    OffsetClipRegion = 0x0220,
    FillRegion = 0x0228,
    SelectPalette = 0x0234,
    CreateBrush = 0x02F8,
    CreatePenIndirect = 0x02FA,
    CreateFontIndirect = 0x02FB,
    CreateBrushIndirect = 0x02FC,
    CreateBitmapIndirect = 0x02FD,
    Polygon = 0x0324,
    Polyline = 0x0325,
    ScaleWindowExt = 0x0410,
    ScaleViewportExt = 0x0412,
    ExcludeClipRect = 0x0415,
    IntersectClipRect = 0x0416,
    Ellipse = 0x0418,
    Rectangle = 0x041B,
    SetPixel = 0x041F,
    FrameRegion = 0x0429,
    TextOut = 0x0521,
    PolyPolygon = 0x0538,
    RoundRect = 0x061C,
    PatBlt = 0x061D,
    CreateBitmap = 0x06FE,
    CreateRegion = 0x06FF,
    Arc = 0x0817,
    Pie = 0x081A,
    Chord = 0x0830,
    BitBlt = 0x0922,
    DibBitBlt = 0x0940,
    ExtTextOut = 0x0A32,
    StretchBlt = 0x0B23,
    DibStretchBlt = 0x0B41,
    SetDibToDevice = 0x0D33,
    StretchDib = 0x0F43,
};

// Behind the placeable header, if the file has one.
inline size_t WmfHeaderOffset(ByteView file) {
    // Stored little-endian, the key appears in the file as the bytes D7 CD C6 9A.
    return ByteReader(file).U32LE() == kPlaceableKey ? kPlaceableHeaderSize : 0;
}

struct WmfRecord {
    WmfFunction Function;
    ByteView Parameters;
};

// None at the end record, and at a record that the file does not hold in full.
inline std::optional<WmfRecord> TakeWmfRecord(ByteReader& records) {
    if (records.Left() < kWmfRecordHeadSize) return std::nullopt;
    // The size counts 16-bit words and includes the head: 5 means 10 bytes, 4 of them parameters.
    // Widening before doubling keeps a huge claimed size from wrapping to a small one.
    const uint64_t size = uint64_t{records.U32LE()} * 2;
    const WmfFunction function{records.U16LE()};
    // The head is already consumed, so Left() covers parameters only. The lower bound must be
    // tested before the subtraction, which is unsigned and would wrap.
    if (function == WmfFunction::EndOfFile || size < kWmfRecordHeadSize || size - kWmfRecordHeadSize > records.Left())
        return std::nullopt;
    return WmfRecord{function, records.Take(size - kWmfRecordHeadSize)};
}

}  // namespace velk
