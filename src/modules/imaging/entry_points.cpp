#include "modules/imaging/formats.h"
#include "platform/imaging/imaging_contract.h"

int32_t VelkImagingCountFrames(velk::TStream& stream) noexcept {
    return velk::Attempt([&] { return velk::imaging::FormatOf(stream).CountFrames(stream); });
}

bool VelkImagingLoadFrame(velk::TStream& stream, int32_t index, velk::TBitmap& bitmap) noexcept {
    return velk::Attempt([&] {
        const velk::imaging::Format& format = velk::imaging::FormatOf(stream);
        if (format.LoadFrame == nullptr) return false;
        bitmap = format.LoadFrame(stream, index);
        return true;
    });
}
