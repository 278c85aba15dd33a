#include "core/metadata/exif_tags.h"

#include <limits>

#include "platform/base/byte_reader.h"

namespace velk {
namespace {

using namespace exif;
using F = ExifFields;

constexpr uint16_t kTagGpsLatitude = 2;
constexpr std::string_view kAssumedGpsVersion = "2.2.0.0";

constexpr ExifTag kPageTags[] = {
    {kTagSoftware, Text{&F::ExifSoftware}},
    {18246, Short{&F::ExifRating, Omit::IfNegative, -1}},
    {40091, WideText{&F::ExifXPTitle}},
    {40092, WideText{&F::ExifXPComment}},
    {40093, WideText{&F::ExifXPAuthor}},
    {40094, WideText{&F::ExifXPKeywords}},
    {40095, WideText{&F::ExifXPSubject}},
    {kTagArtist, Text{&F::ExifArtist}},
    {271, Text{&F::ExifMake}},
    {272, Text{&F::ExifModel}},
    {306, Text{&F::ExifDateTime}},
    {318, Rationals<2>{&F::ExifWhitePoint}},
    {531, Short{&F::ExifYCbCrPositioning}},
    {319, Rationals<6>{&F::ExifPrimaryChromaticities}},
    {kTagYCbCrCoefficients, Rationals<3>{&F::ExifYCbCrCoefficients}},
    {kTagReferenceBlackWhite, Rationals<6>{&F::ExifReferenceBlackWhite}},
    {33432, Text{&F::ExifCopyright}},
};

constexpr ExifTag kExifTags[] = {
    {33434, Rational{&F::ExifExposureTime}},
    {33437, Rational{&F::ExifFNumber}},
    {34850, Short{&F::ExifExposureProgram}},
    {34855, Short{&F::ExifISOSpeedRatings}},
    {36864, InlineText{&F::ExifVersion}},
    {36867, Text{&F::ExifDateTimeOriginal}},
    {36868, Text{&F::ExifDateTimeDigitized}},
    {37122, Rational{&F::ExifCompressedBitsPerPixel}},
    {37377, SignedRational{&F::ExifShutterSpeedValue}},
    {37378, Rational{&F::ExifApertureValue}},
    {37379, SignedRational{&F::ExifBrightnessValue}},
    {37380, SignedRational{&F::ExifExposureBiasValue}},
    {37381, Rational{&F::ExifMaxApertureValue}},
    {37382, Distance{&F::ExifSubjectDistance}},
    {37383, Short{&F::ExifMeteringMode}},
    {37384, Short{&F::ExifLightSource}},
    {37385, Short{&F::ExifFlash}},
    {37386, Rational{&F::ExifFocalLength}},
    {37520, Text{&F::ExifSubsecTime}},
    {37521, Text{&F::ExifSubsecTimeOriginal}},
    {37522, Text{&F::ExifSubsecTimeDigitized}},
    {40960, InlineText{&F::ExifFlashPixVersion, Omit::IfEmpty}},
    {40961, Short{&F::ExifColorSpace}},
    {40962, Short{&F::ExifPixelXDimension}},
    {40963, Short{&F::ExifPixelYDimension}},
    {40964, Text{&F::ExifRelatedSoundFile}},
    {41486, Rational{&F::ExifFocalPlaneXResolution}},
    {41487, Rational{&F::ExifFocalPlaneYResolution}},
    {41488, Short{&F::ExifFocalPlaneResolutionUnit}},
    {41493, Rational{&F::ExifExposureIndex}},
    {41495, Short{&F::ExifSensingMethod}},
    {41728, Short{&F::ExifFileSource}},
    {41729, Short{&F::ExifSceneType}},
    {37510, CodedText{&F::ExifUserCommentCode, &F::ExifUserComment}},
    {41986, Short{&F::ExifExposureMode, Omit::IfMinusOne}},
    {41987, Short{&F::ExifWhiteBalance, Omit::IfMinusOne}},
    {41988, Rational{&F::ExifDigitalZoomRatio, Omit::IfMinusOne}},
    {41989, Short{&F::ExifFocalLengthIn35mmFilm, Omit::IfMinusOne}},
    {41990, Short{&F::ExifSceneCaptureType, Omit::IfMinusOne}},
    {41991, Short{&F::ExifGainControl, Omit::IfMinusOne}},
    {41992, Short{&F::ExifContrast, Omit::IfMinusOne}},
    {41993, Short{&F::ExifSaturation, Omit::IfMinusOne}},
    {41994, Short{&F::ExifSharpness, Omit::IfMinusOne}},
    {41996, Short{&F::ExifSubjectDistanceRange, Omit::IfMinusOne}},
    {42016, Text{&F::ExifImageUniqueID}},
    {37500, MakerNote{&F::ExifMakerNote}},
};

constexpr ExifTag kGpsTags[] = {
    {0, DottedBytes{&F::GpsVersionID}},
    {1, InlineText{&F::GpsLatitudeRef}},
    {kTagGpsLatitude, Angle{{&F::GpsLatitudeDegrees, &F::GpsLatitudeMinutes, &F::GpsLatitudeSeconds}}},
    {3, InlineText{&F::GpsLongitudeRef}},
    {4, Angle{{&F::GpsLongitudeDegrees, &F::GpsLongitudeMinutes, &F::GpsLongitudeSeconds}}},
    {5, DecimalByte{&F::GpsAltitudeRef}},
    {6, Rational{&F::GpsAltitude}},
    {7, Rationals<3>{&F::GpsTimeStamp}},
    {8, Text{&F::GpsSatellites}},
    {9, InlineText{&F::GpsStatus}},
    {10, InlineText{&F::GpsMeasureMode}},
    {11, Rational{&F::GpsDOP}},
    {12, InlineText{&F::GpsSpeedRef}},
    {13, Rational{&F::GpsSpeed}},
    {14, InlineText{&F::GpsTrackRef}},
    {15, Rational{&F::GpsTrack}},
    {16, InlineText{&F::GpsImgDirectionRef}},
    {17, Rational{&F::GpsImgDirection}},
    {18, Text{&F::GpsMapDatum}},
    {19, InlineText{&F::GpsDestLatitudeRef}},
    {20, Angle{{&F::GpsDestLatitudeDegrees, &F::GpsDestLatitudeMinutes, &F::GpsDestLatitudeSeconds}}},
    {21, InlineText{&F::GpsDestLongitudeRef}},
    {22, Angle{{&F::GpsDestLongitudeDegrees, &F::GpsDestLongitudeMinutes, &F::GpsDestLongitudeSeconds}}},
    {23, InlineText{&F::GpsDestBearingRef}},
    {24, Rational{&F::GpsDestBearing}},
    {25, InlineText{&F::GpsDestDistanceRef}},
    {26, Rational{&F::GpsDestDistance}},
    {29, Text{&F::GpsDateStamp}},
};

// Reads one tag into its field.
struct TagReader {
    const TTIFFDirectory& From;
    uint16_t Tag;
    ExifFields& To;

    void operator()(const Short& coding) const { To.*coding.Field = TIFFReadIntTag(From, Tag, coding.IfAbsent); }
    void operator()(const Text& coding) const { To.*coding.Field = TIFFReadStringTag(From, Tag); }
    void operator()(const InlineText& coding) const { To.*coding.Field = TIFFReadStringTag(From, Tag); }
    void operator()(const WideText& coding) const { To.*coding.Field = TIFFReadWideTag(From, Tag); }
    void operator()(const Rational& coding) const { To.*coding.Field = TIFFReadRationalTag(From, Tag); }
    void operator()(const MakerNote& coding) const { To.*coding.Field = TIFFReadMakerNote(From, Tag); }

    void operator()(const SignedRational& coding) const {
        To.*coding.Field = TIFFReadRationalTag(From, Tag, RationalSign::Signed);
    }
    void operator()(const Distance& coding) const {
        const TiffEntry* entry = TIFFFindTag(From, Tag);
        const Bytes numerator = entry != nullptr ? From.ValueOf(*entry, sizeof(uint32_t)) : Bytes();
        const bool infinite = numerator.size() == sizeof(uint32_t) &&
                              ByteReader(numerator).Read<uint32_t>(From.Order) == Distance::kInfinite;
        To.*coding.Field = infinite ? std::numeric_limits<double>::infinity() : TIFFReadRationalTag(From, Tag);
    }
    template <size_t Count>
    void operator()(const Rationals<Count>& coding) const {
        for (size_t i = 0; i < Count; ++i) (To.*coding.Field)[i] = TIFFReadRationalItem(From, Tag, i);
    }
    void operator()(const Angle& coding) const {
        for (size_t i = 0; i < coding.Fields.size(); ++i) To.*coding.Fields[i] = TIFFReadRationalItem(From, Tag, i);
    }
    void operator()(const DottedBytes& coding) const {
        To.*coding.Field = BytesToDottedString(AsBytes(TIFFReadStringTag(From, Tag)));
    }
    void operator()(const DecimalByte& coding) const {
        To.*coding.Field = std::to_string(TIFFReadIntTag(From, Tag, 0));
    }
    void operator()(const CodedText& coding) const {
        const std::string text = TIFFReadStringTag(From, Tag);
        To.*coding.Code = text.substr(0, CodedText::kCodeSize);
        To.*coding.Field = text.substr((To.*coding.Code).size());
    }
};

}  // namespace

std::span<const ExifTag> ExifTagsOf(ExifDirectory directory) {
    switch (directory) {
        case ExifDirectory::Page: return kPageTags;
        case ExifDirectory::Exif: return kExifTags;
        case ExifDirectory::Gps: return kGpsTags;
    }
    return {};
}

void ReadExifTags(const TTIFFDirectory& directory, ExifDirectory kind, ExifFields& fields) {
    for (const ExifTag& tag : ExifTagsOf(kind)) std::visit(TagReader{directory, tag.Id, fields}, tag.Coding);
    // Many phones give a position and no version, and without a version it would be neither reported nor saved.
    if (kind == ExifDirectory::Gps && fields.GpsVersionID.empty() && TIFFFindTag(directory, kTagGpsLatitude) != nullptr)
        fields.GpsVersionID = kAssumedGpsVersion;
}

}  // namespace velk
