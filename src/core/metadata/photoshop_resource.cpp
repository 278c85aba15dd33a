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
    : first_(first), data_(ToBytes(markers.GetData(first))) {
    if (!IsResourceSegment(markers, first)) return;
    for (; first_ + count_ < markers.Count() && IsResourceSegment(markers, first_ + count_); ++count_) {
        const ByteView rest = markers.GetData(first_ + count_).subspan(kPhotoshopHead.size());
        data_.insert(data_.end(), rest.begin(), rest.end());
    }
}

bool PhotoshopBlock::RemoveResources(std::span<const uint16_t> ids) {
    if (!StartsWith(data_, kPhotoshopHead)) return false;
    Bytes kept = ToBytes(AsBytes(kPhotoshopHead));
    ByteView rest = ByteView(data_).subspan(kPhotoshopHead.size());
    while (const std::optional<ResourceExtent> resource = ResourceAt(rest)) {
        const ByteView bytes = rest.first(resource->Size);
        if (std::ranges::find(ids, resource->Id) == ids.end()) kept.insert(kept.end(), bytes.begin(), bytes.end());
        rest = rest.subspan(bytes.size());
    }
    kept.insert(kept.end(), rest.begin(), rest.end());
    if (kept.size() == data_.size()) return false;
    data_ = std::move(kept);
    return true;
}

size_t PhotoshopBlock::StoreIn(TMarkerList& markers) const {
    ByteView rest = AsText(data_) == kPhotoshopHead ? ByteView() : ByteView(data_);
    size_t used = 0;
    for (; used < count_ && !rest.empty(); ++used) {
        // The head of the first segment is part of the data, and each further one starts with it again.
        Bytes payload = used == 0 ? Bytes() : ToBytes(AsBytes(kPhotoshopHead));
        const ByteView part = rest.first(std::min(rest.size(), markers.GetLength(first_ + used) - payload.size()));
        payload.insert(payload.end(), part.begin(), part.end());
        markers.SetMarker(first_ + used, kMarkerApp13, payload);
        rest = rest.subspan(part.size());
    }
    for (size_t left = count_ - used; left != 0; --left) markers.DeleteMarker(first_ + used);
    return used;
}

}  // namespace velk
