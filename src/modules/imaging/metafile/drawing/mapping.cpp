#include "modules/imaging/metafile/drawing/mapping.h"

#include "platform/metafile/metafile_header.h"

namespace velk::metafile {

void Mapping::SetMode(MapMode mode) {
    const auto measureIn = [&](double millimetres) {
        windowExtent_ = {1 / millimetres, 1 / millimetres};
        viewportExtent_ = {dotsPerMillimetre_.X, -dotsPerMillimetre_.Y};
    };
    if (mode == mode_) return;
    switch (mode) {
        case MapMode::Text: windowExtent_ = viewportExtent_ = {1, 1}; break;
        case MapMode::Isotropic:
        case MapMode::LowMetric: measureIn(0.1); break;
        case MapMode::HighMetric: measureIn(0.01); break;
        case MapMode::LowEnglish: measureIn(kMillimetresPerInch / 100); break;
        case MapMode::HighEnglish: measureIn(kMillimetresPerInch / 1000); break;
        case MapMode::Twips: measureIn(kMillimetresPerInch / 1440); break;
        case MapMode::Anisotropic: break;
        default: return;
    }
    mode_ = mode;
}

void Mapping::SetExtent(Point& extent, Point value) const {
    if (mode_ >= MapMode::Isotropic && std::isnormal(value.X) && std::isnormal(value.Y)) extent = value;
}

Transform Mapping::PageToPixels() const {
    Point scale{viewportExtent_.X / windowExtent_.X, viewportExtent_.Y / windowExtent_.Y};
    if (mode_ == MapMode::Isotropic) {
        const Point dots = dotsPerMillimetre_;
        const double millimetres = std::min(std::abs(scale.X) / dots.X, std::abs(scale.Y) / dots.Y);
        scale = {std::copysign(millimetres * dots.X, scale.X), std::copysign(millimetres * dots.Y, scale.Y)};
    }
    return Transform::Shift(WindowOrigin * -1)
        .Then(Transform::Scale(scale))
        .Then(Transform::Shift(ViewportOrigin))
        .Then(deviceToPixels_);
}

}  // namespace velk::metafile
