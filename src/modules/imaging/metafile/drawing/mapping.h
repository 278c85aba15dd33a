#pragma once

#include <cstdint>

#include "modules/imaging/metafile/raster/geometry.h"
#include "platform/metafile/metafile_header.h"

namespace velk::metafile {

enum class MapMode : uint32_t {
    Text = 1,
    LowMetric,
    HighMetric,
    LowEnglish,
    HighEnglish,
    Twips,
    Isotropic,
    Anisotropic
};

// The way of a logical point: through the world transform to the page, from the page's window to the viewport on the
// device that the file was recorded for, and from there to the pixels of the surface.
class Mapping {
public:
    Mapping(const Transform& deviceToPixels, MetafileDevice device)
        : deviceToPixels_(deviceToPixels), device_(device) {}

    Transform World;
    Point WindowOrigin, ViewportOrigin;

    void SetMode(MapMode mode);
    // Only the two scalable modes take extents, and never an extent of zero.
    void SetWindowExtent(Point extent) { SetExtent(windowExtent_, extent); }
    void SetViewportExtent(Point extent) { SetExtent(viewportExtent_, extent); }
    void ScaleWindowExtent(Point factors) { SetWindowExtent(Transform::Scale(factors)(windowExtent_)); }
    void ScaleViewportExtent(Point factors) { SetViewportExtent(Transform::Scale(factors)(viewportExtent_)); }

    const Transform& DeviceToPixels() const { return deviceToPixels_; }
    Transform PageToPixels() const;
    Transform ToPixels() const { return World.Then(PageToPixels()); }

private:
    void SetExtent(Point& extent, Point value) const;

    Transform deviceToPixels_;
    MetafileDevice device_;
    MapMode mode_ = MapMode::Text;
    Point windowExtent_{1, 1}, viewportExtent_{1, 1};
};

}  // namespace velk::metafile
