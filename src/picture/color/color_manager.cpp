#include "picture/color/color_manager.h"

#include "platform/base/byte_reader.h"
#include "platform/base/numbers.h"

namespace velk {
namespace {

constexpr char kInvalidSampleDepth[] = "色深无效. 必须是1, 2, 4, 8 or 16.";
constexpr char kInvalidPixelDepth[] = "每像素取样数不符合指定颜色方案.";
constexpr char kIndexedNotSupported[] = "不支持在索引和非索引像素格式间转换.";
constexpr char kConversionUnsupported[] = "颜色转换失败. 不能找到合适方法.";
constexpr char kInvalidSubsampling[] = "二次取样值无效. 必须是1, 2和4.";
constexpr char kVerticalSubsampling[] = "垂直二次取样值<=水平二次取样值.";

constexpr size_t kMaxPaletteEntries = 256;

void Demand(bool condition, const char* text) {
    if (!condition) throw EColorConversionError(text);
}

struct ColorConverters {
    TColorSchemeKind Source;
    TRowConverter ToRgb, ToBgr;
};

constexpr ColorConverters kColorConverters[] = {
    {schRGB, ConvertRGBToRGB, ConvertRGBToBGR},       {schRGBA, ConvertRGBToRGB, ConvertRGBToBGR},
    {schBGR, ConvertBGRToRGB, ConvertBGRToBGR},       {schBGRA, ConvertBGRToRGB, ConvertBGRToBGR},
    {schCMYK, ConvertCMYKToRGB, ConvertCMYKToBGR},    {schCIELab, ConvertLabToRGB, ConvertLabToBGR},
    {schYCbCr, ConvertYCbCrToRGB, ConvertYCbCrToBGR}, {schPhotoYCC, ConvertPhotoYCCToRGB, ConvertPhotoYCCToBGR},
};

TRowConverter FindColorConverter(TColorSchemeKind source, TColorSchemeKind target) {
    const auto* entry = std::ranges::find(kColorConverters, source, &ColorConverters::Source);
    if (entry == std::end(kColorConverters)) return nullptr;
    if (target == schRGB || target == schRGBA) return entry->ToRgb;
    return target == schBGR || target == schBGRA ? entry->ToBgr : nullptr;
}

TRowConverter FindConverter(const TColorLayout& source, const TColorLayout& target) {
    const int from = source.BitsPerSample, to = target.BitsPerSample;
    switch (source.Scheme) {
        case schIndexed:
            if (from == 16) return to == 16 ? ConvertIndexed16To16 : ConvertIndexed16ToN;
            return to == 16 ? ConvertIndexedNTo16 : ConvertIndexed;
        case schGray:
            if (from != 16 && to != 16) return ConvertIndexed;
            return from >= 8 && to >= 8 ? ConvertGray : nullptr;
        case schGrayAlpha: return from % 8 == 0 && to % 8 == 0 ? ConvertGray : nullptr;
        default: return FindColorConverter(source.Scheme, target.Scheme);
    }
}

constexpr bool IsIndexedOrGray(TColorSchemeKind scheme) { return scheme == schIndexed || scheme == schGray; }

// Spreads or thins the entries so that an index, scaled as the row converters scale it, keeps its colour.
std::vector<Bgr> RemapPalette(std::vector<Bgr> palette, int sourceBits, int targetBits) {
    const unsigned sourceMax = (1u << sourceBits) - 1, targetMax = (1u << targetBits) - 1;
    palette.resize(sourceMax + 1);
    std::vector<Bgr> remapped(targetMax + 1);
    for (unsigned i = 0; i <= targetMax; ++i) remapped[i] = palette[MulDiv16(i, sourceMax, targetMax)];
    return remapped;
}

}  // namespace

void TColorManager::SetLayout(TColorLayout& side, const TColorLayout& layout) {
    Demand(layout.BitsPerSample >= 1 && layout.BitsPerSample <= 16, kInvalidSampleDepth);
    Demand(layout.SamplesPerPixel >= 1 && layout.SamplesPerPixel <= 4, kInvalidPixelDepth);
    changed_ |= side != layout;
    side = layout;
}

void TColorManager::SetChromaParameters(std::span<const float> coefficients, int horizontalSubsampling,
                                        int verticalSubsampling) {
    std::copy_n(coefficients.begin(), std::min(coefficients.size(), yCbCrCoefficients_.size()),
                yCbCrCoefficients_.begin());
    changed_ = true;
    for (const int factor : {horizontalSubsampling, verticalSubsampling})
        Demand(factor == 1 || factor == 2 || factor == 4, kInvalidSubsampling);
    Demand(verticalSubsampling <= horizontalSubsampling, kVerticalSubsampling);
    horizontalSubsampling_ = horizontalSubsampling;
    verticalSubsampling_ = verticalSubsampling;
}

void TColorManager::BuildGammaTable(float mainGamma, float displayGamma) {
    mainGamma_ = mainGamma > 0 ? mainGamma : kDefaultMainGamma;
    displayGamma_ = displayGamma > 0 ? displayGamma : kDefaultDisplayGamma;
    const auto exponent = static_cast<float>(1 / (double{mainGamma_} * displayGamma_));
    for (int i = 0; i < 256; ++i) settings_.GammaTable[i] = Round<uint8_t>(255 * std::pow(i / 255.0, exponent));
}

void TColorManager::BuildYCbCrTables() {
    const auto [red, green, blue] = yCbCrCoefficients_;
    const float crToRed = 2 - 2 * red, crToGreen = red * crToRed / green;
    const float cbToBlue = 2 - 2 * blue, cbToGreen = blue * cbToBlue / green;
    // Photo-CD spends its range unevenly, so its neutral chroma is not the middle value.
    const bool centered = settings_.Source.Scheme == schYCbCr;
    const double neutralCr = centered ? 128 : 137, neutralCb = centered ? 128 : 156;
    TChromaTables& tables = settings_.Chroma;
    for (int i = 0; i < 256; ++i) {
        tables.CrToRed[i] = Round<int16_t>((i - neutralCr) * crToRed);
        tables.CbToBlue[i] = Round<int16_t>((i - neutralCb) * cbToBlue);
        tables.CrToGreen[i] = -Round<int16_t>((i - neutralCr) * crToGreen);
        tables.CbToGreen[i] = -Round<int16_t>((i - neutralCb) * cbToGreen);
    }
}

std::optional<TPixelFormat> TColorManager::TargetPixelFormat() const {
    const int bits = settings_.Target.BitsPerSample;
    switch (settings_.Target.SamplesPerPixel) {
        case 1:
            if (bits <= 4) return bits == 1 ? pf1bit : pf4bit;
            return bits >= 8 ? std::optional(pf8bit) : std::nullopt;
        case 3: return bits <= 5 ? pf15bit : pf24bit;
        case 4: return bits >= 8 ? std::optional(pf32bit) : std::nullopt;
        default: return std::nullopt;
    }
}

void TColorManager::SelectConverter() {
    rowConverter_ = nullptr;
    const TColorSchemeKind source = settings_.Source.Scheme;
    Demand((IsIndexedOrGray(source) || source == schGrayAlpha) == IsIndexedOrGray(settings_.Target.Scheme),
           kIndexedNotSupported);
    if (source == schYCbCr || source == schPhotoYCC) BuildYCbCrTables();
    rowConverter_ = FindConverter(settings_.Source, settings_.Target);
    changed_ = false;
}

void TColorManager::ConvertPixels(std::span<const ByteView> sources, ByteSpan target, size_t count, uint8_t mask) {
    if (changed_) SelectConverter();
    Demand(rowConverter_ != nullptr, kConversionUnsupported);
    rowConverter_(settings_, {.Sources = sources, .Target = target, .Count = count, .Mask = mask});
}

uint8_t TColorManager::TargetLevel(uint8_t level) const {
    return settings_.TargetOptions.ApplyGamma ? settings_.GammaTable[level] : level;
}

std::vector<Bgr> TColorManager::PaletteFromPlanes(std::span<const ByteView> data, TPaletteLayout layout, size_t count,
                                                  bool bgrOrder) const {
    const auto code = static_cast<unsigned>(layout);
    const bool planar = code & 2, words = code & 4;
    const size_t group = code & 1 ? 4 : 3;
    const ByteOrder order = settings_.SourceOptions.SwapBytes ? ByteOrder::Big : ByteOrder::Little;
    Require(data.size() >= (planar ? 3 : 1), "palette lacks a plane");
    const auto component = [&](size_t entry, size_t channel) {
        const size_t index = planar ? entry : entry * group + (bgrOrder ? 2 - channel : channel);
        ByteReader in = ByteReader(data[planar ? channel : 0]).At(words ? 2 * index : index);
        return TargetLevel(words ? NarrowSample(in.Read<uint16_t>(order)) : in.U8());
    };

    std::vector<Bgr> palette(std::min(count, kMaxPaletteEntries));
    if (layout <= TPaletteLayout::FourPlanes16) {
        for (size_t i = 0; i < palette.size(); ++i)
            palette[i] = MakeRGB(component(i, 0), component(i, 1), component(i, 2));
    }
    // No palette is longer than an 8-bit index reaches.
    const int sourceBits = std::min(settings_.Source.BitsPerSample, 8), targetBits = settings_.Target.BitsPerSample;
    if (targetBits > 8 || sourceBits == targetBits) return palette;
    return RemapPalette(std::move(palette), sourceBits, targetBits);
}

std::vector<Bgr> TColorManager::GrayRampPalette(bool minimumIsWhite) const {
    const int count = 1 << std::min(settings_.Target.BitsPerSample * settings_.Target.SamplesPerPixel, 8);
    std::vector<Bgr> palette(count);
    for (int i = 0; i < count; ++i) palette[i] = MakeGray(TargetLevel(i * (255 / (count - 1))));
    if (minimumIsWhite) std::ranges::reverse(palette);
    return palette;
}

}  // namespace velk
