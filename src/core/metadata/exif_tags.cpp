/*
 * Maps tag numbers to ExifFields members through three constant tables, one for each kind of
 * directory, and reads a TIFF directory into the record by them. ReadExifTags goes through a table
 * and not through the file, so tags that the table lacks are passed over. For each entry it
 * records whether the file has the tag, then lets TagReader decode the value as the entry's coding
 * says; rationals also leave their fractions in ExifHeld for writing back.
 */
#include "core/metadata/exif_tags.h"

#include <limits>

namespace velk {
namespace {

using namespace exif;
using F = ExifFields;

// In the dotted form that a DottedBytes field has.
constexpr std::string_view kAssumedGpsVersion = "2.2.0.0";

// The member pointer in a coding names the field to fill. Entries need no order by number, since
// look-ups go through them one by one. ExifRating alone asks for -1 when its tag is absent, which
// keeps that apart from a stored 0.
constexpr ExifTag kPageTags[] = {
    {kTagSoftware, Text{&F::ExifSoftware}},
    {18246, Short{&F::ExifRating, -1}},
    {40091, WideText{&F::ExifXPTitle}},
    {40092, WideText{&F::ExifXPComment}},
    {40093, WideText{&F::ExifXPAuthor}},
    {40094, WideText{&F::ExifXPKeywords}},
    {40095, WideText{&F::ExifXPSubject}},
    {kTagArtist, Text{&F::ExifArtist}},
    {kTagMake, Text{&F::ExifMake}},
    {kTagModel, Text{&F::ExifModel}},
    {306, Text{&F::ExifDateTime}},
    {318, Rationals<2>{&F::ExifWhitePoint}},
    {531, Short{&F::ExifYCbCrPositioning}},
    {319, Rationals<6>{&F::ExifPrimaryChromaticities}},
    {kTagYCbCrCoefficients, Rationals<3>{&F::ExifYCbCrCoefficients}},
    {kTagReferenceBlackWhite, Rationals<6>{&F::ExifReferenceBlackWhite}},
    {33432, Text{&F::ExifCopyright}},
};

// SignedRational stands where a value can fall below 0, such as an exposure bias of -1/3: taken as
// unsigned, that numerator would be 4294967295.
constexpr ExifTag kExifTags[] = {
    {kTagExposureTime, Rational{&F::ExifExposureTime}},
    {kTagFNumber, Rational{&F::ExifFNumber}},
    {34850, Short{&F::ExifExposureProgram}},
    {kTagIsoSpeedRatings, Short{&F::ExifISOSpeedRatings}},
    {kTagExifVersion, Version{&F::ExifVersion}},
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
    {kTagFocalLength, Rational{&F::ExifFocalLength}},
    {37520, Text{&F::ExifSubsecTime}},
    {37521, Text{&F::ExifSubsecTimeOriginal}},
    {37522, Text{&F::ExifSubsecTimeDigitized}},
    {40960, Version{&F::ExifFlashPixVersion}},
    {40961, Short{&F::ExifColorSpace}},
    {kTagPixelXDimension, Dimension{&F::ExifPixelXDimension}},
    {kTagPixelYDimension, Dimension{&F::ExifPixelYDimension}},
    {40964, Text{&F::ExifRelatedSoundFile}},
    {41486, Rational{&F::ExifFocalPlaneXResolution}},
    {41487, Rational{&F::ExifFocalPlaneYResolution}},
    {41488, Short{&F::ExifFocalPlaneResolutionUnit}},
    {41493, Rational{&F::ExifExposureIndex}},
    {41495, Short{&F::ExifSensingMethod}},
    {41728, CodeByte{&F::ExifFileSource}},
    {41729, CodeByte{&F::ExifSceneType}},
    {37510, CodedText{&F::ExifUserCommentCode, &F::ExifUserComment}},
    {41986, Short{&F::ExifExposureMode}},
    {41987, Short{&F::ExifWhiteBalance}},
    {41988, Rational{&F::ExifDigitalZoomRatio}},
    {41989, Short{&F::ExifFocalLengthIn35mmFilm}},
    {41990, Short{&F::ExifSceneCaptureType}},
    {41991, Short{&F::ExifGainControl}},
    {41992, Short{&F::ExifContrast}},
    {41993, Short{&F::ExifSaturation}},
    {41994, Short{&F::ExifSharpness}},
    {41996, Short{&F::ExifSubjectDistanceRange}},
    {42016, Text{&F::ExifImageUniqueID}},
    {37500, MakerNote{&F::ExifMakerNote}},
};

constexpr ExifTag kGpsTags[] = {
    {kTagGpsVersion, DottedBytes{&F::GpsVersionID}},
    {1, InlineText{&F::GpsLatitudeRef}},
    {kTagGpsLatitude, Angle{{&F::GpsLatitudeDegrees, &F::GpsLatitudeMinutes, &F::GpsLatitudeSeconds}}},
    {3, InlineText{&F::GpsLongitudeRef}},
    {kTagGpsLongitude, Angle{{&F::GpsLongitudeDegrees, &F::GpsLongitudeMinutes, &F::GpsLongitudeSeconds}}},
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

// ExifHeldTags gives each row a bit, and knows a row by its tag.
constexpr std::span<const ExifTag> kTables[] = {kPageTags, kExifTags, kGpsTags};
// The bitset in ExifHeldTags has this many bits: 17 + 46 + 28 = 91. A new entry fails to compile
// here until kExifTagRows follows; unchecked, the last row would have no bit.
static_assert(std::size(kPageTags) + std::size(kExifTags) + std::size(kGpsTags) == kExifTagRows);
// ExifTagRow searches by number alone across the three tables, so a second entry with the same
// number would share the first one's row and mix up their held state.
consteval bool EachNumberStandsOnce() {
    std::vector<uint16_t> tags;
    for (const std::span<const ExifTag> table : kTables)
        for (const ExifTag& tag : table) tags.push_back(tag.Id);
    std::ranges::sort(tags);
    return std::ranges::adjacent_find(tags) == tags.end();
}
static_assert(EachNumberStandsOnce());

// Reads one tag into its field.
struct TagReader {
    const TTIFFDirectory& From;
    uint16_t Tag;
    ExifFields& To;

    void operator()(const Short& coding) const { To.*coding.Field = TIFFReadIntTag(From, Tag, coding.IfAbsent); }
    void operator()(const CodeByte& coding) const { To.*coding.Field = TIFFReadIntTag(From, Tag, 0); }
    void operator()(const Dimension& coding) const { To.*coding.Field = TIFFReadIntTag(From, Tag, 0); }
    void operator()(const Text& coding) const { To.*coding.Field = TIFFReadStringTag(From, Tag); }
    void operator()(const Version& coding) const { To.*coding.Field = TIFFReadStringTag(From, Tag); }
    void operator()(const InlineText& coding) const { To.*coding.Field = TIFFReadStringTag(From, Tag); }
    void operator()(const WideText& coding) const { To.*coding.Field = TIFFReadWideTag(From, Tag); }
    void operator()(const MakerNote& coding) const { To.*coding.Field = TIFFReadMakerNote(From, Tag); }

    void operator()(const Rational& coding) const { To.*coding.Field = ReadRationals<1>(RationalSign::ByType)[0]; }
    void operator()(const SignedRational& coding) const {
        To.*coding.Field = ReadRationals<1>(RationalSign::Signed)[0];
    }
    void operator()(const Distance& coding) const {
        // The largest numerator becomes infinity, so 4294967295/1 does not read as a huge
        // distance.
        To.*coding.Field = ReadRationals<1>(RationalSign::ByType, &Distance::ValueOf)[0];
    }
    template <size_t Count>
    void operator()(const Rationals<Count>& coding) const {
        To.*coding.Field = ReadRationals<Count>(RationalSign::ByType);
    }
    void operator()(const Angle& coding) const {
        // A file with two of the three items leaves the seconds at 0: 48/1 and 513/10 give 48
        // degrees and 51.3 minutes.
        const std::array<double, 3> values = ReadRationals<3>(RationalSign::ByType);
        for (size_t i = 0; i < values.size(); ++i) To.*coding.Fields[i] = values[i];
    }
    void operator()(const DottedBytes& coding) const {
        To.*coding.Field = BytesToDottedString(AsBytes(TIFFReadStringTag(From, Tag)));
    }
    void operator()(const DecimalByte& coding) const {
        To.*coding.Field = std::to_string(TIFFReadIntTag(From, Tag, 0));
    }
    // Taken as bytes, since the type says nothing of the text and NULs belong to a UTF-16 one.
    void operator()(const CodedText& coding) const {
        const Bytes value = TIFFReadTagBytes(From, Tag);
        // A view into value, which therefore has to live until both fields are filled.
        const std::string_view text = AsText(value);
        To.*coding.Code = text.substr(0, CodedText::kCodeSize);
        // Going by the size of the code just taken handles a short value: of 5 bytes the code gets
        // 5 and the text none, where substr(8) would throw std::out_of_range.
        To.*coding.Field = text.substr((To.*coding.Code).size());
    }

    // Keeps the items as the file stores them, for a writer. An item that is not there is 0.
    template <size_t Count>
    std::array<double, Count> ReadRationals(RationalSign sign, StoredValueOf valueOf = &PlainValueOf) const {
        std::vector<TiffRational> stored;
        // Stops at the first missing item, so stored is a run from item 0 and its size is the
        // index to ask for next.
        while (stored.size() < Count) {
            const std::optional<TiffRational> item = TIFFReadRational(From, Tag, stored.size());
            if (!item) break;
            stored.push_back(*item);
        }
        // Runs for an empty list as well, which clears the fractions of an earlier read into the
        // same record.
        To.ExifHeld.KeepRationals(Tag, stored);
        std::array<double, Count> values{};
        // With no items the tag may be absent, and then TIFFFindTag gives null, which the next
        // step would dereference.
        if (stored.empty()) return values;
        const bool isSigned = IsReadAsSigned(*TIFFFindTag(From, Tag), sign);
        for (size_t i = 0; i < stored.size(); ++i) values[i] = valueOf(stored[i], isSigned);
        return values;
    }
};

}  // namespace

// The enum's values index kTables, so Page, Exif and Gps have to keep the order of the tables.
std::span<const ExifTag> ExifTagsOf(ExifDirectory directory) { return kTables[static_cast<size_t>(directory)]; }

std::optional<size_t> ExifTagRow(uint16_t tag) {
    // Counts on from one table to the next: the first EXIF entry, kTagExposureTime, is row 17 and
    // the first GPS entry, kTagGpsVersion, is row 63.
    size_t row = 0;
    for (const std::span<const ExifTag> table : kTables) {
        for (const ExifTag& entry : table) {
            if (entry.Id == tag) return row;
            ++row;
        }
    }
    return std::nullopt;
}

void ReadExifTags(const TTIFFDirectory& directory, ExifDirectory kind, ExifFields& fields) {
    for (const ExifTag& tag : ExifTagsOf(kind)) {
        // Goes by the entry's presence and not by its value, so a stored 0 still counts as held.
        fields.ExifHeld.Set(tag.Id, TIFFFindTag(directory, tag.Id) != nullptr);
        // std::visit picks the overload for the tag's coding, and a coding without one does not
        // compile. Absent tags are visited too, which overwrites what a reused record had.
        std::visit(TagReader{directory, tag.Id, fields}, tag.Coding);
    }
    // Many phones give a position and no version, and without a version it would be neither reported nor saved.
    if (kind == ExifDirectory::Gps && fields.GpsVersionID.empty() &&
        TIFFFindTag(directory, kTagGpsLatitude) != nullptr) {
        // The condition asks for the latitude entry and not for its value, as 0 is a real latitude
        // on the equator.
        fields.GpsVersionID = kAssumedGpsVersion;
        // A writer writes only held tags, so setting the field alone would not bring the version
        // into the file.
        fields.ExifHeld.Add(kTagGpsVersion);
    }
}

}  // namespace velk
