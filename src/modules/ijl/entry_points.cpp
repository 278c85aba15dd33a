/*
 * Decodes JPEG files into a caller's pixel buffer, with a plain record as the only thing that
 * passes between the two sides. A caller runs ijlInit, names the file in JPGFile, reads with
 * Parameters to learn the size, sets up the DIB fields and reads again with a decoding mode. Each
 * read opens the file anew, checks its first two bytes, and only then starts a JpegFile on it.
 */
#include <array>
#include <cstdlib>
#include <optional>

#include "modules/ijl/ijl_contract.h"
#include "modules/ijl/jpeg_file.h"
#include "platform/jpeg/marker_codes.h"
#include "platform/streams/handle_stream.h"

namespace velk {
namespace {

constexpr int kBgrChannels = 3;

// Gives the divisor of the picture's sides. Parameters and numbers outside the enum give nothing,
// which Read reports as Unsupported.
std::optional<unsigned> ReductionOf(IjlMode mode) {
    switch (mode) {
        case IjlMode::Whole: return 1;
        case IjlMode::Half: return 2;
        case IjlMode::Quarter: return 4;
        case IjlMode::Eighth: return 8;
        default: return std::nullopt;
    }
}

// Every file that nothing else recognises comes here, so the refusal needs neither a buffer nor libjpeg.
bool StartsLikeJpeg(const File& file) {
    // Zeroed first, so a byte that is not filled in cannot pass for part of the marker.
    std::array<uint8_t, 2> head{};
    file.ReadAt(0, head);
    return StartsWith(head, kJpegStartOfImage);
}

// The target has to match the reduced size, which is known only after Start. A 101 by 50 file at
// Half gives 51 by 25, so DIBWidth must be 51 and DIBHeight 25, or -25 for the top row first.
IjlStatus Decode(JpegFile& jpeg, unsigned reduction, const JPEG_CORE_PROPERTIES& target) {
    if (target.DIBChannels != kBgrChannels) return IjlStatus::Unsupported;
    const TSize size = jpeg.Start(reduction);
    const bool topDown = target.DIBHeight == -size.Height;
    const bool fits = target.DIBWidth == size.Width && (topDown || target.DIBHeight == size.Height);
    if (!fits || !target.DIBBytes || target.DIBPadBytes < 0) return IjlStatus::BadArgument;

    const size_t rowSize = static_cast<size_t>(size.Width) * kBgrChannels;
    for (int y = 0; y < size.Height; ++y) {
        // libjpeg delivers the top row first. With 25 rows stored bottom up, row 0 goes to index
        // 24 and row 24 to index 0.
        const size_t index = topDown ? y : size.Height - 1 - y;
        // Padding counts towards the distance between rows but is not written: 51 pixels with 3
        // bytes of padding put rows 153 + 3 = 156 bytes apart.
        jpeg.ReadBgrRow({target.DIBBytes + index * (rowSize + target.DIBPadBytes), rowSize});
    }
    return IjlStatus::Ok;
}

IjlStatus Read(JPEG_CORE_PROPERTIES& properties, IjlMode mode) {
    THandleStream stream(File::Open(static_cast<const char*>(properties.JPGFile), FileAccess::Read));
    if (!stream.Handle()) return IjlStatus::CannotOpen;
    if (!StartsLikeJpeg(stream.Handle())) return IjlStatus::NotJpeg;

    JpegFile jpeg(stream);
    jpeg.ReadHeader();
    // Filled in before the mode is looked at, so the caller has the full size even when the
    // decoding is then refused.
    properties.JPGWidth = jpeg.Size().Width;
    properties.JPGHeight = jpeg.Size().Height;
    properties.JPGChannels = jpeg.Channels();
    if (mode == IjlMode::Parameters) return IjlStatus::Ok;
    const std::optional<unsigned> reduction = ReductionOf(mode);
    return reduction ? Decode(jpeg, *reduction, properties) : IjlStatus::Unsupported;
}

}  // namespace

IjlStatus ijlInit(JPEG_CORE_PROPERTIES* properties) {
    if (!properties) return IjlStatus::BadArgument;
    properties->DIBChannels = kBgrChannels;
    return IjlStatus::Ok;
}

// Each read opens and closes the file, so the record owns nothing.
IjlStatus ijlFree(JPEG_CORE_PROPERTIES* properties) { return properties ? IjlStatus::Ok : IjlStatus::BadArgument; }

IjlStatus ijlRead(JPEG_CORE_PROPERTIES* properties, IjlMode mode) {
    if (!properties || !properties->JPGFile) return IjlStatus::BadArgument;
    // Damage is reported by exceptions further down, and they must become a status before they
    // reach a caller of this C interface.
    return AttemptOr(IjlStatus::BadData, [&] { return Read(*properties, mode); });
}

IjlStatus ijlWrite(JPEG_CORE_PROPERTIES* /*properties*/, int32_t /*mode*/) { return IjlStatus::Unsupported; }

const char* ijlGetLibVersion() { return "VelkImage second JPEG decoder 1.5"; }

const char* ijlErrorStr(IjlStatus status) {
    switch (status) {
        case IjlStatus::Ok: return "Success";
        case IjlStatus::BadArgument: return "The properties do not fit the request";
        case IjlStatus::CannotOpen: return "The file cannot be opened";
        case IjlStatus::NotJpeg: return "The file is not a JPEG file";
        case IjlStatus::BadData: return "The file cannot be decoded";
        case IjlStatus::Unsupported: return "The operation is not supported";
    }
    return "Unknown status";
}

}  // namespace velk
