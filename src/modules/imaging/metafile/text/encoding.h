#pragma once

#include <vector>

#include "modules/imaging/metafile/raster/geometry.h"
#include "modules/imaging/metafile/raster/work_budget.h"
#include "modules/imaging/metafile/text/font.h"
#include "platform/base/bytes.h"
#include "platform/base/text.h"

namespace velk::metafile {

struct Text {
    std::u32string Characters;
    // From each character to the next, in logical units. The font spaces those that have none.
    std::vector<Point> Advances;
};

// Each takes the advances as the file has them: one for every byte or 16-bit unit.
Text DecodeBytes(ByteView bytes, std::span<const Point> advances, const Font& font, WorkBudget& budget);
Text DecodeUtf16(WideView units, std::span<const Point> advances, const Font& font);
Text DecodeGlyphIndexes(WideView indexes, std::span<const Point> advances);

bool IsSymbolFace(const Font& font);

}  // namespace velk::metafile
