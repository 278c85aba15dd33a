/*
 * Does the loads and saves of the comparison with libjpeg, libpng and libtiff called directly. A
 * load opens the file, reads its size, makes an Image of that size and decodes straight into its
 * unpadded rows; a save goes the other way. Own holds the file or TIFF handle for the length of
 * the call, and the codec's own state is released before that handle closes. The order of the
 * setup calls is the libraries' own and is not free to change.
 */
#include "bench/peers.h"

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include <cstdio>

namespace bench::peer {
namespace {

constexpr int kJpegQuality = 85;
constexpr int kPngLevel = 7;

// Throws on null before anything is owned, so callers can use the result untested. Result lets one
// template serve fclose, which returns an int, and TIFFClose, which returns nothing.
template <class File, class Result>
auto Own(File* file, Result (*close)(File*)) {
    Check(file != nullptr);
    return std::unique_ptr<File, Result (*)(File*)>(file, close);
}

auto Open(const std::string& file, const char* mode) { return Own(std::fopen(file.c_str(), mode), std::fclose); }

}  // namespace

Image LoadJpeg(const std::string& file, int reduction) {
    const auto input = Open(file, "rb");
    jpeg_error_mgr errors;
    // The standard handler prints a fatal libjpeg error and ends the process, so such an error
    // does not come back here as an exception.
    jpeg_decompress_struct jpeg{.err = jpeg_std_error(&errors)};
    jpeg_create_decompress(&jpeg);
    jpeg_stdio_src(&jpeg, input.get());
    jpeg_read_header(&jpeg, TRUE);
    // Has to follow jpeg_read_header, which resets the scale to 1/1. A reduction of 8 turns 3072 x
    // 2048 into 384 x 256, and the output size is known only once decompression has started.
    jpeg.scale_denom = reduction;
    jpeg_start_decompress(&jpeg);
    Image image(jpeg.output_width, jpeg.output_height);
    for (int y = 0; y < image.Height; ++y) {
        JSAMPROW row = image.Row(y).data();
        jpeg_read_scanlines(&jpeg, &row, 1);
    }
    jpeg_destroy_decompress(&jpeg);
    return image;
}

Image LoadPng(const std::string& file) {
    png_image png{.version = PNG_IMAGE_VERSION};
    Check(png_image_begin_read_from_file(&png, file.c_str()));
    // Set after the header is read, as that step stores the file's own format here. The row stride
    // of 0 below means rows without gaps, as Image keeps them.
    png.format = PNG_FORMAT_RGB;
    Image image(png.width, png.height);
    Check(png_image_finish_read(&png, nullptr, image.Samples.get(), 0, nullptr));
    return image;
}

Image LoadTiff(const std::string& file) {
    const auto tiff = Own(TIFFOpen(file.c_str(), "r"), TIFFClose);
    uint32_t width = 0, height = 0, rowsPerStrip = 0;
    TIFFGetField(tiff.get(), TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff.get(), TIFFTAG_IMAGELENGTH, &height);
    TIFFGetField(tiff.get(), TIFFTAG_ROWSPERSTRIP, &rowsPerStrip);
    Image image(width, height);
    // Decodes a whole strip at a time into the rows from y on, which works because an Image's rows
    // lie end to end. The size of -1 asks for the full strip. With the 16 rows that SaveTiff sets,
    // 2048 rows make 128 strips.
    for (uint32_t y = 0; y < height; y += rowsPerStrip)
        Check(TIFFReadEncodedStrip(tiff.get(), y / rowsPerStrip, image.Row(y).data(), -1) > 0);
    return image;
}

void SaveJpeg(const Image& image, const std::string& file, const JpegOptions& options) {
    const auto output = Open(file, "wb");
    jpeg_error_mgr errors;
    jpeg_compress_struct jpeg{.err = jpeg_std_error(&errors)};
    jpeg_create_compress(&jpeg);
    jpeg_stdio_dest(&jpeg, output.get());
    jpeg.image_width = image.Width;
    jpeg.image_height = image.Height;
    jpeg.input_components = 3;
    jpeg.in_color_space = JCS_RGB;
    // Reads in_color_space, so that is set first, and resets the other settings, so quality,
    // sampling and progression come after.
    jpeg_set_defaults(&jpeg);
    jpeg_set_quality(&jpeg, kJpegQuality, TRUE);
    jpeg.optimize_coding = TRUE;
    // Twice the samples in both directions for brightness, against the default of 1 for the two
    // colour channels, halves the colour's width and height. With 1 all channels are kept in full.
    jpeg.comp_info[0].h_samp_factor = jpeg.comp_info[0].v_samp_factor = options.Subsampled ? 2 : 1;
    if (options.Progressive) jpeg_simple_progression(&jpeg);
    jpeg_start_compress(&jpeg, TRUE);
    // A marker may be written only between the start of compression and the first row. APP1 is
    // where readers look for EXIF.
    if (!options.Exif.empty())
        jpeg_write_marker(&jpeg, JPEG_APP0 + 1, reinterpret_cast<const JOCTET*>(options.Exif.data()),
                          options.Exif.size());
    for (int y = 0; y < image.Height; ++y) {
        JSAMPROW row = image.Row(y).data();
        jpeg_write_scanlines(&jpeg, &row, 1);
    }
    jpeg_finish_compress(&jpeg);
    jpeg_destroy_compress(&jpeg);
}

void SavePng(const Image& image, const std::string& file) {
    const auto output = Open(file, "wb");
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, output.get());
    png_set_compression_level(png, kPngLevel);
    png_set_IHDR(png, info, image.Width, image.Height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < image.Height; ++y) png_write_row(png, image.Row(y).data());
    png_write_end(png, info);
    // The FILE stays open until output goes out of scope, after the last bytes were written.
    png_destroy_write_struct(&png, &info);
}

void SaveTiff(const Image& image, const std::string& file) {
    const auto tiff = Own(TIFFOpen(file.c_str(), "w"), TIFFClose);
    // TIFFSetField takes its value as a variable argument and reads 16-bit tags as int, so a plain
    // int suits both those and the 32-bit ones.
    const std::pair<uint32_t, int> fields[] = {
        {TIFFTAG_IMAGEWIDTH, image.Width},
        {TIFFTAG_IMAGELENGTH, image.Height},
        {TIFFTAG_BITSPERSAMPLE, 8},
        {TIFFTAG_SAMPLESPERPIXEL, 3},
        {TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB},
        {TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG},
        {TIFFTAG_COMPRESSION, COMPRESSION_LZW},
        {TIFFTAG_ROWSPERSTRIP, 16},
    };
    // The layout and the compression must be known before the first row is written.
    for (const auto& [tag, value] : fields) TIFFSetField(tiff.get(), tag, value);
    for (int y = 0; y < image.Height; ++y) Check(TIFFWriteScanline(tiff.get(), image.Row(y).data(), y, 0) > 0);
}

}  // namespace bench::peer
