/*
 * Exposes frame counting, frame loading and metafile playback as noexcept functions. Their bodies
 * run inside Attempt, since an exception that left a noexcept function would end the process.
 */
#include "modules/imaging/formats.h"
#include "modules/imaging/metafile/playback.h"
#include "platform/imaging/imaging_contract.h"

int32_t VelkImagingCountFrames(velk::TStream& stream) noexcept {
    return velk::Attempt([&] { return velk::imaging::FormatOf(stream).CountFrames(stream); });
}

bool VelkImagingLoadFrame(velk::TStream& stream, int32_t index, velk::TBitmap& bitmap) noexcept {
    return velk::Attempt([&] {
        const velk::imaging::Format& format = velk::imaging::FormatOf(stream);
        // JPEG, PNG, GIF and icon files end here: the caller gets false and its bitmap is
        // untouched.
        if (format.LoadFrame == nullptr) return false;
        bitmap = format.LoadFrame(stream, index);
        return true;
    });
}

bool VelkImagingPlayMetafile(velk::ByteView file, velk::TBitmap& bitmap, velk::TRect area) noexcept {
    return velk::Attempt([&] { return velk::metafile::Play(file, bitmap, area); });
}
