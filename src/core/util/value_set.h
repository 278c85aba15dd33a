/*
 * Numbers distinct values in order of arrival, with hash chains threaded through one array. A head
 * holds the index of its bucket's newest item, and Next leads to older ones until kEnd. Indexes
 * stay valid when the array grows and moves.
 */
#pragma once

#include <cstdint>
#include <vector>

namespace velk {

// A hash set of 32-bit values, for counting colours.
class TValueSet {
public:
    explicit TValueSet(unsigned hashBits) : heads_(size_t{1} << hashBits, kEnd) {}

    struct Insertion {
        size_t Bucket;
        size_t Item;  // Counts the values in the order of their first insertion.
        bool IsNew;
    };

    // The number of heads is a power of two, so this keeps the low bits: with 4 hash bits, 0x123
    // falls in bucket 3.
    size_t BucketOf(uint32_t value) const { return value & (heads_.size() - 1); }
    size_t Count() const { return items_.size(); }

    Insertion Insert(uint32_t value) {
        const size_t bucket = BucketOf(value);
        for (uint32_t item = heads_[bucket]; item != kEnd; item = items_[item].Next)
            if (items_[item].Value == value) return {bucket, item, false};
        // Next must take the old head before the line below replaces it.
        items_.push_back({.Value = value, .Next = heads_[bucket]});
        heads_[bucket] = static_cast<uint32_t>(items_.size() - 1);
        return {bucket, heads_[bucket], true};
    }
    bool Add(uint32_t value) { return Insert(value).IsNew; }

private:
    static constexpr uint32_t kEnd = UINT32_MAX;

    struct TValueSetItem {
        uint32_t Value, Next;
    };

    std::vector<uint32_t> heads_;
    std::vector<TValueSetItem> items_;
};

}  // namespace velk
