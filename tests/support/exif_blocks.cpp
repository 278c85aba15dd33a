/*
 * Writes TIFF structures and Exif blocks from lists of test tags, in either byte order, and reads
 * back those that the library wrote. Writing reserves a directory's entries first and patches them
 * as their values land behind. WrittenExif goes the other way, using the library's own TIFF reader
 * to find both pages and the directories that the first one points to.
 */
#include "support/exif_blocks.h"

#include "platform/base/byte_writer.h"
#include "support/files.h"

namespace velk {
namespace {

bool IsRational(const TestTag& tag) { return tag.Type == 5 || tag.Type == 10; }

Bytes NumbersOf(const TestTag& tag, ByteOrder order) {
    ByteWriter out;
    for (const int64_t number : tag.Numbers) {
        // Type 3 takes two bytes a number, type 4 and the rationals four, anything else one.
        if (tag.Type == 3) {
            out.Write<uint16_t>(number, order);
        } else if (tag.Type == 4 || IsRational(tag)) {
            out.Write<uint32_t>(number, order);
        } else {
            out.U8(number);
        }
    }
    return out.Finish();
}

// Gives the position of the link to the next directory.
size_t WriteDirectory(ByteWriter& out, const TestTags& tags, ByteOrder order) {
    size_t entry = out.Write<uint16_t>(tags.size(), order).Size();
    // Twelve bytes for each entry and four for the link stay zero until patched. They must be
    // reserved before any value is written, since values follow the directory.
    out.Zeros(tags.size() * 12 + 4);
    for (const TestTag& tag : tags) {
        const size_t start = out.Size();
        const Bytes numbers = NumbersOf(tag, order);
        // A nested directory begins at this tag's start, so the entry's offset points to it. Its
        // link is left zero, as nothing follows it.
        if (!tag.Directory.empty()) WriteDirectory(out, tag.Directory, order);
        out.Append(tag.Data).Append(numbers.size() > 4 ? numbers : Bytes());
        // A rational counts once for two numbers. Type 7 without numbers counts the bytes just
        // written, and a pointer to a directory counts as one.
        const size_t count = !numbers.empty() ? tag.Numbers.size() / (IsRational(tag) ? 2 : 1)
                             : tag.Type == 7  ? out.Size() - start
                                              : 1;
        out.Patch<uint16_t>(entry, tag.Id, order).Patch<uint16_t>(entry + 2, tag.Type, order);
        out.Patch<uint32_t>(entry + 4, count, order).Patch<uint32_t>(entry + 8, out.Size() > start ? start : 0, order);
        // Short values replace the offset and fill the field from its first byte: a big-endian
        // short 6 gives 0, 6, 0, 0.
        if (numbers.size() <= 4)
            for (size_t i = 0; i < numbers.size(); ++i) out.Patch<uint8_t>(entry + 8 + i, numbers[i], order);
        entry += 12;
    }
    // Past the last entry lies the link: a directory of two tags at 8 has entries at 10 and 22 and
    // its link at 34.
    return entry;
}

}  // namespace

TestTag TextTag(uint16_t id, std::string_view text) {
    TestTag tag{id, 2, {text.begin(), text.end()}};
    tag.Numbers.push_back(0);
    return tag;
}

Bytes MakeTiffStructure(const std::vector<TestTags>& pages, ByteOrder order) {
    ByteWriter out;
    size_t link = out.Text(order == ByteOrder::Big ? "MM" : "II").Write<uint16_t>(42, order).Size();
    out.Zeros(4);
    // The previous link is patched with the present end of the data before the directory is
    // written there. The first link is at byte 4, and the last stays zero to end the chain.
    for (const TestTags& page : pages) link = WriteDirectory(out.Patch<uint32_t>(link, out.Size(), order), page, order);
    return out.Finish();
}

Bytes MakeExifBlock(const std::vector<TestTags>& pages, ByteOrder order) {
    return Join({BytesOf("Exif"), {0, 0}, MakeTiffStructure(pages, order)});
}

Bytes MakePhoto(const Picture& picture, const std::vector<TestTags>& pages, ByteOrder order) {
    return MakeJpeg(picture, {.Markers = {{kMarkerApp1, MakeExifBlock(pages, order)}}});
}

// The stream is a view into bytes_, so those must be set first and outlive it. Offsets count from
// the TIFF header, hence the six bytes of "Exif" and two zeros are skipped.
WrittenExif::WrittenExif(Bytes structure)
    : bytes_(std::move(structure)), stream_(ByteView(bytes_).subspan(IsExifBlock(bytes_) ? 6 : 0)) {
    const std::optional<TiffHeader> header = TIFFReadHeader(stream_);
    // Without a readable header the directories stay empty, so a test sees missing tags.
    if (!header) return;
    const auto page = [&](int index) {
        return TIFFReadIFD({&stream_, header->Order}, index, header->FirstDirectory)
            .Selected.value_or(TTIFFDirectory());
    };
    Page = page(0);
    Thumbnail = page(1);
    const auto directory = [&](uint16_t tag) {
        // Zero stands for a missing tag, which gives an empty directory.
        const int offset = TIFFReadIntTag(Page, tag, 0);
        return offset != 0 ? TIFFLoadDirectory(Page, offset) : TTIFFDirectory();
    };
    Exif = directory(kTagExifDirectory);
    Gps = directory(kTagGpsDirectory);
}

std::optional<Bytes> WrittenExif::BlockOf(ByteView jpeg) {
    // Other data may also use this marker type, so the payload is checked too; the first Exif
    // block wins.
    for (const auto& [type, payload] : MarkersOf(jpeg))
        if (type == kMarkerApp1 && IsExifBlock(payload)) return payload;
    return std::nullopt;
}

std::vector<uint16_t> WrittenExif::TagsOf(const TTIFFDirectory& directory) {
    // Tags keep the order of the entries, so a comparison also checks their sorting and any
    // duplicates.
    std::vector<uint16_t> tags(directory.Entries.size());
    std::ranges::transform(directory.Entries, tags.begin(), &TiffEntry::Tag);
    return tags;
}

}  // namespace velk
