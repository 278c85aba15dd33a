/*
 * Encodes a bitmap as a JPEG file, with settings and markers from the parameter record.
 * WriteJpegStream keeps to the order that the library demands: destination, settings, start of
 * compression, markers, rows, finish. Pixels arrive as BGR rows; for the two ink colour spaces
 * WriteRows turns them into CMYK first, and for the others the library converts them itself. An
 * abort between rows leaves the file unfinished.
 */
#include "codecs/jpeg/jpeg_writer.h"

#include "codecs/jpeg/jpeg_library.h"
#include "core/metadata/icc_profile.h"
#include "core/params/settings.h"
#include "core/pixels/convert_color.h"

namespace velk {
namespace {

constexpr int kDotsPerInch = 1;

J_COLOR_SPACE StoredColorSpace(TJpegColorSpace colorSpace) {
    switch (colorSpace) {
        case TJpegColorSpace::Gray: return JCS_GRAYSCALE;
        case TJpegColorSpace::YCbCr: return JCS_YCbCr;
        case TJpegColorSpace::Cmyk: return JCS_CMYK;
        case TJpegColorSpace::Ycck: return JCS_YCCK;
        default: return JCS_RGB;
    }
}

void SetUpColors(JpegCompressor& jpeg, const TImageParams& params) {
    const J_COLOR_SPACE stored = StoredColorSpace(params.JpegColorSpace);
    const bool hasInks = stored == JCS_CMYK || stored == JCS_YCCK;
    jpeg.in_color_space = hasInks ? JCS_CMYK : JCS_EXT_BGR;
    jpeg.input_components = hasInks ? 4 : 3;
    // The defaults depend on in_color_space and bring a stored colour space of their own, which
    // the next call replaces.
    jpeg_set_defaults(&jpeg);
    jpeg_set_colorspace(&jpeg, stored);

    // jpeg_set_colorspace turns the JFIF header off for CMYK, and the resolution is kept in that
    // header.
    if (stored == JCS_CMYK) jpeg.write_JFIF_header = TRUE;
    // A value above None keeps the sampling that the library has just set.
    if (stored != JCS_YCbCr || params.JpegChromaSubsampling > TJpegSubsampling::None) return;
    // The chroma factors stay at 1, so luma factors of 2 and 1 halve the colour across only, and 2
    // and 2 halve it both ways.
    jpeg.comp_info[0].h_samp_factor = params.JpegChromaSubsampling == TJpegSubsampling::None ? 1 : 2;
    jpeg.comp_info[0].v_samp_factor = params.JpegChromaSubsampling == TJpegSubsampling::TwoByTwo ? 2 : 1;
}

void SetUp(JpegCompressor& jpeg, TSize size, const TImageParams& params) {
    jpeg.image_width = size.Width;
    jpeg.image_height = size.Height;
    // Comes before the settings below, because jpeg_set_defaults inside it would reset the
    // resolution, quality and smoothing.
    SetUpColors(jpeg, params);
    jpeg.density_unit = kDotsPerInch;
    jpeg.X_density = static_cast<uint16_t>(params.DpiX != 0 ? params.DpiX : DefaultDpiX);
    jpeg.Y_density = static_cast<uint16_t>(params.DpiY != 0 ? params.DpiY : DefaultDpiY);
    jpeg.dct_method = DctMethodOf(params.JpegDCTMethod);
    jpeg.optimize_coding = params.JpegOptimalHuffman;
    jpeg.smoothing_factor = params.JpegSmooth;
    jpeg_set_quality(&jpeg, params.JpegQuality, TRUE);
    // The scan list is built from the stored colour space, so that must be final by now.
    if (params.JpegProgressive) jpeg_simple_progression(&jpeg);
}

// The profile's header is in its first piece.
bool ProfileFits(const TMarkerList& markers, J_COLOR_SPACE stored) {
    const bool hasInks = stored == JCS_CMYK || stored == JCS_YCCK;
    const std::string_view model = stored == JCS_GRAYSCALE ? kIccGray : hasInks ? kIccCmyk : kIccRgb;
    for (const auto& [type, payload] : markers) {
        const std::optional<IccChunk> chunk = type == kMarkerApp2 ? ParseIccChunk(payload) : std::nullopt;
        if (chunk && chunk->Sequence == 1) return ProfileFitsModel(chunk->Data, model);
    }
    // No first piece means no header to judge, so nothing is held back.
    return true;
}

void WriteMarkers(JpegCompressor& jpeg, TMarkerList& markers) {
    markers.SortMarkers();
    const bool profileFits = ProfileFits(markers, jpeg.jpeg_color_space);
    for (const auto& [type, payload] : markers) {
        // An APP14 marker says how the colours are coded, and only the library's own is true of this file.
        if (type == kMarkerApp14) continue;
        // All pieces of an unfitting profile go, while other APP2 segments stay.
        if (!profileFits && type == kMarkerApp2 && ParseIccChunk(payload)) continue;
        jpeg_write_marker(&jpeg, type, payload.data(), payload.size());
    }
}

void WriteRows(JpegCompressor& jpeg, const TImageContainer& bitmap, TProgressRecord& progress) {
    std::vector<Bgr> converted;
    Bytes inks(jpeg.in_color_space == JCS_CMYK ? size_t{4} * bitmap.GetWidth() : 0);
    progress.Start(bitmap.GetHeight());
    for (int y = 0; y < bitmap.GetHeight() && !progress.Aborted(); ++y) {
        ByteView row = ViewAs<uint8_t>(bitmap.RowAsRGB(y, converted));
        if (!inks.empty()) {
            ConvertColorProc(row, RowKind::Bgr, inks, RowKind::InvertedCmyk, bitmap.GetWidth(), nullptr);
            row = inks;
        }
        // The library's signature asks for writable rows, though it only reads them.
        auto* samples = const_cast<JSAMPROW>(row.data());
        progress.Advance(jpeg_write_scanlines(&jpeg, &samples, 1));
    }
}

}  // namespace

void WriteJpegStream(TStream& stream, const TImageContainer& bitmap, TImageParams& params, TProgressRecord& progress) {
    if (bitmap.IsEmpty()) progress.Abort();
    if (progress.Aborted()) return;
    JpegCompressor jpeg(progress.AbortFlag);
    JpegStreamDest(jpeg, stream);
    SetUp(jpeg, bitmap.GetSize(), params);
    jpeg_start_compress(&jpeg, TRUE);
    WriteMarkers(jpeg, params.JpegMarkerList);
    WriteRows(jpeg, bitmap, progress);
    // The library treats finishing with rows missing as an error.
    if (!progress.Aborted()) jpeg_finish_compress(&jpeg);
}

}  // namespace velk
