/*
 * Splits a JPEG into pieces, each a marker with its segment or a run of other bytes, to exchange
 * its EXIF block or to find its end. The pieces follow one another without gaps, so writing them
 * all gives the source again. The whole source is held in memory while this goes on.
 */
#include "codecs/jpeg/jpeg_copy.h"

#include "codecs/tiff/exif_builder.h"
#include "core/streams/buffered_streams.h"
#include "platform/base/byte_reader.h"
#include "platform/base/byte_writer.h"
#include "platform/jpeg/marker_codes.h"

namespace velk {
namespace {

// A marker with its segment, or else (code 0) the bytes up to the next prefix.
struct Piece {
    ByteView Data;
    uint8_t Code = 0;

    bool IsUnknownMarker() const { return Code > kMarkerTemporary && Code < kMarkerFirstFrame; }
    bool IsExif() const { return Code == kMarkerApp1 && StartsWith(Data.subspan(kSegmentHeadSize), "Exif"); }
};

// The search starts at 1, so that a piece starting with a prefix still takes at least one byte and
// the walk moves on. FF 00 5A FF D9 gives the piece FF 00 5A and then the end marker.
Piece TakePiece(ByteReader& in) {
    const ByteView rest = in.Rest();
    // A prefix before another one is a fill byte.
    if (rest.size() < 2 || rest[0] != kMarkerPrefix || rest[1] == kMarkerPrefix || rest[1] == 0)
        return {in.TakeAtMost(AsText(rest).find(static_cast<char>(kMarkerPrefix), 1))};
    const uint8_t code = rest[1];
    if (code < kMarkerFirstFrame || (code >= kMarkerFirstRestart && code <= kMarkerEndOfImage))
        return {in.Take(2), code};
    // The stated length counts its own two bytes, so 16 makes a piece of 18. Anything below 2 is
    // taken as 2, which keeps the length field within the piece.
    return {in.Take(2 + std::max<size_t>(in.At(2).U16BE(), 2)), code};
}

bool CopyPieces(ByteView source, TStream& out, ByteView block, ExifBlocks replaced, TProgressRecord& progress) {
    Require(block.size() <= kMaxSegmentPayload, "EXIF block too large");
    bool isPlaced = false, hasDropped = false;
    progress.Start(std::ssize(source));
    for (ByteReader in(source); in.Left() > 0; progress.Continue(std::ssize(source) - in.Left())) {
        const Piece piece = TakePiece(in);
        Require(!piece.IsUnknownMarker(), "unknown JPEG marker");
        if (piece.IsExif() && (replaced == ExifBlocks::All || !hasDropped)) {
            hasDropped = true;
        } else {
            out.WriteBuffer(piece.Data);
        }
        // What follows the picture is copied unparsed, and taking it ends the loop.
        if (piece.Code == kMarkerEndOfImage) out.WriteBuffer(in.Take(in.Left()));
        if (isPlaced || (piece.Code != kMarkerApp0 && piece.Code != kMarkerApp1)) continue;
        // The block goes after a leading APP0, or after the first APP1 or into its place if that
        // was dropped. An empty block adds nothing but still counts as placed, so EXIF can be
        // removed this way.
        if (!block.empty())
            out.WriteBuffer(
                ByteWriter().U8(kMarkerPrefix).U8(kMarkerApp1).U16BE(block.size() + 2).Append(block).View());
        isPlaced = true;
    }
    return isPlaced;
}

}  // namespace

bool JpegReplaceExifCopy(TStream& source, TStream& destination, ByteView block, ExifBlocks replaced,
                         TProgressRecord& progress) {
    return Attempt([&] {
        Bytes data(source.Left());
        source.ReadBuffer(data);
        TBufferedWriteStream out(destination, kWriteBufferSize);
        const bool isPlaced = CopyPieces(data, out, block, replaced, progress);
        // Flushed inside Attempt, so that a write failing this late still counts in the result.
        out.Flush();
        return isPlaced;
    });
}

bool JpegReplaceExifCopy(TStream& source, TStream& destination, const TImageParams& params, TProgressRecord& progress) {
    const std::optional<Bytes> block = BuildExifBlock(params);
    return block && JpegReplaceExifCopy(source, destination, *block, ExifBlocks::All, progress);
}

int64_t JpegStreamLength(TStream& stream) {
    const Bytes data = stream.Peek(stream.Left());
    ByteReader in(data);
    // The reader is declared outside, as its place after the end marker gives the length: 1000
    // bytes with 100 left over make 900.
    const bool hasEnd = Attempt([&] {
        while (in.Left() > 0)
            if (TakePiece(in).Code == kMarkerEndOfImage) return true;
        return false;
    });
    return std::ssize(data) - (hasEnd ? in.Left() : 0);
}

}  // namespace velk
