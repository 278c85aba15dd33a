/*
 * Assembles PNG files chunk by chunk, takes them apart again, and lets libpng write and decode
 * files for comparison with TPngPicture. Both libpng functions work on memory streams reached
 * through libpng's I/O pointer and turn its errors into C++ exceptions. Chunk computes a correct
 * CRC for whatever it is given, so a test that wants a bad one has to damage the result.
 */
#include "picture/png/png_fixtures.h"

#include <png.h>
#include <zlib.h>

#include <random>

#include "platform/base/byte_writer.h"

namespace velk::png_test {
namespace {

// PngFile and ChunksOf read this. A namespace-scope constant in another source file must not call
// them, because C++ does not fix which of the two would be initialized first.
const Bytes kSignature = {137, 80, 78, 71, 13, 10, 26, 10};

// An error handler must not return to libpng. Throwing unwinds through the ScopeExit guards, which
// free the libpng structures.
[[noreturn]] void ThrowFromLibpng(png_structp, png_const_charp message) { throw std::runtime_error(message); }

TMemoryStream& StreamOf(png_structp png) { return *static_cast<TMemoryStream*>(png_get_io_ptr(png)); }

}  // namespace

Bytes Chunk(std::string_view type, const Bytes& data) {
    const Bytes body = Join({BytesOf(type), data});
    // The length counts the data alone, while the CRC covers type and data. A chunk without data,
    // such as IEND, therefore takes 4 + 4 + 4 = 12 bytes.
    return ByteWriter().U32BE(data.size()).Append(body).U32BE(crc32(0, body.data(), body.size())).Finish();
}

Bytes Ihdr(TSize size, uint8_t depth, PngColorType type, uint8_t interlace) {
    const Bytes sides = ByteWriter().U32BE(size.Width).U32BE(size.Height).Finish();
    // The two zeros are the compression and filter methods. With 8 bytes for the sides this makes
    // the 13 bytes an IHDR holds.
    return Chunk("IHDR", Join({sides, {depth, static_cast<uint8_t>(type), 0, 0, interlace}}));
}

Bytes Gama(uint32_t value) { return Chunk("gAMA", ByteWriter().U32BE(value).Finish()); }

Bytes Idat(const Bytes& rows) { return Chunk("IDAT", Deflated(rows)); }

Bytes PngFile(std::initializer_list<Bytes> chunks) { return Join({kSignature, Join(chunks), Chunk("IEND")}); }

std::vector<ChunkInFile> ChunksOf(const Bytes& file) {
    std::vector<ChunkInFile> chunks;
    // Skip(4) passes over the CRC without comparing it.
    for (ByteReader in = ByteReader(file).At(kSignature.size()); in.Left() != 0; in.Skip(4)) {
        const uint32_t length = in.U32BE();
        chunks.push_back({std::string(AsText(in.Take(4))), ToBytes(in.Take(length))});
    }
    return chunks;
}

std::unique_ptr<TPngPicture> Opened(const Bytes& file) {
    auto picture = std::make_unique<TPngPicture>();
    TMemoryViewStream stream(file);
    picture->LoadFromStream(stream);
    return picture;
}

Bytes Saved(TPngPicture& picture) {
    TMemoryStream stream;
    picture.SaveToStream(stream);
    return stream.Release();
}

Picture DrawnOver(Picture background, const TPngPicture& picture, TRect area) {
    TBitmap bitmap = BitmapOf(background);
    TCanvas(bitmap).StretchDraw(area, picture);
    return PictureOf(bitmap);
}

Bytes NoiseFromLibpng(TSize size, uint8_t depth, PngColorType type, bool interlaced, int filters) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, ThrowFromLibpng, nullptr);
    png_infop info = png_create_info_struct(png);
    const ScopeExit destroy([&] { png_destroy_write_struct(&png, &info); });
    TMemoryStream file;
    const auto write = [](png_structp self, png_bytep data, size_t count) { StreamOf(self).Write({data, count}); };
    png_set_write_fn(png, &file, write, [](png_structp) {});
    png_set_IHDR(png, info, size.Width, size.Height, depth, static_cast<int>(type), interlaced, 0, 0);
    png_set_filter(png, 0, filters);

    // Seeding with the depth makes the noise repeatable: the same arguments give the same file.
    std::mt19937 random(depth);
    const auto noise = [&](size_t count) {
        Bytes bytes(count);
        std::ranges::generate(bytes, [&] { return static_cast<uint8_t>(random()); });
        return bytes;
    };
    // 1 << depth entries cover whatever index random samples of that depth can form. libpng copies
    // the palette, so the temporary may end with this statement.
    if (type == Palette) png_set_PLTE(png, info, reinterpret_cast<png_colorp>(noise(3 * 256).data()), 1 << depth);
    // The row size is known to libpng only after png_set_IHDR.
    const size_t rowBytes = png_get_rowbytes(png, info);
    Bytes samples = noise(rowBytes * size.Height);
    std::vector<png_bytep> rows;
    // libpng keeps these pointers instead of the samples, so both vectors have to live until
    // png_write_png is done.
    for (int y = 0; y < size.Height; ++y) rows.push_back(&samples[y * rowBytes]);
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    return file.Release();
}

Picture DecodedByLibpng(const Bytes& file) {
    // Warnings throw as well, so a file that libpng merely grumbles about fails the test.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, ThrowFromLibpng, ThrowFromLibpng);
    png_infop info = png_create_info_struct(png);
    const ScopeExit destroy([&] { png_destroy_read_struct(&png, &info, nullptr); });
    TMemoryStream stream(file);
    png_set_read_fn(png, &stream, [](png_structp self, png_bytep data, size_t count) {
        StreamOf(self).ReadBuffer({data, count});
    });
    // These transforms leave 8-bit RGB, with a fourth channel if the file has alpha or a tRNS
    // chunk. Of 16-bit samples the high byte remains.
    png_read_png(png, info, PNG_TRANSFORM_EXPAND | PNG_TRANSFORM_STRIP_16 | PNG_TRANSFORM_GRAY_TO_RGB, nullptr);

    Picture picture{
        {static_cast<int>(png_get_image_width(png, info)), static_cast<int>(png_get_image_height(png, info))}};
    const int channels = png_get_channels(png, info);
    for (const png_bytep row : std::span(png_get_rows(png, info), picture.Size.Height)) {
        for (png_bytep pixel = row; pixel < row + channels * picture.Size.Width; pixel += channels) {
            const int alpha = channels == 4 ? pixel[3] : 255;
            // Alpha 255 returns the sample and alpha 0 gives 255. For sample 200 at alpha 128 it
            // is (25,600 + 32,385 + 255) / 256 = 227.
            const auto level = [&](int i) { return (pixel[i] * alpha + 255 * (255 - alpha) + 255) / 256; };
            picture.Pixels.push_back(MakeRGB(level(0), level(1), level(2)));
        }
    }
    return picture;
}

}  // namespace velk::png_test
