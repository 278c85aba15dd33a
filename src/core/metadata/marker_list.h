#pragma once

#include <optional>

#include "platform/base/bytes.h"
#include "platform/jpeg/marker_codes.h"

namespace velk {

bool IsExifBlock(ByteView payload);
bool IsJfifHeader(ByteView payload);

// One piece of a colour profile, as an APP2 segment carries it.
struct IccChunk {
    uint8_t Sequence, Count;
    ByteView Data;
};
std::optional<IccChunk> ParseIccChunk(ByteView payload);

// The application and comment segments of a JPEG file. An index outside the list throws std::out_of_range.
class TMarkerList {
public:
    struct Marker {
        uint8_t Type;
        Bytes Payload;
        friend bool operator==(const Marker&, const Marker&) = default;
    };

    size_t Count() const { return markers_.size(); }
    auto begin() const { return markers_.begin(); }
    auto end() const { return markers_.end(); }

    uint8_t GetType(size_t index) const { return markers_.at(index).Type; }
    ByteSpan GetData(size_t index) { return markers_.at(index).Payload; }
    ByteView GetData(size_t index) const { return markers_.at(index).Payload; }
    size_t GetLength(size_t index) const { return GetData(index).size(); }

    // The first of that type, or the first whose payload also passes a test.
    std::optional<size_t> IndexOfType(uint8_t type, bool (*accepts)(ByteView payload) = nullptr) const;

    void AddMarker(uint8_t type, ByteView payload) { markers_.push_back({type, ToBytes(payload)}); }
    void SetMarker(size_t index, uint8_t type, ByteView payload) { markers_.at(index) = {type, ToBytes(payload)}; }
    void DeleteMarker(size_t index);
    void ClearAll() { markers_.clear(); }

    // Into writing order: by type, with EXIF as the first APP1 and the pieces of a profile in sequence. Other markers
    // of one type keep their order, for a large block of Photoshop resources goes on from one segment into the next.
    void SortMarkers();

private:
    static int CompareMarkers(const Marker& a, const Marker& b);
    void SwapMarkers(size_t a, size_t b) { std::swap(markers_[a], markers_[b]); }

    std::vector<Marker> markers_;
};

}  // namespace velk
