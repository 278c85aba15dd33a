/*
 * Copies headerless pixels from a stream into a container whose size and format are already set.
 * Data lies either pixel by pixel, copied a row at a time, or plane by plane, where single
 * channels are put in place. Channel order is corrected in a last pass over the rows, after all
 * copying.
 */
#include "codecs/raw_pixels/raw_pixels.h"

#include "core/pixels/color_spaces.h"
#include "platform/streams/stream_reader.h"

namespace velk {
namespace {

// Here `bits` is the size of one channel, and each plane is stored as a full set of rows with its
// own alignment.
void ReadPlanes(StreamReader& in, TImageContainer& bitmap, unsigned alignBits, TProgressRecord& progress) {
    const unsigned planes = bitmap.GetChannelCount(), bits = bitmap.GetBitsPerPixel() / planes;
    for (unsigned plane = 0; plane < planes && progress.Report(static_cast<int>(100 * plane / planes)); ++plane) {
        for (int y = 0; y < bitmap.GetHeight(); ++y) {
            const ByteView stored = in.TakeAtMost(CalcRowBytes(bitmap.GetWidth(), bits, alignBits));
            const ByteSpan row = bitmap.GetScanLine(y);
            // A short row yields the whole samples it holds: 5 bytes of 16-bit samples give 2.
            const size_t count = std::min<size_t>(bitmap.GetWidth(), stored.size() * 8 / bits);
            // Positions in the row count channels, not pixels: pixel 2 of plane 1 among 3 planes
            // goes to 2 * 3 + 1 = 7.
            for (size_t x = 0; x < count; ++x) CopyPixel(bits, stored, x, row, x * planes + plane);
        }
    }
    progress.Report(100);
}

}  // namespace

void ReadRawPixelStream(TStream& stream, TImageContainer& bitmap, const TImageParams& params,
                        TProgressRecord& progress) {
    const TPixelFormatKind format = bitmap.GetPixelFormat();
    // Refused before the stream is moved, so its position and the container stay as they were.
    if (bitmap.IsEmpty() || format == pxCIELab || format == pxRGB32 || params.RawRowAlign < 8) return progress.Abort();
    stream.Seek(params.RawHeaderSize, SeekOrigin::Current);
    StreamReader in(stream);

    if (params.RawPlanar && bitmap.GetChannelCount() > 1) {
        ReadPlanes(in, bitmap, params.RawRowAlign, progress);
    } else {
        const uint64_t rowBytes = CalcRowBytes(bitmap.GetWidth(), bitmap.GetBitsPerPixel(), params.RawRowAlign);
        progress.ForEachRow(bitmap.GetHeight(), ReportRows::Before,
                            [&](int y) { CopyBytes(in.TakeAtMost(rowBytes), bitmap.GetScanLine(y)); });
    }

    // The container keeps 24-bit pixels with blue first, but 48-bit pixels with red first.
    for (int y = 0; y < bitmap.GetHeight(); ++y) {
        if (format == pxRGB24 && params.RawChannelOrder == TChannelOrder::Rgb) SwapRB(bitmap.Row(y));
        if (format == pxRGB48 && params.RawChannelOrder == TChannelOrder::Bgr) SwapRB48(bitmap.Row<Rgb48>(y));
    }
}

}  // namespace velk
