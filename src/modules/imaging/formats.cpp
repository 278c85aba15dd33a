/*
 * Matches the head of a stream against a table of formats, whose rows join a test to a frame
 * counter and, for some, a loader. FormatOf rewinds before it looks, so the row's functions can
 * start from the first byte.
 */
#include "modules/imaging/formats.h"

#include "modules/imaging/frame_counts.h"
#include "modules/imaging/metafile/playback.h"
#include "modules/imaging/tiff/tiff_pages.h"
#include "platform/graphics/dib_decoder.h"
#include "platform/metafile/metafile_header.h"

namespace velk::imaging {
namespace {

bool IsBmp(ByteView head) { return StartsWith(head, kBmpSignature); }

int CountBmpFrames(TStream& stream) {
    // The header itself is dropped; it is read so that a broken one can be noticed before a frame
    // is reported.
    ReadBmpHeader(stream);
    return 1;
}

TBitmap LoadBmpFrame(TStream& stream, int /*index*/) { return DecodeBmp(stream); }

bool IsMetafile(ByteView head) { return HasWmfHeader(head) || HasEmfHeader(head); }

int CountMetafileFrames(TStream& /*stream*/) { return 1; }

TBitmap LoadMetafileFrame(TStream& stream, int /*index*/) { return metafile::Render(stream.ReadToEnd()); }

// The first row that matches wins, so a test placed earlier takes precedence over the later ones.
constexpr Format kFormats[] = {
    {IsJpeg, CountJpegFrames, nullptr},
    {IsPng, CountPngFrames, nullptr},
    {IsGif, CountGifFrames, nullptr},
    {IsIcon, CountIconFrames, nullptr},
    {IsTiff, CountTiffPages, LoadTiffPage},
    {IsBmp, CountBmpFrames, LoadBmpFrame},
    {IsMetafile, CountMetafileFrames, LoadMetafileFrame},
};

}  // namespace

const Format& FormatOf(TStream& stream) {
    stream.SetPosition(0);
    const Bytes head = stream.Peek(kFormatHeadSize);
    const auto* format = std::ranges::find_if(kFormats, [&](const Format& known) { return known.Matches(head); });
    Require(format != std::end(kFormats), "unknown format");
    return *format;
}

}  // namespace velk::imaging
