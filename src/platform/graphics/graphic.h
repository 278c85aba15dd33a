#pragma once

#include "platform/graphics/geometry.h"
#include "platform/streams/stream.h"

namespace velk {

class TCanvas;

// Anything that has a size, can be drawn, and has a form in which it is stored.
class TGraphic {
public:
    virtual ~TGraphic() = default;

    virtual int GetWidth() const = 0;
    virtual int GetHeight() const = 0;
    TSize GetSize() const { return {GetWidth(), GetHeight()}; }
    virtual bool IsEmpty() const { return GetSize().IsEmpty(); }

    // Draws the whole graphic, stretched over the area.
    virtual void Draw(TCanvas& canvas, TRect area) const = 0;

    // A graphic that lacks one of the two directions throws EInvalidGraphic.
    virtual void LoadFromStream(TStream& stream);
    virtual void SaveToStream(TStream& stream);

protected:
    TGraphic() = default;
    TGraphic(const TGraphic&) = default;
    TGraphic& operator=(const TGraphic&) = default;
};

}  // namespace velk
