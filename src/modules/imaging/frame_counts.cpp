/*
 * Recognises JPEG, PNG, GIF and icon files from their first bytes and counts their frames by
 * walking the headers. The counters expect the stream at its beginning. JPEG and PNG give 1 once
 * their dimensions make sense, GIF blocks are walked one after another, and the icon count comes
 * from the directory after its entries are checked.
 */
#include "modules/imaging/frame_counts.h"

#include "platform/formats/signatures.h"
#include "platform/jpeg/marker_codes.h"
#include "platform/streams/stream_reader.h"

namespace velk::imaging {
namespace {

using namespace std::string_view_literals;

// The sv suffix keeps the leading zeros, at which a plain C string would end.
constexpr std::string_view kPngHeaderChunk = "\0\0\0\x0DIHDR"sv;  // Its length and name.
constexpr uint8_t kMostPngBits = 16;

constexpr size_t kGifScreenFlagsOffset = 10;
constexpr uint8_t kGifExtension = '!', kGifImage = ',', kGifTrailer = ';';
constexpr size_t kGifImagePlaceSize = 8;

// The reserved zero and the kind.
constexpr size_t kIconSignatureSize = 2 * sizeof(uint16_t);
constexpr size_t kIconLooksSize = 8;

// Decoders pass over stray bytes between segments, and cameras do leave some.
uint8_t NextJpegMarker(StreamReader& in) {
    for (uint8_t previous = 0;;) {
        const uint8_t byte = in.U8();
        // A marker may be preceded by several prefix bytes, and a prefix followed by zero is image
        // data. So FF 00 is passed over, while FF FF C0 gives C0.
        if (previous == kMarkerPrefix && byte != kMarkerPrefix && byte != 0) return byte;
        previous = byte;
    }
}

// Temporary, restart and start-of-image markers stand alone. Reading a length after one of them
// would take unrelated bytes for it and jump to a wrong place.
bool HasSegment(uint8_t marker) {
    return marker != kMarkerTemporary && (marker < kMarkerFirstRestart || marker > kMarkerStartOfImage);
}

// The top bit says that a table follows, and the low three bits give its size: 0x80 means 3 << 1 =
// 6 bytes, or two colours, and 0x87 means 3 << 8 = 768 bytes, or 256 colours.
uint64_t GifColorTableBytes(uint8_t flags) { return (flags & 0x80) != 0 ? 3u << ((flags & 7) + 1) : 0; }

void SkipGifSubBlocks(StreamReader& in) {
    while (const uint8_t size = in.U8()) in.Skip(size);
}

}  // namespace

bool IsJpeg(ByteView head) { return StartsWith(head, kJpegSignature); }

int CountJpegFrames(TStream& stream) {
    StreamReader in(stream);
    for (uint8_t marker = NextJpegMarker(in); !IsFrameMarker(marker); marker = NextJpegMarker(in)) {
        Require(marker != kMarkerStartOfScan && marker != kMarkerEndOfImage, "JPEG without a frame header");
        // The length includes its own two bytes, so 16 leaves 14 to skip. Raising 0 and 1 to 2
        // keeps the difference from going below zero.
        if (HasSegment(marker)) in.Skip(std::max(in.U16BE(), uint16_t{2}) - 2);
    }
    // Braces evaluate their initialisers from left to right, which the order of the fields in the
    // file relies on; the arguments of a function call would not promise that.
    const struct {
        uint16_t Length;
        uint8_t Precision;
        uint16_t Height, Width;
        uint8_t Components;
    } frame = {in.U16BE(), in.U8(), in.U16BE(), in.U16BE(), in.U8()};
    Require(frame.Height > 0 && frame.Width > 0 && frame.Components > 0, "empty JPEG frame");
    return 1;
}

bool IsPng(ByteView head) { return StartsWith(head, kPngSignature); }

int CountPngFrames(TStream& stream) {
    StreamReader in(stream);
    in.Skip(kPngSignature.size());
    Require(AsText(in.Take(kPngHeaderChunk.size())) == kPngHeaderChunk, "PNG without a header");
    // Read as signed, so the one test against zero refuses both an empty side and one beyond 31
    // bits.
    const int32_t width = in.I32BE(), height = in.I32BE();
    const uint8_t bits = in.U8();
    // One set bit and the upper limit leave 1, 2, 4, 8 and 16; a depth of 0 or 3 is refused.
    Require(width > 0 && height > 0 && std::has_single_bit(bits) && bits <= kMostPngBits, "broken PNG header");
    return 1;
}

bool IsGif(ByteView head) {
    if (!StartsWith(head, kGifSignature)) return false;
    const ByteView version = head.subspan(kGifSignature.size());
    return std::ranges::any_of(kGifVersions, [&](std::string_view known) { return StartsWith(version, known); });
}

int CountGifFrames(TStream& stream) {
    StreamReader in(stream);
    in.Skip(kGifScreenFlagsOffset);
    const uint8_t screenFlags = in.U8();
    in.Skip(/*background and aspect*/ 2 + GifColorTableBytes(screenFlags));

    int count = 0;
    // A file that is cut short has the frames that it began.
    Attempt([&] {
        for (uint8_t block = in.U8(); block != kGifTrailer; block = in.U8()) {
            if (block == kGifImage) {
                in.Skip(kGifImagePlaceSize);
                in.Skip(GifColorTableBytes(in.U8()));
                // Counted before its data is passed over, so an image that breaks off midway is
                // included.
                ++count;
            } else if (block != kGifExtension) {
                // A stray byte between blocks is stepped over, and the next byte is tried as the
                // start of a block.
                continue;
            }
            // Images and extensions end alike: one byte, then sub-blocks up to one of size zero.
            in.Skip(/*code size or label*/ 1);
            SkipGifSubBlocks(in);
        }
    });
    return count;
}

bool IsIcon(ByteView head) {
    // The reader below needs four bytes, and a very short file has fewer.
    if (head.size() < kIconSignatureSize) return false;
    ByteReader in(head);
    return in.U16LE() == 0 && IconKind{in.U16LE()} == IconKind::Icon;
}

int CountIconFrames(TStream& stream) {
    const int64_t fileSize = stream.GetSize();
    StreamReader in(stream);
    in.Skip(kIconSignatureSize);
    const int count = in.U16LE();
    // So short a signature also begins other files, which the directory gives away.
    for (int i = 0; i < count; ++i) {
        in.Skip(kIconLooksSize);
        const uint32_t size = in.U32LE(), offset = in.U32LE();
        // Image data cannot begin inside the directory entries read so far. After the first entry
        // the position is 6 + 16 = 22, the smallest offset that this entry may hold.
        Require(size > 0 && offset >= in.Position() && offset < fileSize, "icon outside its file");
    }
    return count;
}

}  // namespace velk::imaging
