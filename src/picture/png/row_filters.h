#pragma once

#include <array>
#include <initializer_list>

#include "platform/base/bytes.h"

// A filter stores each byte of a row as its difference from what the neighbouring pixels predict.
namespace velk {

enum class PngFilter : uint8_t { None, Sub, Up, Average, Paeth };

class PngFilterSet {
public:
    constexpr PngFilterSet(std::initializer_list<PngFilter> filters) {
        for (const PngFilter filter : filters) bits_ |= BitOf(filter);
    }

    constexpr bool Contains(PngFilter filter) const { return (bits_ & BitOf(filter)) != 0; }
    friend constexpr bool operator==(PngFilterSet, PngFilterSet) = default;

private:
    static constexpr unsigned BitOf(PngFilter filter) { return 1u << static_cast<unsigned>(filter); }

    unsigned bits_ = 0;
};

// `stored` is the filter's type and then as many bytes as `above` and `row` have. An unknown type counts as None.
void UnfilterRow(ByteView stored, size_t filterOffset, ByteView above, ByteSpan row);

// Filters the rows of one pass, each with the allowed filter whose output repeats itself most.
class PngRowFilter {
public:
    PngRowFilter(PngFilterSet allowed, size_t rowLength, size_t filterOffset);

    // The row as it is stored, behind the filter's type. It lasts until the next call.
    ByteView Filter(ByteView row);

private:
    PngFilter ChooseFilter(ByteView row);
    ByteView Apply(PngFilter filter, ByteView row);

    PngFilterSet allowed_;
    size_t filterOffset_;
    Bytes above_, stored_;
};

}  // namespace velk
