#pragma once

#include "platform/base/bytes.h"
#include "platform/graphics/geometry.h"

namespace velk {

// The resolution at which a physical size becomes a size in pixels.
inline constexpr int kMetafileDpi = 96;
inline constexpr double kMillimetresPerInch = 25.4;

// A corner and the way to the opposite one, which may lead left or up.
struct MetafileFrame {
    double X = 0, Y = 0, Width = 0, Height = 0;
};

// The device that a metafile was recorded for. The default has exactly kMetafileDpi, in whole millimetres.
struct MetafileDevice {
    TSize Dots{1920, 1440}, Millimetres{508, 381};

    double DotsPerMillimetreX() const { return static_cast<double>(Dots.Width) / Millimetres.Width; }
    double DotsPerMillimetreY() const { return static_cast<double>(Dots.Height) / Millimetres.Height; }
};

struct MetafileHeader {
    bool Enhanced = false;
    // In pixels; empty when the file tells no size and draws nothing that has one.
    TSize Size;
    size_t FirstRecord = 0;
    MetafileDevice Device;
    // The picture, in the dots of that device.
    MetafileFrame Frame;
    // A Windows metafile expects its player to have mapped this logical rectangle to the frame.
    MetafileFrame Window;
};

// From the beginning of a file.
bool HasWmfHeader(ByteView head);
bool HasEmfHeader(ByteView head);

// Takes the whole file, since a Windows metafile may keep its size in its records. Throws EBadData.
MetafileHeader ReadMetafileHeader(ByteView file);

// The same shape with neither side above the limit, and neither reduced to nothing.
TSize LimitMetafileSize(TSize size, int maxSide);

}  // namespace velk
