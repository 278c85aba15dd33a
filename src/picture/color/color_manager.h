#pragma once

#include <optional>

#include "picture/color/row_converters.h"
#include "platform/base/errors.h"
#include "platform/graphics/dib_section.h"

namespace velk {

struct EColorConversionError : Exception {
    using Exception::Exception;
};

// How the entries of a file's palette lie: in groups of three or four components, or in one plane for each.
enum class TPaletteLayout : uint8_t {
    Triples8,
    Quads8,
    ThreePlanes8,
    FourPlanes8,
    Triples16,
    Quads16,
    ThreePlanes16,
    FourPlanes16,
};

// Turns rows of a file's pixels into rows of a bitmap. A new one converts 8-bit RGB to BGR.
// Whatever it refuses throws EColorConversionError.
class TColorManager {
public:
    TColorManager() { BuildGammaTable(kDefaultMainGamma, kDefaultDisplayGamma); }

    // Samples have 1 to 16 bits, and a pixel has 1 to 4 of them.
    void SetSource(const TColorLayout& layout) { SetLayout(settings_.Source, layout); }
    void SetTarget(const TColorLayout& layout) { SetLayout(settings_.Target, layout); }
    TColorOptionSet& SourceOptions() { return settings_.SourceOptions; }
    TColorOptionSet& TargetOptions() { return settings_.TargetOptions; }
    // The luma weights of red, green and blue; a shorter list keeps the rest. The subsampling is only kept: a reader
    // brings its chroma planes to full size itself.
    void SetChromaParameters(std::span<const float> coefficients, int horizontalSubsampling, int verticalSubsampling);
    // A gamma that is not above 0 stands for the default.
    void BuildGammaTable(float mainGamma, float displayGamma);

    const TColorSettings& Settings() const { return settings_; }
    float MainGamma() const { return mainGamma_; }
    float DisplayGamma() const { return displayGamma_; }
    int HorizontalSubsampling() const { return horizontalSubsampling_; }
    int VerticalSubsampling() const { return verticalSubsampling_; }
    // Whether the converter has to be selected again.
    bool Changed() const { return changed_; }

    // None when no bitmap can hold the target's layout.
    std::optional<TPixelFormat> TargetPixelFormat() const;
    void SelectConverter();
    void ConvertPixels(std::span<const ByteView> sources, ByteSpan target, size_t count, uint8_t mask = kAllPixels);

    // Throws EBadData when the data holds fewer entries than `count`.
    std::vector<Bgr> PaletteFromPlanes(std::span<const ByteView> data, TPaletteLayout layout, size_t count,
                                       bool bgrOrder) const;
    std::vector<Bgr> GrayRampPalette(bool minimumIsWhite) const;

private:
    static constexpr float kDefaultMainGamma = 1.0f;
    static constexpr float kDefaultDisplayGamma = 2.2f;

    void SetLayout(TColorLayout& side, const TColorLayout& layout);
    void BuildYCbCrTables();
    uint8_t TargetLevel(uint8_t level) const;

    TColorSettings settings_;
    float mainGamma_, displayGamma_;
    std::array<float, 3> yCbCrCoefficients_ = {0.299f, 0.587f, 0.114f};
    int horizontalSubsampling_ = 1, verticalSubsampling_ = 1;
    TRowConverter rowConverter_ = nullptr;
    bool changed_ = true;
};

}  // namespace velk
