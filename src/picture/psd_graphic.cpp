/*
 * Turns the merged picture of a Photoshop file into a bitmap, one row at a time. ReadImageInfo
 * parses the header, steps over the length-prefixed sections and reads the compression word, and
 * PsdRows must be built with the stream standing right there. PsdRows hands out one view per plane
 * for a row, and LoadFromStream passes them to TransferRow with the layouts it has set up. Only an
 * indexed picture needs something from a skipped section, so ReadPalette goes back for it once the
 * row readers are in place.
 */
#include "picture/psd_graphic.h"

#include <deque>
#include <numeric>

#include "picture/decoders.h"
#include "platform/base/text.h"
#include "platform/graphics/packed_rows.h"
#include "platform/streams/stream_reader.h"

namespace velk {
namespace {

constexpr char kFormatName[] = "PSD or PDD";
constexpr std::string_view kSignature = "8BPS";
constexpr size_t kHeaderSize = 26;
constexpr size_t kReservedBytes = 6;
constexpr uint16_t kVersion = 1;
constexpr int kSkippedSections = 3;  // Colour-mode data, image resources, layers and masks.
constexpr int kMaxPlanes = 4;
constexpr size_t kMaxPaletteBytes = 3 * 256;

enum class ColorMode : uint16_t {
    Bitmap = 0,
    Gray = 1,
    Indexed = 2,
    Rgb = 3,
    Cmyk = 4,
    Multichannel = 7,
    Duotone = 8,
    Lab = 9,
};

struct PsdHeader {
    std::string Signature;
    uint16_t Version, Channels;
    int32_t Height, Width;
    uint16_t Depth;
    ColorMode Mode;
};

// Members in braces are initialised from left to right, so the signature is taken before the
// version. The reader is a copy, and the caller's own does not advance.
PsdHeader ParseHeader(ByteReader in) {
    PsdHeader header{.Signature = std::string(AsText(in.Take(kSignature.size()))), .Version = in.U16BE()};
    in.Skip(kReservedBytes);
    header.Channels = in.U16BE();
    header.Height = in.I32BE();
    header.Width = in.I32BE();
    header.Depth = in.U16BE();
    // The enum has a fixed underlying type and can hold any 16-bit value; one that is not listed
    // passes through the switch in SchemeOf and becomes schUnknown.
    header.Mode = ColorMode{in.U16BE()};
    return header;
}

TColorSchemeKind SchemeOf(const PsdHeader& header) {
    switch (header.Mode) {
        case ColorMode::Bitmap:
        case ColorMode::Gray:
        case ColorMode::Duotone: return schGray;
        case ColorMode::Indexed: return schIndexed;
        case ColorMode::Rgb:
        // Any count but three is taken as four planes. A file with two channels thus becomes
        // schRGBA and is refused by CanDecode, while one with five has its first four read.
        case ColorMode::Multichannel: return header.Channels == 3 ? schRGB : schRGBA;
        case ColorMode::Cmyk: return schCMYK;
        case ColorMode::Lab: return schCIELab;
    }
    return schUnknown;
}

TCompressionKind CompressionOf(uint16_t code) {
    return code == 0 ? TCompressionKind::None : code == 1 ? TCompressionKind::PackBits : TCompressionKind::Unknown;
}

// Counts the planes that are read, which may be fewer than the file has: a gray picture with an
// extra channel still gives 1.
int PlanesOf(TColorSchemeKind scheme) {
    if (scheme == schGray || scheme == schIndexed) return 1;
    return scheme == schRGB || scheme == schCIELab ? 3 : 4;
}

TColorLayout TargetLayoutOf(const TColorLayout& source) {
    if (source.Scheme == schRGB || source.Scheme == schCMYK || source.Scheme == schCIELab) return {schBGR};
    // Samples of 16 bits come down to 8, while those of 1 bit stay as they are.
    return {.Scheme = source.Scheme == schRGBA ? schBGRA : source.Scheme,
            .BitsPerSample = std::min(source.BitsPerSample, 8),
            .SamplesPerPixel = source.SamplesPerPixel};
}

// The last condition also guards the row counts: PsdRows looks up counts for PlanesOf channels,
// but the table holds only as many channels as the header names. A CMYK picture with three
// channels is refused here.
bool CanDecode(const TImageProperties& image) {
    const bool knownDepth = image.BitsPerSample == 8 ||
                            (image.BitsPerSample == 16 && image.ColorScheme != schIndexed) ||
                            (image.BitsPerSample == 1 && image.ColorScheme == schGray);
    return knownDepth && image.ColorScheme != schUnknown && image.Compression != TCompressionKind::Unknown &&
           image.Channels >= PlanesOf(image.ColorScheme);
}

// The channels lie one after the other. Each gets a reader of its own, so that only a row of them is ever in memory.
class PsdRows {
public:
    // The stream stands after the compression word.
    PsdRows(TStream& stream, const TImageProperties& image)
        : rowBytes_(PackedRowBytes(image.Width, image.BitsPerSample)),
          height_(image.Height),
          inverted_(image.ColorScheme == schCMYK) {
        // The counts of all channels come before the data of the first, so they are read for
        // image.Channels and not just for the planes in use. Without that, the first reader would
        // start inside the table.
        if (image.Compression == TCompressionKind::PackBits) ReadRowCounts(stream, image.Channels);
        for (int channel = 0; channel < PlanesOf(image.ColorScheme); ++channel) {
            const uint64_t size = StoredSizeOf(channel);
            Require(size <= stream.Left(), "channel ends early");
            // A raw channel always passes, as its size is this very product. A packed one is
            // refused if even the best gain could not fill the picture, before any samples are
            // allocated.
            Require(rowBytes_ * height_ <= size * kMaxRunLengthGain, "channel too short for the picture");
            readers_.emplace_back(stream, size);
            stream.Seek(size, SeekOrigin::Current);
        }
        samples_ = MemoryBlock::Allocate(rowBytes_ * readers_.size());
    }

    // The next row of each plane.
    std::span<const ByteView> ReadRows(int y) {
        for (size_t channel = 0; channel < readers_.size(); ++channel) {
            const ByteSpan plane = samples_.Span().subspan(channel * rowBytes_, rowBytes_);
            StreamReader& in = readers_[channel];
            // The readers only move forward, so y has to run from 0 upwards without gaps; it
            // serves just to find the packed length. With a height of 100, row 5 of channel 2 has
            // its count at index 205.
            const size_t found = rowCounts_.empty()
                                     ? CopyBytes(in.Take(rowBytes_), plane)
                                     : decoder_.Unpack(in.Take(rowCounts_[channel * height_ + y]), plane).Produced;
            // This has to come before the inversion: the missing end of a CMYK row then turns from
            // 0xFF into 0, which is no ink.
            std::ranges::fill(plane.subspan(found), 0xFF);
            // The file holds what an ink leaves of the light, and the colour manager wants the amount of ink.
            if (inverted_) std::ranges::transform(plane, plane.begin(), std::bit_not());
            planes_[channel] = plane;
        }
        // The views point into samples_, so the next call overwrites them.
        return std::span(planes_).first(readers_.size());
    }

private:
    void ReadRowCounts(TStream& stream, int channels) {
        StreamReader in(stream);
        const uint64_t count = height_ * channels;
        // Checked before the resize, so that a large height in a short file does not cost a large
        // allocation.
        Require(count * sizeof(uint16_t) <= in.Left(), "row counts end early");
        rowCounts_.resize(count);
        for (uint16_t& bytes : rowCounts_) bytes = in.U16BE();
    }

    uint64_t StoredSizeOf(size_t channel) const {
        if (rowCounts_.empty()) return rowBytes_ * height_;
        const auto counts = std::span(rowCounts_).subspan(channel * height_, height_);
        // The type of the start value is the type of the sum; a 16-bit one would wrap after a few
        // rows.
        return std::accumulate(counts.begin(), counts.end(), uint64_t{0});
    }

    uint64_t rowBytes_, height_;
    bool inverted_;
    std::vector<uint16_t> rowCounts_;  // None in a raw file.
    // A deque does not move its elements when it grows at the end.
    std::deque<StreamReader> readers_;
    TPackbitsRLEDecoder decoder_;
    MemoryBlock samples_;
    std::array<ByteView, kMaxPlanes> planes_;
};

}  // namespace

bool TPSDGraphic::ProbeStream(TStream& stream) const {
    if (stream.Left() <= kHeaderSize) return false;
    const PsdHeader header = ParseHeader(ByteReader(stream.Peek(kHeaderSize)));
    return SameText(header.Signature, kSignature) && header.Version == kVersion;
}

bool TPSDGraphic::ReadImageInfo(TStream& stream, unsigned imageIndex) {
    TPictureGraphic::ReadImageInfo(stream, imageIndex);
    StreamReader in(stream);
    const PsdHeader header = ParseHeader(ByteReader(in.Take(kHeaderSize)));
    // Other versions have longer length fields, so nothing after the header would be found.
    if (header.Signature != kSignature || header.Version != kVersion) return false;
    // Each section starts with its length, which is read first and then skipped.
    for (int section = 0; section < kSkippedSections; ++section) in.Skip(in.U32BE());
    // The compression word is read while this list is evaluated, after the sections are skipped.
    // Channels keeps the full count for the table of row counts, while SamplesPerPixel stops at
    // four: six channels give 6 and 4.
    ImageProperties = {.Flags = {.BigEndian = true, .MinIsWhite = header.Mode == ColorMode::Bitmap},
                       .Width = header.Width,
                       .Height = header.Height,
                       .ColorScheme = SchemeOf(header),
                       .BitsPerSample = header.Depth,
                       .SamplesPerPixel = std::min<int>(header.Channels, kMaxPlanes),
                       .Compression = CompressionOf(in.U16BE()),
                       .Channels = header.Channels};
    return true;
}

void TPSDGraphic::LoadFromStream(TStream& stream) {
    if (!BeginLoad(stream)) RaiseInvalidImage(kFormatName);
    const TColorSchemeKind scheme = ImageProperties.ColorScheme;
    SetColorLayouts(TargetLayoutOf(ImageProperties.Layout()),
                    {.SwapBytes = true, .LabScaledL = scheme == schCIELab, .LabUnsignedAB = scheme == schCIELab});
    if (!CanDecode(ImageProperties)) RaiseInvalidImage(kFormatName);

    if (PlanesOf(scheme) > 1) NextPhase(kLoadingData);
    // The rows must be set up before ReadPalette, which moves the stream away from the pixel data.
    PsdRows rows(stream, ImageProperties);
    AllocateTarget();
    if (scheme == schIndexed) ReadPalette(stream);
    if (scheme == schGray) SetTargetPalette(ColorManager.GrayRampPalette(ImageProperties.Flags.MinIsWhite));

    NextPhase(kTransferring);
    for (int y = 0; y < GetHeight(); ++y) TransferRow(rows.ReadRows(y), y);
    EndPhase();
}

void TPSDGraphic::ReadPalette(TStream& stream) {
    // Back to the first section after the header, counted from where the picture starts in the
    // stream.
    stream.SetPosition(BasePosition() + kHeaderSize);
    StreamReader in(stream);
    // A section of 768 bytes or more gives 256 colours, one of 600 gives 200.
    const size_t count = std::min<size_t>(in.U32BE(), kMaxPaletteBytes) / 3;
    Require(count > 0, "indexed picture without colours");
    ByteReader colors(in.Take(3 * count));
    // The three components are stored as whole planes. With 256 colours they start at bytes 0, 256
    // and 512 of the section.
    const std::array planes{colors.Take(count), colors.Take(count), colors.Take(count)};
    SetTargetPalette(ColorManager.PaletteFromPlanes(planes, TPaletteLayout::ThreePlanes8, count, false));
}

}  // namespace velk
