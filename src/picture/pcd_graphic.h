#pragma once

#include "picture/picture_graphic.h"

namespace velk {

// The base picture of a Photo-CD image pack, or the first preview of an overview pack. The image index chooses among
// six sizes, each twice the one before. Loading a file of another kind gives an empty picture and no error.
class TPCDGraphic : public TPictureGraphic {
public:
    bool ProbeStream(TStream& stream) const override;
    bool ReadImageInfo(TStream& stream, unsigned imageIndex) override;
    void LoadFromStream(TStream& stream) override;

private:
    struct Planes;

    void ReadPlanes(TStream& stream, Planes& planes);
    // The file holds chroma at half the size in each direction.
    void UpsampleChroma(Planes& planes);
    void TransferPlanes(Planes& planes);
};

// Doubles, in place, the samples of the given size at the start of a plane, whose rows lie `rowDistance` apart.
void UpsamplePCDPlane(TSize size, size_t rowDistance, ByteSpan plane);

}  // namespace velk
