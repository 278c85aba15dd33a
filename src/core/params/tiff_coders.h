#pragma once

#include <memory>

#include "platform/streams/stream.h"

// What a parameter record needs to know of TIFF's coders, so that a host can put its own in their place.
namespace velk {

// Lives for one strip or tile.
class TiffStripDecoder {
public:
    virtual ~TiffStripDecoder() = default;

    // False when the data is faulty or used up, and from then on. Where the data closes itself inside a row, the rest
    // of the row keeps its bytes.
    virtual bool DecodeRow(ByteSpan row) = 0;
};

// Lives for one strip. Both calls throw EInOutError when the stream takes less than it is given.
class TiffStripEncoder {
public:
    virtual ~TiffStripEncoder() = default;

    virtual void EncodeRow(ByteView row) = 0;
    // Only after this is the whole strip in the stream.
    virtual void Finish() = 0;
};

// The data and the stream must outlive the coder.
using TTiffDecompressProc = std::unique_ptr<TiffStripDecoder> (*)(ByteView data, int fillOrder);
using TTiffCompressProc = std::unique_ptr<TiffStripEncoder> (*)(TStream& stream);

// Installed at start-up, because the core cannot name a codec.
inline constinit TTiffDecompressProc DefaultTIFFLZWDecompress = nullptr;
inline constinit TTiffCompressProc DefaultTIFFLZWCompress = nullptr;

}  // namespace velk
