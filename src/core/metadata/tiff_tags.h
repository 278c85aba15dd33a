#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/formats/signatures.h"

// The numbers of the TIFF structure, which EXIF blocks and maker notes share with TIFF files.
namespace velk {

inline constexpr size_t kTiffHeaderSize = 8;
inline constexpr size_t kTiffEntrySize = 12;
// A value of up to so many bytes stands in its entry; a longer one stands at the offset that the entry gives.
inline constexpr size_t kTiffInlineSize = 4;

enum class TiffType : uint16_t {
    Byte = 1,
    Ascii,
    Short,
    Long,
    Rational,
    SignedByte,
    Undefined,
    SignedShort,
    SignedLong,
    SignedRational,
    Float,
    Double,
    Directory,
};

// In bytes; a type that nobody has defined counts as 1.
constexpr size_t SizeOf(TiffType type) {
    constexpr std::array<uint8_t, 14> kSizes = {1, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8, 4};
    const auto index = static_cast<size_t>(type);
    return index < kSizes.size() ? kSizes[index] : 1;
}

// The tags of a page. Those that merely describe the picture are in exif_tags.h.
enum TiffTag : uint16_t {
    kTagNewSubfileType = 254,
    kTagImageWidth = 256,
    kTagImageLength = 257,
    kTagBitsPerSample = 258,
    kTagCompression = 259,
    kTagPhotometric = 262,
    kTagFillOrder = 266,
    kTagDocumentName = 269,
    kTagImageDescription = 270,
    kTagStripOffsets = 273,
    kTagOrientation = 274,
    kTagSamplesPerPixel = 277,
    kTagRowsPerStrip = 278,
    kTagStripByteCounts = 279,
    kTagXResolution = 282,
    kTagYResolution = 283,
    kTagPlanarConfig = 284,
    kTagPageName = 285,
    kTagXPosition = 286,
    kTagYPosition = 287,
    kTagT4Options = 292,
    kTagT6Options = 293,
    kTagResolutionUnit = 296,
    kTagPageNumber = 297,
    kTagTransferFunction = 301,
    kTagSoftware = 305,
    kTagArtist = 315,
    kTagPredictor = 317,
    kTagColorMap = 320,
    kTagTileWidth = 322,
    kTagTileLength = 323,
    kTagTileOffsets = 324,
    kTagTileByteCounts = 325,
    kTagCleanFaxData = 327,
    kTagSubIFDs = 330,
    kTagInkSet = 332,
    kTagNumberOfInks = 334,
    kTagDotRange = 336,
    kTagExtraSamples = 338,
    kTagSampleFormat = 339,
    kTagJpegTables = 347,
    kTagJpegProc = 512,
    kTagJpegInterchangeFormat = 513,
    kTagJpegInterchangeFormatLength = 514,
    kTagJpegRestartInterval = 515,
    kTagJpegLosslessPredictors = 517,
    kTagJpegPointTransforms = 518,
    kTagJpegQTables = 519,
    kTagJpegDCTables = 520,
    kTagJpegACTables = 521,
    kTagYCbCrCoefficients = 529,
    kTagYCbCrSubsampling = 530,
    kTagReferenceBlackWhite = 532,
    kTagXmp = 700,
    kTagIptc = 33723,
    kTagExifDirectory = 34665,
    kTagIccProfile = 34675,
    kTagGpsDirectory = 34853,
    kTagTiffEpStandard = 37398,
    kTagDngVersion = 50706,
};

// The values of kTagCompression.
enum class CompressionCode : uint16_t {
    None = 1,
    ModifiedHuffman = 2,
    Group3 = 3,
    Group4 = 4,
    Lzw = 5,
    OldJpeg = 6,
    Jpeg = 7,
    AdobeDeflate = 8,
    PackBits = 32773,
    Deflate = 32946,
};

// The values of kTagPhotometric.
enum class PhotometricCode : uint16_t {
    WhiteIsZero = 0,
    BlackIsZero = 1,
    Rgb = 2,
    Palette = 3,
    TransparencyMask = 4,
    Cmyk = 5,
    YCbCr = 6,
    CieLab = 8,
    ColorFilterArray = 32803,
    LinearRaw = 34892,
};

inline constexpr int kPlanarChunky = 1, kPlanarSeparate = 2;
inline constexpr int kPredictorNone = 1, kPredictorHorizontal = 2;
inline constexpr int kFillOrderHighBitFirst = 1, kFillOrderLowBitFirst = 2;
inline constexpr int kResolutionPerInch = 2, kResolutionPerCentimetre = 3;
inline constexpr int kAssociatedAlpha = 1, kUnassociatedAlpha = 2;
inline constexpr int kT4TwoDimensional = 1 << 0, kT4FillBits = 1 << 2;

}  // namespace velk
