#include "io/roads/road.h"

namespace velk {

Road RoadOf(FileFormat format) {
    using enum FileFormat;
    switch (format) {
        case Tiff: return {format, kAnnouncesLoads, ReadTiffRoad, WriteTiffRoad};

        case Gif: return {format, 0, ReadGifRoad, WriteGifRoad};

        case Jpeg:
            return {format, kAnnouncesLoads | kOpensFileLate | kWrites24Bit | kLoudFileSave, ReadJpegRoad,
                    WriteJpegRoad};

        case Pcx: return {format, kAnnouncesLoads | kWrites24Bit};
        case Dcx: return {format, kAnnouncesLoads};
        case Bmp: return {format, kAnnouncesLoads};
        case Icon: return {format, kAnnouncesFile | kOpensFileLate};
        case Cursor: return {format, kAnnouncesFile | kOpensFileLate};
        case Targa: return {format, kAnnouncesLoads | kQuietFileLoad | kWrites24Bit | kAnonymousFileSave};
        case PortableMap: return {format, kOpensFileLate | kWrites24Bit};
        case RawPixels: return {format, kOpensFileLate | kPixelsOnly};
        default: return {format, 0};
    }
}

}  // namespace velk
