/*
 * Tells the payloads of JPEG segments apart by the name that they start with, and keeps a list of
 * segments that can be put in order for writing. Sorting leans on the same tests: ParseIccChunk
 * gives the pieces of a profile their rank, and IsExifBlock finds the segment that goes first
 * among the APP1 ones.
 */
#include "core/metadata/marker_list.h"

#include <stdexcept>

namespace velk {

bool IsExifBlock(ByteView payload) { return BeforeNul(payload) == "Exif"; }

bool IsJfifHeader(ByteView payload) { return BeforeNul(payload) == "JFIF"; }

std::optional<IccChunk> ParseIccChunk(ByteView payload) {
    constexpr size_t kHeaderSize = 14;
    // Eleven letters, a NUL, the sequence number and the count make fourteen bytes, so the size
    // test must pass before bytes 12 and 13 are read.
    if (payload.size() < kHeaderSize || BeforeNul(payload) != "ICC_PROFILE") return std::nullopt;
    return IccChunk{.Sequence = payload[12], .Count = payload[13], .Data = payload.subspan(kHeaderSize)};
}

std::optional<size_t> TMarkerList::IndexOfType(uint8_t type, bool (*accepts)(ByteView payload)) const {
    for (size_t i = 0; i < Count(); ++i)
        if (markers_[i].Type == type && (accepts == nullptr || accepts(markers_[i].Payload))) return i;
    return std::nullopt;
}

void TMarkerList::DeleteMarker(size_t index) {
    if (index >= Count()) throw std::out_of_range("List index out of bounds");
    markers_.erase(markers_.begin() + static_cast<ptrdiff_t>(index));
}

void TMarkerList::SortMarkers() {
    std::ranges::stable_sort(markers_, [](const Marker& a, const Marker& b) { return CompareMarkers(a, b) < 0; });
    const size_t firstApp1 = IndexOfType(kMarkerApp1).value_or(Count());
    for (size_t i = firstApp1 + 1; i < Count(); ++i)
        if (markers_[i].Type == kMarkerApp1 && IsExifBlock(markers_[i].Payload)) SwapMarkers(firstApp1, i);
}

int TMarkerList::CompareMarkers(const Marker& a, const Marker& b) {
    // Any other APP2 goes after the profile: were it equal to every piece, the pieces would have no order.
    const auto rank = [](const Marker& marker) {
        const std::optional<IccChunk> chunk = marker.Type == kMarkerApp2 ? ParseIccChunk(marker.Payload) : std::nullopt;
        return chunk ? chunk->Sequence : 256;
    };
    // Segments of one type that are no profile pieces tie at 256, and the stable sort then leaves
    // them in their order.
    return a.Type != b.Type ? a.Type - b.Type : rank(a) - rank(b);
}

}  // namespace velk
