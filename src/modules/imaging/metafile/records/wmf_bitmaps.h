#pragma once

#include "modules/imaging/metafile/drawing/device_context.h"
#include "platform/metafile/wmf_records.h"

namespace velk::metafile {

// Most records hold their numbers in the reverse of the usual order.
inline Point ReadReversedPoint(ByteReader& in) {
    const double y = in.I16LE();
    return {1.0 * in.I16LE(), y};
}

// Ignores a record of any other kind.
void PlayWmfBitmap(DeviceContext& dc, WmfFunction function, ByteReader in);
Brush ReadWmfPatternBrush(DeviceContext& dc, WmfFunction function, ByteReader in);

}  // namespace velk::metafile
