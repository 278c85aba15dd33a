#pragma once

#include "picture/picture_graphic.h"

namespace velk {

// The first raster layer of a Paint Shop Pro file of major version 3 or later.
class TPSPGraphic : public TPictureGraphic {
public:
    bool ProbeStream(TStream& stream) const override;
    bool ReadImageInfo(TStream& stream, unsigned imageIndex) override;
    void LoadFromStream(TStream& stream) override;
};

}  // namespace velk
