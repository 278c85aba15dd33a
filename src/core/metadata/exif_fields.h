/*
 * Plain record of a picture's EXIF and GPS data, which ReadExifTags fills one kind of directory at
 * a time. A value alone cannot tell whether its tag was there, since an absent number reads as 0,
 * or as -1 for ExifRating; ExifHeld has the answer.
 */
#pragma once

#include <array>
#include <string>

#include "core/metadata/exif_held_tags.h"
#include "core/metadata/tags_handler.h"
#include "platform/base/text.h"

namespace velk {

// The EXIF and GPS tags that the library knows, each named after its tag, and which of them the record holds. Texts
// hold a file's own bytes.
struct ExifFields {
    // This field, ExifOrientation, both resolutions and their unit have no row in the tag table,
    // so ReadExifTags leaves them alone and ExifHeld never holds their tags.
    std::string ExifImageDescription;
    std::string ExifMake;
    std::string ExifModel;
    int ExifOrientation = 0;
    double ExifXResolution = 0;
    double ExifYResolution = 0;
    int ExifResolutionUnit = 0;
    std::string ExifSoftware;
    std::string ExifArtist;
    std::string ExifDateTime;
    std::array<double, 2> ExifWhitePoint{};
    // An x and a y for red, green and blue in turn.
    std::array<double, 6> ExifPrimaryChromaticities{};
    std::array<double, 3> ExifYCbCrCoefficients{};
    int ExifYCbCrPositioning = 0;
    std::array<double, 6> ExifReferenceBlackWhite{};
    std::string ExifCopyright;
    int ExifRating = -1;
    WideString ExifXPTitle;
    WideString ExifXPComment;
    WideString ExifXPAuthor;
    WideString ExifXPKeywords;
    WideString ExifXPSubject;

    double ExifExposureTime = 0;
    double ExifFNumber = 0;
    int ExifExposureProgram = 0;
    int ExifISOSpeedRatings = 0;
    std::string ExifVersion;
    std::string ExifDateTimeOriginal;
    std::string ExifDateTimeDigitized;
    double ExifCompressedBitsPerPixel = 0;
    // On the APEX scale, as are the aperture and brightness below: 1/125 s is about 6.97.
    double ExifShutterSpeedValue = 0;
    double ExifApertureValue = 0;
    double ExifBrightnessValue = 0;
    double ExifExposureBiasValue = 0;
    double ExifMaxApertureValue = 0;
    double ExifSubjectDistance = 0;  // May be infinity.
    int ExifMeteringMode = 0;
    int ExifLightSource = 0;
    int ExifFlash = 0;
    double ExifFocalLength = 0;
    std::string ExifSubsecTime;
    std::string ExifSubsecTimeOriginal;
    std::string ExifSubsecTimeDigitized;
    std::string ExifFlashPixVersion;
    int ExifColorSpace = 0;
    int ExifPixelXDimension = 0;
    int ExifPixelYDimension = 0;
    std::string ExifRelatedSoundFile;
    double ExifFocalPlaneXResolution = 0;
    double ExifFocalPlaneYResolution = 0;
    int ExifFocalPlaneResolutionUnit = 0;
    double ExifExposureIndex = 0;
    int ExifSensingMethod = 0;
    int ExifFileSource = 0;
    int ExifSceneType = 0;
    std::string ExifUserComment;
    std::string ExifUserCommentCode;  // The eight bytes that name the comment's character code.
    TTagsHandler ExifMakerNote;
    // This and the fields down to ExifSubjectDistanceRange hold -1 until something sets them.
    // Reading an EXIF directory does so even for an absent tag, which gives 0.
    int ExifExposureMode = -1;
    int ExifWhiteBalance = -1;
    double ExifDigitalZoomRatio = -1;
    int ExifFocalLengthIn35mmFilm = -1;
    int ExifSceneCaptureType = -1;
    int ExifGainControl = -1;
    int ExifContrast = -1;
    int ExifSaturation = -1;
    int ExifSharpness = -1;
    int ExifSubjectDistanceRange = -1;
    std::string ExifImageUniqueID;

    std::string GpsVersionID;  // Dotted. Without it there is no GPS directory.
    std::string GpsLatitudeRef;
    // Parts of one angle, with the hemisphere in GpsLatitudeRef: 48, 51 and 30 make 48 + 51/60 +
    // 30/3600, about 48.858 degrees.
    double GpsLatitudeDegrees = 0, GpsLatitudeMinutes = 0, GpsLatitudeSeconds = 0;
    std::string GpsLongitudeRef;
    double GpsLongitudeDegrees = 0, GpsLongitudeMinutes = 0, GpsLongitudeSeconds = 0;
    // A number as text, which reads as "0" also when the tag is absent.
    std::string GpsAltitudeRef;
    double GpsAltitude = 0;
    // Hours, minutes and seconds in UTC; the day is in GpsDateStamp.
    std::array<double, 3> GpsTimeStamp{};
    std::string GpsSatellites;
    std::string GpsStatus;
    std::string GpsMeasureMode;
    double GpsDOP = 0;
    std::string GpsSpeedRef;
    double GpsSpeed = 0;
    std::string GpsTrackRef;
    double GpsTrack = 0;
    std::string GpsImgDirectionRef;
    double GpsImgDirection = 0;
    std::string GpsMapDatum;
    std::string GpsDestLatitudeRef;
    double GpsDestLatitudeDegrees = 0, GpsDestLatitudeMinutes = 0, GpsDestLatitudeSeconds = 0;
    std::string GpsDestLongitudeRef;
    double GpsDestLongitudeDegrees = 0, GpsDestLongitudeMinutes = 0, GpsDestLongitudeSeconds = 0;
    std::string GpsDestBearingRef;
    double GpsDestBearing = 0;
    std::string GpsDestDistanceRef;
    double GpsDestDistance = 0;
    std::string GpsDateStamp;

    ExifHeldTags ExifHeld;

    // ExifHeld counts too, so records with like values differ when one holds a tag that the other
    // lacks.
    friend bool operator==(const ExifFields&, const ExifFields&) = default;
};

}  // namespace velk
