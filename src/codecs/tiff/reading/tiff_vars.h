#pragma once

#include "core/metadata/tiff_directory.h"
#include "platform/graphics/color.h"

namespace velk {

// What the directory of one page says about its pixels.
struct TTIFFVars {
    // For each of up to seven samples.
    using JpegList = std::array<uint32_t, 7>;

    int ImageWidth, ImageLength;
    int SamplesPerPixel, BitsPerSample;
    int RowsPerStrip;
    int TileWidth, TileLength;
    PhotometricCode Photometric;
    uint16_t PlanarConfig;
    uint16_t Orientation;
    CompressionCode Compression;
    std::vector<uint32_t> StripOffsets, StripByteCounts;
    std::vector<uint32_t> TileOffsets, TileByteCounts;
    std::vector<Bgr> ColorMap;
    std::vector<std::array<uint16_t, 3>> TransferFunction;
    int ResolutionUnit;
    double XResolution, YResolution;
    int Predictor;
    Bytes JPEGTables;
    int T4Options, T6Options;
    int FillOrder;
    double XPosition, YPosition;
    std::string DocumentName, ImageDescription, PageName;
    std::array<uint32_t, 2> PageNumber;
    std::string Software;
    int InkSet, NumberOfInks;
    std::array<uint32_t, 8> DotRange;
    std::string Artist;
    std::array<uint32_t, 2> YCbCrSubsampling;
    int JPEGProc;
    uint32_t JPEGInterchangeFormat, JPEGInterchangeFormatLength;
    int JPEGRestartInterval;
    JpegList JPEGLosslessPredictors, JPEGPointTransforms, JPEGQTables, JPEGDCTables, JPEGACTables;
    ByteOrder Order;
    std::vector<uint32_t> ExtraSamples;

    bool IsTiled() const { return TileWidth > 0 || TileLength > 0; }
    bool IsFaxCoded() const {
        return Compression >= CompressionCode::ModifiedHuffman && Compression <= CompressionCode::Group4;
    }
    bool IsGray() const {
        return Photometric == PhotometricCode::WhiteIsZero || Photometric == PhotometricCode::BlackIsZero;
    }
    bool Has(int samples, int bits) const { return SamplesPerPixel == samples && BitsPerSample == bits; }
};

// Throws EBadData for samples of different depths. Where a single tile is wanted, the page is as large as that.
TTIFFVars ReadTIFFVars(const TTIFFDirectory& page, bool singleTile);

}  // namespace velk
