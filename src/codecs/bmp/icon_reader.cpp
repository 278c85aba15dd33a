/*
 * Recognises icon and cursor directories, counts their pictures and decodes one of them. ReadImage
 * reads the directory, lets EntryAt choose an entry and moves to its data; ReadImageHeader then
 * settles size, depth and colours in an Image and leaves the stream at the colour rows for
 * DecodeImage. The directory and the bitmap's own header may disagree, and SizeOf and ColorCountOf
 * decide between them. LoadableImageRun takes the same path as far as RequireDecodable, so
 * counting and loading apply the same checks.
 */
#include "codecs/bmp/icon_reader.h"

#include "codecs/bmp/bmp_format.h"
#include "codecs/bmp/bmp_reader.h"
#include "core/util/bits.h"
#include "platform/formats/signatures.h"
#include "platform/streams/stream_reader.h"

namespace velk {
namespace {

using namespace bmp;

constexpr size_t kDirectoryHeaderSize = 6, kEntrySize = 16;
constexpr uint32_t kLongestInfoHeader = 124;
constexpr int kLargestTrustedHeaderSide = 2047;

using Kind = IconKind;

struct DirectoryHeader {
    uint16_t Reserved;
    Kind FileKind;
    uint16_t Count;
};

// The braces evaluate from left to right, so the members must stand in stream order. The number
// becomes a Kind unchecked; HasDirectory compares it.
DirectoryHeader ParseDirectoryHeader(ByteReader in) {
    return {.Reserved = in.U16LE(), .FileKind = Kind{in.U16LE()}, .Count = in.U16LE()};
}

struct Entry {
    uint8_t Width, Height, ColorCount, Reserved;
    // In a cursor these two are its hot spot.
    uint16_t Planes, Bits;
    uint32_t DataSize, Offset;

    bool HasSize() const { return Width != 0 && Height != 0; }
    // A result of 0 means that the entry tells no depth: DescribeDirectory then reports 24 bits,
    // and ReadImageHeader refuses the picture if its header names none either.
    int BitsOfColorCount() const { return std::max(BitfieldEnd(ColorCount), 0); }
};

// As with the directory header, the order of the initialisers is the order of the bytes.
Entry ReadEntry(StreamReader& in) {
    return {.Width = in.U8(),
            .Height = in.U8(),
            .ColorCount = in.U8(),
            .Reserved = in.U8(),
            .Planes = in.U16LE(),
            .Bits = in.U16LE(),
            .DataSize = in.U32LE(),
            .Offset = in.U32LE()};
}

// Leaves the stream behind the last entry. Callers that need the pictures must have noted the
// start beforehand, since offsets count from there.
std::vector<Entry> ReadDirectory(StreamReader& in) {
    const size_t count = ParseDirectoryHeader(ByteReader(in.Take(kDirectoryHeaderSize))).Count;
    std::vector<Entry> entries;
    while (entries.size() < count) entries.push_back(ReadEntry(in));
    return entries;
}

// Only looks: the position is restored on each way out, so the caller can go on to read the same
// directory.
bool HasDirectory(TStream& stream, Kind kind) {
    const auto restore = KeepPosition(stream);
    StreamReader in(stream);
    if (in.Left() <= kDirectoryHeaderSize + kEntrySize) return false;
    const DirectoryHeader header = ParseDirectoryHeader(ByteReader(in.Take(kDirectoryHeaderSize)));
    const size_t count = header.Count;
    if (header.Reserved != 0 || header.FileKind != kind || count * kEntrySize > in.Left()) return false;
    for (size_t read = 1; read <= count; ++read) {
        const Entry entry = ReadEntry(in);
        // A picture cannot begin inside the entries read so far: the first offset must be at least
        // 22, the second at least 38.
        if (entry.Reserved != 0 || entry.DataSize == 0 || entry.Offset < kDirectoryHeaderSize + read * kEntrySize)
            return false;
    }
    // The loop never runs for an empty directory, which is therefore turned down here.
    return count != 0;
}

// For icons only, since in a cursor Bits is part of the hot spot. An entry without a size leaves
// its place empty rather than moving the later ones up, so an index here still matches the
// directory. Entries beyond the fixed length of IcoSizes are not described.
void DescribeDirectory(std::span<const Entry> entries, TImageParams& params) {
    params.IcoSizes = {};
    for (size_t i = 0; i < std::min(entries.size(), params.IcoSizes.size()); ++i) {
        const Entry& entry = entries[i];
        if (!entry.HasSize()) continue;
        params.IcoSizes[i] = {entry.Width, entry.Height};
        params.IcoBitCounts[i] = entry.Bits != 0                 ? entry.Bits
                                 : entry.BitsOfColorCount() != 0 ? entry.BitsOfColorCount()
                                                                 : 24;
    }
}

// One picture of a directory, with the stream standing at its colour rows.
struct Image {
    Kind FileKind;
    TSize Size;
    int Bits;
    std::vector<Bgr> Colors;
    Bgr Background;

    bool IsBlackAndWhite() const { return Bits == 1 && BilevelColorsOf(Colors) != BilevelColors::Other; }
    TPixelFormatKind Format() const { return IsBlackAndWhite() ? px1Bit : pxRGB24; }
};

size_t FullColorCount(int bits) { return bits > 8 ? 0 : size_t{1} << bits; }

// The fewest colours that the header allows.
size_t LeastColorCount(const DibInfoFields& info, int bits) {
    // A count beyond the depth's range is cut: at 8 bits 300 becomes 256, while 16 stays 16. Above
    // 8 bits the result is 0.
    const size_t full = FullColorCount(bits);
    return info.ColorsUsed == 0 ? full : std::min<size_t>(info.ColorsUsed, full);
}

// What an entry holds for a picture of this size: the header, the colours, the colour rows and the mask, which at 32
// bits alpha may stand in for.
uint64_t EntryBytes(const DibInfoFields& info, size_t colorCount, TSize size, int bits) {
    // For 32 by 32 pixels at 4 bits with a 40-byte header and 16 colours, this is 40 + 64 + (16 +
    // 4) * 32 = 744 bytes.
    const uint64_t rowBytes = CalcRowBytes(size.Width, bits) + (bits == 32 ? 0 : CalcRowBytes(size.Width, 1));
    return info.Size + colorCount * sizeof(Bgra) + rowBytes * size.Height;
}

// The rows follow the bitmap's own header, and some directories give another size: that of a wider picture, or the
// header's height, which counts the mask too. A height is taken from the header only where the directory's would run
// past the entry's data, so that a header which never doubled its height still draws as before.
TSize SizeOf(Kind kind, const Entry& entry, const DibInfoFields& info, int bits) {
    // The header's height covers colour rows and mask rows together, hence the half.
    const TSize inHeader{info.Width, info.Height / 2};
    const TSize inEntry{entry.Width != 0 ? entry.Width : inHeader.Width,
                        entry.Height != 0 ? entry.Height : inHeader.Height};
    // With a side this large in the header, only the directory is believed, though a zero side
    // there still falls back to the header's.
    if (std::max(info.Width, info.Height) > kLargestTrustedHeaderSide) return inEntry;
    // Cursors keep the directory's width even when the header names another.
    const bool widthDisagrees = kind == Kind::Icon && entry.Width != 0 && info.Width != 0 && entry.Width != info.Width;
    // An example at 4 bits: directory and header both say 32 by 64, and the entry holds 744 bytes.
    // 64 rows would need 40 + 64 + 20 * 64 = 1384, so the header's half, 32 by 32, is taken. The
    // smallest table is assumed, so that a short one does not make the data look cut.
    const bool heightDisagrees = entry.Height != 0 && entry.Height != inHeader.Height && inHeader.Width > 0 &&
                                 inHeader.Height > 0 &&
                                 entry.DataSize < EntryBytes(info, LeastColorCount(info, bits), inEntry, bits);
    return widthDisagrees || heightDisagrees ? inHeader : inEntry;
}

size_t ColorCountOf(Kind kind, const Entry& entry, const DibInfoFields& info, int bits) {
    if (bits > 8) return 0;
    // A cursor's own count goes first. It is a single byte that cannot hold 256, so 255 is taken
    // for a full table.
    if (kind == Kind::Cursor && entry.ColorCount != 0) return entry.ColorCount == 255 ? 256 : entry.ColorCount;
    // The table is a full one, unless the header names fewer colours and the entry has no room for more.
    const size_t full = FullColorCount(bits);
    // At 32 by 32 and 8 bits, a full table needs 40 + 1024 + 1152 = 2216 bytes. If the header
    // names 16 colours and the entry holds 1256, only those 16 are read; taking 256 would swallow
    // colour rows.
    const bool hasRoom = entry.DataSize >= EntryBytes(info, full, SizeOf(kind, entry, info, bits), bits);
    return hasRoom ? full : LeastColorCount(info, bits);
}

Image ReadImageHeader(Kind kind, const Entry& entry, StreamReader& in, TImageParams& params) {
    const DibInfoFields info = ParseDibInfoFields(in.Take(kDibInfoHeaderSize));
    Require(
        info.Size >= kDibInfoHeaderSize && info.Size <= kLongestInfoHeader && info.Compression == DibCompression::None,
        "icon that is no plain bitmap");
    // Skips what a longer header adds, so that the colour table is read from its start.
    in.Skip(info.Size - kDibInfoHeaderSize);
    const bool isIcon = kind == Kind::Icon;
    // The bitmap's own depth goes first, then the entry's for icons only, because that field is
    // the vertical hot spot in a cursor, and last the depth that the colour count implies.
    const int bits = info.Bits != 0 ? info.Bits : isIcon && entry.Bits != 0 ? entry.Bits : entry.BitsOfColorCount();
    Require(bits != 0, "icon without a depth");

    const size_t colorCount = ColorCountOf(kind, entry, info, bits);
    Image image{.FileKind = kind,
                .Size = SizeOf(kind, entry, info, bits),
                .Bits = bits,
                .Colors = ParseDibColors(in.TakeAtMost(colorCount * sizeof(Bgra)), sizeof(Bgra)),
                .Background = isIcon ? params.IcoBackground : params.CurBackground};
    // A cursor is described with one sample at any depth, while an icon above 8 bits has 3, or 4
    // at 32 bits.
    DescribeSize(params, image.Size, std::min(bits, 8), !isIcon || bits <= 8 ? 1 : bits == 32 ? 4 : 3);
    params.SetDpiX(ToDpi(info.PixelsPerMetreX, DefaultDpiX));
    params.SetDpiY(ToDpi(info.PixelsPerMetreY, DefaultDpiY));
    params.LastPalette = image.Colors;
    return image;
}

// The black and white case must be tested first, since its row holds bits, not Bgr pixels. One bit
// in other colours falls through to the last branch.
void PlaceColors(const Image& image, const ColorTable& colors, ByteView stored, ByteSpan row) {
    if (image.IsBlackAndWhite()) {
        PlaceBilevelRow(stored, BilevelColorsOf(image.Colors), row);
    } else if (image.Bits == 24) {
        CopyBytes(stored, row);
    } else if (image.Bits == 32) {
        DecodePixels(pxRGB32, stored, colors, ViewAs<Bgr>(row));
    } else {
        ExpandRow(stored, image.Bits, colors, ViewAs<Bgr>(row));
    }
}

constexpr Bgr Inverse(Bgr color) {
    const auto invert = [](uint8_t level) { return static_cast<uint8_t>(255 - level); };
    return {invert(color.B), invert(color.G), invert(color.R)};
}

// In an icon of one bit, a set colour bit under a transparent one inverts the background, whatever the two colours;
// a cursor shows the background under every transparent bit. A 1-bit container can hold only black or white, and
// takes white for a white background and black for any other.
void PaintBackground(const Image& image, ByteView stored, ByteSpan row, size_t x) {
    const bool inverts = image.FileKind == Kind::Icon && image.Bits == 1 && GetBit(stored, x);
    if (image.IsBlackAndWhite()) {
        // Over a white background a hidden pixel gets 1, or 0 when it inverts; over any other it
        // gets 0, or 1 when it inverts.
        SetBit(row, x, inverts != (image.Background == kWhite));
    } else if (image.Bits != 32) {
        // At 32 bits the stored colour stays, and only the mask hides the pixel.
        ViewAs<Bgr>(row)[x] = inverts ? Inverse(image.Background) : image.Background;
    }
}

// `mask` may be null.
void DecodeImage(const Image& image, StreamReader& in, TImageContainer& bitmap, TAlphaMask* mask) {
    const size_t width = image.Size.Width, colorBytes = CalcRowBytes(width, image.Bits),
                 andBytes = CalcRowBytes(width, 1);
    ByteReader andRows(in.TakeAtMost((colorBytes + andBytes) * image.Size.Height));
    // Cuts the colour rows off the front, which leaves `andRows` at the first row of transparent
    // bits.
    ByteReader colorRows(andRows.TakeAtMost(colorBytes * image.Size.Height));
    // A single fourth byte other than 0 makes the whole picture use alpha, so the rows are
    // searched before the first is drawn. With none, the transparent bits decide instead.
    const bool hasAlpha = image.Bits == 32 && std::ranges::any_of(ViewAs<Bgra>(colorRows.Rest()), &Bgra::A);
    // A 24-bit icon is drawn without its transparent bits, a cursor of that depth with them.
    const bool usesAndRows = !hasAlpha && (image.Bits != 24 || image.FileKind == Kind::Cursor);
    const ColorTable colors = TableOf(image.Colors);

    PictureRows rows(bitmap, image.Size.Width, image.Size.Height, image.Format(), RowOrder::BottomUp);
    SilentProgress unreported;
    rows.DecodeAll(unreported, [&](ByteSpan row) {
        // Drawing ends at the first colour row that is not complete. A missing row of transparent
        // bits hides nothing, so its pixels stay opaque.
        if (colorRows.Left() < colorBytes) return false;
        const ByteView stored = colorRows.Take(colorBytes), transparent = andRows.TakeAtMost(andBytes);
        PlaceColors(image, colors, stored, row);
        for (size_t x = 0; x < width; ++x) {
            const bool isHidden = usesAndRows && transparent.size() == andBytes && GetBit(transparent, x);
            // Must follow PlaceColors, whose pixel it overwrites.
            if (isHidden) PaintBackground(image, stored, row, x);
            if (mask != nullptr) mask->GetRow(rows.Y())[x] = hasAlpha ? ViewAs<Bgra>(stored)[x].A : isHidden ? 0 : 255;
        }
        return true;
    });
}

// The entry that an index names, or none where the directory lacks it.
const Entry* EntryAt(Kind kind, std::span<const Entry> entries, int index) {
    if (index < 0 || index >= std::ssize(entries)) return nullptr;
    // An icon entry without a size is replaced by the last entry of the directory. The pointer
    // leads into the caller's entries, which must outlive it.
    return kind == Kind::Icon && !entries[index].HasSize() ? &entries.back() : &entries[index];
}

// What a load requires of a picture before it decodes, and so all that counting the loadable pictures needs.
void RequireDecodable(const Image& image, const StreamReader& in) {
    // 16 bits is left out: PlaceColors has no branch for it and would take the pixels for table
    // indexes.
    constexpr int kDepths[] = {1, 4, 8, 24, 32};
    Require(std::ranges::count(kDepths, image.Bits) != 0, "unknown icon depth");
    RequireSaneSize(image.Size.Width, image.Size.Height);
    const uint64_t colorBytes = CalcRowBytes(image.Size.Width, image.Bits);
    // Cut data is tolerated down to a quarter of the colour rows: 32 by 32 at 24 bits takes 3072
    // bytes and passes with 768. At least one whole row must be there, as the next line demands.
    Require(colorBytes * image.Size.Height <= 4 * in.Left(), "icon larger than its data");
    Require(colorBytes <= in.Left(), "picture without pixel data");
}

void ReadImage(Kind kind, TStream& stream, TImageContainer& bitmap, TImageParams& params,
               std::unique_ptr<TAlphaMask>& mask, ReadOptions options) {
    StreamReader in(stream);
    const int64_t start = in.Position();
    const std::vector<Entry> entries = ReadDirectory(in);
    const Entry* entry = EntryAt(kind, entries, kind == Kind::Icon ? params.IcoImageIndex : params.CurImageIndex);
    // An index outside the directory is no error: the container, the mask and the parameters stay
    // as they were.
    if (entry == nullptr) return;
    if (kind == Kind::Icon) {
        DescribeDirectory(entries, params);
    } else {
        params.CurHotX = entry->Planes;
        params.CurHotY = entry->Bits;
    }

    // Done before the header is read, so a picture refused further on leaves an empty container; a
    // preview keeps the old content.
    if (!options.Preview) bitmap.Clear();
    in.MoveTo(start + entry->Offset);
    const Image image = ReadImageHeader(kind, *entry, in, params);
    if (options.Preview) return;
    RequireDecodable(image, in);
    // Without a mask the hidden pixels are still painted with the background.
    if (options.IgnoreAlpha) return DecodeImage(image, in, bitmap, nullptr);

    StartOpaqueMask(mask, image.Size);
    DecodeImage(image, in, bitmap, mask.get());
    mask->RecheckFull();
    // An icon that hides nothing ends up without a mask, while a cursor keeps even a fully opaque
    // one.
    if (mask->Full && kind == Kind::Icon) mask.reset();
}

}  // namespace

bool IsICOStream(TStream& stream) { return HasDirectory(stream, Kind::Icon); }

bool IsCURStream(TStream& stream) { return HasDirectory(stream, Kind::Cursor); }

// Peeks, so the position stays. The kind is not checked, and a stream shorter than the directory
// header counts as 0.
int ICOImageCount(TStream& stream) {
    const Bytes header = stream.Peek(kDirectoryHeaderSize);
    return header.size() == kDirectoryHeaderSize ? ParseDirectoryHeader(ByteReader(header)).Count : 0;
}

// Counts the loadable pictures in a row from index 1, leaving the one at 0 untested. With four
// entries of which index 2 is broken, the result is 1. What is not recognised as a cursor is read
// as an icon.
int LoadableImageRun(TStream& stream, int most) {
    const Kind kind = IsCURStream(stream) ? Kind::Cursor : Kind::Icon;
    int run = 0;
    // The count grows only after a picture has passed, so a failure inside leaves `run` at those
    // before it. The scratch parameters take the descriptions, which are of no use here.
    Attempt([&] {
        StreamReader in(stream);
        const int64_t start = in.Position();
        const std::vector<Entry> entries = ReadDirectory(in);
        for (TImageParams scratch; run < most; ++run) {
            const Entry* entry = EntryAt(kind, entries, run + 1);
            if (entry == nullptr) return;
            in.MoveTo(start + entry->Offset);
            RequireDecodable(ReadImageHeader(kind, *entry, in, scratch), in);
        }
    });
    return run;
}

void ReadICOStream(TStream& stream, TImageContainer& bitmap, TImageParams& params, TProgressRecord& progress,
                   std::unique_ptr<TAlphaMask>& mask, ReadOptions options) {
    // An icon stream may hold a plain bitmap, known by its signature. ReadBMPStream handles bad
    // data itself, so this call stays outside the wrapper below.
    if (StartsWith(stream.Peek(kBmpSignature.size()), kBmpSignature))
        return ReadBMPStream(stream, bitmap, params, progress, mask, options);
    AbortOnBadData(progress, [&] { ReadImage(Kind::Icon, stream, bitmap, params, mask, options); });
}

void ReadCURStream(TStream& stream, TImageContainer& bitmap, TImageParams& params, TProgressRecord& progress,
                   std::unique_ptr<TAlphaMask>& mask, ReadOptions options) {
    AbortOnBadData(progress, [&] { ReadImage(Kind::Cursor, stream, bitmap, params, mask, options); });
}

}  // namespace velk
