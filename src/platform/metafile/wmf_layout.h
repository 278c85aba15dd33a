#pragma once

#include "platform/metafile/metafile_header.h"
#include "platform/metafile/wmf_records.h"

namespace velk {

// What the records of a Windows metafile tell about where its picture lies. What they leave unsaid is zero.
struct WmfLayout {
    // As they stand when the drawing begins.
    MetafileFrame Window, Viewport;
    // The units are physical ones, whose y axis points up.
    bool Metric = false;
    // Around everything drawn. Complete only when there is no window.
    MetafileFrame Drawn;
};

WmfLayout ScanWmfLayout(ByteReader records);

}  // namespace velk
