#pragma once

#include "picture/picture_graphic.h"

namespace velk {

// Silicon Graphics pictures of one, three or four channels. Samples that a damaged file lacks are at full level.
class TSGIGraphic : public TPictureGraphic {
public:
    bool ProbeStream(TStream& stream) const override;
    bool ReadImageInfo(TStream& stream, unsigned imageIndex) override;
    void LoadFromStream(TStream& stream) override;
};

}  // namespace velk
