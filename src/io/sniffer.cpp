#include "io/sniffer.h"

#include "codecs/bmp/icon_reader.h"
#include "codecs/jpeg/jpeg_metadata.h"
#include "codecs/pcx/dcx.h"
#include "codecs/pcx/pcx_format.h"
#include "codecs/portable_maps/portable_maps.h"
#include "codecs/targa/targa_reader.h"
#include "codecs/tiff/tiff_probes.h"
#include "core/streams/buffered_streams.h"
#include "core/streams/wide_file_stream.h"
#include "io/format_registry.h"
#include "platform/formats/signatures.h"
#include "platform/graphics/dib_header.h"
#include "platform/jpeg/marker_codes.h"
#include "platform/metafile/metafile_probes.h"

namespace velk {
namespace {

using namespace std::string_view_literals;

// Holds all that the probes look at in most files.
constexpr size_t kHeadSize = 4096;

// The stream is larger than the header, and the header, read whole from the present position, starts with the
// signature. Near the end of a stream of several pictures the signature may fit where the header does not.
bool HasSignature(TStream& stream, std::string_view signature, int64_t headerSize = 0) {
    const size_t readSize = std::max<size_t>(headerSize, signature.size());
    const Bytes header = stream.Peek(readSize);
    return stream.GetSize() > headerSize && header.size() == readSize && StartsWith(header, signature);
}

bool HasPcxHeader(TStream& stream) {
    if (!HasSignature(stream, "\x0A", pcx::kHeaderSize)) return false;
    const Bytes start = stream.Peek(3);
    if (start[1] > 5) return false;
    // A Targa file whose name has ten bytes starts the same way, but PCX has no version 1 and no coding above 1.
    return (start[1] != 1 && start[2] <= 1) || !IsTGAStream(stream);
}

// Each keeps a JPEG preview within the first bytes that the loose search looks at, and is no JPEG for all that.
constexpr std::string_view kPreviewContainers[] = {"8BPS", "FUJIFILMCCD-RAW", "II\x1A\0\0\0HEAPCCDR"sv};

bool IsPreviewContainer(TStream& stream) {
    return std::ranges::any_of(kPreviewContainers,
                               [&](std::string_view signature) { return HasSignature(stream, signature); });
}

bool HoldsJpegNearStart(TStream& stream) { return JpegFindSOI(stream).has_value(); }

struct Probe {
    FileFormat Format;
    bool (*Matches)(TStream& stream);
};

// The first match wins.
constexpr Probe kProbes[] = {
    {FileFormat::Jpeg, [](TStream& s) { return HasSignature(s, "JFIF\0"sv, 12); }},
    {FileFormat::Gif, [](TStream& s) { return HasSignature(s, kGifSignature, 13); }},
    {FileFormat::Pcx, [](TStream& s) { return HasSignature(s, "PCX2\0"sv, 12) || HasSignature(s, "PCX\0"sv, 4); }},
    {FileFormat::Bmp, [](TStream& s) { return HasSignature(s, kBmpSignature, 14); }},
    {FileFormat::Pcx, HasPcxHeader},
    {FileFormat::Tiff, [](TStream& s) { return HasSignature(s, "TIFF\0"sv, 12); }},
    {FileFormat::Tiff, [](TStream& s) { return IsTIFFStream(s) && !IsRawTIFFStream(s); }},
    {FileFormat::Icon, IsICOStream},
    {FileFormat::Cursor, IsCURStream},
    {FileFormat::Targa, IsTGAStream},
    {FileFormat::PortableMap, IsPXMStream},
    {FileFormat::Jpeg2000, [](TStream& s) { return HasSignature(s, "\0\0\0\x0CjP  \r\n\x87\n"sv); }},
    {FileFormat::Jpeg2000CodeStream, [](TStream& s) { return HasSignature(s, "\xFF\x4F\xFF\x51"); }},
    {FileFormat::Dcx, IsDcxStream},
    {FileFormat::Wmf, IsWMFStream},
    {FileFormat::Emf, IsEMFStream},
    // Last, because three bytes anywhere near the start also turn up by chance in other formats.
    {FileFormat::Jpeg, [](TStream& s) { return !IsPreviewContainer(s) && HoldsJpegNearStart(s); }},
};

FileFormat FindFormat(TStream& head) {
    const auto passes = [&](auto test) {
        const auto rewind = KeepPosition(head);
        return test(head);
    };
    for (const Probe& probe : kProbes)
        if (passes(probe.Matches)) return probe.Format;
    for (const TFileFormatInfo& entry : FormatRegistry())
        if (entry.TryProc != nullptr && passes([&](TStream& s) { return entry.TryProc(s, entry.FileType); }))
            return entry.FileType;
    return FileFormat::Unknown;
}

}  // namespace

TContent IdentifyStream(TStream& stream) {
    return Attempt([&] {
        const auto restore = KeepPosition(stream);
        TBufferedReadStream head(stream, kHeadSize, false);
        const FileFormat format = FindFormat(head);
        return TContent{
            .Format = format,
            .HoldsJpegPreview = format == FileFormat::Unknown && IsPreviewContainer(head) && HoldsJpegNearStart(head),
            .StartsAsJpeg = HasSignature(head, kJpegStartOfImage),
            .StartsAsPng = HasSignature(head, kPngSignature),
        };
    });
}

TContent IdentifyFile(WideView fileName) {
    return Attempt([&] {
        TImageFileStream file(fileName);
        return IdentifyStream(file);
    });
}

FileFormat FindStreamFormat(TStream& stream) { return IdentifyStream(stream).Format; }

FileFormat FindFileFormat(WideView fileName) { return IdentifyFile(fileName).Format; }

}  // namespace velk
