#include "modules/raw/tiff_screen.h"

#include "platform/base/byte_reader.h"
#include "platform/formats/signatures.h"

namespace velk {
namespace {

constexpr size_t kHeadSize = 32;
constexpr size_t kHeaderSize = 8;
constexpr size_t kEntrySize = 12;
constexpr size_t kValueOffset = 8;

constexpr uint16_t kTagPhotometric = 262;
constexpr uint16_t kTagMake = 271;
constexpr uint16_t kTagSubDirectories = 330;
constexpr uint16_t kRawTags[] = {
    33421, 33422,         // Colour filter pattern
    33424, 65024,         // Kodak
    34303, 34306, 34310,  // Leaf
    46274, 46275, 46279,  // Imacon
    50454, 50455,         // Sinar
    50457, 50458, 50459,  // Hasselblad
    50706, 50740,         // DNG
};

// Canon and Phase One sign their files between the header and the first directory.
bool HasRawSignature(std::string_view afterHeader) {
    return afterHeader.starts_with("CR") || afterHeader.starts_with("IIII") || afterHeader.starts_with("MMMM");
}

TiffVerdict JudgeDirectory(ByteReader entries, ByteOrder order) {
    TiffVerdict verdict = TiffVerdict::Ordinary;
    while (entries.Left() >= kEntrySize) {
        const ByteReader entry(entries.Take(kEntrySize));
        const auto tag = entry.At(0).Read<uint16_t>(order);
        const bool isMosaic = tag == kTagPhotometric && entry.At(kValueOffset).Read<uint16_t>(order) == kPhotometricCfa;
        if (isMosaic || tag == kTagSubDirectories || std::ranges::count(kRawTags, tag) != 0)
            return TiffVerdict::MayBeRaw;
        if (tag == kTagMake) verdict = TiffVerdict::NamesMaker;
    }
    return verdict;
}

}  // namespace

TiffVerdict ScreenTiff(TStream& file) {
    file.SetPosition(0);
    const Bytes head = file.ReadAtMost(kHeadSize);
    if (head.size() < kHeadSize) return TiffVerdict::Ordinary;
    const std::optional<TiffSignature> signature = ReadTiffSignature(head);
    if (!signature) return TiffVerdict::MayBeRaw;

    const auto [order, magic] = *signature;
    if (magic == kBigTiffMagic) return TiffVerdict::Ordinary;
    if (magic != kTiffMagic || HasRawSignature(AsText(head).substr(kHeaderSize))) return TiffVerdict::MayBeRaw;

    file.SetPosition(ByteReader(head).At(4).Read<uint32_t>(order));
    const Bytes count = file.ReadAtMost(sizeof(uint16_t));
    if (count.size() < sizeof(uint16_t)) return TiffVerdict::Ordinary;
    const Bytes entries = file.ReadAtMost(ByteReader(count).Read<uint16_t>(order) * kEntrySize);
    return JudgeDirectory(ByteReader(entries), order);
}

}  // namespace velk
