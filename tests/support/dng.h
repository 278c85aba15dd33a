#pragma once

#include "platform/base/bytes.h"
#include "support/pictures.h"

namespace velk {

enum class DngSensor : uint8_t { Mosaic, Linear, Monochrome };

// A shot of a "Velk Test One" at ISO 200, 1/250 s, f/2.8 and 35 mm, under a light that needs white-balancing.
// The sensor sees four quarters: red and green above, blue and white below.
struct DngOptions {
    TSize Size = {96, 64};
    DngSensor Sensor = DngSensor::Mosaic;
    int Orientation = 1;
    int PixelHeight = 1;  // In pixel widths.
    // With a JPEG it only gives that one's size; without, it is stored as a bitmap.
    Picture Preview;
    Bytes JpegPreview;
    // Marks the bitmap as stored one colour after the other, as digital backs do.
    bool LayeredPreview = false;
    // Stands in for the sensor's samples: lossless for a mosaic, else lossy.
    Bytes JpegSensorData;
    // Instead, tiles of that size, row by row, each a JPEG stream of its own.
    std::vector<Bytes> JpegSensorTiles;
    TSize TileSize;
    // The opcodes to run on the sensor's samples, as the file stores their list.
    Bytes SensorOpcodes;
    // Leaves out what makes it a DNG file, so that a plain 16-bit TIFF file with a maker's name remains.
    bool PlainTiff = false;
};

// The sensor data comes last in the file.
Bytes MakeDng(const DngOptions& options = {});

// The middles of a picture's four quarters, with each sample made black or white.
Picture QuartersOf(const Picture& picture);

}  // namespace velk
