#include "codecs/tiff/tiff_reader.h"
#include "codecs/tiff/tiff_writer.h"
#include "core/params/settings.h"
#include "core/streams/buffered_streams.h"
#include "io/block_header.h"
#include "io/roads/road.h"

namespace velk {

void ReadTiffRoad(ReadJob& job) {
    const auto header = job.StreamHeaders ? PeekBlockHeader(job.Stream) : std::nullopt;
    if (job.StreamHeaders && (!header || header->Tag != "TIFF")) return job.Progress.Abort();
    if (header) job.Stream.SetPosition(header->DataStart);

    TBufferedReadStream buffered(job.Stream, kStreamBufferSize, TiffRelativeStream);
    // The offsets of a structure that was written after a block header are positions in the stream.
    job.PageCount = ReadTIFFStream(buffered, job.Bitmap, job.Params, job.Progress, job.Mask,
                                   {.Preview = job.Preview, .AtStreamPos = !header, .IgnoreAlpha = job.Preview});
    if (header) job.Stream.SetPosition(header->DataEnd());
}

// Without a block header, whatever StreamHeaders says: the offsets count from the start of the stream.
void WriteTiffRoad(WriteJob& job) {
    WriteTIFFStream(job.Stream, TiffWriteMode::NewFile, &job.Bitmap, job.Params, job.Progress);
    job.Params.FileName.clear();
    job.Params.FileType = FileFormat::Tiff;
}

}  // namespace velk
