/*
 * Finds the XMP packet in the payload of an APP1 segment, copies it into a parameter record, and
 * builds such a payload from a record.
 */
#include "core/metadata/xmp.h"

#include "core/params/image_params.h"
#include "platform/base/byte_writer.h"

namespace velk {
namespace {

constexpr std::string_view kXmpNamespace = "http://ns.adobe.com/xap/1.0/";
// The compared prefix stops ahead of the version, so a name with another version number matches
// too.
constexpr size_t kLengthBeforeVersion = 24;
constexpr size_t kShortestPayload = 30;

}  // namespace

std::optional<ByteView> FindXmpPacket(ByteView payload) {
    if (payload.size() < kShortestPayload || !StartsWith(payload, kXmpNamespace.substr(0, kLengthBeforeVersion)))
        return std::nullopt;
    const size_t nameLength = BeforeNul(payload).size();
    // Without a NUL the name fills the payload, and the subspan below would start past its end.
    if (nameLength == payload.size()) return std::nullopt;
    // The view points into the payload, which must outlive it.
    return payload.subspan(nameLength + 1);
}

bool ReadXmpBlock(ByteView payload, TImageParams& params) {
    const std::optional<ByteView> packet = FindXmpPacket(payload);
    if (packet) params.XmpPacket = AsText(*packet);
    return packet.has_value();
}

Bytes BuildXmpBlock(const TImageParams& params) {
    return ByteWriter().Text(kXmpNamespace).U8(0).Text(params.XmpPacket).Finish();
}

}  // namespace velk
