/*
 * Turns a tag into its table row, the key to both the held bits and one list of stored fractions.
 * A tag without a row is ignored on writing and gives false or nothing on reading.
 */
#include "core/metadata/exif_held_tags.h"

#include "core/metadata/exif_tags.h"

namespace velk {
namespace {

std::optional<uint8_t> RowOf(uint16_t tag) {
    const std::optional<size_t> row = ExifTagRow(tag);
    return row ? std::optional(static_cast<uint8_t>(*row)) : std::nullopt;
}

}  // namespace

bool ExifHeldTags::Holds(uint16_t tag) const {
    const std::optional<uint8_t> row = RowOf(tag);
    return row && rows_.test(*row);
}

void ExifHeldTags::Set(uint16_t tag, bool held) {
    const std::optional<uint8_t> row = RowOf(tag);
    if (!row) return;
    rows_.set(*row, held);
    if (!held) Forget(*row);
}

void ExifHeldTags::KeepRationals(uint16_t tag, std::span<const TiffRational> items) {
    const std::optional<uint8_t> row = RowOf(tag);
    if (!row) return;
    // Forgetting first makes a second call replace the items and not add to them.
    Forget(*row);
    std::vector<StoredRational> kept;
    for (const TiffRational& item : items) kept.push_back({*row, item});
    // Keeps the list sorted by row, which equal_range in RationalsOf needs: row 5 goes into rows
    // 3, 3, 9 at index 2.
    rationals_.insert(std::ranges::upper_bound(rationals_, *row, {}, &StoredRational::Row), kept.begin(), kept.end());
}

std::vector<TiffRational> ExifHeldTags::RationalsOf(uint16_t tag) const {
    const std::optional<uint8_t> row = RowOf(tag);
    if (!row) return {};
    std::vector<TiffRational> items;
    for (const StoredRational& item : std::ranges::equal_range(rationals_, *row, {}, &StoredRational::Row))
        items.push_back(item.Value);
    return items;
}

void ExifHeldTags::Forget(uint8_t row) {
    std::erase_if(rationals_, [row](const StoredRational& stored) { return stored.Row == row; });
}

}  // namespace velk
