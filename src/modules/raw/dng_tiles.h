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

// LibRaw maps the 8-bit samples of lossy tiles through the polynomials of an opcode list, walking it as this does, and
// through whatever its stack held for a colour that the list leaves out. True when the list maps all three colours.
bool MapsEveryColour(TStream& file, int64_t opcodeList);

}  // namespace velk
