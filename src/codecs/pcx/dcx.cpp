/*
 * Keeps several PCX pages in one file, found through a table of offsets that a zero ends. Reading
 * picks one page and hands its length to the PCX reader. Inserting a page moves the others, so
 * writing loads all pages, adds the new one and writes the whole file again, with the pages in
 * table order.
 */
#include "codecs/pcx/dcx.h"

#include "codecs/pcx/pcx_reader.h"
#include "codecs/pcx/pcx_writer.h"
#include "platform/base/byte_reader.h"
#include "platform/streams/memory_stream.h"

namespace velk {
namespace {

constexpr std::string_view kMagic = "\xB1\x68\xDE\x3A";
constexpr size_t kMostPages = 1024;

// Ends at a zero entry, at the end of a short stream or after 1024 entries, whichever comes first.
// The magic is skipped, not checked; IsDcxStream does that.
std::vector<uint32_t> PeekOffsets(TStream& stream) {
    const Bytes table = stream.Peek(kMagic.size() + kMostPages * sizeof(uint32_t));
    ByteReader in(table);
    in.TakeAtMost(kMagic.size());
    std::vector<uint32_t> offsets;
    while (in.Left() >= sizeof(uint32_t)) {
        const uint32_t offset = in.U32LE();
        if (offset == 0) break;
        offsets.push_back(offset);
    }
    return offsets;
}

// Pages need not lie in their order, so each reaches to whichever comes next in the file. Tells its length.
uint64_t MoveToPage(TStream& stream, std::span<const uint32_t> offsets, size_t index) {
    // With offsets 4100, 9000 and 6000 in a file of 12000 bytes, the first page gets 1900 bytes
    // and the other two 3000 each. Offsets must lie inside the stream, or the length would go
    // negative; the callers test that with IsDcxStream.
    int64_t end = stream.GetSize();
    for (const uint32_t offset : offsets)
        if (offset > offsets[index]) end = std::min<int64_t>(end, offset);
    stream.SetPosition(offsets[index]);
    return end - offsets[index];
}

std::vector<Bytes> ReadPages(TStream& stream) {
    stream.SetPosition(0);
    Require(stream.GetSize() == 0 || IsDcxStream(stream), "not a DCX file");
    const std::vector<uint32_t> offsets = PeekOffsets(stream);
    std::vector<Bytes> pages;
    for (size_t i = 0; i < offsets.size(); ++i) pages.push_back(stream.ReadAtMost(MoveToPage(stream, offsets, i)));
    return pages;
}

Bytes EncodeTable(std::span<const Bytes> pages) {
    ByteWriter table;
    table.Text(kMagic);
    // The table has one entry more than there are pages, for the closing zero. Two pages start at
    // 4 + 3 * 4, or 16; if the first has 500 bytes, the second lies at 516.
    uint64_t offset = kMagic.size() + (pages.size() + 1) * sizeof(uint32_t);
    for (const Bytes& page : pages) {
        table.U32LE(offset);
        offset += page.size();
    }
    Require(pages.size() <= kMostPages && offset <= UINT32_MAX, "too much for a DCX file");
    return table.U32LE(0).Finish();
}

}  // namespace

bool IsDcxStream(TStream& stream) {
    return AsText(stream.Peek(kMagic.size())) == kMagic &&
           std::ranges::all_of(PeekOffsets(stream), [&](uint32_t offset) { return offset < stream.GetSize(); });
}

int DcxPageCount(TStream& stream) { return static_cast<int>(PeekOffsets(stream).size()); }

void ReadDcxStream(TStream& stream, TImageContainer& bitmap, TImageParams& params, TProgressRecord& progress,
                   ReadOptions options) {
    const std::vector<uint32_t> offsets = PeekOffsets(stream);
    if (offsets.empty() || !IsDcxStream(stream)) return progress.Abort();
    params.SetImageIndex(std::clamp<int>(params.DcxImageIndex, 0, std::ssize(offsets) - 1));
    ReadPcxStream(stream, bitmap, params, MoveToPage(stream, offsets, params.DcxImageIndex), progress, options);
}

void WriteDcxStream(TStream& stream, const TImageContainer& bitmap, TImageParams& params, TProgressRecord& progress) {
    AbortOnFailedWrite(progress, [&] {
        std::vector<Bytes> pages = ReadPages(stream);
        // Otherwise the save would succeed without its picture.
        Require(params.DcxImageIndex >= 0 && params.DcxImageIndex <= std::ssize(pages), "no such place for a page");
        TMemoryStream picture;
        WritePcxStream(picture, bitmap, params, progress);
        if (progress.Aborted()) return;
        pages.insert(pages.begin() + params.DcxImageIndex, picture.Release());

        const Bytes table = EncodeTable(pages);
        // The old pages, the new one and the table are all in memory before the stream is emptied,
        // so a failure up to here leaves the old file whole.
        stream.SetSize(0);
        stream.WriteBuffer(table);
        for (const Bytes& page : pages) stream.WriteBuffer(page);
    });
}

}  // namespace velk
