#pragma once

#include <optional>
#include <vector>

#include "core/pixels/blend.h"
#include "platform/graphics/geometry.h"

namespace velk {

// The source column of each column drawn, and the source row of each row.
struct RenderTables {
    std::vector<int> ColumnTable, RowIndexTable;
};

struct RenderOptions {
    // Tables that are filled are used as they are. Empty ones are built, and stay unless FreeTables is set.
    RenderTables* Tables = nullptr;
    // In the destination. As in every TRect, Right and Bottom lie just outside.
    std::optional<TRect> Clip;
    bool UseAlpha = false;
    // A row from the same source row as the one above becomes a copy of that whole destination row. Only for 1-bit,
    // 24-bit and 32-bit sources.
    bool RowRepeat = false;
    uint8_t Transparency = 255;  // 255 is opaque.
    // Anything but 0 resamples a 1-bit or 24-bit source smoothly; 12 and 13 keep 1 bit black and white.
    int Filter = 0;
    bool FreeTables = true;
    // Only for the RGB formats.
    TBlendMode Blend = TBlendMode::Copy;
};

}  // namespace velk
