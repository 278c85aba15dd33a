#pragma once

#include "picture/picture_graphic.h"

namespace velk {

// The merged picture of a Photoshop file; layers, masks and resources are passed over.
class TPSDGraphic : public TPictureGraphic {
public:
    bool ProbeStream(TStream& stream) const override;
    bool ReadImageInfo(TStream& stream, unsigned imageIndex) override;
    void LoadFromStream(TStream& stream) override;

private:
    void ReadPalette(TStream& stream);
};

}  // namespace velk
