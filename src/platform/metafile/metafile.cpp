/*
 * Draws, loads and saves a picture that is either the bytes of a loaded file or a list of recorded
 * bitmaps. Whether file_ is empty decides which of the two is used, so loading clears the
 * recording and finishing a canvas clears the file. Saving in the other format plays the file into
 * a bitmap and writes that as a recording with a single copy.
 */
#include "platform/metafile/metafile.h"

#include "platform/imaging/imaging_module.h"
#include "platform/metafile/metafile_header.h"

namespace velk {
namespace {

constexpr char kInvalidMetafile[] = "The metafile is not valid";

bool PlayRecording(const MetafileRecording& recording, TCanvas& canvas, TRect area) {
    if (recording.Size.IsEmpty()) return false;
    // Edges are scaled, not widths, so copies that touch in the recording still touch when drawn.
    // With an area from 100 to 300 and a recording 50 wide, 10 lands at 100 + 10 * 200 / 50 = 140.
    // The 64-bit product keeps large coordinates from overflowing.
    const auto x = [&](int64_t at) { return area.Left + static_cast<int>(at * area.Width() / recording.Size.Width); };
    const auto y = [&](int64_t at) { return area.Top + static_cast<int>(at * area.Height() / recording.Size.Height); };
    for (const auto& [place, pixels] : recording.Copies)
        canvas.StretchDraw({x(place.Left), y(place.Top), x(place.Right), y(place.Bottom)}, pixels);
    return !recording.Copies.empty();
}

}  // namespace

bool TMetafile::Play(TCanvas& canvas, TRect area) const {
    if (file_.empty()) return PlayRecording(recording_, canvas, area);
    const std::shared_ptr<const ImagingModule> imaging = AcquireImagingModule();
    return imaging && imaging->PlayMetafile(file_, canvas.Bitmap(), area);
}

void TMetafile::LoadFromStream(TStream& stream) {
    Bytes file = stream.ReadToEnd();
    if (!HasEmfHeader(file) && !HasWmfHeader(file)) throw EInvalidGraphic(kInvalidMetafile);
    // Reading the header can throw, so it comes before the first change to a member.
    const MetafileHeader header = ReadMetafileHeader(file);
    Enhanced = header.Enhanced;
    size_ = header.Size;
    file_ = std::move(file);
    recording_ = {};
}

void TMetafile::SaveToStream(TStream& stream) {
    const auto write = Enhanced ? WriteEmf : WritePlaceableWmf;
    if (file_.empty()) {
        if (recording_.Size.IsEmpty()) throw EInvalidGraphic("An empty metafile cannot be saved");
        // The bytes tell which format was loaded, since Enhanced is public and may have been
        // changed after the load.
        write(recording_, stream);
    } else if (HasEmfHeader(file_) == Enhanced) {
        stream.WriteBuffer(file_);
    } else {
        write(Rendered(), stream);
    }
}

MetafileRecording TMetafile::Rendered() const {
    // Uses the current size, so one set after the load decides how many pixels are saved.
    TBitmap pixels(size_, pf24bit);
    TCanvas canvas(pixels);
    if (!Play(canvas, TRect::Of(size_))) throw EInvalidGraphic(kInvalidMetafile);
    MetafileRecording recording{.Size = size_};
    recording.Copies.push_back({TRect::Of(size_), std::move(pixels)});
    return recording;
}

TMetafileCanvas::~TMetafileCanvas() {
    // Play and SaveToStream prefer the file, which would hide the new recording if it stayed. This
    // happens even when nothing was drawn.
    metafile_.file_ = Bytes();
    metafile_.recording_ = std::move(recording_);
}

void TMetafileCanvas::CopyRect(TRect area, const TBitmap& source, TRect part) {
    // A part that reaches beyond the source is dropped whole, not clipped.
    if (area.IsEmpty() || part.IsEmpty() || Intersect(part, TRect::Of(source.GetSize())) != part) return;
    TBitmap pixels;
    pixels.AllocateForOverwrite(part.Size(), pf24bit);
    TCanvas(pixels).CopyRect(TRect::Of(part.Size()), source, part);
    recording_.Copies.push_back({area, std::move(pixels)});
}

}  // namespace velk
