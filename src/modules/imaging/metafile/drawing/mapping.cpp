/*
 * Turns the mode, extents and origins a file sets into one transform from page units to surface
 * pixels. The mode decides the extents, which a file may then replace in the scalable modes.
 * Nothing is cached, so each change shows in the next PageToPixels.
 */
#include "modules/imaging/metafile/drawing/mapping.h"

namespace velk::metafile {

void Mapping::SetMode(MapMode mode) {
    // The extents are those of the whole device: a file may go on to set only one of the two.
    const auto measureIn = [&](double millimetres) {
        windowExtent_ = {device_.Millimetres.Width / millimetres, device_.Millimetres.Height / millimetres};
        // The negative height makes y grow upward.
        viewportExtent_ = {1.0 * device_.Dots.Width, -1.0 * device_.Dots.Height};
    };
    // Setting the same mode again must not wipe out extents that the file has chosen.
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

// One zero, infinite or NaN coordinate rejects both; negative ones pass and mirror the axis.
void Mapping::SetExtent(Point& extent, Point value) const {
    if (mode_ >= MapMode::Isotropic && std::isnormal(value.X) && std::isnormal(value.Y)) extent = value;
}

Transform Mapping::PageToPixels() const {
    Point scale{viewportExtent_.X / windowExtent_.X, viewportExtent_.Y / windowExtent_.Y};
    if (mode_ == MapMode::Isotropic) {
        const Point dots{device_.DotsPerMillimetreX(), device_.DotsPerMillimetreY()};
        // The axis with fewer millimetres per unit wins: 1 and 0.5 give 0.5 for both, and each
        // keeps its sign.
        const double millimetres = std::min(std::abs(scale.X) / dots.X, std::abs(scale.Y) / dots.Y);
        scale = {std::copysign(millimetres * dots.X, scale.X), std::copysign(millimetres * dots.Y, scale.Y)};
    }
    return Transform::Shift(WindowOrigin * -1)
        .Then(Transform::Scale(scale))
        .Then(Transform::Shift(ViewportOrigin))
        .Then(deviceToPixels_);
}

}  // namespace velk::metafile
