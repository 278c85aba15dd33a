/*
 * Turns the tags of one loaded page into fields of the image record. Pixel and document facts come
 * from the values already parsed into TTIFFVars, while the IPTC, XMP, ICC and EXIF data are looked
 * up in the directory itself. The page's own EXIF tags are read before the EXIF and GPS
 * directories that it points to, so these have the last word on a field that both set.
 */
#include "codecs/tiff/reading/page_description.h"

#include "core/metadata/exif_tags.h"
#include "core/params/settings.h"
#include "platform/base/numbers.h"

namespace velk {
namespace {

TTiffCompression CompressionOf(const TTIFFVars& vars) {
    switch (vars.Compression) {
        case CompressionCode::None: return TTiffCompression::None;
        case CompressionCode::ModifiedHuffman: return TTiffCompression::ModifiedHuffman;
        // One code covers two codings, and a bit of the T4 options tells them apart.
        case CompressionCode::Group3:
            return (vars.T4Options & kT4TwoDimensional) != 0 ? TTiffCompression::Group3TwoDimensional
                                                             : TTiffCompression::Group3OneDimensional;
        case CompressionCode::Group4: return TTiffCompression::Group4;
        case CompressionCode::Lzw: return TTiffCompression::Lzw;
        case CompressionCode::OldJpeg: return TTiffCompression::OldJpeg;
        case CompressionCode::Jpeg: return TTiffCompression::Jpeg;
        case CompressionCode::PackBits: return TTiffCompression::PackBits;
        case CompressionCode::Deflate: return TTiffCompression::Deflate;
        case CompressionCode::AdobeDeflate: return TTiffCompression::AdobeDeflate;
    }
    // Reached by a number from the file that matches no case above.
    return TTiffCompression::Unknown;
}

std::optional<TTiffPhotometric> PhotometricOf(const TTIFFVars& vars) {
    // The cast keeps the number, so both enums must number their values alike up to YCbCr.
    if (vars.Photometric <= PhotometricCode::YCbCr) return static_cast<TTiffPhotometric>(vars.Photometric);
    if (vars.Photometric == PhotometricCode::CieLab) return TTiffPhotometric::CieLab;
    return std::nullopt;
}

void DescribePixels(const TTIFFVars& vars, TImageParams& params) {
    params.BitsPerSample = vars.BitsPerSample;
    params.SamplesPerPixel = vars.SamplesPerPixel;
    params.Width = params.OriginalWidth = vars.ImageWidth;
    params.Height = params.OriginalHeight = vars.ImageLength;
    params.SetOrientation(vars.Orientation);
    params.LastPalette = vars.ColorMap;
    params.TiffByteOrderII = vars.Order == ByteOrder::Little;
    params.TiffCompression = CompressionOf(vars);
    // A photometric code without a counterpart leaves the field as it was.
    params.TiffPhotometric = PhotometricOf(vars).value_or(params.TiffPhotometric);
    params.TiffPlanarConfig = vars.PlanarConfig;
    params.TiffFillOrder = vars.FillOrder;
}

void DescribeDocument(const TTIFFVars& vars, TImageParams& params) {
    params.TiffDocumentName = vars.DocumentName;
    params.TiffImageDescription = vars.ImageDescription;
    params.TiffPageName = vars.PageName;
    params.TiffPageNumber = static_cast<int>(vars.PageNumber[0]);
    params.TiffPageCount = static_cast<int>(vars.PageNumber[1]);

    // Resolutions are brought to dots per inch: 118.11 per centimetre times 2.54 is about 300. Any
    // other unit, even none, is taken as inches.
    const double unitsPerInch = vars.ResolutionUnit == kResolutionPerCentimetre ? 2.54 : 1;
    // The test is on the rounded value, so a missing resolution of 0 and a tiny one such as 0.4
    // both take the default.
    const auto dpiOr = [](double resolution, int fallback) {
        return Round(resolution) != 0 ? Round(resolution) : fallback;
    };
    params.ExifResolutionUnit = vars.ResolutionUnit;
    params.ExifXResolution = vars.XResolution * unitsPerInch;
    params.ExifYResolution = vars.YResolution * unitsPerInch;
    params.DpiX = dpiOr(params.ExifXResolution, DefaultDpiX);
    params.DpiY = dpiOr(params.ExifYResolution, DefaultDpiY);
    params.TiffXPos = Trunc(vars.XPosition * unitsPerInch);
    params.TiffYPos = Trunc(vars.YPosition * unitsPerInch);
}

void TIFFReadIPTCTag(const TTIFFDirectory& page, TImageParams& params) {
    // Cleared first, so that a record used for another page before doesn't keep that page's data
    // when this one has no such tag.
    params.IptcInfo.ClearAll();
    if (const TiffEntry* entry = TIFFFindTag(page, kTagIptc)) params.IptcInfo.LoadFromBlock(page.ValueOf(*entry));
}

void TIFFReadXMPTag(const TTIFFDirectory& page, TImageParams& params) {
    params.XmpPacket.clear();
    const TiffEntry* entry = TIFFFindTag(page, kTagXmp);
    // The packet is text kept as bytes. An entry of any other type counts as absent and leaves the
    // field empty.
    if (entry != nullptr && (entry->Type == TiffType::Byte || entry->Type == TiffType::Undefined))
        params.XmpPacket = AsText(page.ValueOf(*entry));
}

void TIFFReadICCTag(const TTIFFDirectory& page, TImageParams& params) {
    // An absent or empty tag doesn't touch the record's profile.
    if (const Bytes profile = TIFFReadTagBytes(page, kTagIccProfile); !profile.empty())
        params.GetInputICC().LoadFromBytes(profile);
}

// True when the page points to such a directory, whether or not it can be loaded.
bool ReadSubDirectory(const TTIFFDirectory& page, uint16_t tag, ExifDirectory kind, TImageParams& params) {
    const auto offset = static_cast<uint32_t>(TIFFReadIntTag(page, tag, 0));
    // Without a pointer ReadExifTags still runs, on an empty directory, so the record goes through
    // it for each kind of directory whatever the page holds.
    ReadExifTags(offset != 0 ? TIFFLoadDirectory(page, offset) : TTIFFDirectory(), kind, params);
    return offset != 0;
}

}  // namespace

void DescribeTIFFPage(const TTIFFDirectory& page, const TTIFFVars& vars, TImageParams& params) {
    DescribePixels(vars, params);
    DescribeDocument(vars, params);
    TIFFReadIPTCTag(page, params);
    TIFFReadXMPTag(page, params);
    TIFFReadICCTag(page, params);
    ReadExifTags(page, ExifDirectory::Page, params);
    // Only the EXIF pointer sets the flag. GPS data alone doesn't, and nothing here clears it.
    if (ReadSubDirectory(page, kTagExifDirectory, ExifDirectory::Exif, params)) params.ExifHasData = true;
    ReadSubDirectory(page, kTagGpsDirectory, ExifDirectory::Gps, params);
}

}  // namespace velk
