#include "front/raw/raw_report.h"

#include <cstdio>

#include "front/raw/raw_object.h"
#include "platform/base/numbers.h"

namespace velk {
namespace {

constexpr double kSlowestFraction = 0.25;

// With the decimal separator of the host's locale.
std::string FormatFixed(double value, int decimals) {
    std::string text(std::snprintf(nullptr, 0, "%.*f", decimals, value), '\0');
    std::snprintf(text.data(), text.size() + 1, "%.*f", decimals, value);
    return text;
}

std::optional<RawFacts> ReadFacts(WideView fileName) {
    return Attempt([&] {
        std::optional<RawFacts> facts = TRawObject(fileName).CallRawInfo(true);
        if (facts) {
            for (std::string* text : {&facts->Maker, &facts->Model}) *text = WideToUtf8(FileTextToWide(*text));
        }
        return facts;
    });
}

}  // namespace

std::optional<RawExifInfo> GetRawExifInfo(WideView fileName) {
    std::optional<RawFacts> facts = ReadFacts(fileName);
    if (!facts) return std::nullopt;
    return RawExifInfo{.Maker = std::move(facts->Maker),
                       .Model = std::move(facts->Model),
                       .ExposureTime = facts->Info.ShutterTime,
                       .FNumber = facts->Info.Aperture,
                       .FocalLength = facts->Info.FocalLength,
                       .Iso = facts->Info.IsoSpeed};
}

WideString BuildRawExifSummary(WideView fileName) {
    const std::optional<RawFacts> facts = ReadFacts(fileName);
    if (!facts) return {};
    const TRawInfo& info = facts->Info;
    const TSize sensor = facts->SensorSize;
    const TSize size = facts->OutputSize.IsLandscape() == sensor.IsLandscape() ? sensor : sensor.Turned();

    std::string text = "厂商/机型=" + facts->Maker + "/" + facts->Model + "\r\n";
    text += "方向=" + std::to_string(info.RotationAngle) + " 度\r\n";
    text += "快门速度=" + ShutterText(info.ShutterTime) + "秒\r\n";
    text += "光圈=F" + FormatFixed(info.Aperture, 1) + "\r\n";
    text += "焦距=" + FormatFixed(info.FocalLength, 2) + " mm\r\n";
    text += "ISO=" + std::to_string(info.IsoSpeed) + "\r\n";
    text += "原照尺寸=" + std::to_string(size.Width) + "*" + std::to_string(size.Height);
    return Utf8ToWide(text);
}

std::string ShutterText(double seconds) {
    if (seconds > kSlowestFraction) return FormatFixed(seconds, 1);
    return seconds > 0 ? "1/" + std::to_string(Round(1 / seconds)) : "0";
}

}  // namespace velk
