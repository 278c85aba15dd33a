#include "front/raw/raw_object.h"

#include "core/streams/wide_file_stream.h"
#include "front/raw/buffer_hooks.h"
#include "front/raw/post_process_hook.h"
#include "front/raw/raw_stdio.h"
#include "platform/system/float_environment.h"

namespace velk {
namespace {

constexpr int32_t kSuccess = 0;
constexpr int32_t kBadStatus = -1;
constexpr int32_t kNotBound = -3;

std::string TextOf(const char (&text)[kRawTextSize]) {
    return std::string(BeforeNul(std::string_view(text, kRawTextSize)));
}

}  // namespace

TRawParams DecodeParams(bool halfSize) {
    return {
        .Setting25 = 1, .Setting42 = 0.6F, .Setting46 = 1, .Setting52 = 2, .HalfSize = halfSize, .Setting69 = 0.03F};
}

void RawHookProgressNop(TRawHookTable* /*table*/, int32_t /*stage*/, int32_t /*total*/, int32_t /*position*/,
                        int32_t /*user*/, const char* /*text*/) {}

int32_t RawHookCheckParams(TRawHookTable* /*table*/, const void* /*record*/, int32_t /*value*/) { return 0; }

TRawObject::TRawObject(WideView fileName, RawBinding& binding)
    : binding_(binding), path_(WideToAnsiPath(fileName)), file_(fileName), stdio_(InitStdioTable()) {
    stdio_.Input = &input_;
}

TRawHookTable TRawObject::InitHookTable(int32_t user) {
    return {.Progress = RawHookProgressNop,
            .User = user,
            .Job = this,
            .SetCurve = RawHookSetCurve,
            .Histogram = RawHookHistogram,
            .WhiteLevel = RawHookWhiteLevel,
            .MakeCurve = RawHookMakeCurve,
            .CheckParams = RawHookCheckParams,
            .PostProcess = RawHookPostProcess,
            .StoreBuffer = RawHookStoreBuffer,
            .LoadBuffer = RawHookLoadBuffer,
            .FreeBuffer = RawHookFreeBuffer,
            .InitTable = RawHookInitTable};
}

int32_t TRawObject::Call(CallBlocks& blocks, std::invocable<const RawBinding::EntryPoints&> auto call) {
    const RawBinding::EntryPoints* decoder = binding_.EnsureLibrary();
    if (!decoder) return kNotBound;
    file_.Seek(0, SeekOrigin::Beginning);
    const DefaultFloatEnvironment environment;
    const int32_t result = call(*decoder);
    return blocks.Status == 0 || blocks.Status == UINT8_MAX ? result : kBadStatus;
}

std::optional<RawFacts> TRawObject::CallRawInfo(bool halfSize) {
    CallBlocks blocks;
    RawFacts facts;
    const int32_t result = Call(blocks, [&](const RawBinding::EntryPoints& decoder) {
        return decoder.Info(&stdio_, &blocks.Context, &facts.Info, path_.c_str(), halfSize, &facts.OutputSize.Width,
                            &facts.OutputSize.Height, &facts.SensorSize.Width, &facts.SensorSize.Height, blocks.Maker,
                            blocks.Model, blocks.Remark, &blocks.Status);
    });
    if (result != kSuccess) return std::nullopt;
    facts.Maker = TextOf(blocks.Maker);
    facts.Model = TextOf(blocks.Model);
    return facts;
}

int32_t TRawObject::Convert(TRawHookTable& hooks, TRawParams& params, uint8_t* const* rows, TSize size) {
    CallBlocks blocks;
    TRawInfo info;
    char outputName[kRawTextSize] = {};
    return Call(blocks, [&](const RawBinding::EntryPoints& decoder) {
        return decoder.Convert(&stdio_, &blocks.Context, &info, &hooks, path_.c_str(), outputName, &params, rows,
                               &size.Width, &size.Height, blocks.Maker, blocks.Model, blocks.Remark, &blocks.Status);
    });
}

bool TRawObject::CallFromRawToPSD(TRawHookTable& hooks, TRawParams& params, std::span<uint8_t* const> rows,
                                  TSize size) {
    return Convert(hooks, params, rows.data(), size) == kSuccess;
}

RawPreviewKind TRawObject::ExtractPreview(TFastFile& output) {
    TRawFile record{&output};
    stdio_.Output = &record;
    const ScopeExit detach([&] { stdio_.Output = nullptr; });

    TRawHookTable hooks = InitHookTable();
    TRawParams params{.PreviewFlag = true};
    // The kind tells whether there is a preview; the decoder's own result does not.
    const bool called = Convert(hooks, params, nullptr, {}) != kBadStatus;
    output.SetStreamPosition(0);
    return called && params.PreviewKind <= RawPreviewKind::Other ? params.PreviewKind : RawPreviewKind::None;
}

}  // namespace velk
