#include "picture/psp/psp_blocks.h"

#include "platform/base/text.h"

namespace velk {
namespace {

constexpr std::string_view kSignature = "Paint Shop Pro Image File";
constexpr size_t kSignatureFieldSize = 32;
constexpr uint16_t kOldestVersion = 3;

constexpr std::string_view kBlockTag{"~BK\0", 4};
constexpr size_t kAttributesSize = 42;
constexpr size_t kGreyscaleFlagOffset = 27;
constexpr size_t kFixedNameSize = 256;
constexpr size_t kLayerInfoSize = 115;
constexpr uint64_t kMaxPaletteEntries = 256;

enum class BitmapType : uint16_t { TransparencyMask = 1, UserMask = 2 };

// The layer's rectangle on the canvas is followed by that of the stored pixels inside the layer.
PspLayer ParseLayerArea(ByteReader in) {
    const auto readRect = [&] { return TRect{in.I32LE(), in.I32LE(), in.I32LE(), in.I32LE()}; };
    const TRect layer = readRect(), stored = readRect();
    if (stored.IsEmpty()) return {};
    return {.Left = int64_t{layer.Left} + stored.Left,
            .Top = int64_t{layer.Top} + stored.Top,
            .Width = int64_t{stored.Right} - stored.Left,
            .Height = int64_t{stored.Bottom} - stored.Top};
}

}  // namespace

std::optional<uint16_t> ParsePspHeader(ByteView header) {
    ByteReader in(header);
    const std::string_view signature = AsText(in.Take(kSignatureFieldSize)).substr(0, kSignature.size());
    const uint16_t version = in.U16LE();
    return SameText(signature, kSignature) && version >= kOldestVersion ? std::optional(version) : std::nullopt;
}

std::optional<PspBlock> PspBlockReader::ReadPSPBlockHeader() {
    if (in_.Left() == 0) return std::nullopt;
    PspBlock block{.Tagged = in_.Take(kBlockTag.size()).front() == kBlockTag.front(), .Id = PspBlockId{in_.U16LE()}};
    if (!hasChunkLengths_) in_.Skip(sizeof(uint32_t));  // The length of the block's first chunk.
    const uint32_t length = in_.U32LE();
    block.End = in_.Position() + length;
    return block;
}

PspAttributes PspBlockReader::ReadAttributes() {
    EnterChunk();
    const ByteView bytes = in_.Take(kAttributesSize);
    ByteReader in(bytes);
    return {.Width = in.I32LE(),
            .Height = in.I32LE(),
            .Resolution = std::bit_cast<double>(in.Read<uint64_t>(ByteOrder::Little)),
            .ResolutionUnit = in.U8(),
            .Compression = in.U16LE(),
            .BitDepth = in.U16LE(),
            .Greyscale = bytes[kGreyscaleFlagOffset] != 0};
}

std::optional<Bytes> PspBlockReader::ReadPalette() {
    EnterChunk();
    const uint32_t count = in_.U32LE();
    if (count > kMaxPaletteEntries || count * kPspPaletteEntrySize > in_.Left()) return std::nullopt;
    return ToBytes(in_.Take(count * kPspPaletteEntrySize));
}

std::optional<PspLayer> PspBlockReader::FindRasterLayer() {
    while (const std::optional<PspBlock> block = ReadPSPBlockHeader()) {
        if (block->Id != PspBlockId::Layer) break;
        if (std::optional<PspLayer> layer = ReadRasterLayer()) return layer;
        LeaveBlock(*block);
    }
    return std::nullopt;
}

std::optional<PspLayer> PspBlockReader::ReadRasterLayer() {
    const std::optional<int64_t> infoEnd = EnterChunk();
    in_.Skip(hasChunkLengths_ ? in_.U16LE() : kFixedNameSize);
    ByteReader info(in_.Take(kLayerInfoSize));
    const int lastRasterType = hasChunkLengths_ ? 1 : 0;
    if (info.U8() > lastRasterType) return std::nullopt;
    PspLayer layer = ParseLayerArea(info);
    LeaveChunk(infoEnd);
    // Later versions may put sub-blocks of their own here, such as block 33. The whole tag tells one from the
    // length that starts the chunk of counts.
    while (StartsWith(in_.Peek(kBlockTag.size()), kBlockTag)) LeaveBlock(*ReadPSPBlockHeader());

    const std::optional<int64_t> countsEnd = EnterChunk();
    in_.Skip(sizeof(uint16_t));  // The count of bitmaps.
    layer.ChannelCount = in_.U16LE();
    LeaveChunk(countsEnd);
    for (int i = 0; i < layer.ChannelCount; ++i) ReadPSPChannel(layer);
    return layer;
}

void PspBlockReader::ReadPSPChannel(PspLayer& layer) {
    ReadPSPBlockHeader();
    EnterChunk();
    const uint32_t compressedLength = in_.U32LE();
    // The unpacked length is that of all the layer's channels with padded rows, and says nothing about this one.
    in_.Skip(sizeof(uint32_t));
    const BitmapType bitmapType{in_.U16LE()};
    const uint16_t plane = in_.U16LE();
    // A mask has the same channel type as the only plane of a gray layer, and must not take its place.
    const bool isMask = bitmapType == BitmapType::TransparencyMask || bitmapType == BitmapType::UserMask;
    if (!isMask && plane < layer.Planes.size()) layer.Planes[plane] = {in_.Position(), compressedLength};
    in_.Skip(compressedLength);
}

std::optional<int64_t> PspBlockReader::EnterChunk() {
    if (!hasChunkLengths_) return std::nullopt;
    const int64_t start = in_.Position();
    return start + in_.U32LE();
}

void PspBlockReader::LeaveChunk(std::optional<int64_t> end) {
    if (end) MoveTowards(*end);
}

// Never backwards, so that no file can have the same bytes read again and again.
void PspBlockReader::MoveTowards(int64_t position) {
    in_.Skip(std::clamp<int64_t>(position - in_.Position(), 0, in_.Left()));
}

}  // namespace velk
