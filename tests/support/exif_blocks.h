#pragma once

#include "core/metadata/tiff_directory.h"
#include "platform/streams/memory_stream.h"
#include "support/jpeg_files.h"

// TIFF structures laid out by hand, so that they can hold what no writer would put there.
namespace velk {

struct TestTag {
    uint16_t Id, Type;
    // Each has the size of the type, and a rational is two of them.
    std::vector<int64_t> Numbers;
    // In place of numbers: the value is the offset of this data, or of a directory of these tags. The type 7 makes the
    // directory a maker note.
    Bytes Data;
    std::vector<TestTag> Directory;
};

using TestTags = std::vector<TestTag>;

// With a NUL after the text.
TestTag TextTag(uint16_t id, std::string_view text);
inline TestTag ShortTag(uint16_t id, int value) { return {id, 3, {value}}; }
inline TestTag LongTag(uint16_t id, int64_t value) { return {id, 4, {value}}; }
inline TestTag RationalTag(uint16_t id, std::vector<int64_t> parts) { return {id, 5, std::move(parts)}; }
inline TestTag DataTag(uint16_t id, Bytes data) { return {id, 4, {}, std::move(data)}; }
inline TestTag ExifTags(TestTags tags) { return {34665, 4, {}, {}, std::move(tags)}; }
inline TestTag GpsTags(TestTags tags) { return {34853, 4, {}, {}, std::move(tags)}; }
inline TestTag MakerNoteTags(TestTags tags) { return {37500, 7, {}, {}, std::move(tags)}; }
inline TestTags ThumbnailPage(Bytes jpeg) { return {ShortTag(259, 6), DataTag(513, std::move(jpeg))}; }

Bytes MakeTiffStructure(const std::vector<TestTags>& pages, ByteOrder order = ByteOrder::Little);
Bytes MakeExifBlock(const std::vector<TestTags>& pages, ByteOrder order = ByteOrder::Little);
Bytes MakePhoto(const Picture& picture, const std::vector<TestTags>& pages, ByteOrder order = ByteOrder::Little);

// The first page of a TIFF structure, its EXIF and GPS directories and the second page, which holds the thumbnail of
// an EXIF block, as read back from what a writer made.
class WrittenExif {
public:
    // A TIFF file, or an EXIF block.
    explicit WrittenExif(Bytes structure);
    WrittenExif(const WrittenExif&) = delete;
    WrittenExif& operator=(const WrittenExif&) = delete;

    // Of the first EXIF block in a JPEG file; none without one.
    static std::optional<Bytes> BlockOf(ByteView jpeg);

    static std::vector<uint16_t> TagsOf(const TTIFFDirectory& directory);

    TTIFFDirectory Page, Exif, Gps, Thumbnail;

private:
    Bytes bytes_;
    TMemoryViewStream stream_;
};

}  // namespace velk
