#pragma once

#include "core/params/image_params.h"

namespace velk {

// A frame without its colours and pixels, which stay in the file until they are wanted.
struct GifFrame {
    struct ControlData {
        TGifDisposal Disposal = TGifDisposal::Unspecified;
        bool Transparent = false;
        uint16_t Delay = 0;
        uint8_t TransparentIndex = 0;
    };
    struct Table {
        int Bits = 1;
        std::optional<int64_t> Position;
    };

    ControlData Control;
    TRect Area;
    bool Interlaced = false;
    Table Colors;
    int64_t DataStart = 0, DataEnd = 0;
};

// The table of contents of a GIF file, through which any frame is decoded without a search for it.
class GifFile {
public:
    // Puts what holds for the whole file in the record. A file that is cut short has the frames that begin in it.
    // Throws EBadData.
    GifFile(TStream& stream, TImageParams& params);
    GifFile(const GifFile&) = delete;
    GifFile& operator=(const GifFile&) = delete;
    // The stream is left after the file's last block.
    ~GifFile();

    std::span<const GifFrame> Frames() const { return frames_; }
    int FrameCount() const { return static_cast<int>(frames_.size()); }
    int64_t Size() const { return end_ - start_; }

    // Black beyond the table's end. A frame without any table gets grays.
    ColorTable PaletteOf(const GifFrame& frame);
    // What the frame is read into: 1 bit only for black followed by white.
    TPixelFormatKind PixelFormatOf(const GifFrame& frame);
    // Puts the frame's own fields in the record.
    void Describe(const GifFrame& frame);
    // Throws EBadData.
    void Decode(const GifFrame& frame, const GifRowSink& output);

private:
    GifFrame::Table SkipTable(uint8_t flags);
    ColorTable ReadTable(GifFrame::Table table);
    void ReadScreen();
    void ReadBlocks();
    void ReadExtension(GifFrame::ControlData& control);
    GifFrame ReadFrame(GifFrame::ControlData control);

    StreamReader in_;
    TImageParams& params_;
    int64_t start_, end_, streamEnd_;
    GifFrame::Table globalColors_;
    std::vector<GifFrame> frames_;
};

}  // namespace velk
