#pragma once

#include <string>

#include "modules/raw/raw_contract.h"
#include "platform/graphics/geometry.h"
#include "platform/streams/stream.h"

namespace velk {

struct CameraFacts {
    std::string Maker, Model;
    TRawInfo Shot;
    TSize SensorSize;  // In square pixels, at full size and not turned.
    TSize OutputSize;  // Upright, and halved when the file was opened for that.
};

struct DecodeRequest {
    TRawHookTable& Hooks;
    TRawParams& Params;
    std::span<uint8_t* const> Rows;
    int Width;
};

// A camera raw file whose headers have been read. Whatever fails throws.
class CameraFile {
public:
    CameraFile() = default;
    CameraFile(const CameraFile&) = delete;
    CameraFile& operator=(const CameraFile&) = delete;
    virtual ~CameraFile() = default;

    virtual CameraFacts Facts() const = 0;
    // As it is stored, not turned.
    virtual RawPreviewKind WritePreview(TStream& output) = 0;
    virtual void Decode(const DecodeRequest& request) = 0;
};

}  // namespace velk
