/*
 * Holds the steps that picture loaders share. A loader calls BeginLoad, SetColorLayouts and
 * AllocateTarget in that order, then TransferRow for each row from the top, with NextPhase between
 * stages and EndPhase at the end. ImageProperties, filled by ReadImageInfo, supplies the size and
 * source layout, while progressRect_ follows the row being written.
 */
#include "picture/picture_graphic.h"

#include "core/streams/wide_file_stream.h"

namespace velk {
namespace {

constexpr char kInvalidImage[] = "不能加载图片. 无效或异常的 %s 图片格式.";
constexpr char kInvalidPixelFormat[] = "无效的像素格式";

}  // namespace

void RaiseGraphicError(std::string_view text, std::string_view argument) {
    constexpr std::string_view kPlaceholder = "%s";
    std::string message(text);
    // Only the first placeholder is filled in; a text without one is used unchanged.
    if (const size_t place = message.find(kPlaceholder); place != std::string::npos)
        message.replace(place, kPlaceholder.size(), argument);
    throw EInvalidGraphic(message);
}

void RaiseInvalidImage(std::string_view formatName) { RaiseGraphicError(kInvalidImage, formatName); }

void TPictureGraphic::Assign(const TBitmap& source) {
    // A plain bitmap carries no ImageProperties, so assigning one keeps those already here.
    if (const auto* graphic = dynamic_cast<const TPictureGraphic*>(&source)) ImageProperties = graphic->ImageProperties;
    TBitmap::operator=(source);
}

bool TPictureGraphic::ProbeFile(WideView fileName) const {
    TWideFileStream stream(fileName);
    return ProbeStream(stream);
}

bool TPictureGraphic::ProbeStream(TStream& /*stream*/) const { return false; }

bool TPictureGraphic::ReadImageInfo(TStream& /*stream*/, unsigned /*imageIndex*/) {
    ImageProperties = {};
    return false;
}

bool TPictureGraphic::BeginLoad(TStream& stream, unsigned imageIndex) {
    Clear();
    // Taken before ReadImageInfo moves the stream, so that offsets in a file count from its own
    // start even when it lies inside a larger stream.
    basePosition_ = stream.GetPosition();
    if (!ReadImageInfo(stream, imageIndex) || ImageProperties.Width < 1 || ImageProperties.Height < 1) return false;
    progressRect_ = TRect::Of({ImageProperties.Width, 1});
    Progress({.Stage = TProgressStage::Starting, .Area = progressRect_, .Message = kPreparing});
    return true;
}

void TPictureGraphic::SetColorLayouts(const TColorLayout& target, TColorOptionSet sourceOptions) {
    ColorManager.SourceOptions() = sourceOptions;
    ColorManager.SetSource(ImageProperties.Layout());
    ColorManager.SetTarget(target);
    // An index or a gray level fills a pixel by itself, so further samples would leave the rest of each pixel
    // unwritten.
    const bool singleSample = target.Scheme == schIndexed || target.Scheme == schGray;
    if (!ColorManager.TargetPixelFormat() || (singleSample && target.SamplesPerPixel != 1))
        throw EInvalidGraphic(kInvalidPixelFormat);
}

void TPictureGraphic::AllocateTarget() {
    // Throws std::bad_optional_access if no usable target layout has been set.
    const TPixelFormat format = ColorManager.TargetPixelFormat().value();
    AllocateForOverwrite({ImageProperties.Width, ImageProperties.Height}, ColorsOnly ? pf24bit : format);
    targetRow_.reset();
    // When ColorsOnly asks for 24 bits but the converter gives another format, each row is first
    // built in this one-row bitmap and translated from there.
    if (GetPixelFormat() != format) targetRow_.emplace(TSize{GetWidth(), 1}, format);
}

void TPictureGraphic::SetTargetPalette(std::vector<Bgr> palette) {
    // Call this after AllocateTarget, which decides whether the indexes land in targetRow_ or in
    // the bitmap itself; the palette must go to the same place. Surplus colours are cut and absent
    // ones added as default entries.
    palette.resize(ColorTable().size());
    (targetRow_ ? *targetRow_ : Section()).SetColors(palette);
}

void TPictureGraphic::TransferRow(std::span<const ByteView> planes, int y) {
    ColorManager.ConvertPixels(planes, targetRow_ ? targetRow_->Row(0) : ScanLine(y), GetWidth());
    if (targetRow_) targetRow_->ReadRow(0, Row(y));
    // The percentage comes from progressRect_, not from y, so it is right only for rows passed in
    // order: at row 256 of 512 it is 50. The 64-bit product keeps very tall pictures from
    // overflowing.
    Progress({.Stage = TProgressStage::Running,
              .Percent = static_cast<int>(int64_t{100} * progressRect_.Top / GetHeight()),
              .RedrawNow = true,
              .Area = progressRect_});
    progressRect_ = TRect::At({0, progressRect_.Bottom}, progressRect_.Size());
}

// Ends the running phase first, which pairs with the start sent by BeginLoad or by the previous
// call. The last phase needs an EndPhase from the loader.
void TPictureGraphic::NextPhase(std::string_view message) {
    EndPhase();
    Progress({.Stage = TProgressStage::Starting, .Area = progressRect_, .Message = message});
}

void TPictureGraphic::ReportPercent(int percent) {
    Progress({.Stage = TProgressStage::Running, .Percent = percent, .Area = progressRect_});
}

void TPictureGraphic::EndPhase() {
    Progress({.Stage = TProgressStage::Ending, .Percent = 100, .RedrawNow = true, .Area = progressRect_});
}

}  // namespace velk
