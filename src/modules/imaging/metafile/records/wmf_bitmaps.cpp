/*
 * Plays the WMF records that copy bitmaps or fill a box with the current pattern, and makes
 * brushes out of bitmaps. Both the early device bitmaps and the stored DIBs are decoded to pixels
 * against the budget of the device context, then drawn through a transform onto the target box. A
 * raster operation that needs no source goes to the pattern fill instead, and its bitmap is left
 * unread. The readers move as they are read, so the order of the statements is the layout of the
 * record.
 */
#include "modules/imaging/metafile/records/wmf_bitmaps.h"

#include "modules/imaging/metafile/drawing/images.h"
#include "platform/graphics/packed_rows.h"

namespace velk::metafile {
namespace {

using enum WmfFunction;

// The height comes first, then the width, y and x: 20, 30, 5, 7 is a box of 30 by 20 at (7, 5).
Box ReadExtentAndCorner(ByteReader& in) {
    const Point extent = ReadReversedPoint(in);
    return Box::At(ReadReversedPoint(in), extent);
}

// The bitmap of the earliest files, in the format of the device. Only those that need no palette can be shown.
TBitmap ReadDeviceBitmap(ByteReader in, size_t paddingBeforeBits, WorkBudget& budget) {
    in.Skip(sizeof(uint16_t));
    DibHeader header{.Size = {in.I16LE(), in.I16LE()}, .TopDown = true, .Masks = kMasks888, .Colors = GrayRamp(2)};
    const size_t rowBytes = in.U16LE();
    const unsigned planes = in.U8();
    header.BitsPerPixel = in.U8();
    in.Skip(paddingBeforeBits);
    // Checked before anything is sized by these fields. A row may be longer than its pixels need,
    // but not shorter.
    Require(!header.Size.IsEmpty() && planes == 1 &&
                (header.BitsPerPixel == 1 || header.BitsPerPixel == 24 || header.BitsPerPixel == 32) &&
                rowBytes >= PackedRowBytes(header.Size.Width, header.BitsPerPixel),
            "unknown device bitmap");

    ByteReader rows(in.Take(rowBytes * header.Size.Height));
    // The rows are spaced out again to the length that a DIB has, a multiple of 4 bytes. A row of
    // 9 pixels at 1 bit may be stored in 2 bytes and takes 4 here.
    const size_t alignedBytes = CalcRowBytes(header.Size.Width, header.BitsPerPixel);
    Bytes aligned(alignedBytes * header.Size.Height);
    for (size_t offset = 0; offset < aligned.size(); offset += alignedBytes)
        CopyBytes(rows.Take(rowBytes), ByteSpan(aligned).subspan(offset, alignedBytes));
    return StoredBitmap{header, aligned}.Decode(budget);
}

// Without a bitmap, the plain form has 2 words of operation, 2 of source corner, the spare one and
// 4 of target, 9 in all. The stretching form adds 2 for the source extent, which makes 11.
void PlayBlockTransfer(DeviceContext& dc, WmfFunction function, ByteReader in) {
    // The high byte of the function counts the words of the form without a bitmap, which has a spare one.
    const bool hasBitmap = in.Left() / 2 != static_cast<uint16_t>(function) >> 8;
    const bool stretches = function == StretchBlt || function == DibStretchBlt;
    const auto operation = RasterOperation::FromTernaryCode(in.U32LE());
    const Point sourceExtent = stretches ? ReadReversedPoint(in) : Point{};
    const Point sourceCorner = ReadReversedPoint(in);
    if (!hasBitmap) in.Skip(sizeof(uint16_t));
    const Box target = ReadExtentAndCorner(in);
    if (!hasBitmap || !operation.UsesSource()) return DrawPattern(dc, target, operation);

    TBitmap pixels = function == BitBlt || function == StretchBlt
                         ? ReadDeviceBitmap(in, 0, dc.Budget())
                         : ReadStoredBitmap(dc, in.Rest(), 0).Decode(dc.Budget());
    // The plain form has no source extent and copies pixel for pixel. A target extent of -30 still
    // takes 30 pixels of the source, and the sign stays with the target.
    const Point plainExtent{std::abs(target.Extent().X), std::abs(target.Extent().Y)};
    DrawImage(dc, {std::move(pixels)}, Box::At(sourceCorner, stretches ? sourceExtent : plainExtent),
              Transform::Onto(target), operation);
}

void PlayStretchDib(DeviceContext& dc, ByteReader in) {
    const auto operation = RasterOperation::FromTernaryCode(in.U32LE());
    const uint16_t usage = in.U16LE();
    const Box part = ReadExtentAndCorner(in), target = ReadExtentAndCorner(in);
    if (!operation.UsesSource()) return DrawPattern(dc, target, operation);
    const StoredBitmap bitmap = ReadStoredBitmap(dc, in.Rest(), usage);
    DrawImage(dc, {bitmap.Decode(dc.Budget())}, bitmap.FromFirstRow(part), Transform::Onto(target), operation);
}

// The record may hold just a band of the rows of its image. KeepBand has to come before Decode, so
// that the pixels match the part it returns.
void PlaySetDibToDevice(DeviceContext& dc, ByteReader in) {
    const uint16_t usage = in.U16LE(), rowCount = in.U16LE(), firstRow = in.U16LE();
    const Point corner = ReadReversedPoint(in);
    const Box target = ReadExtentAndCorner(in);
    StoredBitmap bitmap = ReadStoredBitmap(dc, in.Rest(), usage);
    const Box part = bitmap.KeepBand(Box::At(corner, target.Extent()), firstRow, rowCount);
    DrawImage(dc, {bitmap.Decode(dc.Budget())}, part, Transform::Onto(target), kCopySource);
}

}  // namespace

void PlayWmfBitmap(DeviceContext& dc, WmfFunction function, ByteReader in) {
    switch (function) {
        case PatBlt: {
            // Read in a statement of its own, because C++ leaves the order in which arguments are
            // evaluated open.
            const auto operation = RasterOperation::FromTernaryCode(in.U32LE());
            return DrawPattern(dc, ReadExtentAndCorner(in), operation);
        }
        case BitBlt:
        case StretchBlt:
        case DibBitBlt:
        case DibStretchBlt: return PlayBlockTransfer(dc, function, in);
        case StretchDib: return PlayStretchDib(dc, in);
        case SetDibToDevice: return PlaySetDibToDevice(dc, in);
        default: return;
    }
}

Brush ReadWmfPatternBrush(DeviceContext& dc, WmfFunction function, ByteReader in) {
    if (function == CreatePatternBrush) {
        // The type, width, height and row length take 2 bytes each and the planes 1, which puts
        // the depth at 9. The bits start at 10 + 22 = 32.
        constexpr size_t kDepthOffset = 9, kPaddingBeforeBits = 22;
        return MakePatternBrush(ReadDeviceBitmap(in, kPaddingBeforeBits, dc.Budget()), in.At(kDepthOffset).U8() == 1);
    }
    // The pattern style marks what was a device bitmap: it has colours whatever its usage says.
    const bool wasDeviceBitmap = BrushStyle{in.U16LE()} == BrushStyle::Pattern;
    const uint16_t usage = in.U16LE();
    const StoredBitmap bitmap = ReadStoredBitmap(dc, in.Rest(), wasDeviceBitmap ? 0 : usage);
    const DibHeader& header = bitmap.Header;
    // The depth is tested first, so the two colours are looked up only in a 1-bit bitmap. With
    // white before black, the bitmap keeps its own colours.
    const bool blackAndWhite = header.BitsPerPixel == 1 && header.Colors[0] == kBlack && header.Colors[1] == kWhite;
    return MakePatternBrush(bitmap.Decode(dc.Budget()), wasDeviceBitmap && blackAndWhite);
}

}  // namespace velk::metafile
