#include "codecs/pcx/dcx.h"
#include "codecs/pcx/pcx_reader.h"
#include "codecs/pcx/pcx_writer.h"
#include "io/block_header.h"
#include "io/roads/road.h"

namespace velk {
namespace {

constexpr std::string_view kBlockTag = "PCX2";
// The older header is this and one more byte, without a length.
constexpr std::string_view kShortBlockTag = "PCX";

}  // namespace

void ReadPcxRoad(ReadJob& job) {
    const auto read = [&](uint64_t dataSize) {
        ReadPcxStream(job.Stream, job.Bitmap, job.Params, dataSize, job.Progress, {.Preview = job.Preview});
    };
    if (!job.StreamHeaders) return read(job.Stream.Left());

    const std::optional<StreamBlockHeader> header = PeekBlockHeader(job.Stream);
    if (!header || !header->Tag.starts_with(kShortBlockTag)) return job.Progress.Abort();
    if (header->Tag != kBlockTag) {
        job.Stream.Seek(kShortBlockTag.size() + 1, SeekOrigin::Current);
        return read(job.Stream.Left());
    }
    job.Stream.SetPosition(header->DataStart);
    read(header->Length);
    job.Stream.SetPosition(header->DataEnd());
}

void WritePcxRoad(WriteJob& job) {
    const auto write = [&] { WritePcxStream(job.Stream, job.Bitmap, job.Params, job.Progress); };
    if (!job.StreamHeaders) return write();
    // A picture that failed keeps a header of zeros, so that a reader stops there and takes no broken block.
    AbortOnFailedWrite(job.Progress, [&] {
        WriteBlock(job.Stream, kBlockTag, [&] {
            write();
            return !job.Progress.Aborted();
        });
    });
}

void ReadDcxRoad(ReadJob& job) {
    ReadDcxStream(job.Stream, job.Bitmap, job.Params, job.Progress, {.Preview = job.Preview});
}

void WriteDcxRoad(WriteJob& job) {
    job.Stream.SetSize(0);
    WriteDcxStream(job.Stream, job.Bitmap, job.Params, job.Progress);
}

}  // namespace velk
