/*
 * Passes read and write jobs on to the codecs of the simpler raster formats. The bitmap, the
 * parameters and the progress come from the job, and readers of formats with transparency leave
 * their mask in it. BMP adds a parameter that governs its alpha, and Targa builds a mask before it
 * writes.
 */
#include "codecs/bmp/bmp_reader.h"
#include "codecs/bmp/bmp_writer.h"
#include "codecs/bmp/icon_reader.h"
#include "codecs/portable_maps/portable_maps.h"
#include "codecs/raw_pixels/raw_pixels.h"
#include "codecs/targa/targa_reader.h"
#include "codecs/targa/targa_writer.h"
#include "io/roads/road.h"

namespace velk {
namespace {

ReadOptions OptionsOf(const ReadJob& job) { return {.Preview = job.Preview, .IgnoreAlpha = job.IgnoreAlpha}; }

}  // namespace

// With BmpHandleAlpha off, alpha is ignored even when the job would take a mask.
void ReadBmpRoad(ReadJob& job) {
    ReadBMPStream(job.Stream, job.Bitmap, job.Params, job.Progress, job.Mask,
                  {.Preview = job.Preview, .IgnoreAlpha = job.IgnoreAlpha || !job.Params.BmpHandleAlpha});
}

void WriteBmpRoad(WriteJob& job) {
    WriteBMPStream(job.Stream, job.Bitmap, job.Params, job.Progress, job.Params.BmpHandleAlpha);
}

void ReadIconRoad(ReadJob& job) {
    ReadICOStream(job.Stream, job.Bitmap, job.Params, job.Progress, job.Mask, OptionsOf(job));
}

void ReadCursorRoad(ReadJob& job) {
    ReadCURStream(job.Stream, job.Bitmap, job.Params, job.Progress, job.Mask, OptionsOf(job));
}

void ReadTargaRoad(ReadJob& job) {
    ReadTGAStream(job.Stream, job.Bitmap, job.Params, job.Progress, job.Mask, OptionsOf(job));
}

void WriteTargaRoad(WriteJob& job) {
    // Save has already brought the bitmap to 24 bits or 1 bit, so alpha reaches the writer
    // separately, as this mask. It has to live until the write returns.
    TAlphaMask mask;
    if (job.Bitmap.HasAlpha()) {
        // Pixels may have been written since the plane was last known to be opaque.
        job.Bitmap.GetAlphaPlane()->SetPixelFormat(px8Gray);
        job.Bitmap.GetAlphaPlane()->RecheckOpaque();
        job.Bitmap.GetAlphaPlane()->StoreToMask(mask);
    }
    // HasAlpha is asked again, so if the recheck has changed the answer, the new one counts.
    WriteTGAStream(job.Stream, job.Bitmap, job.Params, job.Progress, job.Bitmap.HasAlpha() ? &mask : nullptr);
}

void ReadPortableMapRoad(ReadJob& job) {
    ReadPXMStream(job.Stream, job.Bitmap, job.Params, job.Progress, OptionsOf(job));
}

void WritePortableMapRoad(WriteJob& job) { WritePXMStream(job.Stream, job.Bitmap, job.Params, job.Progress); }

void ReadRawPixelRoad(ReadJob& job) { ReadRawPixelStream(job.Stream, job.Bitmap, job.Params, job.Progress); }

}  // namespace velk
