#pragma once

#include <optional>

#include "core/metadata/tiff_directory.h"
#include "platform/graphics/geometry.h"
#include "platform/streams/memory_stream.h"

namespace velk {

// What a lossless turn did to a picture's size: a quarter turn swaps the sides, and trimming an edge that moves takes
// off a part of a block. Empty sizes stand for a picture that stays as it was.
struct PictureSizes {
    TSize Before, After;
    bool Turned = false;
};

// Edits an EXIF block in place. Every byte that it does not change keeps its offset, which maker notes rely on, and
// what it cannot make sense of it leaves alone.
class ExifEditor {
public:
    // Throws EBadData for a block that is too damaged to be marked upright.
    explicit ExifEditor(ByteView block);

    void MarkUpright();
    // The EXIF size follows the picture. Where it was the picture's own, it becomes the new picture's; otherwise a
    // quarter turn swaps its sides, each with its type, so that it stays what it was to the picture.
    void FollowPicture(const PictureSizes& sizes);
    // Into the old one's place where it fits or that lies last, else to the end. False when there is no room. A page
    // that stays states the new thumbnail's size where it stated the old one's.
    bool SetThumbnail(ByteView jpeg, TSize thumbnailSize);
    void UnlinkThumbnail();

    Bytes Block() const;

private:
    struct Page {
        TTIFFDirectory Directory;
        uint64_t Offset;

        uint64_t EntryOffset(size_t index) const { return Offset + sizeof(uint16_t) + index * kTiffEntrySize; }
        uint64_t LinkOffset() const { return EntryOffset(Directory.Entries.size()); }
    };
    struct Range {
        uint64_t Start, Length;
    };

    std::optional<Page> LoadPage(uint64_t offset);
    std::optional<Page> ExifPage();
    void SwapEntries(const Page& page, size_t first, size_t second);
    Range OldThumbnail() const;
    void SetNumber(const Page& page, uint16_t tag, uint32_t value);
    void StateThumbnailSize(TSize size);
    Bytes EncodeThumbnailPage(Range thumbnail) const;
    void Write(uint64_t offset, ByteView bytes);
    void WriteLink(uint32_t offset);

    TMemoryStream structure_;
    ByteOrder order_ = ByteOrder::Little;
    std::optional<Page> main_, thumbnailPage_;
    // The first page ends in a link that is zero or leads to a page.
    bool hasSoundLink_ = false;
};

}  // namespace velk
