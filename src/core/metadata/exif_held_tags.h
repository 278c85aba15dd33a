#pragma once

#include <bitset>

#include "core/metadata/tiff_directory.h"

namespace velk {

// The rows of the tag table in exif_tags.cpp, which checks that this is their number.
inline constexpr size_t kExifTagRows = 91;

// Which tags of the table a record holds, because a file had them or a save has set them, and how the file stored the
// rationals among them. A writer writes these tags and no others, so a save makes nothing up; and a rational whose
// value is still the file's it writes as the file's own fraction, which keeps 0 / 0 apart from 0.
class ExifHeldTags {
public:
    // A tag that the table lacks is never held.
    bool Holds(uint16_t tag) const;
    // A tag let go of is also forgotten as the file stored it.
    void Set(uint16_t tag, bool held);
    void Add(uint16_t tag) { Set(tag, true); }

    // The items from the first, as far as the file held them whole.
    void KeepRationals(uint16_t tag, std::span<const TiffRational> items);
    // None for a tag that a save has set.
    std::vector<TiffRational> RationalsOf(uint16_t tag) const;

    friend bool operator==(const ExifHeldTags&, const ExifHeldTags&) = default;

private:
    void Forget(uint8_t row);

    struct StoredRational {
        uint8_t Row;
        TiffRational Value;
        friend bool operator==(const StoredRational&, const StoredRational&) = default;
    };

    std::bitset<kExifTagRows> rows_;
    // By row, and in a row by item.
    std::vector<StoredRational> rationals_;
};

}  // namespace velk
