#pragma once

#include "modules/imaging/metafile/drawing/device_context.h"
#include "platform/base/byte_reader.h"
#include "platform/metafile/metafile_header.h"

// Both play until the records end or one runs past the file. They throw EOutOfBudget.
namespace velk::metafile {

void PlayWmfRecords(ByteReader records, const MetafileHeader& header, DeviceContext& dc);
void PlayEmfRecords(ByteReader records, DeviceContext& dc);

constexpr Box BoxOf(const MetafileFrame& frame) { return Box::At({frame.X, frame.Y}, {frame.Width, frame.Height}); }

}  // namespace velk::metafile
