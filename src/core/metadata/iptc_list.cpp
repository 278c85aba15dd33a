/*
 * Turns IPTC datasets into a metadata block and back, either bare or wrapped as a Photoshop
 * resource. Loading finds where the datasets begin in either form and reads them in turn until one
 * does not fit; saving lays them out behind the head that the form calls for. Each edit raises
 * ListChanged, and a load that has read its block lowers it.
 */
#include "core/metadata/iptc_list.h"

#include "core/metadata/photoshop_resource.h"
#include "platform/base/byte_reader.h"
#include "platform/base/byte_writer.h"

namespace velk {
namespace {

using namespace std::string_view_literals;

constexpr std::string_view kRecordVersionDataset = "\x1C\x02\x00\x00\x02\x00\x02"sv;
constexpr uint8_t kTagMarker = 0x1C;
constexpr size_t kDatasetHeaderSize = 5;
constexpr uint16_t kExtendedLength = 0x8000;

// The bare form starts with a record version of its own, so a loaded 2:0 item must not be written
// as a second one.
bool IsWritten(const TIptcList::Item& item) { return !item.Data.empty() && (item.Record != 2 || item.Dataset != 0); }

void WriteDataset(const TIptcList::Item& item, ByteWriter& out) {
    out.U8(kTagMarker).U8(item.Record).U8(item.Dataset);
    if (item.Data.size() < kExtendedLength) {
        out.U16BE(item.Data.size());
    } else {
        // Data of 40000 bytes gives 80 04 and then 00 00 9C 40: the high bit says that the low
        // bits count the bytes of the length.
        out.U16BE(kExtendedLength | sizeof(uint32_t)).U32BE(item.Data.size());
    }
    out.Append(item.Data);
}

ByteView FindDatasets(ByteView block) {
    const std::string_view text = AsText(block);
    size_t start = 0;
    if (text.starts_with(kPhotoshopSignature)) {
        // Past the resource's size, whose bytes may look like a tag marker: sizes from 7168 to 7423 have one.
        const std::optional<PhotoshopResource> resource = FindPhotoshopResource(block, kIptcResource);
        if (!resource) return {};
        start = resource->Offset;
    }
    start = text.find(kTagMarker, start);
    if (start == std::string_view::npos) return {};
    // Whatever comes before the datasets may end in a tag marker too.
    return block.subspan(std::min(text.find_first_not_of(kTagMarker, start), text.size()) - 1);
}

}  // namespace

size_t TIptcList::AddItem(int record, int dataset, ByteView data) {
    items_.push_back({record, dataset, ToBytes(data)});
    ListChanged = true;
    return Count() - 1;
}

void TIptcList::ClearAll() {
    items_.clear();
    ListChanged = true;
}

Bytes TIptcList::SaveToBlock(bool wrapped) const {
    if (items_.empty()) return {};
    ByteWriter datasets;
    for (const Item& item : items_)
        if (IsWritten(item)) WriteDataset(item, datasets);

    ByteWriter block;
    if (wrapped) {
        // The zero word is an empty name and its pad byte.
        block.Text(kPhotoshopHead).Text(kResourceSignature).U16BE(kIptcResource).U16BE(0);
        block.U32BE(datasets.Size());
    } else {
        block.Text(kRecordVersionDataset);
    }
    // The pad byte comes after the size was written, so the resource's size leaves it out.
    return block.Append(datasets.View()).AlignTo(2).Finish();
}

bool TIptcList::LoadFromBlock(ByteView block) {
    ClearAll();
    if (block.empty()) return false;
    for (ByteReader in(FindDatasets(block)); in.Left() > kDatasetHeaderSize && in.U8() == kTagMarker;) {
        const uint8_t record = in.U8(), dataset = in.U8();
        uint64_t length = in.U16BE();
        if (length >= kExtendedLength)
            length = in.Left() >= sizeof(int32_t) ? std::abs(int64_t{in.I32BE()}) : UINT64_MAX;
        if (length > in.Left()) break;
        AddItem(record, dataset, in.Take(length));
    }
    // AddItem raised the flag for each dataset, so it has to be lowered after the loop.
    ListChanged = false;
    return !items_.empty();
}

}  // namespace velk
