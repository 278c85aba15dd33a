#pragma once

#include "picture/color/color_manager.h"
#include "platform/base/text.h"
#include "platform/graphics/bitmap.h"

namespace velk {

enum class TCompressionKind : uint8_t {
    Unknown = 0,
    None = 1,
    RunLength = 2,
    PackBits = 3,
    LZ77 = 9,
    PhotoCDHuffman = 22,
};

// What the header of a file says.
struct TImageProperties {
    uint32_t FormatVersion = 0;
    struct {
        bool BigEndian = false;
        bool MinIsWhite = false;
    } Flags;
    int Width = 0, Height = 0;
    TColorSchemeKind ColorScheme = schUnknown;
    int BitsPerSample = 0, SamplesPerPixel = 0;
    TCompressionKind Compression = TCompressionKind::Unknown;
    float FileGamma = 1.0f;
    float XResolution = 0, YResolution = 0;  // Pixels per inch.
    bool Overview = false;
    uint8_t Rotation = 0;  // Quarter turns counter-clockwise.
    uint16_t ImageCount = 0;
    int Channels = 0;  // Photoshop stores more than a pixel shows.

    int BitsPerPixel() const { return BitsPerSample * SamplesPerPixel; }
    TColorLayout Layout() const { return {ColorScheme, BitsPerSample, SamplesPerPixel}; }
};

// Throws EInvalidGraphic with the argument in place of the text's "%s".
[[noreturn]] void RaiseGraphicError(std::string_view text, std::string_view argument);
[[noreturn]] void RaiseInvalidImage(std::string_view formatName);

// A bitmap that fills itself from a file of some format.
class TPictureGraphic : public TBitmap {
public:
    // Takes the pixels, and the properties of a source that has them.
    void Assign(const TBitmap& source);

    // Throws when the file cannot be opened.
    bool ProbeFile(WideView fileName) const;
    // Whether the stream looks like this format. Its position stays.
    virtual bool ProbeStream(TStream& stream) const;
    // Reads the header at the stream's position into ImageProperties; false when it is not of this format.
    virtual bool ReadImageInfo(TStream& stream, unsigned imageIndex);

    TColorManager ColorManager;
    TImageProperties ImageProperties;

protected:
    static constexpr std::string_view kPreparing = "准备..";
    static constexpr std::string_view kLoadingData = "加载数据..";
    static constexpr std::string_view kUpsampling = "Upsampling...";
    static constexpr std::string_view kTransferring = "传输..";

    // Drops the old picture and reads the header, leaving the stream after it. False unless it tells of some pixels.
    bool BeginLoad(TStream& stream, unsigned imageIndex = 0);
    // Where the current load started. The offsets in a file count from there.
    int64_t BasePosition() const { return basePosition_; }

    // The source layout is that of ImageProperties. Throws when no bitmap can hold the target's.
    void SetColorLayouts(const TColorLayout& target, TColorOptionSet sourceOptions = {});
    // Makes room for the picture of ImageProperties in the target layout. Every row is then to be written.
    void AllocateTarget();
    // The entries that the palette lacks are black.
    void SetTargetPalette(std::vector<Bgr> palette);
    // Converts one row of each plane into a row of the bitmap, and reports it as the next one done.
    void TransferRow(std::span<const ByteView> planes, int y);

    // A load goes through phases, the first of which BeginLoad starts.
    void NextPhase(std::string_view message);
    void ReportPercent(int percent);
    void EndPhase();

private:
    int64_t basePosition_ = 0;
    TRect progressRect_;
    // One row in the target layout, when the bitmap is 24-bit instead.
    std::optional<DibSection> targetRow_;
};

}  // namespace velk
