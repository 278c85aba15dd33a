#include "front/raw/raw_report.h"

#include "core/util/number_text.h"
#include "front/raw/raw_object.h"
#include "front/report/exif_texts.h"
#include "front/report/report_lines.h"
#include "platform/base/numbers.h"

namespace velk {
namespace {

constexpr double kSlowestFraction = 0.25;

std::optional<RawFacts> ReadFacts(WideView fileName) {
    return Attempt([&] { return TRawObject(fileName).CallRawInfo(true); });
}

}  // namespace

std::optional<RawExifInfo> GetRawExifInfo(WideView fileName) {
    const std::optional<RawFacts> facts = ReadFacts(fileName);
    if (!facts) return std::nullopt;
    return RawExifInfo{.Maker = FileText(facts->Maker),
                       .Model = FileText(facts->Model),
                       .ExposureTime = facts->Info.ShutterTime,
                       .FNumber = facts->Info.Aperture,
                       .FocalLength = facts->Info.FocalLength,
                       .Iso = facts->Info.IsoSpeed};
}

WideString BuildRawExifSummary(WideView fileName) {
    const std::optional<RawFacts> facts = ReadFacts(fileName);
    if (!facts) return {};
    const TRawInfo& info = facts->Info;
    const TSize size = facts->UprightSensorSize();

    ReportLines lines;
    lines.Add("厂商/机型", FileText(facts->Maker) + "/" + FileText(facts->Model));
    lines.Add("方向", std::to_string(info.RotationAngle) + " 度");
    lines.Add("快门速度", ShutterText(info.ShutterTime) + "秒");
    lines.Add("光圈", "F" + FormatFixed(info.Aperture, 1));
    lines.Add("焦距", FormatFixed(info.FocalLength, 2) + " mm");
    lines.Add("ISO", std::to_string(info.IsoSpeed));
    lines.Add("原照尺寸", std::to_string(size.Width) + "*" + std::to_string(size.Height));
    return lines.Text();
}

std::string ShutterText(double seconds) {
    if (seconds > kSlowestFraction) return FormatFixed(seconds, 1);
    return seconds > 0 ? "1/" + std::to_string(Round(1 / seconds)) : "0";
}

}  // namespace velk
