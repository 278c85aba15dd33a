#pragma once

#include "modules/imaging/metafile/records/record_reader.h"
#include "platform/metafile/emf_records.h"

namespace velk::metafile {

// The fields of one record, read in order.
class EmfFields : public ByteReader {
public:
    explicit EmfFields(const EmfRecord& record) : ByteReader(record.Whole), whole_(record.Whole) {
        Skip(kEmfRecordHeadSize);
    }

    // For the offsets that a record holds.
    ByteReader FromStart(uint32_t offset) const { return ByteReader(whole_).At(offset); }

    Point NextPoint() { return ReadPoint<int32_t>(*this); }
    Box NextBox() { return ReadBox<int32_t>(*this); }
    Box NextCornerAndExtent() {
        const Point corner = NextPoint();
        return Box::At(corner, NextPoint());
    }
    Transform NextTransform() { return {{F32LE(), F32LE()}, {F32LE(), F32LE()}, {F32LE(), F32LE()}}; }
    // Most drawing records begin with their bounds on the device, which a player has no use for.
    EmfFields& SkipBounds() {
        Skip(4 * sizeof(int32_t));
        return *this;
    }

private:
    ByteView whole_;
};

// Each ignores a record that is not of its kind.
void PlayEmfBitmap(DeviceContext& dc, EmfType type, EmfFields in);
void PlayEmfText(DeviceContext& dc, FontLibrary& fonts, EmfType type, EmfFields in);

// These start at the field that tells the bitmap's usage, and at the font's first.
Brush ReadEmfPatternBrush(DeviceContext& dc, EmfType type, EmfFields in);
Font ReadEmfFont(EmfFields in);

}  // namespace velk::metafile
