/*
 * Reads a Photo-CD picture as plain luma rows and half-size chroma, and turns it into a BGR
 * bitmap. LoadFromStream checks the header through BeginLoad, fills a Planes buffer from the file,
 * doubles the chroma in place and then converts row by row. Rotation comes last, on the finished
 * bitmap, so until then ImageProperties must hold the size as stored in the file.
 */
#include "picture/pcd_graphic.h"

#include "platform/graphics/orientation.h"
#include "platform/streams/stream_reader.h"

namespace velk {
namespace {

constexpr size_t kSectorSize = 2048;
constexpr size_t kHeaderSize = 3 * kSectorSize;
constexpr size_t kImageCountOffset = 10;
constexpr size_t kRotationOffset = 3586;
constexpr size_t kFirstPreviewSector = 5;
constexpr size_t kBaseImageSector = 96;

constexpr unsigned kPreviewIndex = 0;
constexpr unsigned kBaseIndex = 2;
constexpr unsigned kLargestIndex = 5;

constexpr float kLumaWeights[] = {0.2125f, 0.7154f, 0.0721f};

// Index 0 gives 192 x 128, index 2 gives 768 x 512 and index 5 gives 6144 x 4096.
constexpr TSize SizeOfIndex(unsigned index) { return {192 << index, 128 << index}; }

bool IsOverviewPack(ByteView header) { return StartsWith(header, "PCD_OPA"); }
// An overview pack has its mark at the very start, an image pack at the start of the second
// sector.
bool IsPhotoCD(ByteView header) {
    return IsOverviewPack(header) || StartsWith(ByteReader(header).At(kSectorSize).Rest(), "PCD");
}

// Halves round up: 10 and 13 give 12. The sum is an int, so two samples of 255 do not overflow.
constexpr uint8_t Mean(int a, int b) { return static_cast<uint8_t>((a + b + 1) / 2); }

// From right to left, so that the two rows may be the same.
void WidenRow(ByteView source, ByteSpan target) {
    // The last sample serves as its own right neighbour: 10 20 becomes 10 15 20 20. The source
    // must not be empty.
    uint8_t right = source.back();
    for (size_t x = source.size(); x-- > 0;) {
        const uint8_t sample = source[x];
        target[2 * x + 1] = Mean(sample, right);
        target[2 * x] = right = sample;
    }
}

// Odd columns are means already, so they are taken anew from the four true samples around them.
void FillBetween(ByteView above, ByteView below, ByteSpan row) {
    for (size_t x = 0; x < row.size(); ++x) {
        // Taking the mean of two means would round twice: with 0 1 above and 0 0 below it gives 1,
        // while the four samples give (1 + 2) / 4 = 0. The last column is odd too, but has nothing
        // to its right and uses the two rows only.
        const bool amidFour = x % 2 == 1 && x + 1 < row.size();
        row[x] =
            amidFour ? (above[x - 1] + above[x + 1] + below[x - 1] + below[x + 1] + 2) / 4 : Mean(above[x], below[x]);
    }
}

}  // namespace

void UpsamplePCDPlane(TSize size, size_t rowDistance, ByteSpan plane) {
    if (size.IsEmpty()) return;
    const auto row = [&](int y) { return plane.subspan(y * rowDistance, 2 * size.Width); };
    const int last = 2 * size.Height - 1;
    // Bottom row first: row y moves to row 2y, which is never above it, so rows still to be read
    // are not overwritten.
    for (int y = size.Height - 1; y >= 0; --y) WidenRow(row(y).first(size.Width), row(2 * y));
    // The odd rows need both even neighbours in place. The last row has none below it and becomes
    // a copy: a height of 2 fills rows 0 and 2, then 1, then 3.
    for (int y = 1; y < last; y += 2) FillBetween(row(y - 1), row(y + 1), row(y));
    CopyBytes(row(last - 1), row(last));
}

// Luma and the two chroma components, each with room for the full size.
struct TPCDGraphic::Planes {
    // Members are initialized in the order of their declaration, so Width and Height must stay
    // ahead of Luma, and Luma ahead of the chroma planes that copy its size.
    explicit Planes(TSize size) : Width(size.Width), Height(size.Height), Luma(Width * Height), Chroma{Luma, Luma} {}

    ByteSpan Row(Bytes& plane, int y) const { return ByteSpan(plane).subspan(y * Width, Width); }

    size_t Width;
    int Height;
    Bytes Luma;
    std::array<Bytes, 2> Chroma;
};

bool TPCDGraphic::ProbeStream(TStream& stream) const {
    return stream.Left() > kHeaderSize && IsPhotoCD(stream.Peek(kHeaderSize));
}

bool TPCDGraphic::ReadImageInfo(TStream& stream, unsigned imageIndex) {
    // Resets ImageProperties, so that a header refused below leaves nothing from an earlier
    // picture.
    TPictureGraphic::ReadImageInfo(stream, imageIndex);
    StreamReader in(stream, kHeaderSize);
    const ByteView header = in.Take(kHeaderSize);
    if (!IsPhotoCD(header)) return false;

    const bool overview = IsOverviewPack(header);
    const unsigned index = overview ? kPreviewIndex : std::min(imageIndex, kLargestIndex);
    const uint8_t rotation = header[kRotationOffset] & 3;
    // This is the size after turning: index 2 with a rotation of 1 or 3 is reported as 512 x 768.
    const TSize size = rotation % 2 == 1 ? SizeOfIndex(index).Turned() : SizeOfIndex(index);
    ImageProperties = {.Width = size.Width,
                       .Height = size.Height,
                       .ColorScheme = schPhotoYCC,
                       .BitsPerSample = 8,
                       .SamplesPerPixel = 3,
                       .Compression = index > kBaseIndex ? TCompressionKind::PhotoCDHuffman : TCompressionKind::None,
                       .Overview = overview,
                       .Rotation = rotation,
                       .ImageCount = ByteReader(header).At(kImageCountOffset).U16BE()};
    return true;
}

void TPCDGraphic::LoadFromStream(TStream& stream) {
    // Larger indexes are marked as Huffman-coded, while ReadPlanes copies plain samples, so the
    // base size is the most that it can read.
    if (!BeginLoad(stream, kBaseIndex)) return;
    const TSize size = SizeOfIndex(ImageProperties.Overview ? kPreviewIndex : kBaseIndex);
    // Undoes the turned size from ReadImageInfo, because rows are read and converted unturned.
    ImageProperties.Width = size.Width;
    ImageProperties.Height = size.Height;
    SetColorLayouts({schBGR});
    ColorManager.SetChromaParameters(kLumaWeights, 2, 2);

    NextPhase(kLoadingData);
    Planes planes(size);
    ReadPlanes(stream, planes);

    NextPhase(kUpsampling);
    UpsampleChroma(planes);
    NextPhase(kTransferring);
    TransferPlanes(planes);
    // A half turn is not applied.
    if (ImageProperties.Rotation == 1) Reorient(*this, Orientation::TurnCounterClockwise);
    if (ImageProperties.Rotation == 3) Reorient(*this, Orientation::TurnClockwise);
    EndPhase();
}

void TPCDGraphic::ReadPlanes(TStream& stream, Planes& planes) {
    stream.SetPosition(BasePosition() +
                       kSectorSize * (ImageProperties.Overview ? kFirstPreviewSector : kBaseImageSector));
    StreamReader in(stream);
    for (int y = 0; y < ImageProperties.Height; y += 2) {
        ReportPercent(y * 100 / ImageProperties.Height);
        // Each group holds two luma rows, then one half-width row for each chroma plane: 2 * 768 +
        // 2 * 384 = 2304 bytes at the base size. Both possible heights are even, so y + 1 stays
        // inside. Chroma gathers in the top left quarter of its plane, where UpsamplePCDPlane
        // expects it.
        for (const int row : {y, y + 1}) CopyBytes(in.Take(planes.Width), planes.Row(planes.Luma, row));
        for (Bytes& chroma : planes.Chroma) CopyBytes(in.Take(planes.Width / 2), planes.Row(chroma, y / 2));
    }
}

void TPCDGraphic::UpsampleChroma(Planes& planes) {
    const TSize stored{static_cast<int>(planes.Width / 2), planes.Height / 2};
    for (size_t i = 0; i < planes.Chroma.size(); ++i) {
        ReportPercent(i == 0 ? 80 : 100);
        UpsamplePCDPlane(stored, planes.Width, planes.Chroma[i]);
    }
}

void TPCDGraphic::TransferPlanes(Planes& planes) {
    AllocateTarget();
    for (int y = 0; y < planes.Height; ++y) {
        // Separate planes go to the converter in the order of the scheme, luma first.
        const ByteView rows[] = {planes.Row(planes.Luma, y), planes.Row(planes.Chroma[0], y),
                                 planes.Row(planes.Chroma[1], y)};
        TransferRow(rows, y);
    }
}

}  // namespace velk
