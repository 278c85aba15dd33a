#pragma once

#include "core/metadata/tiff_directory.h"

namespace velk {

// A camera's maker note, cut loose from the file that it came in.
class TTagsHandler {
public:
    // One little-endian directory: its count, its entries, and then their values at offsets that count from its start.
    Bytes TagsStream;

    // Must follow each change of TagsStream.
    void ReloadEntries();

    std::span<const TiffEntry> Entries() const { return entries_; }
    // Little-endian; shorter than the entry says when TagsStream does not hold it all.
    Bytes ValueOf(const TiffEntry& entry) const;
    bool HasTag(uint16_t tag) const;
    std::string ReadTagText(uint16_t tag) const;

    friend bool operator==(const TTagsHandler&, const TTagsHandler&) = default;

private:
    std::vector<TiffEntry> entries_;
};

// The note in that tag of an EXIF directory; an empty one unless it is a plain directory itself.
TTagsHandler TIFFReadMakerNote(const TTIFFDirectory& directory, uint16_t tag);

}  // namespace velk
