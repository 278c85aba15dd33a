#include "codecs/jpeg/jpeg_reader.h"
#include "codecs/jpeg/jpeg_writer.h"
#include "io/block_header.h"
#include "io/jpeg_markers.h"
#include "io/roads/road.h"

namespace velk {
namespace {

constexpr std::string_view kBlockTag = "JFIF";

}  // namespace

void ReadJpegRoad(ReadJob& job) {
    // Whatever StreamHeaders says: no picture starts like this header.
    const auto header = job.FromFile || job.Preview ? std::nullopt : PeekBlockHeader(job.Stream);
    const bool inBlock = header && header->Tag == kBlockTag;
    if (inBlock) job.Stream.SetPosition(header->DataStart);
    ReadJpegStream(job.Stream, job.Bitmap, job.Params, job.Progress,
                   {.Preview = job.Preview, .NativeFormat = job.Params.NativePixelFormat});
    if (inBlock) job.Stream.SetPosition(header->DataEnd());
}

void WriteJpegRoad(WriteJob& job) {
    PrepareJpegMarkers(job.Params);
    const auto write = [&] { WriteJpegStream(job.Stream, job.Bitmap, job.Params, job.Progress); };
    // The header tells how much was written, even of a picture that failed.
    if (job.StreamHeaders && !job.ToFile)
        return WriteBlock(job.Stream, kBlockTag, [&] {
            write();
            return true;
        });
    write();
}

}  // namespace velk
