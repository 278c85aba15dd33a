#include "modules/raw/previews.h"

#include <string>

#include "platform/base/byte_reader.h"
#include "platform/jpeg/jpeg_cost.h"
#include "platform/jpeg/marker_codes.h"

namespace velk {

RawPreviewKind CopyJpegPreview(TStream& file, int64_t offset, uint64_t length, TStream& output) {
    // One load may come back to the preview for each way of showing the file that fails.
    constexpr uint64_t kShareOfAllowance = 6;
    file.SetPosition(offset);
    Bytes jpeg = file.ReadAtMost(length);
    Require(jpeg.size() > kJpegStartOfImage.size(), "the preview is missing");
    Require(JpegCost(jpeg) <= JpegAllowance(file.GetSize()) / kShareOfAllowance, "the preview costs too much");
    // Minolta's cameras store something else in the first byte.
    CopyBytes(AsBytes(kJpegStartOfImage), jpeg);
    output.WriteBuffer(jpeg);
    return RawPreviewKind::Jpeg;
}

RawPreviewKind WriteBitmapPreview(TSize size, int channels, ByteView samples, TStream& output) {
    Require(!size.IsEmpty() && (channels == 1 || channels == 3), "unknown preview layout");
    const ByteView pixels = ByteReader(samples).Take(static_cast<uint64_t>(size.Width) * size.Height * channels);
    const std::string magic = channels == 1 ? "P5" : "P6";
    output.WriteBuffer(
        AsBytes(magic + '\n' + std::to_string(size.Width) + ' ' + std::to_string(size.Height) + "\n255\n"));
    output.WriteBuffer(pixels);
    return RawPreviewKind::Pixmap;
}

}  // namespace velk
