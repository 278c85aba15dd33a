/*
 * Reads a bitmap's headers and colour table, fills the image parameters from them, and then
 * decodes the rows into the container. ReadBMPStream drives it, with BmpFile carrying the parsed
 * header from step to step. The stream runs forward through file header, info header, masks and
 * colours, so these reads must keep their order; only the jump to the pixel offset leaves that
 * path. Run-length data, 32-bit data with alpha and plain rows then go separate ways, the second
 * wrapping the third. A preview stops once the parameters are filled.
 */
#include "codecs/bmp/bmp_reader.h"

#include "codecs/bmp/bmp_format.h"
#include "platform/graphics/data_for_size.h"
#include "platform/streams/stream_reader.h"

namespace velk {
namespace {

using namespace bmp;

// From this length on a header has room for the three colour masks itself; after a shorter one
// they follow as separate words.
constexpr uint32_t kShortestHeaderWithMasks = 52;

struct BmpFile {
    DibInfoFields Info;
    std::vector<Bgr> Colors;

    // A negative height marks rows stored from the top. INT32_MIN has no positive counterpart in
    // an int, so std::abs would overflow on it and the height becomes 0.
    TSize Size() const { return {Info.Width, Info.Height == INT32_MIN ? 0 : std::abs(Info.Height)}; }
    RowOrder Order() const { return Info.Height < 0 ? RowOrder::TopDown : RowOrder::BottomUp; }
    bool IsRunLengthCoded() const {
        return Info.Compression == DibCompression::Rle8 || Info.Compression == DibCompression::Rle4;
    }
};

// Where the pixels start, counted from the start of the file; 0 leaves them after the colours.
uint32_t ReadFileHeader(StreamReader& in) {
    const ByteView head = in.Take(kBmpFileHeaderSize);
    Require(StartsWith(head, kBmpSignature), "not a BMP file");
    return ByteReader(head.last(sizeof(uint32_t))).U32LE();
}

BmpFile ReadHeaders(StreamReader& in) {
    // The size is only peeked at, because the parser and the skip below both count from the
    // header's first byte.
    const uint32_t headerSize = ByteReader(in.Peek(sizeof(uint32_t))).U32LE();
    Require(headerSize >= kDibCoreHeaderSize, "unknown bitmap header");
    // A long header is parsed only in part but skipped at its full stated length, so the stream
    // still ends up at what follows it.
    BmpFile file{ParseDibInfoFields(in.Peek(std::min(headerSize, kDibOs2HeaderSize)))};
    in.Skip(headerSize);

    DibInfoFields& info = file.Info;
    // Without BitFields, any masks the header held are replaced by the usual ones, so PlaceFields
    // can rely on Masks at 16 and 32 bits alike.
    if (info.Compression != DibCompression::BitFields) {
        info.Masks = info.Bits == 16 ? kMasks555 : kMasks888;
    } else if (headerSize < kShortestHeaderWithMasks) {
        // A braced list is evaluated from left to right, so the three reads follow the order of
        // the stream.
        info.Masks = {in.U32LE(), in.U32LE(), in.U32LE()};
    }
    // A count above 256 is treated as not given: at 8 bits, 300 becomes 0 and then the full 256
    // entries. A deeper picture gets a table only if it names a count, and that must be read too,
    // since its rows may come right after it.
    const uint32_t used = info.ColorsUsed <= 256 ? info.ColorsUsed : 0;
    const size_t count = used == 0 && info.Bits <= 8 ? size_t{1} << info.Bits : used;
    const size_t entryBytes = headerSize == kDibCoreHeaderSize ? sizeof(Bgr) : sizeof(Bgra);
    file.Colors = ParseDibColors(in.TakeAtMost(count * entryBytes), entryBytes);
    return file;
}

// Runs before the layout is checked, so a preview gets its description even for a layout that the
// decoder refuses. Depth is shared among the samples in whole bits: 16 bits are 3 samples of 5, 32
// bits are 4 of 8. A compression outside the two branches leaves BmpCompression as it was.
void Describe(const BmpFile& file, TImageParams& params) {
    const DibInfoFields& info = file.Info;
    const int samples = info.Bits <= 8 ? 1 : info.Bits == 32 ? 4 : 3;
    DescribeSize(params, file.Size(), info.Bits / samples, samples);
    params.SetDpiX(ToDpi(info.PixelsPerMetreX, DefaultDpiX));
    params.SetDpiY(ToDpi(info.PixelsPerMetreY, DefaultDpiY));
    params.LastPalette = file.Colors;
    if (file.IsRunLengthCoded())
        params.BmpCompression = TBmpCompression::RunLength;
    else if (info.Compression == DibCompression::None || info.Compression == DibCompression::BitFields)
        params.BmpCompression = TBmpCompression::None;
    params.BmpVersion = info.Size == kDibCoreHeaderSize   ? TBmpVersion::Os2Version1
                        : info.Size == kDibOs2HeaderSize  ? TBmpVersion::Os2Version2
                        : info.Size == kDibInfoHeaderSize ? TBmpVersion::Windows3
                                                          : TBmpVersion::Version4Or5;
}

// DecodeRuns relies on this check for its depth of 4 or 8 bits. With three zero masks each channel
// would come out as 0, so such a picture is refused.
bool IsKnownLayout(const DibInfoFields& info) {
    constexpr uint16_t kDepths[] = {1, 4, 8, 16, 24, 32};
    const DibMasks masks = info.Masks;
    switch (info.Compression) {
        case DibCompression::None: return std::ranges::count(kDepths, info.Bits) != 0;
        case DibCompression::Rle8: return info.Bits == 8;
        case DibCompression::Rle4: return info.Bits == 4;
        case DibCompression::BitFields:
            return (info.Bits == 16 || info.Bits == 32) && (masks.Red | masks.Green | masks.Blue) != 0;
        default: return false;
    }
}

// Black and white at one bit takes a 1-bit container whether or not the native format is asked
// for; other indexed pictures keep their indexes only on request.
TPixelFormatKind PixelFormatOf(const BmpFile& file, const TImageParams& params) {
    if (file.Info.Bits == 1 && BilevelColorsOf(file.Colors) != BilevelColors::Other) return px1Bit;
    return file.Info.Bits <= 8 && params.NativePixelFormat ? px8Palette : pxRGB24;
}

// The bits under the mask become the highest of a byte.
uint8_t Channel(uint32_t pixel, uint32_t mask) {
    // With the mask 0x03E0, a full channel has 22 leading zeros above it, moves up to 0xF8000000
    // and gives 248, not 255. The zero mask is tested first because it would mean a shift by 32,
    // which is undefined for this type.
    return mask == 0 ? 0 : (pixel & mask) << std::countl_zero(mask) >> 24;
}

// Serves plain rows and runs. DecodeRuns passes a `row` cut off at the picture's edge while
// `stored` may still hold the whole run.
void PlaceIndexes(ByteView stored, unsigned bits, const ColorTable& colors, TPixelFormatKind format, ByteSpan row) {
    if (format == px8Palette) return UnpackRow(stored, bits, row);
    ExpandRow(stored, bits, colors, ViewAs<Bgr>(row));
}

void PlaceFields(ByteReader stored, const DibInfoFields& info, std::span<Bgr> row, ByteSpan alphas) {
    for (size_t x = 0; x < row.size(); ++x) {
        const uint32_t pixel = info.Bits == 16 ? stored.U16LE() : stored.U32LE();
        row[x] =
            MakeRGB(Channel(pixel, info.Masks.Red), Channel(pixel, info.Masks.Green), Channel(pixel, info.Masks.Blue));
        // Alpha is the top byte whatever the masks say. Rows of alpha are passed only for 32-bit
        // pictures.
        if (!alphas.empty()) alphas[x] = pixel >> 24;
    }
}

void DecodePlainRows(const BmpFile& file, StreamReader& in, TImageContainer& bitmap, TPixelFormatKind format,
                     TProgressRecord& progress, TAlphaMask* mask) {
    const DibInfoFields& info = file.Info;
    const ColorTable colors = TableOf(file.Colors);
    const BilevelColors shades = BilevelColorsOf(file.Colors);
    PictureRows rows(bitmap, info.Width, file.Size().Height, format, file.Order());
    bitmap.SetPalette(colors);

    const auto decode = [&](ByteSpan row) {
        const ByteView stored = in.TakeAtMost(CalcRowBytes(info.Width, info.Bits));
        // A row without its padding is still accepted, as at the end of a cut file: 3 pixels of 24
        // bits need 9 bytes of a 12-byte row.
        if (stored.size() < PackedRowBytes(info.Width, info.Bits)) return false;
        // Decided by the format, not the depth: a 1-bit picture in other colours goes on to
        // PlaceIndexes.
        if (format == px1Bit) {
            PlaceBilevelRow(stored, shades, row);
        } else if (info.Bits == 24) {
            CopyBytes(stored, row);
        } else if (info.Bits <= 8) {
            PlaceIndexes(stored, info.Bits, colors, format, row);
        } else {
            PlaceFields(ByteReader(stored), info, ViewAs<Bgr>(row),
                        mask != nullptr ? mask->GetRow(rows.Y()) : ByteSpan());
        }
        return true;
    };
    rows.DecodeAll(progress, decode, ReportRows::Before);
}

// The mask is kept only where the fourth bytes are neither all 0 nor all 255.
void DecodeWithAlpha(const BmpFile& file, StreamReader& in, TImageContainer& bitmap, TProgressRecord& progress,
                     std::unique_ptr<TAlphaMask>& mask) {
    StartOpaqueMask(mask, file.Size());
    DecodePlainRows(file, in, bitmap, pxRGB24, progress, mask.get());
    // PlaceFields writes the mask's rows directly, so its summary must be recomputed after
    // decoding and before the test below reads it.
    mask->RecheckFull();
    mask->RecomputeBox();
    if (mask->Full || mask->IsEmpty()) mask.reset();
}

// Pixels that the codes pass over keep the container's blank, and those beyond a row's end are dropped.
void DecodeRuns(const BmpFile& file, StreamReader& in, TImageContainer& bitmap, TPixelFormatKind format,
                TProgressRecord& progress) {
    const auto [width, height] = file.Size();
    const unsigned bits = file.Info.Bits;
    const ColorTable colors = TableOf(file.Colors);
    // One code takes two bytes; without even that, the picture fails before its container is
    // allocated.
    Require(in.Left() >= 2, "picture without pixel data");
    AllocatePicture(bitmap, width, height, format);
    bitmap.SetPalette(colors);

    // `line` counts in stored order, and `place` turns it into a container row. Both may run past
    // the picture.
    int64_t x = 0, line = 0;
    const auto place = [&, width = width, height = height](ByteView packed, int count) {
        // The position moves by the full count while the pixels are clipped. At width 10, a run of
        // 5 from 8 places 2 pixels and leaves x at 13, so a further run on that line places none.
        const int64_t first = std::min<int64_t>(x, width), end = std::min<int64_t>(x += count, width);
        const size_t pixelBytes = bitmap.GetBitsPerPixel() / 8;
        const ByteSpan row =
            bitmap.GetScanLine(static_cast<int>(file.Order() == RowOrder::TopDown ? line : height - 1 - line));
        PlaceIndexes(packed, bits, colors, format, row.subspan(first * pixelBytes, (end - first) * pixelBytes));
    };
    progress.Start(height);
    while (line < height && in.Left() >= 2 && progress.Continue(line)) {
        const uint8_t count = in.U8(), value = in.U8();
        if (count > 0) {
            // At 4 bits the byte holds two indexes that alternate: 0x12 with a count of 3 gives 1,
            // 2, 1. One byte a pixel is then more than enough.
            place(Bytes(count, value), count);
        } else if (value >= kFewestLiterals) {
            // Literals are padded to 16 bits: 5 of them at 4 bits fill 3 bytes and take 4 from the
            // stream.
            place(in.TakeAtMost(CalcRowBytes(value, bits, 16)), value);
        } else if (value == kEndOfLine) {
            x = 0;
            ++line;
        } else if (value == kDelta && in.Left() >= 2) {
            x += in.U8();
            line += in.U8();
        } else {
            // The end-of-bitmap code stops here, and so does a delta whose two bytes are missing.
            break;
        }
    }
}

}  // namespace

void ReadBMPStream(TStream& stream, TImageContainer& bitmap, TImageParams& params, TProgressRecord& progress,
                   std::unique_ptr<TAlphaMask>& mask, ReadOptions options, BmpReadOptions bmp) {
    AbortOnBadData(progress, [&] {
        StreamReader in(stream, bmp.DataSize > 0 ? bmp.DataSize : UINT64_MAX);
        const int64_t start = in.Position();
        const uint32_t pixelOffset = bmp.NoFileHeader ? 0 : ReadFileHeader(in);
        const BmpFile file = ReadHeaders(in);
        Describe(file, params);
        if (options.Preview || file.Info.Width == 0 || file.Info.Height == 0) return;

        // Cleared before the checks, so a refused picture does not leave the previous one in the
        // container.
        bitmap.Clear();
        Require(IsKnownLayout(file.Info), "unknown bitmap layout");
        RequireSaneSize(file.Size().Width, file.Size().Height);
        // The offset counts from the bitmap's first byte, which need not be the stream's. The move
        // comes before the size check so that in.Left() counts from the pixels.
        if (pixelOffset > 0) in.MoveTo(start + pixelOffset);
        RequireDataForSize(file.Size(), in.Left());
        const TPixelFormatKind format = PixelFormatOf(file, params);
        if (format == px8Palette) bitmap.PaletteUsedCount = 1 << file.Info.Bits;
        if (file.IsRunLengthCoded()) return DecodeRuns(file, in, bitmap, format, progress);
        if (file.Info.Bits == 32 && !options.IgnoreAlpha) return DecodeWithAlpha(file, in, bitmap, progress, mask);
        DecodePlainRows(file, in, bitmap, format, progress, nullptr);
    });
}

}  // namespace velk
