#include "core/metadata/photoshop_resource.h"

#include <string>

#include "core/metadata/marker_list.h"
#include "platform/base/byte_reader.h"

namespace velk {
namespace {

bool IsResourceSegment(const TMarkerList& markers, size_t index) {
    return markers.GetType(index) == kMarkerApp13 && StartsWith(markers.GetData(index), kPhotoshopHead);
}

struct ResourceExtent {
    uint16_t Id;
    size_t Size;
};

// The resource that the bytes start with, header and padding included, unless they start with no whole one.
std::optional<ResourceExtent> ResourceAt(ByteView bytes) {
    try {
        ByteReader in(bytes);
        Require(AsText(in.Take(kResourceSignature.size())) == kResourceSignature, "not an image resource");
        const uint16_t id = in.U16BE();
        in.Skip(in.U8() | 1);
        const uint32_t size = in.U32BE();
        in.Skip(size);
        // The data is padded to an even size, which some writers forget at the end of the block.
        in.TakeAtMost(size % 2);
        return ResourceExtent{.Id = id, .Size = bytes.size() - in.Left()};
    } catch (const EBadData&) {
        return std::nullopt;
    }
}

void Append(Bytes& bytes, ByteView more) { bytes.insert(bytes.end(), more.begin(), more.end()); }

// Hands over each whole resource from the start in turn, and gives what follows the last.
ByteView WalkResources(ByteView bytes, std::invocable<uint16_t, ByteView> auto take) {
    while (const std::optional<ResourceExtent> resource = ResourceAt(bytes)) {
        take(resource->Id, bytes.first(resource->Size));
        bytes = bytes.subspan(resource->Size);
    }
    return bytes;
}

// Appends the bytes but for the whole resources with those ids.
void KeepAllBut(std::span<const uint16_t> ids, ByteView bytes, Bytes& kept) {
    Append(kept, WalkResources(bytes, [&](uint16_t id, ByteView resource) {
               if (std::ranges::find(ids, id) == ids.end()) Append(kept, resource);
           }));
}

// Whether a resource goes on from one segment into the next, as it does unless every segment but the last ends in a
// whole resource and every one but the first starts with another. A resource whose pad byte a writer left out at the
// end of a segment is whole, but a pad byte at the start of the next segment belongs to one that runs across.
bool RunsAcross(std::span<const ByteView> parts) {
    const auto isWhole = [](ByteView part) { return WalkResources(part, [](uint16_t, ByteView) {}).empty(); };
    for (size_t i = 1; i < parts.size(); ++i)
        if (!isWhole(parts[i - 1]) || !(parts[i].empty() || StartsWith(parts[i], kResourceSignature))) return true;
    return false;
}

}  // namespace

std::optional<PhotoshopResource> FindPhotoshopResource(ByteView block, uint16_t id) {
    const std::string signature = std::string(kResourceSignature) + static_cast<char>(id >> 8) + static_cast<char>(id);
    const size_t start = AsText(block).find(signature);
    if (start == std::string_view::npos) return std::nullopt;
    try {
        ByteReader in = ByteReader(block).At(start + signature.size());
        // The name is padded so that it comes to an even size with its length byte.
        in.Skip(in.U8() | 1);
        const uint32_t size = in.U32BE();
        return PhotoshopResource{.Offset = block.size() - in.Left(), .Size = std::min<size_t>(size, in.Left())};
    } catch (const EBadData&) {
        return std::nullopt;
    }
}

PhotoshopBlock::PhotoshopBlock(const TMarkerList& markers, size_t first)
    : first_(first),
      headSize_(IsResourceSegment(markers, first) ? kPhotoshopHead.size() : 0),
      data_(ToBytes(markers.GetData(first))) {
    parts_.emplace_back(data_.size() - headSize_);
    if (headSize_ == 0) return;
    for (size_t i = first + 1; i < markers.Count() && IsResourceSegment(markers, i); ++i) {
        const ByteView part = markers.GetData(i).subspan(kPhotoshopHead.size());
        Append(data_, part);
        parts_.emplace_back(part.size());
    }
}

std::vector<ByteView> PhotoshopBlock::Parts() const {
    std::vector<ByteView> parts;
    ByteView rest = ByteView(data_).subspan(headSize_);
    for (const std::optional<size_t>& part : parts_) {
        parts.push_back(rest.first(part.value_or(0)));
        rest = rest.subspan(parts.back().size());
    }
    return parts;
}

bool PhotoshopBlock::RemoveResources(std::span<const uint16_t> ids) {
    if (headSize_ == 0) return false;
    const std::vector<ByteView> parts = Parts();
    Bytes kept = ToBytes(AsBytes(kPhotoshopHead));
    std::vector<std::optional<size_t>> sizes;
    if (RunsAcross(parts)) {
        KeepAllBut(ids, ByteView(data_).subspan(headSize_), kept);
        size_t left = kept.size() - headSize_;
        for (const std::optional<size_t>& part : parts_) {
            const size_t size = std::min(left, part.value_or(0));
            sizes.push_back(left == 0 ? std::nullopt : std::optional(size));
            left -= size;
        }
    } else {
        for (const ByteView part : parts) {
            const size_t start = kept.size();
            KeepAllBut(ids, part, kept);
            const size_t size = kept.size() - start;
            sizes.push_back(size == 0 && !part.empty() ? std::nullopt : std::optional(size));
        }
    }
    if (kept.size() == data_.size()) return false;
    data_ = std::move(kept);
    parts_ = std::move(sizes);
    return true;
}

size_t PhotoshopBlock::StoreIn(TMarkerList& markers) const {
    const std::vector<ByteView> parts = Parts();
    size_t index = first_;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (!parts_[i]) {
            markers.DeleteMarker(index);
            continue;
        }
        // Each segment of the block starts with the head, and a segment without it is all data.
        Bytes payload = ToBytes(ByteView(data_).first(headSize_));
        Append(payload, parts[i]);
        markers.SetMarker(index++, kMarkerApp13, payload);
    }
    return index - first_;
}

}  // namespace velk
