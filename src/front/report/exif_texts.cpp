/*
 * Turns decoded EXIF values into the UTF-8 texts of a report. Coded values go through WordFor,
 * which looks a number up in a small table and takes the caller's fallback when it is absent;
 * measured values are formatted with their unit. Exposure times pass through ReduceFraction first.
 * The only shared state is constant tables, so calls may come in any order, and the string_view
 * results point at literals that stay valid.
 */
#include "front/report/exif_texts.h"

#include <numeric>

#include "core/util/number_text.h"
#include "core/util/strings.h"
#include "platform/base/bytes.h"
#include "platform/base/numbers.h"

namespace velk {
namespace {

constexpr int kLowestIsoSpeed = 10;
constexpr int64_t kMicroseconds = 1'000'000;
constexpr int kAssumedMajorVersion = 2;

struct Word {
    int Value;
    std::string_view Text;
};

constexpr Word kOrientations[] = {
    {1, "正常"}, {2, "上右"}, {3, "180°"}, {4, "下左"}, {5, "左上"}, {6, "顺时针90°"}, {7, "右下"}, {8, "逆时针90°"},
};
constexpr Word kExposurePrograms[] = {
    {1, "手动"},     {2, "标准程序"}, {3, "光圈先决"}, {4, "快门先决"},
    {5, "景深先决"}, {6, "运动模式"}, {7, "肖像模式"}, {8, "风景模式"},
};
constexpr Word kLightSources[] = {
    {1, "日光"},       {2, "荧光灯"}, {3, "钨丝灯"}, {10, "闪光灯"}, {17, "标准灯光A"}, {18, "标准灯光B"},
    {19, "标准灯光C"}, {20, "D55"},   {21, "D65"},   {22, "D75"},    {255, "其它"},
};
constexpr Word kMeteringModes[] = {
    {1, "平均"}, {2, "中央平均"}, {3, "点测"}, {4, "多点测光"}, {5, "加权测光"}, {6, "局部"}, {255, "其它"},
};
// Keyed by the reference's letter, whose character code fits the int of Word.
constexpr Word kHemispheres[] = {{'N', "北纬"}, {'S', "南纬"}, {'E', "东经"}, {'W', "西经"}};
constexpr std::string_view kUnknown = "未知";

std::string_view WordFor(int value, std::span<const Word> words, std::string_view otherwise) {
    const auto word = std::ranges::find(words, value, &Word::Value);
    return word != words.end() ? word->Text : otherwise;
}

}  // namespace

std::string_view OrientationText(int orientation) { return WordFor(orientation, kOrientations, kUnknown); }

std::string_view WhiteBalanceText(int whiteBalance) { return whiteBalance == 1 ? "手动" : "自动"; }

std::string_view ExposureProgramText(int program) { return WordFor(program, kExposurePrograms, kUnknown); }

std::string_view LightSourceText(int source) { return WordFor(source, kLightSources, ""); }

std::string_view MeteringModeText(int mode) { return WordFor(mode, kMeteringModes, kUnknown); }

// Bit 0 of the EXIF value says whether the flash fired and the higher bits add details, so 25 is
// on and 16 is off.
std::string_view FlashText(int flash) { return flash % 2 != 0 ? "开" : "关"; }

std::string_view YCbCrPositioningText(int positioning) { return positioning == 1 ? "居中" : "基准点"; }

std::string_view ColorSpaceText(int colorSpace) { return colorSpace == 0 ? "sBW" : "sRGB"; }

std::string ISOText(int speed) { return speed >= kLowestIsoSpeed ? std::to_string(speed) : "自动"; }

Fraction ReduceFraction(double seconds) {
    // Whole microseconds keep the denominator at 1,000,000 or less. For 2.5 seconds the remainder
    // 500,000 gives a divisor of 500,000 and so 5/2; whole seconds leave remainder 0, whose gcd is
    // the full million, so the denominator becomes 1.
    const auto microseconds = Trunc<int64_t>(seconds * kMicroseconds);
    const int64_t divisor = std::gcd(microseconds % kMicroseconds, kMicroseconds);
    return {microseconds / divisor, kMicroseconds / divisor};
}

std::string ExposureTimeText(double seconds) {
    const auto [numerator, denominator] = ReduceFraction(seconds);
    if (numerator == 0) return "0 秒";
    if (numerator > denominator) return FormatFixed(seconds, 2) + " 秒";
    // The rounding hides what the cut to microseconds lost: 1/60 second is 16,666 microseconds,
    // reduced to 8333/500000, and 500000/8333 is 60.002, shown as 1/60.
    return "1/" + std::to_string(Round(static_cast<double>(denominator) / static_cast<double>(numerator))) + " 秒";
}

std::string FNumberText(double fNumber) { return "F" + FormatFixed(fNumber, 1); }

std::string MaxApertureText(double aperture) { return FNumberText(aperture); }

std::string FocalLengthText(double millimetres) { return FormatFixed(millimetres, 2) + "mm"; }

std::string ExposureBiasText(double bias) { return FormatGeneral(bias) + "EV"; }

std::string ExifVersionText(std::string_view version) {
    version = BeforeNul(version);
    // Parsing the first two characters as a number drops the leading zero; the other two stay
    // text, so that a minor version keeps its zeros.
    return std::to_string(StrToIntOr(CopyStr(version, 1, 2), kAssumedMajorVersion)) + "." +
           FileText(TrimStr(CopyStr(version, 3, 2)));
}

std::string_view GpsRefText(std::string_view reference) {
    return reference.empty() ? "" : WordFor(reference.front(), kHemispheres, "");
}

std::string_view AltitudeSign(std::string_view reference) { return reference == "1" ? "-" : ""; }

std::string FileText(std::string_view stored) { return WideToUtf8(FileTextToWide(BeforeNul(stored))); }

}  // namespace velk
