/*
 * Connects TImageIO with the GIF codec. A preview goes straight to the reader, while a full load
 * goes through ReadFrames, which reads a single frame or composes the frames up to the wanted one.
 * The image index and background are set from the parameters after the read.
 */
#include "codecs/gif/gif_format.h"
#include "codecs/gif/gif_reader.h"
#include "codecs/gif/gif_writer.h"
#include "io/gif_composition.h"
#include "io/roads/road.h"

namespace velk {
namespace {

// The first picture is reported in the reader's steps, and a later one by the frames that lead up to it.
// False when that gave no picture.
bool ReadFrames(ReadJob& job) {
    const int wanted = job.Params.GifImageIndex;
    // For a later picture the steps get a record made from the abort flag alone, since the frames
    // do the reporting.
    TProgressRecord steps = wanted < 1 ? job.Progress : TProgressRecord(*job.Progress.AbortFlag);
    if (!steps.Report(0)) return false;
    GifFile file(job.Stream, job.Params);
    const int count = job.PageCount = file.FrameCount();
    // Also keeps the division in reportFrame from meeting a zero count.
    Require(count > 0, "file without frames");
    const auto reportFrame = [&](size_t frame) { return job.Progress.Report(static_cast<int>(frame * 100 / count)); };

    if (count == 1) {
        ReadGifFrame(file, file.Frames().front(), job.Bitmap, steps, job.Mask, {.IgnoreAlpha = job.IgnoreAlpha});
        if (steps.Aborted() || !steps.Report(100)) return false;
        reportFrame(0);
        return true;
    }

    bool cancelled = !steps.Report(gif::kEarlyPercent);
    if (cancelled) return false;
    // An index out of range selects the last frame: of 5 frames, both -1 and 7 give frame 4.
    ComposeGifFrames(file, wanted >= 0 && wanted < count ? wanted : count - 1, job, [&](size_t frame) {
        // Only a refusal at frame 0 counts as cancelled. A later one still makes the callback
        // return false, but ReadFrames then reports a picture, which is kept.
        cancelled = frame == 0 && !(steps.Report(gif::kLatePercent) && steps.Report(100));
        return !cancelled && reportFrame(frame);
    });
    return !cancelled;
}

}  // namespace

void ReadGifRoad(ReadJob& job) {
    TImageParams& params = job.Params;
    if (job.Preview) {
        job.PageCount = ReadGIFStream(job.Stream, job.Bitmap, params, job.Progress, job.Mask, {.Preview = true});
        return;
    }
    bool hasPicture = false;
    // Set up before the read, so that an exception leaving this function clears the bitmap as
    // well.
    const ScopeExit discard([&] {
        if (!hasPicture) job.Bitmap.Clear();
    });
    AbortOnBadData(job.Progress, [&] { hasPicture = ReadFrames(job); });
    params.SetImageIndex(params.GifImageIndex);
    job.Background = ToPlatformColor(params.GifTransparent ? params.GifTranspColor : params.GifBackground);
}

void WriteGifRoad(WriteJob& job) {
    WriteGIFStream(job.Stream, job.Bitmap, job.Params, job.Progress);
    if (job.ToFile) return;
    job.Params.FileName.clear();
    job.Params.FileType = FileFormat::Gif;
}

}  // namespace velk
