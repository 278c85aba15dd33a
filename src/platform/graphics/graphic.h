#pragma once

#include <functional>
#include <string>

#include "platform/graphics/geometry.h"
#include "platform/streams/stream.h"

namespace velk {

class TCanvas;

enum class TProgressStage : uint8_t { Starting, Running, Ending };

// How far a graphic has come with one phase of a long operation.
struct TGraphicProgress {
    TProgressStage Stage;
    int Percent = 0;
    bool RedrawNow = false;
    TRect Area;
    std::string_view Message;
};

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

    // These throw EInOutError when the file cannot be used. A save that fails leaves the old content.
    void LoadFromFile(const std::string& path);
    void SaveToFile(const std::string& path);

    std::function<void(const TGraphicProgress&)> OnProgress;
    // Set before a load by an owner who needs neither indexes nor alpha. The graphic may then decode straight to
    // 24 bits, which spares the memory of a second picture.
    bool ColorsOnly = false;

protected:
    void Progress(const TGraphicProgress& progress) const {
        if (OnProgress) OnProgress(progress);
    }

    TGraphic() = default;
    // What an owner has asked of one graphic does not hold for its copies.
    TGraphic(const TGraphic& /*other*/) {}
    TGraphic& operator=(const TGraphic& /*other*/) { return *this; }
};

}  // namespace velk
