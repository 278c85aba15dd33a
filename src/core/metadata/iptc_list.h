#pragma once

#include "platform/base/bytes.h"

namespace velk {

// The IPTC-IIM datasets of a picture, in their order and uninterpreted.
class TIptcList {
public:
    struct Item {
        int Record, Dataset;
        Bytes Data;
        friend bool operator==(const Item&, const Item&) = default;
    };

    size_t Count() const { return items_.size(); }
    std::span<const Item> Items() const { return items_; }

    // Gives the new item's index.
    size_t AddItem(int record, int dataset, ByteView data);
    void ClearAll();

    // Wrapped is the Photoshop resource of a JPEG file, and bare the value of a TIFF tag. No items give no bytes.
    Bytes SaveToBlock(bool wrapped) const;
    // Takes either form, up to the first dataset that does not fit. False when there was none.
    bool LoadFromBlock(ByteView block);

    // The list no longer mirrors the block that it was read from.
    bool ListChanged = false;

private:
    std::vector<Item> items_;
};

}  // namespace velk
