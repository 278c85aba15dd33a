#pragma once

#include "front/raw/fast_file.h"
#include "front/raw/raw_binding.h"
#include "front/raw/tone_hooks.h"
#include "platform/graphics/geometry.h"

namespace velk {

// What the decoder says about a file.
struct RawFacts {
    TRawInfo Info;
    TSize OutputSize;  // Of a decode with the same half flag.
    TSize SensorSize;
    std::string Maker, Model;

    TSize UprightSensorSize() const {
        return OutputSize.IsLandscape() == SensorSize.IsLandscape() ? SensorSize : SensorSize.Turned();
    }
};

// The parameters that a decode hands over.
TRawParams DecodeParams(bool halfSize);

void RawHookProgressNop(TRawHookTable* table, int32_t stage, int32_t total, int32_t position, int32_t user,
                        const char* text);
int32_t RawHookCheckParams(TRawHookTable* table, const void* record, int32_t value);

// One job of the camera-raw decoder on one file. A call fails when the decoder is missing, refuses the file or reports
// a bad status; what a hook throws passes to the caller.
class TRawObject {
public:
    // Throws when the file exists and cannot be opened.
    explicit TRawObject(WideView fileName, RawBinding& binding = RawBinding::Shared());

    void ResetParams() { Curve = {}; }
    TRawHookTable InitHookTable(int32_t user = 0);

    std::optional<RawFacts> CallRawInfo(bool halfSize);
    // The rows have the size that CallRawInfo gave.
    bool CallFromRawToPSD(TRawHookTable& hooks, TRawParams& params, std::span<uint8_t* const> rows, TSize size);
    // Leaves the output's stream at the start of the preview.
    RawPreviewKind ExtractPreview(TFastFile& output);

    CurveSettings Curve;
    // Empty until the decoder hands its curve over.
    std::vector<uint16_t> ToneCurve;

private:
    // What each call gets zeroed.
    struct CallBlocks {
        RawContext Context;
        char Maker[kRawTextSize] = {}, Model[kRawTextSize] = {}, Remark[kRawTextSize] = {};
        uint8_t Status = 0;
    };

    int32_t Call(CallBlocks& blocks, std::invocable<const RawBinding::EntryPoints&> auto call);
    int32_t Convert(TRawHookTable& hooks, TRawParams& params, uint8_t* const* rows, TSize size);

    RawBinding& binding_;
    std::string path_;
    TFastFile file_;
    TRawFile input_{&file_};
    TRawStdioTable stdio_;
};

}  // namespace velk
