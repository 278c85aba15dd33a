/*
 * Tells from the header and the first directory whether a stream holds a TIFF picture or a
 * camera's raw data. Both probes load that directory and test its tags, without decoding pixels.
 * The answers don't exclude each other, as a raw file can also have the size tags that
 * IsTIFFStream looks for.
 */
#include "codecs/tiff/tiff_probes.h"

#include "core/metadata/tiff_directory.h"

namespace velk {
namespace {

// What follows a big-endian header in the raw files of some cameras, which are otherwise like any TIFF file.
constexpr std::string_view kRawMark = "\xBA";
// The first page of a raw file with sub-images is only a thumbnail.
constexpr int kRawThumbnailLimit = 200;

bool HasTag(const TTIFFDirectory& directory, uint16_t tag) { return TIFFFindTag(directory, tag) != nullptr; }

// Type and count must match exactly, so a Long doesn't pass for a Short even if its value would
// fit.
bool HasTag(const TTIFFDirectory& directory, uint16_t tag, TiffType type, uint32_t count) {
    const TiffEntry* entry = TIFFFindTag(directory, tag);
    return entry != nullptr && entry->Type == type && entry->Count == count;
}

bool HoldsSensorData(const TTIFFDirectory& page) {
    const auto photometric = static_cast<PhotometricCode>(TIFFReadIntTag(page, kTagPhotometric, 0));
    return HasTag(page, kTagPhotometric, TiffType::Short, 1) &&
           (photometric == PhotometricCode::ColorFilterArray || photometric == PhotometricCode::LinearRaw);
}

// Both sides must be below the limit: 160 by 120 passes, 200 by 150 doesn't. A missing side reads
// as 0 and passes.
bool IsRawThumbnail(const TTIFFDirectory& page) {
    return HasTag(page, kTagSubIFDs) && HasTag(page, kTagTiffEpStandard) &&
           TIFFReadIntTag(page, kTagImageWidth, 0) < kRawThumbnailLimit &&
           TIFFReadIntTag(page, kTagImageLength, 0) < kRawThumbnailLimit;
}

}  // namespace

bool IsTIFFStream(TStream& stream) {
    const auto restore = KeepPosition(stream);
    const std::optional<TiffHeader> header = TIFFReadHeader(stream);
    // The peek expects TIFFReadHeader to have left the stream just behind the header.
    if (!header || (header->Order == ByteOrder::Big && StartsWith(stream.Peek(1), kRawMark))) return false;
    const TTIFFDirectory page = TIFFLoadDirectory({&stream, header->Order}, header->FirstDirectory);
    return HasTag(page, kTagImageWidth) && HasTag(page, kTagImageLength);
}

bool IsRawTIFFStream(TStream& stream) {
    const auto restore = KeepPosition(stream);
    const std::optional<TiffHeader> header = TIFFReadHeader(stream);
    if (!header) return false;
    const TTIFFDirectory page = TIFFLoadDirectory({&stream, header->Order}, header->FirstDirectory);
    return HasTag(page, kTagDngVersion, TiffType::Byte, 4) || HoldsSensorData(page) || IsRawThumbnail(page);
}

}  // namespace velk
