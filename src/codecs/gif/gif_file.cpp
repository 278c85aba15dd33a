#include "codecs/gif/gif_file.h"

#include "codecs/gif/gif_format.h"
#include "codecs/reading.h"
#include "core/params/settings.h"
#include "platform/formats/signatures.h"

namespace velk {
namespace {

using namespace gif;

// A colour frame with a longer side is taken for damage unless this much of the file follows it.
constexpr int kLongestUsualSide = 65000, kBytesAfterUnusualFrame = 2000;

GifFrame::ControlData ParseControl(ByteReader in) {
    const uint8_t flags = in.U8();
    return {.Disposal = static_cast<TGifDisposal>(flags >> kDisposalShift & kDisposalMask),
            .Transparent = (flags & kTransparent) != 0,
            .Delay = in.U16LE(),
            .TransparentIndex = in.U8()};
}

}  // namespace

GifFile::GifFile(TStream& stream, TImageParams& params)
    : in_(stream), params_(params), start_(in_.Position()), end_(start_), streamEnd_(start_ + in_.Left()) {
    ReadScreen();
    Require(in_.Left() > 0, "nothing after the screen descriptor");
    try {
        ReadBlocks();
    } catch (const EBadData&) {
        in_.Skip(in_.Left());
    }
    end_ = in_.Position();
    params.SetImageCount(FrameCount());
}

GifFile::~GifFile() {
    Attempt([this] { in_.MoveTo(end_); });
}

void GifFile::ReadScreen() {
    Require(StartsWith(in_.Peek(kVersionSize), kGifSignature), "not a GIF file");
    params_.GifVersion = AsText(in_.Take(kVersionSize));
    params_.GifWinWidth = in_.U16LE();
    params_.GifWinHeight = in_.U16LE();
    const uint8_t flags = in_.U8(), backgroundIndex = in_.U8();
    params_.GifRatio = in_.U8();
    params_.SetDpiX(DefaultDpiX);
    params_.SetDpiY(DefaultDpiY);
    params_.SamplesPerPixel = 1;
    globalColors_ = SkipTable(flags);
    if (globalColors_.Position) params_.GifBackground = ReadTable(globalColors_)[backgroundIndex];
}

GifFrame::Table GifFile::SkipTable(uint8_t flags) {
    GifFrame::Table table{.Bits = (flags & kTableSizeMask) + 1};
    if ((flags & kHasTable) != 0) {
        table.Position = in_.Position();
        in_.Skip(sizeof(Bgr) << table.Bits);
    }
    return table;
}

ColorTable GifFile::ReadTable(GifFrame::Table table) {
    if (!table.Position) return GrayRamp(1 << table.Bits);
    in_.MoveTo(*table.Position);
    return ParseRgbColors(in_.Take(sizeof(Bgr) << table.Bits));
}

void GifFile::ReadBlocks() {
    GifFrame::ControlData control;
    // Stray bytes between blocks are common enough to be passed over.
    for (uint8_t kind = in_.U8(); kind != kTrailer; kind = in_.U8()) {
        if (kind == kExtension) ReadExtension(control);
        if (kind == kImage) frames_.push_back(ReadFrame(std::exchange(control, {})));
    }
}

void GifFile::ReadExtension(GifFrame::ControlData& control) {
    const uint8_t label = in_.U8();
    if (label == kControlLabel) {
        // Its layout is fixed, whatever its length byte and its terminator say.
        control = ParseControl(ByteReader(in_.Take(1 + kControlSize + 1)).At(1));
        return;
    }
    for (ByteView block = NextSubBlock(in_); !block.empty(); block = NextSubBlock(in_))
        if (label == kCommentLabel && block[0] != 0) params_.GifComments.emplace_back(BeforeNul(block));
}

GifFrame GifFile::ReadFrame(GifFrame::ControlData control) {
    const TPoint corner{in_.U16LE(), in_.U16LE()};
    const TSize size{in_.U16LE(), in_.U16LE()};
    const uint8_t flags = in_.U8();
    GifFrame frame{.Control = control,
                   .Area = TRect::At(corner, size),
                   .Interlaced = (flags & kInterlaced) != 0,
                   .Colors = (flags & kHasTable) != 0 ? SkipTable(flags) : globalColors_,
                   .DataStart = in_.Position()};
    in_.TakeAtMost(1);  // The code size.
    SkipSubBlocks(in_);
    frame.DataEnd = in_.Position();
    return frame;
}

ColorTable GifFile::PaletteOf(const GifFrame& frame) { return ReadTable(frame.Colors); }

TPixelFormatKind GifFile::PixelFormatOf(const GifFrame& frame) {
    if (frame.Colors.Bits == 1 && PaletteOf(frame) == GrayRamp(2)) return px1Bit;
    return params_.NativePixelFormat ? px8Palette : pxRGB24;
}

void GifFile::Describe(const GifFrame& frame) {
    const ColorTable palette = PaletteOf(frame);
    params_.GifXPos = frame.Area.Left;
    params_.GifYPos = frame.Area.Top;
    params_.Width = params_.OriginalWidth = frame.Area.Width();
    params_.Height = params_.OriginalHeight = frame.Area.Height();
    params_.GifInterlaced = frame.Interlaced;
    params_.GifDelay = frame.Control.Delay;
    params_.GifDisposal = frame.Control.Disposal;
    params_.GifTransparent = frame.Control.Transparent;
    params_.GifTranspColor = palette[frame.Control.TransparentIndex];
    params_.BitsPerSample = frame.Colors.Bits;
    params_.LastPalette.assign(palette.begin(), palette.begin() + (1 << frame.Colors.Bits));
}

void GifFile::Decode(const GifFrame& frame, const GifRowSink& output) {
    if (std::max(frame.Area.Width(), frame.Area.Height()) > kLongestUsualSide && PixelFormatOf(frame) != px1Bit)
        Require(frame.DataEnd + kBytesAfterUnusualFrame <= streamEnd_, "frame of an unlikely size");
    const TGifDecompressProc decompress =
        params_.GifLZWDecompress != nullptr ? params_.GifLZWDecompress : DefaultGIFLZWDecompress;
    Require(decompress != nullptr, "no LZW decoder");
    in_.MoveTo(frame.DataStart);
    Require(decompress(in_, frame.Area.Size(), frame.Interlaced, output), "damaged LZW data");
}

}  // namespace velk
