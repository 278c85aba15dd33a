/*
 * Recognises both kinds of metafile by peeking at just enough bytes for their headers and applying
 * the same tests as the loader.
 */
#include "platform/metafile/metafile_probes.h"

#include "platform/metafile/emf_records.h"
#include "platform/metafile/metafile_header.h"
#include "platform/metafile/wmf_records.h"

namespace velk {

bool IsWMFStream(TStream& stream) {
    constexpr size_t kParameterCountOffset = 16;
    const Bytes head = stream.Peek(kPlaceableHeaderSize + kWmfHeaderSize);
    if (!HasWmfHeader(head)) return false;
    // Skips a placeable header if there is one, so the offsets below count from the plain header.
    const ByteReader header = ByteReader(head).At(WmfHeaderOffset(head));
    return header.At(0).U16LE() == kWmfInMemory && header.At(kParameterCountOffset).U16LE() == 0;
}

bool IsEMFStream(TStream& stream) { return HasEmfHeader(stream.Peek(kEmfHeaderSize)); }

}  // namespace velk
