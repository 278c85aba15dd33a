/*
 * Encodes, decodes and inspects JPEG files with libjpeg, and takes their marker segments apart or
 * builds them. MakeJpeg turns a picture and a recipe into a file; DecodeWithLibjpeg and CodingOf
 * both start from a LibjpegFile, which has already read the header. MarkersOf walks the segments
 * without libjpeg. ImageResource and ResourceSegments make Photoshop payloads, the latter as
 * markers of the kind that a recipe takes.
 */
#include "support/jpeg_files.h"

#include <cctype>
#include <cstdio>
#include <ostream>

#include <jpeglib.h>

#include "core/metadata/photoshop_resource.h"
#include "platform/base/byte_reader.h"
#include "platform/base/byte_writer.h"
#include "support/files.h"

namespace velk {
namespace {

// A file whose header libjpeg has read.
struct LibjpegFile {
    // jpeg_mem_src keeps a pointer to the bytes, so they must outlive this object. The standard
    // error manager exits the process on a fatal error, so the file has to be one that libjpeg can
    // read.
    explicit LibjpegFile(ByteView file) {
        jpeg_create_decompress(&Jpeg);
        jpeg_mem_src(&Jpeg, file.data(), file.size());
        jpeg_read_header(&Jpeg, TRUE);
    }
    // Jpeg.err points at this object's own Errors, so a copy would refer to the error manager of
    // another object.
    LibjpegFile(const LibjpegFile&) = delete;
    LibjpegFile& operator=(const LibjpegFile&) = delete;
    ~LibjpegFile() { jpeg_destroy_decompress(&Jpeg); }

    jpeg_error_mgr Errors{};
    jpeg_decompress_struct Jpeg{.err = jpeg_std_error(&Errors)};
};

}  // namespace

Bytes MakeJpeg(const Picture& picture, const JpegRecipe& recipe) {
    // Indexed by JpegRecipe::Coding, so the order must follow that enum.
    constexpr J_COLOR_SPACE kStored[] = {JCS_YCbCr, JCS_GRAYSCALE, JCS_RGB, JCS_CMYK, JCS_YCCK, JCS_UNKNOWN};
    const bool hasInks = recipe.Coding == JpegRecipe::Cmyk || recipe.Coding == JpegRecipe::Ycck;
    const bool hasTwo = recipe.Coding == JpegRecipe::TwoChannels;
    jpeg_error_mgr errors{};
    jpeg_compress_struct jpeg{.err = jpeg_std_error(&errors)};
    jpeg_create_compress(&jpeg);
    unsigned char* memory = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&jpeg, &memory, &size);

    jpeg.image_width = picture.Size.Width;
    jpeg.image_height = picture.Size.Height;
    jpeg.input_components = hasTwo ? 2 : 4;
    jpeg.in_color_space = hasTwo ? JCS_UNKNOWN : hasInks ? JCS_CMYK : JCS_EXT_RGBX;
    // The defaults depend on the input colour space set above and overwrite the settings made
    // below. Sampling likewise comes after jpeg_set_colorspace, which resets the factors.
    jpeg_set_defaults(&jpeg);
    jpeg_set_colorspace(&jpeg, kStored[recipe.Coding]);
    jpeg_set_quality(&jpeg, 98, TRUE);
    // For YCbCr, factors of 2 here against 1 for the two colour components halve the colour
    // resolution both ways.
    jpeg.comp_info[0].h_samp_factor = jpeg.comp_info[0].v_samp_factor = recipe.Subsampled ? 2 : 1;
    jpeg.density_unit = recipe.DensityUnit;
    jpeg.X_density = jpeg.Y_density = recipe.Density;
    if (recipe.Progressive) jpeg_simple_progression(&jpeg);

    jpeg_start_compress(&jpeg, TRUE);
    // libjpeg accepts extra markers only between the start of compression and the first scanline.
    for (const auto& [type, payload] : recipe.Markers) jpeg_write_marker(&jpeg, type, payload.data(), payload.size());
    Bytes row(4 * picture.Size.Width, 255);
    for (int y = 0; y < picture.Size.Height; ++y) {
        for (int x = 0; x < picture.Size.Width; ++x) {
            const Bgr color = picture.At(x, y);
            // The fields are filled by position, so the bytes lie as R, G, B, 255. Read as
            // inverted CMYK, that is the colour without black. With two channels only the first
            // half of the row is used: the first pixel gets R and G, the second gets B and 255 of
            // the same picture pixel.
            ViewAs<Bgra>(ByteSpan(row))[x] = {color.R, color.G, color.B, 255};
        }
        JSAMPROW samples = row.data();
        jpeg_write_scanlines(&jpeg, &samples, 1);
    }
    jpeg_finish_compress(&jpeg);
    jpeg_destroy_compress(&jpeg);
    // libjpeg allocated the buffer with malloc and leaves it to the caller; it is freed once the
    // returned vector has copied it.
    const std::unique_ptr<unsigned char, decltype(&free)> owner(memory, free);
    return {memory, memory + size};
}

Picture DecodeWithLibjpeg(ByteView file) {
    LibjpegFile reader(file);
    jpeg_decompress_struct& jpeg = reader.Jpeg;
    if (jpeg.num_components != 4) jpeg.out_color_space = JCS_EXT_RGBX;
    jpeg_start_decompress(&jpeg);

    Picture picture{.Size = {static_cast<int>(jpeg.output_width), static_cast<int>(jpeg.output_height)}};
    std::vector<std::array<uint8_t, 4>> row(jpeg.output_width);
    while (jpeg.output_scanline < jpeg.output_height) {
        JSAMPROW samples = row.front().data();
        jpeg_read_scanlines(&jpeg, &samples, 1);
        // For four components these are inverted inks, scaled by inverted black: 200 with a k of
        // 128 gives 200 * 128 / 255 = 100. Otherwise k is the filler byte of RGBX, and 255 there
        // leaves the colour as it is.
        for (const auto& [r, g, b, k] : row) picture.Pixels.push_back(MakeRGB(r * k / 255, g * k / 255, b * k / 255));
    }
    return picture;
}

JpegCoding CodingOf(ByteView file) {
    const LibjpegFile reader(file);
    const jpeg_decompress_struct& jpeg = reader.Jpeg;
    JpegCoding coding{.FirstLuminanceQuantizer = jpeg.quant_tbl_ptrs[0]->quantval[0]};
    for (const jpeg_component_info& component : std::span(jpeg.comp_info, jpeg.num_components))
        coding.Sampling.push_back({component.h_samp_factor, component.v_samp_factor});
    return coding;
}

void PrintTo(const TMarkerList::Marker& marker, std::ostream* out) {
    std::string start(AsText(marker.Payload.size() > 8 ? ByteView(marker.Payload).first(8) : marker.Payload));
    // An APP1 payload of 20 bytes that starts with "Exif", two NULs and "II" prints as FFe1 of 20
    // bytes "Exif..II".
    std::ranges::replace_if(
        start, [](char c) { return std::isprint(static_cast<unsigned char>(c)) == 0; }, '.');
    *out << std::hex << "FF" << int{marker.Type} << std::dec << " of " << marker.Payload.size() << " bytes \"" << start
         << '"';
}

std::vector<TMarkerList::Marker> MarkersOf(ByteView file) {
    constexpr uint8_t kStartOfScan = 0xDA;
    std::vector<TMarkerList::Marker> markers;
    ByteReader in = ByteReader(file).At(2);
    for (uint8_t type; (type = in.Take(2)[1]) != kStartOfScan;) {
        // The stored length counts its own two bytes: 16 means a payload of 14. The walk expects
        // every segment before the scan to have a length, with no fill bytes between segments.
        const ByteView payload = in.Take(in.U16BE() - 2);
        if (type >= kMarkerApp0) markers.push_back({type, ToBytes(payload)});
    }
    return markers;
}

Bytes ImageResource(uint16_t id, ByteView data) {
    ByteWriter resource;
    // The second 16-bit zero stands for the empty name. The size is that of the data without
    // padding: 3 bytes are recorded as 3, though a fourth follows.
    resource.Text(kResourceSignature).U16BE(id).U16BE(0).U32BE(static_cast<uint32_t>(data.size())).Append(data);
    return resource.AlignTo(2).Finish();
}

std::vector<TMarkerList::Marker> ResourceSegments(ByteView block, size_t room) {
    std::vector<TMarkerList::Marker> segments;
    // The block must begin with the head, and room must be above zero or the loop would not
    // advance. With a room of 100, 250 bytes of resources make segments of 100, 100 and 50; a bare
    // head makes none.
    for (ByteView rest = block.subspan(kPhotoshopHead.size()); !rest.empty();) {
        const size_t size = std::min(room, rest.size());
        segments.push_back({kMarkerApp13, Join({BytesOf(kPhotoshopHead), ToBytes(rest.first(size))})});
        rest = rest.subspan(size);
    }
    return segments;
}

}  // namespace velk
