#pragma once

#include "platform/streams/stream.h"

namespace velk {

// The JPEG-packed sensor data of a DNG file: one stream at the offset, or a table of tile offsets there.
struct DngTiles {
    int64_t Offset;
    bool HasTable;
    uint64_t Count;
    ByteOrder Order;
};

// How many samples the tiles' own headers claim. LibRaw decodes that many whatever the picture's size, and passes over
// a tile that is missing; here that throws EBadData.
uint64_t CountTileSamples(TStream& file, const DngTiles& tiles);

}  // namespace velk
