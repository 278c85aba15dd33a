/*
 * Changes an EXIF block by overwriting bytes in a copy of its TIFF structure, which grows or
 * shrinks only at its end. The constructor finds the first page and the thumbnail's page, and the
 * edits write through the offsets kept with them. Block then puts the signature back in front.
 * Without a usable first page the edits do nothing.
 */
#include "codecs/tiff/exif_editor.h"

#include "codecs/jpeg/jpeg_copy.h"
#include "core/metadata/exif_tags.h"
#include "platform/base/byte_writer.h"
#include "platform/jpeg/marker_codes.h"

namespace velk {
namespace {

constexpr std::string_view kSignature("Exif\0\0", 6);
constexpr size_t kLargestStructure = kMaxSegmentPayload - kSignature.size();
constexpr size_t kThumbnailPageEntries = 3;
// The count, three entries of 12 bytes and the link: 2 + 36 + 4 = 42.
constexpr size_t kThumbnailPageSize = sizeof(uint16_t) + kThumbnailPageEntries * kTiffEntrySize + sizeof(uint32_t);

constexpr uint64_t Even(uint64_t offset) { return offset + offset % 2; }

bool HasNumber(const TTIFFDirectory& page, uint16_t tag, std::initializer_list<TiffType> types) {
    const TiffEntry* entry = TIFFFindTag(page, tag);
    return entry != nullptr && entry->Count == 1 && std::ranges::find(types, entry->Type) != types.end();
}

bool HasLong(const TTIFFDirectory& page, uint16_t tag) { return HasNumber(page, tag, {TiffType::Long}); }

// Both must be a single Long, so that SetThumbnail can write any new offset and length over them
// without changing their type.
bool HoldsJpeg(const TTIFFDirectory& page) {
    return HasLong(page, kTagJpegInterchangeFormat) && HasLong(page, kTagJpegInterchangeFormatLength);
}

// A stated length that is too large would reach into other data, so after the picture's end only padding counts.
size_t TrustedLength(ByteView stated) {
    if (!StartsWith(stated, kJpegStartOfImage)) return 0;
    TMemoryViewStream stream(stated);
    const size_t used = JpegStreamLength(stream);
    // A thumbnail of 3000 bytes that was padded to 4000 still gives 4000, so its room is not lost;
    // with other data after it, it gives 3000.
    const bool isPadded =
        std::ranges::all_of(stated.subspan(used), [](uint8_t byte) { return byte == 0 || byte == kMarkerPrefix; });
    return isPadded ? stated.size() : used;
}

}  // namespace

ExifEditor::ExifEditor(ByteView block) : structure_(ToBytes(block.subspan(std::min(kSignature.size(), block.size())))) {
    const std::optional<TiffHeader> header = TIFFReadHeader(structure_);
    if (!header) return;
    order_ = header->Order;
    main_ = LoadPage(header->FirstDirectory);
    if (!main_) {
        // Readers would go on turning the picture by a value that cannot be changed here.
        const TTIFFDirectory rest = TIFFLoadDirectory({&structure_, order_}, header->FirstDirectory);
        Require(TIFFReadIntTag(rest, kTagOrientation, 1) <= 1, "EXIF block cut short");
        return;
    }
    const auto link = Load<uint32_t>(&structure_.Memory()[main_->LinkOffset()], order_);
    if (link != main_->Offset) thumbnailPage_ = LoadPage(link);
    // A link that is garbage may lead into another page's data, which must not be written over.
    const auto describesThumbnail = [](const TTIFFDirectory& page) {
        return HoldsJpeg(page) || TIFFFindTag(page, kTagCompression) != nullptr ||
               TIFFFindTag(page, kTagStripOffsets) != nullptr;
    };
    // Settled before the next line may drop the page: a link to some other kind of page can still
    // be replaced, but one that leads nowhere or back to the first page is left alone.
    hasSoundLink_ = link == 0 || thumbnailPage_;
    if (thumbnailPage_ && !describesThumbnail(thumbnailPage_->Directory)) thumbnailPage_.reset();
}

// None unless the whole directory is there, with its link.
std::optional<ExifEditor::Page> ExifEditor::LoadPage(uint64_t offset) {
    if (offset < kTiffHeaderSize) return std::nullopt;
    Page page{TIFFLoadDirectory({&structure_, order_}, offset), offset};
    const ByteView bytes = structure_.Memory();
    if (page.LinkOffset() + sizeof(uint32_t) > bytes.size()) return std::nullopt;
    // EntryOffset and LinkOffset count on every stated entry having been parsed; with one left out
    // they would point at the wrong bytes.
    if (Load<uint16_t>(&bytes[offset], order_) != page.Directory.Entries.size()) return std::nullopt;
    return page;
}

void ExifEditor::MarkUpright() {
    if (main_) SetNumber(*main_, kTagOrientation, 1);
    if (thumbnailPage_) SetNumber(*thumbnailPage_, kTagOrientation, 1);
}

std::optional<ExifEditor::Page> ExifEditor::ExifPage() {
    const TiffEntry* link = main_ ? TIFFFindTag(main_->Directory, kTagExifDirectory) : nullptr;
    if (link == nullptr || link->Count != 1 || SizeOf(link->Type) != sizeof(uint32_t)) return std::nullopt;
    return LoadPage(main_->Directory.FieldOf(*link));
}

// The type and the count go with the number, since cameras may give the two sides different types.
void ExifEditor::SwapEntries(const Page& page, size_t first, size_t second) {
    const auto rest = [&](size_t index) {
        return ToBytes(ByteView(structure_.Memory())
                           .subspan(page.EntryOffset(index) + sizeof(uint16_t), kTiffEntrySize - sizeof(uint16_t)));
    };
    // Both are copied before either is written, as the first write destroys the other's source.
    // The tags stay where they are, so the entries keep their order.
    const Bytes firstRest = rest(first), secondRest = rest(second);
    Write(page.EntryOffset(first) + sizeof(uint16_t), secondRest);
    Write(page.EntryOffset(second) + sizeof(uint16_t), firstRest);
}

void ExifEditor::FollowPicture(const PictureSizes& sizes) {
    std::optional<Page> exif = ExifPage();
    if (!exif || sizes.Before.IsEmpty()) return;
    const auto indexOf = [&](uint16_t tag) -> std::optional<size_t> {
        const TiffEntry* entry = TIFFFindTag(exif->Directory, tag);
        if (entry == nullptr || entry->Count == 0 || !entry->IsInline()) return std::nullopt;
        return entry - exif->Directory.Entries.data();
    };
    const std::optional<size_t> width = indexOf(kTagPixelXDimension), height = indexOf(kTagPixelYDimension);
    if (!width || !height) return;
    const TSize stated{TIFFReadIntTag(exif->Directory, kTagPixelXDimension, 0),
                       TIFFReadIntTag(exif->Directory, kTagPixelYDimension, 0)};
    // The swap may exchange types, after which `exif` no longer matches the bytes. Hence the
    // stated size is read before it, and the page is loaded again before SetNumber.
    if (sizes.Turned) SwapEntries(*exif, *width, *height);
    // For 1003 x 800 turned and trimmed to 800 x 1000, the swap has given 800 x 1003, so the new
    // sides must still be written. A stated size that was not the picture's gets the swap alone.
    if (stated != sizes.Before || sizes.After == sizes.Before.Turned() || sizes.After == sizes.Before) return;
    // Trimming made the picture smaller, so its sides fit the types that held the larger ones.
    exif = LoadPage(exif->Offset);
    SetNumber(*exif, kTagPixelXDimension, sizes.After.Width);
    SetNumber(*exif, kTagPixelYDimension, sizes.After.Height);
}

// Empty unless the page's offsets lead to what can only be the thumbnail.
ExifEditor::Range ExifEditor::OldThumbnail() const {
    if (!thumbnailPage_) return {};
    const TTIFFDirectory& page = thumbnailPage_->Directory;
    Range old{};
    if (HoldsJpeg(page)) {
        old = {TIFFReadIntItem(page, kTagJpegInterchangeFormat, 0),
               TIFFReadIntItem(page, kTagJpegInterchangeFormatLength, 0)};
        old.Length = TrustedLength(page.ReadAtMost(old.Start, old.Length));
    } else {
        old.Start = TIFFReadIntItem(page, kTagStripOffsets, 0);
        if (old.Start < thumbnailPage_->LinkOffset() + sizeof(uint32_t)) return {};
        const std::vector<uint32_t> starts = TIFFReadIntArray(page, kTagStripOffsets);
        // Adds up strips while each begins where the last one ended: starts of 500, 700 and 1000
        // with 200 bytes each give 400, since a gap comes before the third.
        for (size_t i = 0; i < starts.size() && starts[i] == old.Start + old.Length; ++i)
            old.Length += TIFFReadIntItem(page, kTagStripByteCounts, i);
    }
    const size_t size = structure_.Memory().size();
    const auto covers = [&](const Page& other) {
        return other.Offset >= old.Start && other.Offset < old.Start + old.Length;
    };
    // A range that takes in the start of either page would let the new thumbnail overwrite that
    // directory. Here main_ is set, as there is no thumbnailPage_ without it.
    if (old.Start >= size || covers(*main_) || covers(*thumbnailPage_)) return {};
    return {old.Start, std::min<uint64_t>(old.Length, size - old.Start)};
}

bool ExifEditor::SetThumbnail(ByteView jpeg, TSize thumbnailSize) {
    if (!hasSoundLink_) return true;
    const bool keepsPage = thumbnailPage_ && HoldsJpeg(thumbnailPage_->Directory);
    // For a page without the JPEG entries: the new page of three entries goes over it if it has at
    // least as many, and otherwise to the end.
    const bool rewritesPage = thumbnailPage_ && thumbnailPage_->Directory.Entries.size() >= kThumbnailPageEntries;
    const uint64_t size = structure_.Memory().size();
    const uint64_t end = keepsPage || rewritesPage ? size : Even(size) + kThumbnailPageSize;

    const Range old = OldThumbnail();
    // Never true when a page is added, since `end` then lies beyond the old structure. So the cut
    // at old.Start cannot take away room meant for the page.
    const bool liesLast = old.Length != 0 && old.Start + old.Length == end;
    // In the middle it keeps the old length, so that the next thumbnail finds the same room.
    const Range place = liesLast                    ? Range{old.Start, jpeg.size()}
                        : jpeg.size() <= old.Length ? old
                                                    : Range{Even(end), jpeg.size()};
    // Tested before the first write, so that a refusal leaves the block as it was.
    if (std::max(end, place.Start + place.Length) > kLargestStructure) return false;

    if (liesLast) structure_.SetSize(static_cast<int64_t>(old.Start));
    // When page and thumbnail both go to the end, this leaves space for the page, which is written
    // afterwards: after 1001 bytes the page takes 1002 to 1043 and the thumbnail starts at 1044.
    Write(place.Start, ByteWriter().Append(jpeg).Zeros(place.Length - jpeg.size()).View());
    if (keepsPage) {
        SetNumber(*thumbnailPage_, kTagJpegInterchangeFormat, place.Start);
        SetNumber(*thumbnailPage_, kTagJpegInterchangeFormatLength, place.Length);
        StateThumbnailSize(thumbnailSize);
        return true;
    }
    const uint64_t pageOffset = rewritesPage ? thumbnailPage_->Offset : Even(size);
    Write(pageOffset, EncodeThumbnailPage(place));
    WriteLink(pageOffset);
    return true;
}

void ExifEditor::UnlinkThumbnail() {
    // The thumbnail's bytes stay, so the block gets no smaller.
    if (hasSoundLink_) WriteLink(0);
}

Bytes ExifEditor::Block() const { return ByteWriter().Text(kSignature).Append(structure_.Memory()).Finish(); }

// Overwrites the first value of an inline entry in the type it has, and adds no entry where there
// is none. The value must fit that type, as its higher bytes are dropped.
void ExifEditor::SetNumber(const Page& page, uint16_t tag, uint32_t value) {
    const TiffEntry* entry = TIFFFindTag(page.Directory, tag);
    if (entry == nullptr || entry->Count == 0 || !entry->IsInline()) return;
    const Bytes number = ByteWriter().Write<uint32_t>(value, order_).Finish();
    const size_t size = SizeOf(entry->Type);
    // A Short sits at the front of the four-byte value field in either order: 1 is 01 00 from the
    // start of the little-endian number, and 00 01 from the end of the big-endian one.
    Write(page.EntryOffset(entry - page.Directory.Entries.data() + 1) - kTiffInlineSize,
          order_ == ByteOrder::Little ? ByteView(number).first(size) : ByteView(number).last(size));
}

// Only where the page already stated a size, and in the type that it stated it in: the page cannot grow without
// moving what follows it, and a reader that finds no size takes it from the thumbnail itself.
void ExifEditor::StateThumbnailSize(TSize size) {
    for (const auto& [tag, side] : {std::pair{kTagImageWidth, size.Width}, {kTagImageLength, size.Height}})
        if (HasNumber(thumbnailPage_->Directory, tag, {TiffType::Short, TiffType::Long}))
            SetNumber(*thumbnailPage_, tag, side);
}

Bytes ExifEditor::EncodeThumbnailPage(Range thumbnail) const {
    ByteWriter out;
    const auto entry = [&](uint16_t tag, TiffType type) -> ByteWriter& {
        return out.Write<uint16_t>(tag, order_)
            .Write<uint16_t>(static_cast<uint16_t>(type), order_)
            .Write<uint32_t>(1, order_);
    };
    // The entries ascend by tag, as TIFF demands. Each has four value bytes, so two zeros follow
    // the Short, and the zero link makes this the last page.
    out.Write<uint16_t>(kThumbnailPageEntries, order_);
    entry(kTagCompression, TiffType::Short)
        .Write<uint16_t>(static_cast<uint16_t>(CompressionCode::OldJpeg), order_)
        .Zeros(2);
    entry(kTagJpegInterchangeFormat, TiffType::Long).Write<uint32_t>(thumbnail.Start, order_);
    entry(kTagJpegInterchangeFormatLength, TiffType::Long).Write<uint32_t>(thumbnail.Length, order_);
    return out.Zeros(sizeof(uint32_t)).Finish();
}

void ExifEditor::Write(uint64_t offset, ByteView bytes) {
    structure_.SetPosition(static_cast<int64_t>(offset));
    structure_.WriteBuffer(bytes);
}

void ExifEditor::WriteLink(uint32_t offset) {
    Write(main_->LinkOffset(), ByteWriter().Write<uint32_t>(offset, order_).View());
}

}  // namespace velk
