/*
 * Works out how many bytes the rows of a PNG picture take, for the whole picture and for the
 * sweeps of an interlaced one. The samples of a pixel and the bit depth give a row's length, and
 * the row geometry and the inflated size build on that. An unknown colour type counts as zero
 * samples, so HasKnownLayout has to hold before the sizes mean anything.
 */
#include "picture/png/png_format.h"

#include "platform/graphics/packed_rows.h"

namespace velk {
namespace {

constexpr PngPass kSinglePass[] = {{}};
constexpr PngPass kAdam7Passes[] = {
    {.Rows = {0, 8}, .Columns = {0, 8}}, {.Rows = {0, 8}, .Columns = {4, 8}}, {.Rows = {4, 8}, .Columns = {0, 4}},
    {.Rows = {0, 4}, .Columns = {2, 4}}, {.Rows = {2, 4}, .Columns = {0, 2}}, {.Rows = {0, 2}, .Columns = {1, 2}},
    {.Rows = {1, 2}, .Columns = {0, 1}},
};

unsigned SamplesPerPixel(PngColorType type) {
    switch (type) {
        case PngColorType::Gray:
        case PngColorType::Palette: return 1;
        case PngColorType::GrayAlpha: return 2;
        case PngColorType::Rgb: return 3;
        case PngColorType::Rgba: return 4;
    }
    return 0;
}

}  // namespace

bool PngHeader::HasKnownLayout() const {
    const unsigned samples = SamplesPerPixel(ColorType);
    // Depths below a byte exist just for pixels of one sample: gray has 1 to 16 bits, a palette
    // index 1 to 8, the others 8 or 16.
    const unsigned least = samples == 1 ? 1 : 8, most = ColorType == PngColorType::Palette ? 8 : 16;
    return samples != 0 && std::has_single_bit(BitDepth) && BitDepth >= least && BitDepth <= most;
}

size_t PngRowBytes(const PngHeader& header, size_t pixels) {
    return PackedRowBytes(pixels, header.BitDepth * SamplesPerPixel(header.ColorType));
}

PngRowGeometry RowGeometry(const PngHeader& header) {
    return {.RowLength = PngRowBytes(header, header.Width), .FilterOffset = PngRowBytes(header, 1)};
}

std::span<const PngPass> PassesOf(PngInterlace interlace) {
    if (interlace == PngInterlace::Adam7) return kAdam7Passes;
    return kSinglePass;
}

uint64_t FilteredSize(const PngHeader& header, PngInterlace interlace) {
    uint64_t size = 0;
    for (const PngPass& pass : PassesOf(interlace)) {
        const uint64_t length = PngRowBytes(header, pass.Columns.CountIn(header.Size().Width));
        // A pass without columns has no filter bytes either. An interlaced 8-bit gray picture of 1
        // by 1 takes 2 bytes: the first pass gives (1 + 1) * 1, and the others lack columns or
        // rows.
        if (length != 0) size += (length + 1) * pass.Rows.CountIn(header.Size().Height);
    }
    return size;
}

}  // namespace velk
