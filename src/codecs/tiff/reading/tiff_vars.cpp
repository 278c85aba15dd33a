/*
 * Turns the tags of one TIFF directory into a TTIFFVars record, with a default for each number
 * that the file leaves out, so that later steps can work from plain values. ReadTIFFVars passes
 * one zeroed record through four readers, and their order counts. ReadSamples has to come before
 * ReadCoding, which sizes its JPEG lists by the number of samples. Its own tables in turn depend
 * on the depth that it has just read. The last step corrects the photometric code, for which it
 * needs the sample layout and the compression.
 */
#include "codecs/tiff/reading/tiff_vars.h"

namespace velk {
namespace {

constexpr size_t kMaxExtraSamples = 10;
// A table holds 3 << bits values, so this keeps it to 196608 of them.
constexpr int kMaxTableBits = 16;
constexpr uint32_t kDefaultSubsampling = 2;

// Gives a fixed number of items, where those beyond the limit or missing from the file stay 0. The
// smaller of limit and Count is asked for because the copy has no bound of its own.
template <size_t Count>
std::array<uint32_t, Count> ItemsOf(const TTIFFDirectory& page, uint16_t tag, size_t limit = Count) {
    std::array<uint32_t, Count> items{};
    std::ranges::copy(TIFFReadIntArray(page, tag, std::min(limit, Count)), items.begin());
    return items;
}

// One depth stands for all samples: 8, 8, 8 gives 8, while 5, 6, 5 throws. Without the tag the
// depth is 1, as in a plain bilevel page.
int TIFFReadBitsPerSample(const TTIFFDirectory& page) {
    const std::vector<uint32_t> depths = TIFFReadIntArray(page, kTagBitsPerSample);
    if (depths.empty()) return TIFFReadIntTag(page, kTagBitsPerSample, 1);
    Require(std::ranges::count(depths, depths[0]) == std::ssize(depths), "TIFF samples differ in depth");
    return static_cast<uint16_t>(depths[0]);
}

// Three values for each that a sample can have, those that the file lacks as 0; none when the tag is absent.
std::vector<uint32_t> ReadSampleTable(const TTIFFDirectory& page, uint16_t tag, int bits) {
    // The depth comes from the file, so it is checked before it serves as a shift count. Depths
    // such as 32 get no table.
    if (TIFFFindTag(page, tag) == nullptr || bits < 0 || bits > kMaxTableBits) return {};
    const size_t count = size_t{3} << bits;
    // At 8 bits this asks for 768 values. A shorter table is then padded, so callers may index all
    // three thirds without a check.
    std::vector<uint32_t> values = TIFFReadIntArray(page, tag, count);
    values.resize(count);
    return values;
}

// The file stores all reds, then all greens, then all blues. At 4 bits there are 48 values for 16
// colors, and the blue of color 2 is value 2 * 16 + 2 = 34. One value above 255 makes the whole
// map count as 16-bit, so that 65535 becomes 255. Without a table the map is empty.
std::vector<Bgr> TIFFReadColorMap(const TTIFFDirectory& page, int bits) {
    const std::vector<uint32_t> values = ReadSampleTable(page, kTagColorMap, bits);
    // Old writers put 8-bit values where 16-bit ones belong.
    const int shift = std::ranges::any_of(values, [](uint32_t value) { return value > UINT8_MAX; }) ? 8 : 0;
    std::vector<Bgr> colors(values.size() / 3);
    const auto level = [&](size_t channel, size_t i) {
        return static_cast<uint8_t>(values[channel * colors.size() + i] >> shift);
    };
    for (size_t i = 0; i < colors.size(); ++i) colors[i] = MakeRGB(level(0, i), level(1, i), level(2, i));
    return colors;
}

std::vector<std::array<uint16_t, 3>> TIFFReadTransferFunction(const TTIFFDirectory& page, int bits) {
    const std::vector<uint32_t> values = ReadSampleTable(page, kTagTransferFunction, bits);
    std::vector<std::array<uint16_t, 3>> function(values.size() / 3);
    for (size_t i = 0; i < values.size(); ++i) function[i / 3][i % 3] = static_cast<uint16_t>(values[i]);
    return function;
}

// For a single tile the tile's size takes the place of the picture's, so a 256 by 256 tile of a
// 4000 by 3000 page reads as a page of 256 by 256. Absent tile tags give -1, which IsTiled takes
// as no tiles.
void ReadGeometry(const TTIFFDirectory& page, bool singleTile, TTIFFVars& vars) {
    vars.TileWidth = TIFFReadIntTag(page, kTagTileWidth, -1);
    vars.TileLength = TIFFReadIntTag(page, kTagTileLength, -1);
    vars.ImageWidth = singleTile ? vars.TileWidth : TIFFReadIntTag(page, kTagImageWidth, 0);
    vars.ImageLength = singleTile ? vars.TileLength : TIFFReadIntTag(page, kTagImageLength, 0);
    vars.RowsPerStrip = TIFFReadIntTag(page, kTagRowsPerStrip, 0);
    // An absent, zero or too large value means one strip for the whole page: with 100 rows, 0 and
    // 500 both become 100, and 64 stays. This needs ImageLength, so it follows the choice above.
    if (vars.RowsPerStrip < 1 || vars.RowsPerStrip > vars.ImageLength) vars.RowsPerStrip = vars.ImageLength;
    vars.Orientation = TIFFReadIntTag(page, kTagOrientation, 1);
    vars.StripOffsets = TIFFReadIntArray(page, kTagStripOffsets);
    vars.StripByteCounts = TIFFReadIntArray(page, kTagStripByteCounts);
    vars.TileOffsets = TIFFReadIntArray(page, kTagTileOffsets);
    vars.TileByteCounts = TIFFReadIntArray(page, kTagTileByteCounts);
}

void ReadSamples(const TTIFFDirectory& page, TTIFFVars& vars) {
    vars.Order = page.Order;
    vars.SamplesPerPixel = TIFFReadIntTag(page, kTagSamplesPerPixel, 1);
    // Must be set before the two tables below, whose length follows from it.
    vars.BitsPerSample = TIFFReadBitsPerSample(page);
    // An absent tag becomes Rgb here, and ReadTIFFVars may still change that once the compression
    // is known.
    vars.Photometric =
        static_cast<PhotometricCode>(TIFFReadIntTag(page, kTagPhotometric, static_cast<int>(PhotometricCode::Rgb)));
    vars.PlanarConfig = TIFFReadIntTag(page, kTagPlanarConfig, kPlanarChunky);
    vars.ExtraSamples = TIFFReadIntArray(page, kTagExtraSamples, kMaxExtraSamples);
    vars.ColorMap = TIFFReadColorMap(page, vars.BitsPerSample);
    vars.TransferFunction = TIFFReadTransferFunction(page, vars.BitsPerSample);
    vars.InkSet = TIFFReadIntTag(page, kTagInkSet, 1);
    vars.NumberOfInks = TIFFReadIntTag(page, kTagNumberOfInks, 4);
    vars.DotRange = ItemsOf<8>(page, kTagDotRange);
    vars.YCbCrSubsampling = ItemsOf<2>(page, kTagYCbCrSubsampling);
    // No factor stays 0, whether the tag is absent or states it: 0, 0 becomes 2, 2, and 1, 0
    // becomes 1, 2.
    std::ranges::replace(vars.YCbCrSubsampling, 0U, kDefaultSubsampling);
}

void ReadCoding(const TTIFFDirectory& page, TTIFFVars& vars) {
    vars.Compression =
        static_cast<CompressionCode>(TIFFReadIntTag(page, kTagCompression, static_cast<int>(CompressionCode::None)));
    vars.Predictor = TIFFReadIntTag(page, kTagPredictor, kPredictorNone);
    vars.T4Options = TIFFReadIntTag(page, kTagT4Options, 0);
    vars.T6Options = TIFFReadIntTag(page, kTagT6Options, 0);
    vars.FillOrder = TIFFReadIntTag(page, kTagFillOrder, kFillOrderHighBitFirst);

    // The number of samples is raised to 0 before it turns into an unsigned limit, where -1 would
    // be huge. Three samples fill three items and leave four at 0, and nine are cut to seven by
    // ItemsOf.
    const auto perSample = [&](uint16_t tag) { return ItemsOf<7>(page, tag, std::max(vars.SamplesPerPixel, 0)); };
    vars.JPEGTables = TIFFReadTagBytes(page, kTagJpegTables);
    vars.JPEGProc = TIFFReadIntTag(page, kTagJpegProc, 0);
    vars.JPEGInterchangeFormat = TIFFReadIntTag(page, kTagJpegInterchangeFormat, 0);
    vars.JPEGInterchangeFormatLength = TIFFReadIntTag(page, kTagJpegInterchangeFormatLength, 0);
    vars.JPEGRestartInterval = TIFFReadIntTag(page, kTagJpegRestartInterval, 0);
    vars.JPEGLosslessPredictors = perSample(kTagJpegLosslessPredictors);
    vars.JPEGPointTransforms = perSample(kTagJpegPointTransforms);
    vars.JPEGQTables = perSample(kTagJpegQTables);
    vars.JPEGDCTables = perSample(kTagJpegDCTables);
    vars.JPEGACTables = perSample(kTagJpegACTables);
}

void ReadDescription(const TTIFFDirectory& page, TTIFFVars& vars) {
    vars.ResolutionUnit = TIFFReadIntTag(page, kTagResolutionUnit, kResolutionPerInch);
    vars.XResolution = TIFFReadRationalTag(page, kTagXResolution);
    vars.YResolution = TIFFReadRationalTag(page, kTagYResolution);
    // Our own writer puts a negative position in an unsigned tag.
    vars.XPosition = TIFFReadRationalTag(page, kTagXPosition, RationalSign::Signed);
    vars.YPosition = TIFFReadRationalTag(page, kTagYPosition, RationalSign::Signed);
    vars.DocumentName = TIFFReadStringTag(page, kTagDocumentName);
    vars.ImageDescription = TIFFReadStringTag(page, kTagImageDescription);
    vars.PageName = TIFFReadStringTag(page, kTagPageName);
    // An absent tag gives 0, 0, which can't be told from a stored 0, 0.
    vars.PageNumber = ItemsOf<2>(page, kTagPageNumber);
    vars.Software = TIFFReadStringTag(page, kTagSoftware);
    vars.Artist = TIFFReadStringTag(page, kTagArtist);
}

}  // namespace

// The correction at the end works on one sample of one bit that is marked Rgb, by default or by
// the file itself. It applies to uncompressed and fax-coded data, so such a page in LZW stays Rgb.
TTIFFVars ReadTIFFVars(const TTIFFDirectory& page, bool singleTile) {
    TTIFFVars vars{};
    ReadGeometry(page, singleTile, vars);
    ReadSamples(page, vars);
    ReadCoding(page, vars);
    ReadDescription(page, vars);
    // Fax software often leaves the interpretation out, and the default cannot be meant for one bit.
    if (vars.Has(1, 1) && vars.Photometric == PhotometricCode::Rgb &&
        (vars.Compression == CompressionCode::None || vars.IsFaxCoded()))
        vars.Photometric = PhotometricCode::WhiteIsZero;
    return vars;
}

}  // namespace velk
