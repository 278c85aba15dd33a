/*
 * Reads SGI pictures, whose channels are stored as separate planes with the bottom row first.
 * ReadImageInfo takes the header and leaves the stream behind it, where SgiRows expects the tables
 * of a run-length file. SgiRows then seeks to each row by itself, unpacks it if needed and fills
 * up what is missing, and LoadFromStream turns the order of rows around as it transfers them.
 */
#include "picture/sgi_graphic.h"

#include <numeric>

#include "picture/decoders.h"
#include "platform/streams/stream_reader.h"

namespace velk {
namespace {

constexpr char kFormatName[] = "sgi, bw or rgb(a)";
constexpr size_t kHeaderSize = 512;
constexpr uint16_t kMagic = 474;
constexpr uint8_t kRunLengthStorage = 1;
constexpr size_t kMaxChannels = 4;

// Rows may share their bytes, and a cut file lacks some, so the rows together can claim more than the file has.
// Without a limit, a small file could keep the decoder busy for gigabytes.
constexpr uint64_t kMaxUnbackedBytes = 256 << 20;

struct SgiHeader {
    uint16_t Magic;
    uint8_t Storage, BytesPerChannel;
    uint16_t Dimension, Width, Height;
    uint8_t Channels;
};

SgiHeader ParseHeader(ByteReader in) {
    return {.Magic = in.U16BE(),
            .Storage = in.U8(),
            .BytesPerChannel = in.U8(),
            .Dimension = in.U16BE(),
            .Width = in.U16BE(),
            .Height = in.U16BE(),
            .Channels = static_cast<uint8_t>(in.U16BE())};
}

// Serves both sides: the caller gives the RGB names for the source and the BGR names for the
// target. A single channel counts as indexed and gets a gray ramp for its palette in
// LoadFromStream.
constexpr TColorSchemeKind SchemeOf(int channels, TColorSchemeKind three, TColorSchemeKind four) {
    return channels == 3 ? three : channels == 4 ? four : schIndexed;
}

// The rows of a file, counted from the bottom. Writers store them in any order, so each is fetched by itself.
class SgiRows {
public:
    // The stream stands after the header.
    SgiRows(TStream& stream, int64_t basePosition, const TImageProperties& image)
        : stream_(stream),
          basePosition_(basePosition),
          height_(image.Height),
          channels_(image.SamplesPerPixel),
          rowBytes_(image.Width * image.BitsPerSample / 8),
          samples_(rowBytes_ * channels_) {
        // Taken before ReadTables moves the stream.
        const uint64_t present = stream.Left();
        uint64_t claimed = uint64_t{rowBytes_} * height_ * channels_;
        if (image.Compression == TCompressionKind::RunLength) {
            rowDecoder_.emplace(image.BitsPerSample);
            // At worst each sample is a run of its own; whatever a row claims beyond that is never looked at.
            packed_.resize(2 * rowBytes_);
            // For packed rows the sum of their stored sizes replaces the unpacked size as the
            // measure of work.
            claimed = ReadTables();
        }
        Require(claimed <= present + kMaxUnbackedBytes, "rows claim far more than the file holds");
    }

    // One row of each channel.
    std::span<const ByteView> ReadRows(int row) {
        for (size_t channel = 0; channel < channels_; ++channel) {
            const ByteSpan plane = ByteSpan(samples_).subspan(channel * rowBytes_, rowBytes_);
            // Rows are numbered through all channels: with a height of 100, row 5 of channel 2 has
            // index 205.
            const size_t found = ReadRow(channel * height_ + row, plane);
            std::ranges::fill(plane.subspan(found), 0xFF);
            // One row with data is enough. LoadFromStream asks for this at the end, since a
            // picture made of nothing but filling is refused.
            foundSamples_ |= found != 0;
            planes_[channel] = plane;
        }
        return std::span(planes_).first(channels_);
    }

    bool FoundSamples() const { return foundSamples_; }

private:
    // Tells how many bytes the rows take together.
    uint64_t ReadTables() {
        StreamReader in(stream_);
        const size_t count = height_ * channels_;
        // All the starts come first, then all the sizes. Three channels of 100 rows make 300 of
        // each, 2400 bytes together.
        ByteReader tables(in.Take(2 * count * sizeof(uint32_t)));
        rowStarts_.resize(count);
        rowSizes_.resize(count);
        for (uint32_t& start : rowStarts_) start = tables.U32BE();
        // Cut to the buffer, because ReadRow takes a span of this size from packed_. For rows of
        // 200 bytes, a claim of 5000 becomes 400.
        for (uint32_t& size : rowSizes_) size = std::min<size_t>(tables.U32BE(), packed_.size());
        return std::accumulate(rowSizes_.begin(), rowSizes_.end(), uint64_t{0});
    }

    size_t ReadRow(size_t index, ByteSpan plane) {
        // Raw rows follow the header without gaps, so their place can be calculated.
        if (!rowDecoder_) return ReadAt(kHeaderSize + index * rowBytes_, plane);
        const ByteSpan packed = ByteSpan(packed_).first(rowSizes_[index]);
        // A cut file may give fewer bytes than the row's size, and only those that were read go to
        // the decoder; the rest of the buffer still holds an earlier row.
        return rowDecoder_->Unpack(packed.first(ReadAt(rowStarts_[index], packed)), plane).Produced;
    }

    size_t ReadAt(uint64_t offset, ByteSpan buffer) {
        // Offsets count from the start of the picture, which need not be the start of the stream.
        stream_.SetPosition(basePosition_ + offset);
        return stream_.Read(buffer);
    }

    TStream& stream_;
    int64_t basePosition_;
    size_t height_, channels_, rowBytes_;
    std::vector<uint32_t> rowStarts_, rowSizes_;
    std::optional<TSGIRLEDecoder> rowDecoder_;
    Bytes packed_, samples_;
    std::array<ByteView, kMaxChannels> planes_;
    bool foundSamples_ = false;
};

}  // namespace

bool TSGIGraphic::ProbeStream(TStream& stream) const {
    if (stream.Left() <= kHeaderSize) return false;
    const SgiHeader header = ParseHeader(ByteReader(stream.Peek(kHeaderSize)));
    return header.Magic == kMagic && (header.BytesPerChannel == 1 || header.BytesPerChannel == 2) &&
           header.Dimension >= 1 && header.Dimension <= 3;
}

bool TSGIGraphic::ReadImageInfo(TStream& stream, unsigned imageIndex) {
    TPictureGraphic::ReadImageInfo(stream, imageIndex);
    // The reader is limited to the header, so that the stream ends up right after it.
    StreamReader in(stream, kHeaderSize);
    const SgiHeader header = ParseHeader(ByteReader(in.Take(kHeaderSize)));
    if (header.Magic != kMagic) return false;
    ImageProperties = {
        .Flags = {.BigEndian = true},
        .Width = header.Width,
        .Height = header.Height,
        .ColorScheme = SchemeOf(header.Channels, schRGB, schRGBA),
        .BitsPerSample = 8 * header.BytesPerChannel,
        .SamplesPerPixel = header.Channels,
        .Compression = header.Storage == kRunLengthStorage ? TCompressionKind::RunLength : TCompressionKind::None};
    return true;
}

void TSGIGraphic::LoadFromStream(TStream& stream) {
    if (!BeginLoad(stream)) RaiseInvalidImage(kFormatName);
    const int channels = ImageProperties.SamplesPerPixel;
    SetColorLayouts({.Scheme = SchemeOf(channels, schBGR, schBGRA), .SamplesPerPixel = channels}, {.SwapBytes = true});
    SgiRows rows(stream, BasePosition(), ImageProperties);
    AllocateTarget();
    if (channels == 1) SetTargetPalette(ColorManager.GrayRampPalette(false));

    NextPhase(kTransferring);
    for (int row = 0; row < GetHeight(); ++row) TransferRow(rows.ReadRows(row), GetHeight() - 1 - row);
    Require(rows.FoundSamples(), "no pixel data");
    EndPhase();
}

}  // namespace velk
