#pragma once

#include "platform/graphics/canvas.h"
#include "platform/metafile/metafile_writer.h"

namespace velk {

// A Windows metafile or an enhanced one: loaded from a file, or recorded on a TMetafileCanvas.
class TMetafile : public TGraphic {
public:
    // The size at which it is drawn and at which the next recording is made. A load sets it from the header.
    int GetWidth() const override { return size_.Width; }
    int GetHeight() const override { return size_.Height; }
    void SetSize(TSize size) { size_ = size; }
    void SetWidth(int width) { size_.Width = width; }
    void SetHeight(int height) { size_.Height = height; }

    // The format that was loaded, and the one that will be saved.
    bool Enhanced = true;

    void Draw(TCanvas& canvas, TRect area) const override { Play(canvas, area); }
    // As Draw. False when nothing could be drawn, as is the case for any loaded file without the system decoder.
    bool Play(TCanvas& canvas, TRect area) const;

    // Throws EInvalidGraphic for other content, and leaves the metafile as it was.
    void LoadFromStream(TStream& stream) override;
    // A loaded file is written back as it was, or as its rendered picture when the other format is asked for.
    // Throws ERangeError for a size beyond the format: a Windows metafile ends at 32767 pixels a side.
    void SaveToStream(TStream& stream) override;

private:
    friend class TMetafileCanvas;

    MetafileRecording Rendered() const;

    TSize size_;
    // At most one of the two has content.
    Bytes file_;
    MetafileRecording recording_;
};

// Records what is drawn on it. When it is destroyed, the recording replaces the content of the metafile.
class TMetafileCanvas {
public:
    explicit TMetafileCanvas(TMetafile& metafile) : metafile_(metafile), recording_{.Size = metafile.GetSize()} {}
    TMetafileCanvas(const TMetafileCanvas&) = delete;
    TMetafileCanvas& operator=(const TMetafileCanvas&) = delete;
    ~TMetafileCanvas();

    // As TCanvas::CopyRect. The pixels are copied, so the source need not outlive the call.
    void CopyRect(TRect area, const TBitmap& source, TRect part);

private:
    TMetafile& metafile_;
    MetafileRecording recording_;
};

}  // namespace velk
