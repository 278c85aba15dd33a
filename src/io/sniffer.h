#pragma once

#include "core/params/file_format.h"
#include "platform/base/text.h"
#include "platform/streams/stream.h"

namespace velk {

// What the first bytes of a file say. Hosts are told the format alone.
struct TContent {
    FileFormat Format = FileFormat::Unknown;
    // The file is a container with a decoder of its own, which comes before the JPEG preview near its start.
    bool HoldsJpegPreview = false;
    // For the decoders that take a file only from its first byte.
    bool StartsAsJpeg = false;
    bool StartsAsPng = false;
};

// By content alone. None of them throws, and the stream's position stays.
TContent IdentifyStream(TStream& stream);
TContent IdentifyFile(WideView fileName);
FileFormat FindStreamFormat(TStream& stream);
FileFormat FindFileFormat(WideView fileName);

}  // namespace velk
