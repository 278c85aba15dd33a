/*
 * Finds a format's traits and codec functions in a table that is built on the first call, and
 * returns them as a copy.
 */
#include "io/roads/road.h"

namespace velk {

Road RoadOf(FileFormat format) {
    using enum FileFormat;
    // Icon, Cursor and RawPixels name no writer, so their Write stays empty and a save returns
    // early.
    static const Road kRoads[] = {
        {Tiff, kAnnouncesLoads, ReadTiffRoad, WriteTiffRoad},
        {Gif, 0, ReadGifRoad, WriteGifRoad},
        {Jpeg, kAnnouncesLoads | kOpensFileLate | kWrites24Bit | kLoudFileSave, ReadJpegRoad, WriteJpegRoad},
        {Pcx, kAnnouncesLoads | kWrites24Bit, ReadPcxRoad, WritePcxRoad},
        {Dcx, kAnnouncesLoads, ReadDcxRoad, WriteDcxRoad},
        {Bmp, kAnnouncesLoads, ReadBmpRoad, WriteBmpRoad},
        {Icon, kAnnouncesFile | kOpensFileLate, ReadIconRoad},
        {Cursor, kAnnouncesFile | kOpensFileLate, ReadCursorRoad},
        {Targa, kAnnouncesLoads | kQuietFileLoad | kWrites24Bit | kAnonymousFileSave, ReadTargaRoad, WriteTargaRoad},
        {PortableMap, kOpensFileLate | kWrites24Bit, ReadPortableMapRoad, WritePortableMapRoad},
        {RawPixels, kOpensFileLate | kPixelsOnly, ReadRawPixelRoad},
    };
    const Road* road = std::ranges::find(kRoads, format, &Road::Format);
    // The fallback has no traits and two empty functions; calling one would throw, so callers test
    // it first.
    return road != std::end(kRoads) ? *road : Road{format};
}

}  // namespace velk
