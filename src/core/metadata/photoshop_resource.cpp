#include "core/metadata/photoshop_resource.h"

#include <string>

#include "platform/base/byte_reader.h"

namespace velk {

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

}  // namespace velk
