#pragma once

#include <cstddef>
#include <cstdint>

// What the library and its camera-raw decoder agree on.
namespace velk {

// The library's own; the decoder only hands them back.
class MemoryBlock;
class TFastFile;
class TRawObject;

inline constexpr int32_t kRawFileMagic = 0x6969;
inline constexpr size_t kRawTextSize = 64;
inline constexpr size_t kToneCurveSize = 65536;
// For each channel. A sample's bin is the sample shifted right by kHistogramShift.
inline constexpr int kHistogramBins = 8192;
inline constexpr int kHistogramShift = 3;

// One pixel of the picture that the hooks work on.
struct RawPixel {
    uint16_t Samples[4];
};

enum class RawPreviewKind : uint8_t { None, Jpeg, Pixmap, Other };

enum class WhiteLevelMethod : int32_t {
    UpperHalf = 1,    // Clips a fraction of the pixels above the median of channel 0.
    Brightest = 2,    // Clips a fraction of half the pixels of channel 0.
    AllChannels = 3,  // Clips only a few stray pixels of any channel.
};

enum class SpillPlace : uint8_t { Undecided, File, Memory };

#pragma pack(push, 1)

// What the stdio callbacks take for a FILE.
struct TRawFile {
    TFastFile* File = nullptr;
    int32_t Magic = kRawFileMagic;
    int32_t Mode = 0;  // With 1 or 2, every write first seeks to Position.
    uint32_t Position = 0;
};

// The decoder's only way to files. The callbacks have the roles of the C functions, and none of them throws.
struct TRawStdioTable {
    int32_t Size = sizeof(TRawStdioTable);
    int32_t (*FileNo)(TRawFile* file);
    char* (*FGets)(char* buffer, int32_t size, TRawFile* file);
    TRawFile* (*FOpen)(const char* name, const char* mode);
    int32_t (*FClose)(TRawFile* file);
    int32_t (*FTell)(TRawFile* file);
    int32_t (*FFlush)(TRawFile* file);
    int32_t (*FRead)(void* buffer, int32_t size, int32_t count, TRawFile* file);
    int32_t (*FGetC)(TRawFile* file);
    int32_t (*FWrite)(const void* buffer, int32_t size, int32_t count, TRawFile* file);
    int32_t (*FPutC)(int32_t character, TRawFile* file);
    int32_t (*FPuts)(const char* text, TRawFile* file);
    int32_t (*FEof)(TRawFile* file);
    int32_t (*FSeek)(TRawFile* file, int32_t offset, int32_t origin);
    TRawFile* Input;   // The camera file.
    TRawFile* Output;  // Where a preview is written.
    int32_t (*Zero)();
};

// The settings that are named after their offset have values that the library fixes and the decoder has no use for.
struct TRawParams {
    int32_t Size = sizeof(TRawParams);
    int32_t Setting4 = -1;
    uint8_t Reserved8[17] = {};
    uint8_t Setting25 = 0;
    uint8_t Reserved26[8] = {};
    int32_t Setting34 = -1;
    uint8_t Reserved38[4] = {};
    float Setting42 = 0;
    float Setting46 = 0;
    uint8_t Reserved50[2] = {};
    uint8_t Setting52 = 0;
    bool HalfSize = false;
    uint8_t Setting54 = 1;
    uint8_t Reserved55 = 0;
    bool PreviewFlag = false;
    int32_t Setting57 = -1;
    uint8_t Reserved61[4] = {};
    int32_t Setting65 = 1;
    float Setting69 = 0.02F;
    uint8_t Reserved73[4] = {};

    // From here on the decoder writes and the library reads.
    int32_t ReduceFlag = 0;
    int32_t ReduceShift = 0;
    RawPreviewKind PreviewKind = RawPreviewKind::None;
    uint8_t Reserved86[20] = {};
    int32_t Colors = 0;
    char ColorDesc[5] = {};
    uint8_t Reserved115[132] = {};
};
static_assert(sizeof(TRawParams) == 247 && offsetof(TRawParams, ColorDesc) == 110);

// Where the decoder's picture is while it is parked.
struct TRawBufferState {
    TRawFile* SpillFile;
    MemoryBlock* SpillMemory;
    SpillPlace SpillKind;
    SpillPlace SpillWhere;
    char SpillName[1000];
};

// The steps that the decoder may hand back to the library. A hook may throw, and the decoder lets that pass.
struct TRawHookTable {
    using ProgressHook = void(TRawHookTable* table, int32_t stage, int32_t total, int32_t position, int32_t user,
                              const char* text);
    using BufferHook = void(TRawHookTable* table, RawPixel** buffer, int32_t width, int32_t height,
                            TRawBufferState* state);
    using StateHook = void(TRawHookTable* table, TRawBufferState* state);

    int32_t Size = sizeof(TRawHookTable);
    ProgressHook* Progress;
    int32_t User;
    TRawParams* Params;  // Set by the decoder before it calls PostProcess.
    TRawObject* Job;
    void (*SetCurve)(TRawHookTable* table, const uint16_t* curve);
    void (*Histogram)(TRawHookTable* table, uint32_t* histogram, int32_t bytesToClear, int32_t flip, int32_t width,
                      int32_t height, int32_t channels, int32_t mode, RawPixel** picture, int32_t unused);
    uint16_t (*WhiteLevel)(TRawHookTable* table, const uint32_t* histogram, int32_t flip, int32_t width, int32_t height,
                           int32_t channels, WhiteLevelMethod method, float fraction);
    void (*MakeCurve)(TRawHookTable* table, uint16_t* curve, int32_t white, float bright);
    int32_t (*CheckParams)(TRawHookTable* table, const void* record, int32_t value);
    void (*PostProcess)(TRawHookTable* table, RawPixel** picture, int32_t unused, int32_t width, int32_t height);
    BufferHook* StoreBuffer;
    BufferHook* LoadBuffer;
    StateHook* FreeBuffer;
    StateHook* InitTable;
    uint8_t Reserved[48];
};

struct TRawInfo {
    int32_t IsoSpeed = 0;
    float ShutterTime = 0;  // Seconds.
    float Aperture = 0;
    float FocalLength = 0;  // Millimetres.
    uint8_t Reserved = 0;
    int32_t RotationAngle = 0;  // Clockwise, to stand upright: 0, 90, 180 or 270.
};
static_assert(sizeof(TRawInfo) == 21);

#pragma pack(pop)

// Zeroed before every call, and the decoder's to use.
struct RawContext {
    uint8_t Bytes[8] = {};
};

// Both give 0 for success. The three texts have kRawTextSize bytes each; a status of 1 to 254 overrules the result.
extern "C" {

// Width and height are those of a decode with the same half flag; the sensor picture's size is full and not turned.
int32_t RawInfo(TRawStdioTable* stdio, RawContext* context, TRawInfo* info, const char* name, int32_t half,
                int32_t* width, int32_t* height, int32_t* sensorWidth, int32_t* sensorHeight, char* maker, char* model,
                char* remark, uint8_t* status);

// With PreviewFlag, writes the embedded preview to the output FILE and sets PreviewKind. Otherwise decodes into the
// rows (blue, green, red; top row first), which have the width and height that RawInfo gave.
int32_t FromRawToPSD(TRawStdioTable* stdio, RawContext* context, TRawInfo* info, TRawHookTable* hooks, const char* name,
                     char* outputName, TRawParams* params, uint8_t* const* rows, int32_t* width, int32_t* height,
                     char* maker, char* model, char* remark, uint8_t* status);
}

}  // namespace velk
