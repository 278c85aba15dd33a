/*
 * Holds the options and findings of the image formats in plain structs, whose member initialisers
 * are the defaults. TImageParams inherits from all of them, so a field name that stood in two
 * structs would be ambiguous there; the format prefixes prevent that.
 * TImageParams::SetDefaultParams resets a listed struct by assigning an empty value to it, so a
 * new field needs its default here and no further code.
 */
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/metadata/marker_list.h"
#include "platform/graphics/color.h"
#include "platform/graphics/geometry.h"
#include "platform/system/process.h"

// What each format's reader reports and its writer obeys, with the defaults. TImageParams is all of these together.
namespace velk {

enum class TJpegColorSpace : uint8_t { Rgb, Gray, YCbCr, Cmyk, Ycck };
enum class TJpegDCTMethod : uint8_t { IntegerSlow, IntegerFast, Float };
enum class TJpegSubsampling : uint8_t { TwoByOne, TwoByTwo, None };

// Automatic is the strongest reduction that still gives the record's Width or Height.
enum class TScaleCode : uint8_t { Automatic, Full, Half, Quarter, Eighth };

struct JpegFields {
    TJpegColorSpace JpegColorSpace = TJpegColorSpace::YCbCr;
    int JpegQuality = 80;
    TJpegDCTMethod JpegDCTMethod = TJpegDCTMethod::IntegerSlow;
    TJpegSubsampling JpegChromaSubsampling = TJpegSubsampling::TwoByTwo;
    bool JpegOptimalHuffman = false;
    int JpegSmooth = 0;
    bool JpegProgressive = false;
    TScaleCode JpegScale = TScaleCode::Full;
    // TImageParams::ResetEXIF deletes the EXIF block from this list, and ClearAll empties the
    // list.
    TMarkerList JpegMarkerList;
    int JpegScaleUsed = 1;
    bool JpegApplyOrientation = false;
    // Twin of GeneralFields::GetExifThumbnail. SetGetExifThumbnail sets both, while an assignment
    // to one leaves the other as it was.
    bool JpegGetExifThumbnail = false;
};

// These are not the numbers in the file and must be mapped, not cast: None is 0 here but 1 in
// CompressionCode, and the single code Group3 is two values here.
enum class TTiffCompression : uint8_t {
    None,
    ModifiedHuffman,
    Group3OneDimensional,
    Group3TwoDimensional,
    Group4,
    Lzw,
    OldJpeg,
    Jpeg,
    PackBits,
    Deflate,       // Tag value 32946.
    AdobeDeflate,  // Tag value 8.
    Unknown,
};

// The values equal PhotometricCode from 0 to 6 only: CieLab is 7 here and 8 in the file.
enum class TTiffPhotometric : uint8_t { WhiteIsZero, BlackIsZero, Rgb, Palette, TransparencyMask, Cmyk, YCbCr, CieLab };

struct TiffFields {
    TTiffCompression TiffCompression = TTiffCompression::None;
    // One of the six indexes that TImageParams::SetImageIndex sets together.
    int TiffImageIndex = 0;
    int TiffSubIndex = -1;
    TTiffPhotometric TiffPhotometric = TTiffPhotometric::Rgb;
    // The numbers of the tag itself: 1 is kPlanarChunky, 2 is kPlanarSeparate.
    int TiffPlanarConfig = 1;
    int TiffXPos = 0, TiffYPos = 0;
    int TiffTileIndex = -1;
    std::string TiffDocumentName, TiffImageDescription, TiffPageName;
    int TiffPageNumber = -1, TiffPageCount = -1;
    // Kept equal to ExifOrientation by TImageParams::SetOrientation; 1 is the upright default.
    int TiffOrientation = 1;
    bool TiffApplyOrientation = false;
    int TiffJpegQuality = 80;
    TJpegColorSpace TiffJpegColorSpace = TJpegColorSpace::YCbCr;
    int TiffZipLevel = 1;
    // SetImageCount writes this, GifImageCount and the general ImageCount together.
    int TiffImageCount = 0;
    int TiffFillOrder = 1;
    bool TiffByteOrderII = true;
};

enum class TGifDisposal : uint8_t { Unspecified, Keep, RestoreBackground, RestorePrevious };

struct GifFields {
    std::string GifVersion = "GIF89a";
    int GifImageIndex = 0;
    int GifXPos = 0, GifYPos = 0;
    int GifDelay = 0;  // In hundredths of a second.
    bool GifTransparent = false;
    Bgr GifTranspColor = kBlack;
    bool GifInterlaced = false;
    int GifWinWidth = 0, GifWinHeight = 0;
    Bgr GifBackground = kBlack;
    int GifRatio = 0;
    std::vector<std::string> GifComments;
    TGifDisposal GifDisposal = TGifDisposal::RestoreBackground;
    int GifImageCount = 0;
};

struct PcxFields {
    int PcxVersion = 5;
    uint8_t PcxEncoding = 1;
    int DcxImageIndex = 0;
};

enum class TBmpVersion : uint8_t { Version4Or5, Windows3, Os2Version1, Os2Version2 };
enum class TBmpCompression : uint8_t { None, RunLength };

struct BmpFields {
    TBmpVersion BmpVersion = TBmpVersion::Windows3;
    TBmpCompression BmpCompression = TBmpCompression::None;
    bool BmpHandleAlpha = false;
};

struct IconFields {
    int IcoImageIndex = 0;
    Bgr IcoBackground = kWhite;
    // Only the first element is given, and the other 15 are value-initialised. The same holds for
    // the bit counts below, which start as 8 and then fifteen zeros.
    std::array<TSize, 16> IcoSizes{{{64, 64}}};
    std::array<int, 16> IcoBitCounts{8};
    int CurImageIndex = 0;
    int CurHotX = 0, CurHotY = 0;
    Bgr CurBackground = kWhite;
};

struct TargaFields {
    int TgaXPos = 0, TgaYPos = 0;
    bool TgaCompressed = true;
    std::string TgaImageName, TgaAuthor, TgaJobName;
    // Evaluated anew whenever a record is constructed or reset, so it is the date of that moment.
    double TgaDate = CurrentDate();
    Bgr TgaTranspColor = kBlack;
    double TgaAspectRatio = 1;
    double TgaGamma = 2.2;
    bool TgaGrayscale = false;
};

// Not among the structs that SetDefaultParams assigns; the comments go because it calls ClearAll.
// A further field here would keep its value through a reset.
struct PortableMapFields {
    std::vector<std::string> PxmComments;
};

enum class TChannelOrder : uint8_t { Rgb, Bgr };

struct RawPixelFields {
    TChannelOrder RawChannelOrder = TChannelOrder::Rgb;
    bool RawPlanar = false;
    int RawRowAlign = 8;  // In bits.
    int RawHeaderSize = 0;
};

}  // namespace velk
