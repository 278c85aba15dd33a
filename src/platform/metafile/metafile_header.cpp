/*
 * Works out from the first bytes and records of a metafile how large it is in pixels and where its
 * picture lies. ReadMetafileHeader picks the reader by format. An enhanced file states its frame
 * and device in its header, while a Windows metafile may need its placeable header, its mapping
 * records or the bounds of what it draws, tried in that order. Both paths turn rectangles into
 * sizes through PixelSizeOf, and an empty frame stands for a value that is not given.
 */
#include "platform/metafile/metafile_header.h"

#include "platform/base/numbers.h"
#include "platform/metafile/emf_records.h"
#include "platform/metafile/wmf_layout.h"

namespace velk {
namespace {

constexpr double kHundredthsPerMillimetre = 100;
constexpr double kPixelsPerMillimetre = kMetafileDpi / kMillimetresPerInch;
// Logical units with no physical size often run into the tens of thousands; a screenful shows such a picture as well.
constexpr int kMaxUnmeasuredSide = 2048;

struct PlaceableHeader {
    MetafileFrame Box;
    uint16_t UnitsPerInch = 0;
};

// A negative side counts as present, since it means a mirrored rectangle.
bool IsEmpty(const MetafileFrame& frame) { return frame.Width == 0 || frame.Height == 0; }

TSize PixelSizeOf(const MetafileFrame& frame, double pixelsPerUnit) {
    if (IsEmpty(frame)) return {};
    // One factor for both sides, so that even an absurd size keeps its shape.
    const double longer = std::max(std::abs(frame.Width), std::abs(frame.Height));
    // The cap keeps the longer side within an int. A frame of 20000 by 10000 hundredths of a
    // millimetre at 96 dpi is far below it and gives 756 by 378 pixels.
    const double factor = std::min(pixelsPerUnit, INT32_MAX / longer);
    return {std::max(1, Round(std::abs(frame.Width) * factor)), std::max(1, Round(std::abs(frame.Height) * factor))};
}

template <class Coordinate>
MetafileFrame ReadFrame(ByteReader& in) {
    const auto next = [&] { return static_cast<double>(in.Read<Coordinate>(ByteOrder::Little)); };
    // Separate declarations fix the order of the reads. As doubles, the differences of two 32-bit
    // values cannot overflow.
    const double left = next(), top = next(), right = next(), bottom = next();
    return {left, top, right - left, bottom - top};
}

// Moves the corner to the top left and makes both sides positive: {10, 20, -4, 6} becomes {6, 20,
// 4, 6}.
MetafileFrame Upright(const MetafileFrame& frame) {
    return {std::min(frame.X, frame.X + frame.Width), std::min(frame.Y, frame.Y + frame.Height), std::abs(frame.Width),
            std::abs(frame.Height)};
}

// The checksum is ignored: many writers get it wrong.
PlaceableHeader ReadPlaceableHeader(ByteView file) {
    constexpr size_t kBoxOffset = 6;
    // Offset zero means that the plain header comes first. The empty box then tells the caller
    // that there was no placeable one.
    if (WmfHeaderOffset(file) == 0) return {};
    ByteReader in = ByteReader(file).At(kBoxOffset);
    return {.Box = ReadFrame<int16_t>(in), .UnitsPerInch = in.U16LE()};
}

MetafileHeader ReadWmfHeader(ByteView file) {
    MetafileHeader header{.FirstRecord = WmfHeaderOffset(file) + kWmfHeaderSize};
    const PlaceableHeader placeable = ReadPlaceableHeader(file);
    const WmfLayout layout = ScanWmfLayout(ByteReader(file).At(header.FirstRecord));
    const bool placed = !IsEmpty(placeable.Box), windowed = !IsEmpty(layout.Window);

    // The placeable box wins over the window of the records, and what is drawn serves when neither
    // is there.
    header.Window = placed ? placeable.Box : windowed ? layout.Window : layout.Drawn;
    // In the metric modes y grows upwards. Without a window to say so, the rectangle is turned to
    // start at the bottom: {0, 0, 100, 50} becomes {0, 50, 100, -50}.
    if (layout.Metric && !windowed) {
        const MetafileFrame box = Upright(header.Window);
        header.Window = {box.X, box.Y + box.Height, box.Width, -box.Height};
    }

    // Without a viewport, one logical unit takes one dot. The window of the records goes before
    // the placeable box here, as the records map to it themselves.
    const MetafileFrame units = Upright(windowed ? layout.Window : header.Window);
    header.Frame = Upright(IsEmpty(layout.Viewport)
                               ? MetafileFrame{layout.Viewport.X, layout.Viewport.Y, units.Width, units.Height}
                               : layout.Viewport);
    // A box 2880 units wide at 1440 per inch is 192 pixels wide. With no units per inch, a unit
    // counts as a pixel up to the limit, so 8192 by 4096 shrinks to 2048 by 1024.
    header.Size = placed && placeable.UnitsPerInch != 0
                      ? PixelSizeOf(placeable.Box, static_cast<double>(kMetafileDpi) / placeable.UnitsPerInch)
                      : LimitMetafileSize(PixelSizeOf(placed ? placeable.Box : header.Frame, 1), kMaxUnmeasuredSide);
    return header;
}

MetafileHeader ReadEmfHeader(ByteView file) {
    constexpr size_t kDeviceOffset = 72;
    ByteReader in = ByteReader(file).At(kEmfRecordHeadSize);
    const MetafileFrame bounds = ReadFrame<int32_t>(in), frame = Upright(ReadFrame<int32_t>(in));
    in = ByteReader(file).At(kDeviceOffset);
    // Values in braces are evaluated from left to right, so the four reads follow the file.
    const MetafileDevice device{{in.I32LE(), in.I32LE()}, {in.I32LE(), in.I32LE()}};

    MetafileHeader header{.Enhanced = true};
    // A zero among these would end up as a divisor below, so the default device stays in place.
    if (!device.Dots.IsEmpty() && !device.Millimetres.IsEmpty()) header.Device = device;
    if (!IsEmpty(frame)) {
        // The frame comes in hundredths of a millimetre. Frame is in dots of the recording device,
        // but Size is at kMetafileDpi, so the two differ for other devices. On the default device,
        // 2540 becomes 96 in both.
        const double x = header.Device.DotsPerMillimetreX() / kHundredthsPerMillimetre;
        const double y = header.Device.DotsPerMillimetreY() / kHundredthsPerMillimetre;
        header.Frame = {frame.X * x, frame.Y * y, frame.Width * x, frame.Height * y};
        header.Size = PixelSizeOf(frame, kPixelsPerMillimetre / kHundredthsPerMillimetre);
    } else if (bounds.Width >= 0 && bounds.Height >= 0) {
        // The bounds name their last pixel, not the edge behind it.
        header.Frame = {bounds.X, bounds.Y, bounds.Width + 1, bounds.Height + 1};
        header.Size = PixelSizeOf(header.Frame, 1);
    }
    return header;
}

}  // namespace

bool HasWmfHeader(ByteView head) {
    return Attempt([&] {
        ByteReader in(ByteReader(head).At(WmfHeaderOffset(head)).Take(kWmfHeaderSize));
        const uint16_t type = in.U16LE();
        // The header states its own size in 16-bit words, hence the half.
        return (type == kWmfInMemory || type == kWmfOnDisk) && in.U16LE() == kWmfHeaderSize / 2;
    });
}

bool HasEmfHeader(ByteView head) {
    // The length is tested first, which keeps both reads inside the data.
    return head.size() >= kEmfHeaderSize && EmfType{ByteReader(head).U32LE()} == EmfType::Header &&
           ByteReader(head).At(kEmfSignatureOffset).U32LE() == kEmfSignature;
}

MetafileHeader ReadMetafileHeader(ByteView file) {
    if (HasEmfHeader(file)) return ReadEmfHeader(file);
    Require(HasWmfHeader(file), "not a metafile");
    return ReadWmfHeader(file);
}

TSize LimitMetafileSize(TSize size, int maxSide) {
    const int longer = std::max(size.Width, size.Height);
    if (size.IsEmpty() || longer <= maxSide) return size;
    // Multiplies before dividing, in 64 bits: 3000 by 1500 with a limit of 2048 gives 2048 by
    // 1024.
    const auto reduce = [&](int side) { return std::max(1, static_cast<int>(int64_t{side} * maxSide / longer)); };
    return {reduce(size.Width), reduce(size.Height)};
}

}  // namespace velk
