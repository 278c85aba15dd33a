/*
 * Loads one raster layer of a Paint Shop Pro file and crops it to the canvas. ReadImageInfo takes
 * the picture's properties from the first block and leaves the stream at that block's end, where
 * ReadContent takes up the walk and collects the palette and the places of the layer's planes.
 * PspRows then opens a PspPlane for each plane needed, and LoadFromStream draws rows from it in
 * order. The target layout depends on the layer's channel count, so it is set only after the walk.
 */
#include "picture/psp/psp_graphic.h"

#include <deque>

#include "picture/psp/psp_plane.h"
#include "platform/graphics/packed_rows.h"

namespace velk {
namespace {

constexpr char kFormatName[] = "PSP";
constexpr char kInvalidColorFormat[] = "文件%s中存在无效色彩格式.";

constexpr uint16_t kTrueColorDepth = 24;
constexpr uint8_t kPerCentimeter = 2;
constexpr float kCentimetersPerInch = 2.54f;

// Far beyond any real picture. A small deflated file can hold half a billion rows of one pixel, each costing its time.
constexpr int kMaxRows = 1 << 20;

// The code is an index into the table; anything past its end becomes Unknown, which LoadFromStream
// refuses.
TCompressionKind CompressionOf(uint16_t code) {
    constexpr TCompressionKind kKinds[] = {TCompressionKind::None, TCompressionKind::RunLength, TCompressionKind::LZ77};
    return code < std::size(kKinds) ? kKinds[code] : TCompressionKind::Unknown;
}

// A depth of 24 is split into three samples of 8 bits. Any other depth is kept as one sample, so
// 48 arrives in LoadFromStream as 48 bits and is refused there.
TImageProperties PropertiesOf(const PspAttributes& attributes, uint16_t version) {
    const bool trueColor = attributes.BitDepth == kTrueColorDepth;
    const TColorSchemeKind singlePlane = attributes.Greyscale ? schGray : schIndexed;
    // A value per centimetre is turned into one per inch: 100 becomes 254.
    const float resolution = static_cast<float>(attributes.Resolution) *
                             (attributes.ResolutionUnit == kPerCentimeter ? kCentimetersPerInch : 1);
    return {.FormatVersion = version,
            .Width = attributes.Width,
            .Height = attributes.Height,
            .ColorScheme = trueColor ? schRGB : singlePlane,
            .BitsPerSample = trueColor ? 8 : attributes.BitDepth,
            .SamplesPerPixel = trueColor ? 3 : 1,
            .Compression = CompressionOf(attributes.Compression),
            .XResolution = resolution,
            .YResolution = resolution};
}

struct PspContent {
    std::optional<Bytes> Palette;
    std::optional<PspLayer> Layer;
};

// Walks the blocks that follow the attributes.
PspContent ReadContent(TStream& stream, uint32_t version) {
    StreamReader in(stream);
    PspBlockReader blocks(in, version);
    PspContent content;
    while (const std::optional<PspBlock> block = blocks.ReadPSPBlockHeader()) {
        // What follows the last block has no tag, so its Id and End mean nothing and must not be
        // used.
        if (!block->Tagged) break;
        // Once a layer is found, further banks are passed over. The search may stop in the middle
        // of the bank, and LeaveBlock below goes on from there to its end.
        if (block->Id == PspBlockId::LayerBank && !content.Layer) content.Layer = blocks.FindRasterLayer();
        if (block->Id == PspBlockId::Palette) {
            content.Palette = blocks.ReadPalette();
            if (!content.Palette) RaiseInvalidImage(kFormatName);
        }
        blocks.LeaveBlock(*block);
    }
    return content;
}

TColorLayout TargetLayoutOf(const TColorLayout& source, const PspLayer& layer) {
    if (source.Scheme != schRGB) return source;
    // A further channel makes room for a fourth byte, which stays 0.
    if (layer.ChannelCount > 3) return {.Scheme = schBGRA, .SamplesPerPixel = 4};
    return {schBGR};
}

// The rows of a layer, as far as they lie on the canvas.
class PspRows {
public:
    PspRows(TStream& stream, const PspLayer& layer, const TImageProperties& image) {
        Require(image.Height <= kMaxRows, "too many rows");
        // A size of 0 means that the file does not tell the layer's, and the canvas size stands in
        // for it.
        const uint64_t width = layer.Width > 0 ? layer.Width : image.Width;
        const uint64_t height = layer.Height > 0 ? layer.Height : image.Height;
        // The unsigned difference wraps and becomes negative again as int64_t: a layer 90 wide on
        // a canvas of 100 gives -10, which the next check catches.
        const int64_t spareColumns = width - image.Width, spareRows = height - image.Height;
        Require(spareColumns >= 0 && spareRows >= 0, "layer smaller than the picture");
        // Columns to the left of the canvas are cut off. With Left at -8, a layer of 120 and a
        // canvas of 100, 8 columns go: 8 bytes at 8 bits, 1 byte at 1 bit. The upper bound keeps a
        // full canvas width after the cut.
        firstByte_ = std::clamp<int64_t>(-layer.Left, 0, spareColumns) * image.BitsPerSample / 8;

        // Plane 0 holds gray or indexes, so a colour picture takes planes 1 to 3.
        const auto channels =
            image.ColorScheme == schRGB ? std::span(layer.Planes).subspan(1) : std::span(layer.Planes).first(1);
        for (const std::optional<PspChannel>& channel : channels) {
            Require(channel.has_value(), "layer lacks a plane");
            // Measuring may use up a plane, so a temporary one serves for that and a fresh one is
            // opened for the rows. Only pictures of a single plane have fewer than 8 bits, so
            // rowBytes_ comes out the same for every channel.
            rowBytes_ = RowBytesOf(PspPlane(stream, *channel, image.Compression), width, height, image.BitsPerSample);
            PspPlane& plane = planes_.emplace_back(stream, *channel, image.Compression);
            // Compares with the most the stored length could give, which costs no unpacking.
            Require(rowBytes_ * image.Height <= plane.MaxLength(), "plane shorter than the picture");
            // Rows above the canvas are unpacked and dropped: a Top of -10 drops 10, but never so
            // many that fewer than image.Height are left.
            plane.Skip(rowBytes_ * std::clamp<int64_t>(-layer.Top, 0, spareRows));
        }
        samples_ = MemoryBlock::Allocate(rowBytes_ * planes_.size());
    }

    // The next row of each plane.
    std::span<const ByteView> ReadRows() {
        // Each plane moves on by one whole row, cut columns included, or the next row would start
        // in the wrong place. The views last until the next call.
        for (size_t i = 0; i < planes_.size(); ++i) {
            const ByteSpan row = samples_.Span().subspan(i * rowBytes_, rowBytes_);
            planes_[i].Read(row);
            rows_[i] = row.subspan(firstByte_);
        }
        return std::span(rows_).first(planes_.size());
    }

private:
    // Some files pad rows of less than a byte a pixel to four bytes, and only the plane's length gives that away.
    static uint64_t RowBytesOf(PspPlane plane, uint64_t width, uint64_t height, unsigned bits) {
        if (bits == 8) return width;
        const uint64_t padded = CalcRowBytes(width, bits);
        // Asking for one byte more than the padded total shows whether the plane ends exactly
        // there. For 3 rows of 4 bytes, 13 are asked for and only an answer of 12 means padding.
        if (plane.Skip(padded * height + 1) == padded * height) return padded;
        // At 4 bits a row takes width / 2 + 1 bytes even when the width is even, so 10 pixels take
        // 6.
        return bits == 1 ? PackedRowBytes(width, 1) : width / 2 + 1;
    }

    uint64_t rowBytes_ = 0, firstByte_ = 0;
    std::deque<PspPlane> planes_;
    MemoryBlock samples_;
    std::array<ByteView, 3> rows_;
};

}  // namespace

bool TPSPGraphic::ProbeStream(TStream& stream) const {
    return stream.Left() > kPspHeaderSize && ParsePspHeader(stream.Peek(kPspHeaderSize));
}

bool TPSPGraphic::ReadImageInfo(TStream& stream, unsigned imageIndex) {
    TPictureGraphic::ReadImageInfo(stream, imageIndex);
    StreamReader in(stream);
    const std::optional<uint16_t> version = ParsePspHeader(in.Take(kPspHeaderSize));
    if (!version) return false;
    PspBlockReader blocks(in, *version);
    const std::optional<PspBlock> block = blocks.ReadPSPBlockHeader();
    if (!block) return false;
    ImageProperties = PropertiesOf(blocks.ReadAttributes(), *version);
    // Leaves the stream after the attributes, where ReadContent expects it.
    blocks.LeaveBlock(*block);
    return true;
}

void TPSPGraphic::LoadFromStream(TStream& stream) {
    if (!BeginLoad(stream) || ImageProperties.Compression == TCompressionKind::Unknown) RaiseInvalidImage(kFormatName);
    // The colour manager is told the sample size first, and refuses one beyond its range in its own words.
    ColorManager.SetSource(ImageProperties.Layout());
    const int bits = ImageProperties.BitsPerSample;
    // True colour has become 8 bits a sample by now and passes.
    if (bits != 1 && bits != 4 && bits != 8) RaiseGraphicError(kInvalidColorFormat, kFormatName);

    NextPhase(kLoadingData);
    const auto [palette, layer] = ReadContent(stream, ImageProperties.FormatVersion);
    if (!layer) RaiseInvalidImage(kFormatName);
    SetColorLayouts(TargetLayoutOf(ImageProperties.Layout(), *layer));
    PspRows rows(stream, *layer, ImageProperties);
    AllocateTarget();
    // A palette in the file is preferred to the gray ramp, even for a gray picture.
    if (palette) {
        // The entries are interleaved in one buffer, four bytes each, so 1024 bytes make 256
        // colours.
        const ByteView entries[] = {*palette};
        SetTargetPalette(ColorManager.PaletteFromPlanes(entries, TPaletteLayout::Quads8,
                                                        palette->size() / kPspPaletteEntrySize, true));
    } else if (ImageProperties.ColorScheme == schGray) {
        SetTargetPalette(ColorManager.GrayRampPalette(false));
    }

    NextPhase(kTransferring);
    for (int y = 0; y < GetHeight(); ++y) TransferRow(rows.ReadRows(), y);
    EndPhase();
}

}  // namespace velk
