/*
 * Builds WMF and EMF files in memory from records given as lists of numbers. Wmf and Emf frame a
 * single record, with Pack writing its fields; the file functions put a header before the joined
 * records and an end record after them, so callers pass only what lies between.
 */
#include "support/metafiles.h"

#include "platform/base/byte_writer.h"

namespace velk {
namespace {

// Each number is cut to the field's width, so -1 becomes 0xFFFF in 16 bits. The tail is padded to
// a whole field, which the size calculations of the records rely on.
template <class Field>
Bytes Pack(const Fields& fields, const Bytes& tail = {}) {
    ByteWriter out;
    for (const int64_t field : fields) out.Write<Field>(static_cast<Field>(field), ByteOrder::Little);
    return out.Append(tail).AlignTo(sizeof(Field)).Finish();
}

}  // namespace

Bytes Wmf(WmfFunction function, const Fields& fields, const Bytes& tail) {
    const Bytes body = Pack<uint16_t>(fields, tail);
    // A WMF record gives its size in 16-bit words, including two for the size and one for the
    // function: two fields make 4 / 2 + 3 = 5.
    return Join({Pack<uint32_t>({std::ssize(body) / 2 + 3}), Pack<uint16_t>({static_cast<int>(function)}), body});
}

Bytes Emf(EmfType type, const Fields& fields, const Bytes& tail) {
    const Bytes body = Pack<uint32_t>(fields, tail);
    // An EMF size is in bytes and includes the 8 of type and size: one field and a tail of 3 bytes
    // make a body of 8 and a size of 16.
    return Pack<uint32_t>({static_cast<int>(type), std::ssize(body) + 8}, body);
}

Bytes PlainWmfFile(const Bytes& records) {
    // The header is nine words long, as its second word says. The file size, object count and
    // largest record stay zero.
    return Join({Pack<uint16_t>({1, 9, 0x300, 0, 0, 0, 0, 0, 0}), records, Wmf(WmfFunction::EndOfFile)});
}

Bytes PlaceableWmfFile(TRect box, int unitsPerInch, const Bytes& records) {
    // The first two words are the placeable key 0x9AC6CDD7, low word first; the checksum at the
    // end stays zero.
    return Pack<uint16_t>({0xCDD7, 0x9AC6, 0, box.Left, box.Top, box.Right, box.Bottom, unitsPerInch, 0, 0, 0},
                          PlainWmfFile(records));
}

Bytes EmfFile(TSize size, const Bytes& records) {
    // An inch has 2540 hundredths of a millimetre, and adding 48 rounds to the nearest: 100 pixels
    // give 254048 / 96 = 2646.
    const auto hundredths = [](int64_t pixels) { return (pixels * 2540 + 48) / 96; };
    // The bounds are inclusive, hence the minus one. The last four numbers describe a device of
    // 1920 by 1440 pixels on 508 by 381 millimetres, which is 96 dots per inch.
    return Join({Emf(EmfType::Header, {0,
                                       0,
                                       size.Width - 1,
                                       size.Height - 1,
                                       0,
                                       0,
                                       hundredths(size.Width),
                                       hundredths(size.Height),
                                       kEmfSignature,
                                       0x10000,
                                       0,
                                       0,
                                       0,
                                       0,
                                       0,
                                       0,
                                       1920,
                                       1440,
                                       508,
                                       381}),
                 records, Emf(EmfType::EndOfFile, {0, 0, 20})});
}

}  // namespace velk
