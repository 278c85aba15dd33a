#pragma once

#include <optional>

#include "core/image/alpha_mask.h"
#include "core/params/image_params.h"
#include "core/params/progress.h"

// A road leads from TImageIO to one format's codec. It passes the codec its arguments and deals with a block header
// around the data; all that formats have in common is TImageIO's.
namespace velk {

struct ReadJob {
    TStream& Stream;
    TImageContainer& Bitmap;
    TImageParams& Params;
    TProgressRecord& Progress;
    // Only the parameters are wanted: no pixels, no mask, and no block header is looked for.
    bool Preview = false;
    bool FromFile = false;
    bool StreamHeaders = false;
    // A mask would be thrown away.
    bool IgnoreAlpha = false;

    // What a road may give back.
    std::unique_ptr<TAlphaMask> Mask;
    int PageCount = 0;
    std::optional<TColor> Background;
};

struct WriteJob {
    TStream& Stream;
    TImageContainer& Bitmap;
    TImageParams& Params;
    TProgressRecord& Progress;
    bool ToFile = false;
    bool StreamHeaders = false;
};

enum RoadTraits : unsigned {
    // DoLoaded follows the load of a file, or of a stream.
    kAnnouncesFile = 1 << 0,
    kAnnouncesStream = 1 << 1,
    kAnnouncesLoads = kAnnouncesFile | kAnnouncesStream,
    // A file that cannot be opened counts as an operation that failed, and not as one that never began.
    kOpensFileLate = 1 << 2,
    // The load of a file throws nothing.
    kQuietFileLoad = 1 << 3,
    // The data says nothing of resolution or transparency.
    kPixelsOnly = 1 << 4,
    // The writer gets 24 bits or 1 bit.
    kWrites24Bit = 1 << 5,
    // The save of a file lets exceptions through.
    kLoudFileSave = 1 << 6,
    // The save of a file does not put its name and type in the record.
    kAnonymousFileSave = 1 << 7,
};

struct Road {
    FileFormat Format;
    unsigned Traits;
    std::function<void(ReadJob&)> Read;
    std::function<void(WriteJob&)> Write;

    bool Has(RoadTraits trait) const { return (Traits & trait) != 0; }
};

// For a format without a codec, a road that goes neither way.
Road RoadOf(FileFormat format);

void ReadTiffRoad(ReadJob& job);
void ReadGifRoad(ReadJob& job);
void ReadJpegRoad(ReadJob& job);
void ReadPcxRoad(ReadJob& job);
void ReadDcxRoad(ReadJob& job);
void ReadBmpRoad(ReadJob& job);
void ReadIconRoad(ReadJob& job);
void ReadCursorRoad(ReadJob& job);
void ReadTargaRoad(ReadJob& job);
void ReadPortableMapRoad(ReadJob& job);
void ReadRawPixelRoad(ReadJob& job);

void WriteTiffRoad(WriteJob& job);
void WriteGifRoad(WriteJob& job);
void WriteJpegRoad(WriteJob& job);
void WritePcxRoad(WriteJob& job);
void WriteDcxRoad(WriteJob& job);
void WriteBmpRoad(WriteJob& job);
void WriteTargaRoad(WriteJob& job);
void WritePortableMapRoad(WriteJob& job);

}  // namespace velk
