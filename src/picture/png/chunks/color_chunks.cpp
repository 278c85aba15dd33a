/*
 * Translates the palette, transparency and gamma chunks between the samples of the file and those
 * of the store. The gamma chunk fills the owner's GammaLut and its inverse; the palette is looked
 * up through the first when read and through the second when written. A gamma chunk therefore
 * affects only the palette entries read after it. The colours live in the header's DibPalette and
 * the transparency in TrnsBytes, from which the writing methods bring ChunkData up to date.
 */
#include "picture/png/chunks/color_chunks.h"

#include "picture/png/png_picture.h"
#include "platform/base/byte_writer.h"
#include "platform/base/numbers.h"

namespace velk {
namespace {

constexpr size_t kMostEntries = 256;
constexpr size_t kEntrySize = 3;
constexpr uint8_t kOpaque = 255;

constexpr double kGammaScale = 100000;
constexpr double kDisplayGamma = 2.2;

// Zero has no logarithm, so a base of 0 is answered apart.
double PngPower(double base, double exponent) {
    if (exponent == 0) return 1;
    return base == 0 ? 0 : std::exp(exponent * std::log(base));
}

Bgr EntryOrBlack(std::span<const Bgr> palette, size_t index) {
    return index < palette.size() ? palette[index] : kBlack;
}

}  // namespace

// Only the count and the raw data are copied here; the colours travel with the header chunk's
// DibPalette.
void TChunkPLTE::CopyChunk(const TChunk& source) {
    EntryCount = AsSameClass<TChunkPLTE>(source).EntryCount;
    TChunk::CopyChunk(source);
}

void TChunkPLTE::ReadChunk(PngLoad& load, uint32_t length) {
    TChunk::ReadChunk(load, length);
    // 768 bytes, or 256 entries, is the most: 769 is no multiple of 3, and 771 would make 257
    // entries.
    if (length % kEntrySize != 0 || length / kEntrySize > kMostEntries) ThrowPngError<EPNGInvalidPalette>();
    EntryCount = length / kEntrySize;
    const TLevelTable& gamma = OwnerImage.GammaLut;
    ByteReader in(ChunkData);
    std::vector<Bgr> palette(EntryCount);
    for (Bgr& color : palette) {
        const ByteView entry = in.Take(kEntrySize);
        color = MakeRGB(gamma[entry[0]], gamma[entry[1]], gamma[entry[2]]);
    }
    OwnerImage.SetPalette(palette);
}

void TChunkPLTE::WriteChunk(TStream& stream) {
    // A true-colour picture's palette only suggests colours to a poor display, and exists nowhere but in the data.
    if (Header().IsIndexed()) {
        // A palette that did not come from a file has no count yet and takes that of the colours
        // in use.
        if (EntryCount == 0) EntryCount = Header().DibPalette.size();
        const TLevelTable& ungamma = OwnerImage.UngammaLut;
        ByteWriter data;
        for (size_t i = 0; i < EntryCount; ++i) {
            const Bgr color = EntryColor(i);
            data.U8(ungamma[color.R]).U8(ungamma[color.G]).U8(ungamma[color.B]);
        }
        ChunkData = data.Finish();
    }
    TChunk::WriteChunk(stream);
}

Bgr TChunkPLTE::EntryColor(size_t index) const {
    if (index >= EntryCount) ThrowPngError<EPngError>(EPngError::kNoPaletteEntry);
    return EntryOrBlack(Header().DibPalette, index);
}

void TChunktRNS::CopyChunk(const TChunk& source) {
    const auto& transparency = AsSameClass<TChunktRNS>(source);
    TrnsBytes = transparency.TrnsBytes;
    SingleTransparent = transparency.SingleTransparent;
    TChunk::CopyChunk(source);
}

void TChunktRNS::ReadChunk(PngLoad& load, uint32_t length) {
    TChunk::ReadChunk(load, length);
    if (length > TrnsBytes.size()) ThrowPngError<EPNGInvalidPalette>();
    // Entries that the data does not reach stay opaque: 3 bytes for a palette of 16 leave entries
    // 3 to 15 at 255.
    TrnsBytes.fill(kOpaque);
    CopyBytes(ChunkData, TrnsBytes);
    const PngHeader& header = Header().HeaderData;
    if (header.ColorType == PngColorType::Palette) {
        // True when exactly one entry is not fully opaque: 255, 0, 255 gives 3 - 2 = 1, and so
        // does 255, 128, 255.
        SingleTransparent = length - std::ranges::count(ChunkData, kOpaque) == 1;
    } else if (!header.HasAlpha()) {
        SingleTransparent = true;
    }
}

void TChunktRNS::WriteChunk(TStream& stream) {
    // TrnsBytes has 256 entries, but the length of ChunkData decides how many of them are written.
    CopyBytes(TrnsBytes, ChunkData);
    // Saving changes 16-bit and gamma-corrected samples, and a key that did not change with them would miss.
    const PngHeader& header = Header().HeaderData;
    if (header.ColorType == PngColorType::Rgb || header.BitDepth == 16) {
        for (size_t i = 0; i < std::min(ChunkData.size(), TrnsBytes.size()) / 2; ++i) {
            // The sample comes from TrnsBytes, so overwriting ChunkData does not disturb the
            // channels still to come.
            const uint8_t stored = StoredKeySample(i);
            const uint8_t saved = header.IsTrueColor() ? OwnerImage.UngammaLut[stored] : stored;
            // At 16 bits only the high byte of the key survives: 0x1234 is held as 0x12 and, with
            // gamma unchanged, saved as 0x1200.
            Store<uint16_t>(&ChunkData[2 * i], header.BitDepth == 16 ? saved << 8 : saved, ByteOrder::Big);
        }
    }
    TChunk::WriteChunk(stream);
}

TColor TChunktRNS::TransparentColor() const {
    // The key as the store holds it, so that the colour is that of the pixels which the key makes transparent.
    switch (Header().HeaderData.ColorType) {
        case PngColorType::Gray: return ToPlatformColor(EntryOrBlack(Header().DibPalette, StoredKeySample(0)));
        case PngColorType::Rgb: return ToPlatformColor(StoredKeyColor());
        case PngColorType::Palette: {
            // The first entry with alpha 0 gives the colour. If there is none, the search ends at
            // 256, which is not below the size of the data, and the result is 0.
            const size_t index = std::ranges::find(TrnsBytes, 0) - TrnsBytes.begin();
            return index < ChunkData.size() ? ToPlatformColor(OwnerImage.PaletteChunk().EntryColor(index)) : 0;
        }
        default: return 0;
    }
}

void TChunktRNS::SetTransparentColor(TColor color) {
    const Bgr rgb = PlatformColorToRGB(color);
    TrnsBytes.fill(kOpaque);
    SingleTransparent = true;
    // This mask was matched against the old key and would keep hiding its pixels.
    Header().Store.KeyAlpha.Clear();
    switch (Header().HeaderData.ColorType) {
        // Below 8 bits StoredKeySample masks the level. Without gamma the four-bit value 5 shows
        // as 85, or 0x55, and its low bits give 5 again.
        case PngColorType::Gray: return SetKey({rgb.R});
        case PngColorType::Rgb: return SetKey({rgb.R, rgb.G, rgb.B});
        case PngColorType::Palette: {
            const std::vector<Bgr>& palette = Header().DibPalette;
            // The data can stop at the transparent entry, as those after it are opaque: index 2 of
            // 16 leaves 3 bytes. For a colour that the palette lacks, index is 16 and all 16
            // entries stay opaque. Of equal colours only the first is cleared.
            const size_t index = std::ranges::find(palette, rgb) - palette.begin();
            if (index < palette.size()) TrnsBytes[index] = 0;
            return ChunkData.resize(std::min(index + 1, palette.size()));
        }
        default: return;
    }
}

AlphaTable TChunktRNS::AlphaOfValues() const {
    if (Header().HeaderData.ColorType == PngColorType::Palette) return TrnsBytes;
    AlphaTable alphas;
    alphas.fill(kOpaque);
    // The table is indexed by the value of a stored pixel, so the key has to be in the store's
    // scale, not the file's.
    alphas[StoredKeySample(0)] = 0;
    return alphas;
}

Bgr TChunktRNS::StoredKeyColor() const { return MakeRGB(StoredKeySample(0), StoredKeySample(1), StoredKeySample(2)); }

void TChunktRNS::WidenTwoBitKey() {
    if (Header().HeaderData.ColorType == PngColorType::Gray) SetKey({StoredKeySample(0)});
}

// Each key sample takes two bytes, the high one first. A 16-bit picture uses the high byte, any
// other the low one cut to its depth: the bytes 01 2F in a four-bit gray picture give 0x2F & 15 =
// 15.
uint8_t TChunktRNS::StoredKeySample(size_t channel) const {
    const PngHeader& header = Header().HeaderData;
    // Bits above the picture's depth mean nothing, and some writers set them.
    const uint8_t sample =
        header.BitDepth >= 16 ? TrnsBytes[2 * channel] : TrnsBytes[2 * channel + 1] & ((1u << header.BitDepth) - 1);
    // True-colour pixels are stored with the gamma applied, while gray ones keep their value and
    // get the gamma through the palette.
    if (header.IsTrueColor()) return OwnerImage.GammaLut[sample];
    return header.BitDepth == 2 ? sample * kTwoBitGrayScale : sample;
}

// At 16 bits the sample fills both bytes, so 0x80 becomes 0x8080; at lower depths the high byte is
// 0.
void TChunktRNS::SetKey(std::initializer_list<uint8_t> samples) {
    ByteWriter key;
    for (const uint8_t sample : samples) key.U8(Header().HeaderData.BitDepth == 16 ? sample : 0).U8(sample);
    ChunkData = key.Finish();
    CopyBytes(ChunkData, TrnsBytes);
}

// The data as it stands, so that a copy ignores what its source ignored.
void TChunkgAMA::CopyChunk(const TChunk& source) { TChunk::CopyChunk(AsSameClass<TChunkgAMA>(source)); }

void TChunkgAMA::ReadChunk(PngLoad& load, uint32_t length) {
    TChunk::ReadChunk(load, length);
    // Data of another size holds no gamma, and the smallest value in its place would make the picture black.
    if (ChunkData.size() != sizeof(uint32_t)) return;
    const uint32_t value = GammaValue();
    if (value == 0) return;
    // A value of 100000 gives 1 / 2.2, about 0.4545, which shows level 64 as 136. A value of 45455
    // gives almost exactly 1 and changes nothing visible.
    const double exponent = 1 / (value / kGammaScale * kDisplayGamma);
    for (int level = 0; level <= 255; ++level) {
        const auto shown = Round<uint8_t>(PngPower(level / 255.0, exponent) * 255);
        OwnerImage.GammaLut[level] = shown;
        // When several levels show as the same one, the highest wins. Shown levels that none
        // reaches keep their old entry: with the exponent 0.4545 level 1 shows as 21, so entries 1
        // to 20 are not set.
        OwnerImage.UngammaLut[shown] = static_cast<uint8_t>(level);
    }
}

uint32_t TChunkgAMA::GammaValue() const {
    return ChunkData.size() == sizeof(uint32_t) ? ByteReader(ChunkData).U32BE() : 1;
}

void TChunkgAMA::SetGammaValue(uint32_t value) { ChunkData = ByteWriter().U32BE(value).Finish(); }

}  // namespace velk
