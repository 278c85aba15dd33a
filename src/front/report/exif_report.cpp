#include "front/report/exif_report.h"

#include "core/metadata/exif_tags.h"
#include "core/util/number_text.h"
#include "core/util/strings.h"
#include "front/loading/system_decoder.h"
#include "front/report/exif_texts.h"
#include "front/report/report_lines.h"
#include "io/image_io.h"

namespace velk {
namespace {

constexpr uint16_t kMakerNoteOwner = 9;

struct Coordinate {
    std::string_view Reference;
    double Degrees, Minutes, Seconds;
};

std::string TrimmedFileText(std::string_view stored) { return std::string(TrimStr(FileText(stored))); }

// False unless the file is a picture that names its camera.
bool ReadCameraHeader(WideView fileName, TImageIO& io) {
    if (GdipGetFrameCount(fileName) < 1) return false;
    io.Params.SkipExifThumbnail = true;
    io.ParamsFromFile(fileName);
    return !BeforeNul(io.Params.ExifMake).empty() || !BeforeNul(io.Params.ExifModel).empty();
}

void AddCamera(ReportLines& lines, const ExifFields& exif) {
    lines.Add("制造商", FileText(exif.ExifMake));
    lines.Add("机型", FileText(exif.ExifModel));
    lines.Add("拍摄时间", TrimmedFileText(exif.ExifDateTimeOriginal));
    lines.Add("方向", OrientationText(exif.ExifOrientation));
}

void AddExposure(ReportLines& lines, const ExifFields& exif) {
    lines.Add("快门速度", ExposureTimeText(exif.ExifExposureTime));
    lines.Add("光圈", FNumberText(exif.ExifFNumber));
    lines.Add("焦距", FocalLengthText(exif.ExifFocalLength));
    lines.Add("ISO", ISOText(exif.ExifISOSpeedRatings));
    lines.Add("曝光补偿", ExposureBiasText(exif.ExifExposureBiasValue));
    lines.Add("最大光圈", MaxApertureText(exif.ExifMaxApertureValue));
    lines.Add("闪光灯", FlashText(exif.ExifFlash));
    lines.Add("白平衡", WhiteBalanceText(exif.ExifWhiteBalance));
    lines.Add("测光模式", MeteringModeText(exif.ExifMeteringMode));
    lines.Add("光源", LightSourceText(exif.ExifLightSource));
    lines.Add("曝光程序", ExposureProgramText(exif.ExifExposureProgram));
}

void AddDetails(ReportLines& lines, const ExifFields& exif) {
    if (exif.ExifMakerNote.HasTag(kMakerNoteOwner))
        lines.Add("所有者", FileText(exif.ExifMakerNote.ReadTagText(kMakerNoteOwner)));
    if (exif.ExifSubjectDistance > 0 && std::isfinite(exif.ExifSubjectDistance))
        lines.Add("对焦距离", FormatFixed(exif.ExifSubjectDistance, 2) + "m");
    lines.Add("Exif版本", ExifVersionText(exif.ExifVersion));
    lines.Add("软件", TrimmedFileText(exif.ExifSoftware));
    lines.Add("色彩空间", ColorSpaceText(exif.ExifColorSpace));
    lines.Add("YCbCr位置", YCbCrPositioningText(exif.ExifYCbCrPositioning));
    lines.Add("压缩率", FormatFixed(exif.ExifCompressedBitsPerPixel, 1) + " Bits/Pixel");
    lines.Add("FlashPix", ExifVersionText(exif.ExifFlashPixVersion));
    lines.Add("原照尺寸", std::to_string(exif.ExifPixelXDimension) + " * " + std::to_string(exif.ExifPixelYDimension));
}

std::string InDecimalDegrees(const Coordinate& place) {
    return TrimmedFileText(place.Reference) + FormatGeneral(place.Degrees + place.Minutes / 60 + place.Seconds / 3600);
}

std::string InDegreesAndMinutes(const Coordinate& place) {
    return std::string(GpsRefText(place.Reference)) + " " + std::to_string(Round<int64_t>(place.Degrees)) + "°" +
           FormatGeneral(place.Minutes) + "'" + FormatGeneral(place.Seconds) + "''";
}

// A receiver without a fix writes its block all the same: a version and a status alone, or undefined values with empty
// references. The coordinates' tags and their hemisphere letters tell those from a place, since 0° 0' 0'' is one.
bool NamesSide(std::string_view reference, std::string_view sides) {
    return !reference.empty() && sides.find(reference.front()) != std::string_view::npos;
}

bool HasPosition(const ExifFields& exif) {
    return !exif.GpsVersionID.empty() && exif.ExifHeld.Holds(kTagGpsLatitude) &&
           exif.ExifHeld.Holds(kTagGpsLongitude) && NamesSide(exif.GpsLatitudeRef, "NS") &&
           NamesSide(exif.GpsLongitudeRef, "EW");
}

GpsPosition AddPosition(ReportLines& lines, const ExifFields& exif) {
    const Coordinate latitude{exif.GpsLatitudeRef, exif.GpsLatitudeDegrees, exif.GpsLatitudeMinutes,
                              exif.GpsLatitudeSeconds};
    const Coordinate longitude{exif.GpsLongitudeRef, exif.GpsLongitudeDegrees, exif.GpsLongitudeMinutes,
                               exif.GpsLongitudeSeconds};
    lines.Add("GPS版本", exif.GpsVersionID);
    lines.Add("纬度", InDegreesAndMinutes(latitude));
    lines.Add("经度", InDegreesAndMinutes(longitude));
    lines.Add("海拔",
              std::string(AltitudeSign(exif.GpsAltitudeRef)) + std::to_string(Round<int64_t>(exif.GpsAltitude)) + " m");
    return {InDecimalDegrees(latitude), InDecimalDegrees(longitude)};
}

}  // namespace

bool HasJpegExif(WideView fileName) {
    TImageIO io;
    return ReadCameraHeader(fileName, io) && io.Params.ExifHasData;
}

ExifReport BuildExifReport(WideView fileName) {
    TImageIO io;
    if (!ReadCameraHeader(fileName, io)) return {};
    const ExifFields& exif = io.Params;
    ExifReport report;
    ReportLines lines;
    AddCamera(lines, exif);
    if (exif.ExifExposureTime > 0) AddExposure(lines, exif);
    AddDetails(lines, exif);
    if (HasPosition(exif)) report.Position = AddPosition(lines, exif);
    report.Text = lines.Text();
    return report;
}

}  // namespace velk
