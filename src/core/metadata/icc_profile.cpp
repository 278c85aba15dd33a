#include "core/metadata/icc_profile.h"

#include "platform/base/byte_reader.h"
#include "platform/base/byte_writer.h"

namespace velk {
namespace {

constexpr size_t kHeaderSize = 128;
constexpr size_t kSignatureOffset = 36;
constexpr size_t kTagEntrySize = 12;
constexpr uint32_t kMostTags = 1000;
constexpr size_t kLongestText = 1000;

bool HasSoundHeader(ByteView profile) {
    if (profile.size() < kHeaderSize) return false;
    // Bytes after the declared size are allowed; a declared size beyond the bytes is not, as the
    // profile is then cut short.
    const uint32_t declaredSize = ByteReader(profile).U32BE();
    return declaredSize >= kHeaderSize && declaredSize <= profile.size() &&
           StartsWith(profile.subspan(kSignatureOffset), "acsp");
}

void ReadText(ByteView profile, uint64_t offset, std::string& text) {
    if (offset >= profile.size()) return;
    const ByteView room = ByteReader(profile).At(offset).TakeAtMost(kLongestText);
    // Without a NUL in the bytes taken, at most 1000, the text stays as it was, which is empty
    // after ReadTextTags has cleared it.
    if (BeforeNul(room).size() < room.size()) text = BeforeNul(room);
}

}  // namespace

void TIccProfile::LoadFromBytes(ByteView bytes) {
    bytes_ = ToBytes(bytes);
    OpenProfile();
}

void TIccProfile::SaveToStream(TStream& stream, bool bytesOnly) const {
    if (!bytesOnly) stream.WriteBuffer(ByteWriter().U32LE(ProfileLength()).View());
    stream.WriteBuffer(bytes_);
}

void TIccProfile::OpenProfile() {
    isOpen_ = HasSoundHeader(bytes_);
    ReadTextTags();
}

void TIccProfile::ReadTextTags() {
    ProfileDescription.clear();
    ProfileCopyright.clear();
    if (ProfileLength() < kHeaderSize + sizeof(uint32_t)) return;
    ByteReader table = ByteReader(bytes_).At(kHeaderSize);
    const uint32_t count = table.U32BE();
    if (count > kMostTags) return;
    for (uint32_t i = 0; i < count && table.Left() >= kTagEntrySize; ++i) {
        const std::string_view signature = AsText(table.Take(4));
        const uint64_t offset = table.U32BE(), size = table.U32BE();
        // An entry that points past the end stops the walk, while one that is merely long is
        // skipped.
        if (offset > ProfileLength() || size > ProfileLength()) return;
        if (size >= kLongestText) continue;
        // The text of cprt starts after 8 bytes of type and reserve; desc has a 4-byte count as
        // well, hence 12.
        if (signature == "cprt") ReadText(bytes_, offset + 8, ProfileCopyright);
        if (signature == "desc") ReadText(bytes_, offset + 12, ProfileDescription);
    }
}

bool ProfileFitsModel(ByteView profile, std::string_view model) {
    constexpr size_t kModelOffset = 16;
    if (profile.size() < kModelOffset + model.size()) return true;
    const std::string_view named = AsText(profile.subspan(kModelOffset, model.size()));
    // Turns down only a profile that names another of the three known models; one that is too
    // short or names, say, Lab passes.
    return named == model || (named != kIccGray && named != kIccRgb && named != kIccCmyk);
}

}  // namespace velk
