/*
 * Builds small TIFF and DNG files in memory: a four-colour scene becomes sensor samples, tag
 * directories describe them, and an optional preview goes in front. MakeDng settles where the
 * picture data will lie beforehand, so the directories can name those places before the data is
 * written. Describe, SensorFields and CameraFields gather tags in maps; Append lays a map out and
 * returns its offset. A directory must therefore be appended before the pointer to it can be
 * filled in.
 */
#include "support/dng.h"

#include <map>

#include "core/metadata/tiff_tags.h"
#include "platform/base/byte_writer.h"

namespace velk {
namespace {

using TiffType::Ascii, TiffType::Byte, TiffType::Long, TiffType::Rational, TiffType::Short, TiffType::SignedRational,
    TiffType::Undefined;

struct Field {
    TiffType Type;
    std::vector<int> Numbers;  // Two for each rational.
};
using Directory = std::map<uint16_t, Field>;

// The sample of a fully lit green filter; white gives 30000 through red and 48000 through blue.
constexpr int kWhiteLevel = 60000;
// In tenths: what each colour filter passes of white.
constexpr int kNeutral[] = {5, 10, 8};

Field Text(std::string_view text) {
    Field field{Ascii, {text.begin(), text.end()}};
    // TIFF counts the closing zero as part of the text.
    field.Numbers.push_back(0);
    return field;
}

Bytes Encode(const Field& field) {
    ByteWriter out;
    for (const int number : field.Numbers) {
        // Negative numbers, as in the colour matrix, keep their two's complement bits in the
        // 32-bit case.
        field.Type <= Ascii || field.Type == Undefined ? out.U8(number)
        : field.Type == Short                          ? out.U16LE(number)
                                                       : out.U32LE(number);
    }
    return out.Finish();
}

// Gives the directory's offset.
int Append(ByteWriter& file, const Directory& directory) {
    // Entries are collected apart while long values go straight into the file, so a directory
    // follows its values. The map hands out the tags in ascending order, as TIFF requires.
    ByteWriter entries;
    for (const auto& [tag, field] : directory) {
        const Bytes value = Encode(field);
        entries.U16LE(tag)
            .U16LE(static_cast<uint16_t>(field.Type))
            .U32LE(field.Numbers.size() / (field.Type >= Rational ? 2 : 1));
        // Up to four bytes stay inside the entry: two shorts fit, but the three bit depths of a
        // colour picture take six and go elsewhere.
        if (value.size() <= 4) {
            entries.Append(value).Zeros(4 - value.size());
        } else {
            // An offset counts from the writer's first byte, so the writer must hold the file from
            // its beginning.
            entries.U32LE(file.AlignTo(2).Size());
            file.Append(value);
        }
    }
    const auto offset = static_cast<int>(file.AlignTo(2).Size());
    // The closing zero says that no directory follows; others are reached through tags.
    file.U16LE(directory.size()).Append(entries.View()).U32LE(0);
    return offset;
}

struct Strip {
    TSize Size;
    int Bits, Samples, Compression, Photometric;
    Bytes Data;
    // When the data is tiles, their size and how long each is.
    TSize TileSize;
    std::vector<int> TileLengths;
};

// The offset is where the strip's data will begin in the finished file. Data without tile lengths
// is described as one strip as high as the picture.
Directory Describe(const Strip& strip, size_t offset) {
    Directory fields = {{256, {Long, {strip.Size.Width}}},
                        {257, {Long, {strip.Size.Height}}},
                        {258, {Short, std::vector(strip.Samples, strip.Bits)}},
                        {259, {Short, {strip.Compression}}},
                        {262, {Short, {strip.Photometric}}},
                        {277, {Short, {strip.Samples}}}};
    if (strip.TileLengths.empty()) {
        fields.insert({{273, {Long, {static_cast<int>(offset)}}},
                       {278, {Long, {strip.Size.Height}}},
                       {279, {Long, {static_cast<int>(strip.Data.size())}}}});
        return fields;
    }
    Field offsets{Long};
    // Tiles lie back to back: from offset 1024, lengths of 100 and 80 give 1024 and 1124.
    for (const int length : strip.TileLengths) {
        offsets.Numbers.push_back(static_cast<int>(offset));
        offset += length;
    }
    fields.insert({{322, {Long, {strip.TileSize.Width}}},
                   {323, {Long, {strip.TileSize.Height}}},
                   {324, offsets},
                   {325, {Long, strip.TileLengths}}});
    return fields;
}

Bytes Expose(const DngOptions& options) {
    const Picture scene = Sketch("RG/BW");
    ByteWriter out;
    for (int y = 0; y < options.Size.Height; ++y) {
        for (int x = 0; x < options.Size.Width; ++x) {
            // Doubling before dividing picks the quarter: at a width of 96, columns 0 to 47 give 0
            // and 48 to 95 give 1.
            const Bgr color = scene.At(2 * x / options.Size.Width, 2 * y / options.Size.Height);
            const int light[] = {color.R, color.G, color.B};
            // The light goes up to 255 and the filters count in tenths, hence 2550. White through
            // red is 255 * 5 * 60000 / 2550 = 30000. The largest product, 153 million, fits an
            // int.
            const auto sample = [&](int filter) { out.U16LE(light[filter] * kNeutral[filter] * kWhiteLevel / 2550); };
            // Even columns of even rows give 0, odd ones of odd rows 2, and the rest 1. This must
            // agree with the pattern 0, 1, 1, 2 in SensorFields.
            if (options.Sensor == DngSensor::Mosaic) sample(x % 2 + y % 2);
            // The middle filter passes all light, so gray samples reach the white level.
            if (options.Sensor == DngSensor::Monochrome) sample(1);
            if (options.Sensor == DngSensor::Linear) std::ranges::for_each(std::array{0, 1, 2}, sample);
        }
    }
    return out.Finish();
}

Strip SensorStrip(const DngOptions& options) {
    const int samples = options.Sensor == DngSensor::Linear ? 3 : 1;
    const int photometric = options.PlainTiff ? 1 : options.Sensor == DngSensor::Mosaic ? 32803 : 34892;
    // Tiles take precedence over JpegSensorData, and both over the drawn scene.
    if (!options.JpegSensorTiles.empty()) {
        Strip tiles{options.Size, 8, samples, 34892, photometric, {}, options.TileSize};
        for (const Bytes& tile : options.JpegSensorTiles) {
            tiles.Data.insert(tiles.Data.end(), tile.begin(), tile.end());
            tiles.TileLengths.push_back(static_cast<int>(tile.size()));
        }
        return tiles;
    }
    if (options.JpegSensorData.empty()) return {options.Size, 16, samples, 1, photometric, Expose(options)};
    // A mosaic's JPEG is declared with 16 bits a sample, that of the other sensors with 8.
    if (options.Sensor == DngSensor::Mosaic) return {options.Size, 16, samples, 7, photometric, options.JpegSensorData};
    return {options.Size, 8, samples, 34892, photometric, options.JpegSensorData};
}

Strip PreviewStrip(const DngOptions& options) {
    // The JPEG's bytes go in as they are, so Preview.Size must match the size inside them.
    if (!options.JpegPreview.empty()) return {options.Preview.Size, 8, 3, 7, 6, options.JpegPreview};
    ByteWriter out;
    // Without a preview this leaves the data empty, by which MakeDng knows to write no preview
    // directory.
    for (const Bgr pixel : options.Preview.Pixels) out.U8(pixel.R).U8(pixel.G).U8(pixel.B);
    return {options.Preview.Size, 8, 3, options.LayeredPreview ? 0 : 1, 2, out.Finish()};
}

// The camera's filters are those of sRGB, dimmed by kNeutral.
Field ColorMatrix() {
    constexpr int kFromXyz[] = {32406, -15372, -4986, -9689, 18758, 415, 557, -2040, 10570};
    Field matrix{SignedRational};
    // The factors are in ten-thousandths and kNeutral in tenths, hence 100000. Each row belongs to
    // one filter: the first number is 32406 * 5 / 100000 = 1.6203.
    for (int i = 0; i < 9; ++i) matrix.Numbers.insert(matrix.Numbers.end(), {kFromXyz[i] * kNeutral[i / 3], 100000});
    return matrix;
}

Directory SensorFields(const DngOptions& options) {
    if (options.PlainTiff) return {};
    Directory fields = {{50717, {Long, {kWhiteLevel}}}, {50718, {Rational, {1, 1, options.PixelHeight, 1}}}};
    if (!options.SensorOpcodes.empty()) {
        fields.insert({51009, {Undefined, {options.SensorOpcodes.begin(), options.SensorOpcodes.end()}}});
    }
    if (options.Sensor == DngSensor::Mosaic) fields.insert({{33421, {Short, {2, 2}}}, {33422, {Byte, {0, 1, 1, 2}}}});
    return fields;
}

Directory CameraFields(const DngOptions& options, ByteWriter& file) {
    // The exposure directory goes into the file at once, because its offset is needed as a value
    // below.
    const int exif = Append(file, {{33434, {Rational, {1, 250}}},
                                   {33437, {Rational, {28, 10}}},
                                   {34855, {Short, {200}}},
                                   {37386, {Rational, {35, 1}}}});
    Directory fields = {
        {271, Text("Velk")}, {272, Text("Test One")}, {274, {Short, {options.Orientation}}}, {34665, {Long, {exif}}}};
    if (options.PlainTiff) return fields;
    fields.insert({50706, {Byte, {1, 4, 0, 0}}});
    // A sensor without colours gets neither a matrix nor a neutral white.
    if (options.Sensor == DngSensor::Monochrome) return fields;
    fields.insert({{50721, ColorMatrix()}, {50728, {Rational, {kNeutral[0], 10, kNeutral[1], 10, kNeutral[2], 10}}}});
    return fields;
}

}  // namespace

Bytes MakeDng(const DngOptions& options) {
    // The directories and their long values must fit in here. Beyond it the padding at the end
    // would reach the next multiple, and the offsets given to Describe would no longer meet the
    // data.
    constexpr size_t kRoomForDirectories = 1024;
    const Strip preview = PreviewStrip(options), sensor = SensorStrip(options);
    ByteWriter file;
    file.Text("II").U16LE(42).U32LE(0);

    // The preview lies before the sensor data, so its length shifts the latter; it is zero without
    // a preview.
    Directory first = Describe(sensor, kRoomForDirectories + preview.Data.size());
    first.merge(SensorFields(options));
    if (!preview.Data.empty()) {
        // With a preview, the sensor's directory is written first and becomes a child, since the
        // preview's directory needs its offset for tag 330.
        const int sensorDirectory = Append(file, first);
        first = Describe(preview, kRoomForDirectories);
        first.insert({{254, {Long, {1}}}, {330, {Long, {sensorDirectory}}}});
    }
    // The camera's tags go to whichever directory comes first. This call also appends to the file,
    // so it must come before that directory is written.
    first.merge(CameraFields(options, file));
    // Fills the link at byte 4, left zero above, now that the first directory's place is known.
    file.Patch<uint32_t>(4, Append(file, first), ByteOrder::Little);
    return file.AlignTo(kRoomForDirectories).Append(preview.Data).Append(sensor.Data).Finish();
}

Picture QuartersOf(const Picture& picture) {
    const auto pure = [](uint8_t sample) -> uint8_t { return sample < 128 ? 0 : 255; };
    Picture quarters{{2, 2}};
    // The points lie at one and three fourths of each side: a 96 by 64 picture is read at (24,
    // 16), (72, 16), (24, 48) and (72, 48), in the row order of the result.
    for (const TPoint quarter : {TPoint{1, 1}, {3, 1}, {1, 3}, {3, 3}}) {
        const Bgr color = picture.At(picture.Size.Width * quarter.X / 4, picture.Size.Height * quarter.Y / 4);
        quarters.Pixels.push_back(MakeRGB(pure(color.R), pure(color.G), pure(color.B)));
    }
    return quarters;
}

}  // namespace velk
