#pragma once

#include "platform/metafile/emf_records.h"
#include "platform/metafile/wmf_records.h"
#include "support/files.h"
#include "support/pictures.h"

namespace velk {

using Fields = std::vector<int64_t>;

// A record of 16-bit or of 32-bit fields, with any bytes behind them.
Bytes Wmf(WmfFunction function, const Fields& fields = {}, const Bytes& tail = {});
Bytes Emf(EmfType type, const Fields& fields = {}, const Bytes& tail = {});

Bytes PlainWmfFile(const Bytes& records);
Bytes PlaceableWmfFile(TRect box, int unitsPerInch, const Bytes& records);
// For a device of 96 dots per inch, so that its dots are the picture's pixels.
Bytes EmfFile(TSize size, const Bytes& records);

}  // namespace velk
