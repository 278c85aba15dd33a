#include "core/metadata/photoshop_resource.h"

#include <string>

#include "core/metadata/marker_list.h"
#include "platform/base/byte_reader.h"

namespace velk {
namespace {

bool IsResourceSegment(const TMarkerList& markers, size_t index) {
    return markers.GetType(index) == kMarkerApp13 && StartsWith(markers.GetData(index), kPhotoshopHead);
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

void PhotoshopBlock::StoreIn(TMarkerList& markers) const {
    ByteView rest = data_;
    for (size_t i = 0; i < count_; ++i)
        rest = rest.subspan(CopyBytes(rest, markers.GetData(first_ + i).subspan(i == 0 ? 0 : kPhotoshopHead.size())));
}

}  // namespace velk
