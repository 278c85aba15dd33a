/*
 * Decodes a JPEG stream into a bitmap and fills the parameter record on the way. ReadJpegStream
 * may first try for an EXIF thumbnail with a preview read; otherwise ReadPicture finds the start,
 * loads the colour profile and calls Decode, which reads the header, describes it and decodes the
 * rows with one decompressor. The record is input as well as output: its Width and Height are the
 * wanted box until Describe replaces them with the frame's size. Metadata is parsed last, from the
 * markers that Decode has collected.
 */
#include "codecs/jpeg/jpeg_reader.h"

#include "codecs/jpeg/jpeg_library.h"
#include "codecs/jpeg/jpeg_metadata.h"
#include "core/pixels/convert_color.h"
#include "core/pixels/turns.h"

namespace velk {
namespace {

constexpr int kDotsPerCentimetre = 2;

struct ColorFacts {
    J_COLOR_SPACE InFile;
    TJpegColorSpace Reported;
    int Samples;
    TPixelFormatKind NativeFormat;
};

constexpr ColorFacts kColorSpaces[] = {
    {JCS_GRAYSCALE, TJpegColorSpace::Gray, 1, px8Gray}, {JCS_RGB, TJpegColorSpace::Rgb, 3, pxRGB24},
    {JCS_YCbCr, TJpegColorSpace::YCbCr, 3, pxRGB24},    {JCS_CMYK, TJpegColorSpace::Cmyk, 4, pxCMYK},
    {JCS_YCCK, TJpegColorSpace::Ycck, 4, pxCMYK},
};

// Null for a colour space outside the table: Describe then leaves the record's colour fields
// alone, and ChooseOutput throws.
const ColorFacts* FactsOf(const JpegDecompressor& jpeg) {
    const ColorFacts* facts = std::ranges::find(kColorSpaces, jpeg.jpeg_color_space, &ColorFacts::InFile);
    return facts != std::end(kColorSpaces) ? facts : nullptr;
}

// Picks the strongest reduction that leaves at least one side as long as asked, which is enough to
// fit the picture into the box without enlarging it. A 4000 by 3000 frame and a 160 by 400 box
// give 8, as 4000 / 8 is 500. Fixed scale codes count powers of two from 1, so code 3 gives 1 <<
// 2, or 4.
int ScaleDenominator(TSize frame, const TImageParams& params) {
    if (params.JpegScale > TScaleCode::Eighth) return 1;
    if (params.JpegScale != TScaleCode::Automatic) return 1 << (static_cast<int>(params.JpegScale) - 1);
    if (params.Width < 1 || params.Height < 1) return 1;
    for (const int denominator : {8, 4, 2})
        if (frame.Width / denominator >= params.Width || frame.Height / denominator >= params.Height)
            return denominator;
    return 1;
}

void ReadHeader(JpegDecompressor& jpeg, TStream& stream, TStream* tablesStream) {
    if (tablesStream != nullptr && tablesStream != &stream) {
        JpegStreamSource(jpeg, *tablesStream);
        // FALSE lets a datastream without a picture pass. Its tables stay in the decompressor for
        // the picture that follows.
        jpeg_read_header(&jpeg, FALSE);
    }
    JpegStreamSource(jpeg, stream);
    jpeg.SaveAllMarkers();
    jpeg_read_header(&jpeg, TRUE);
}

void Describe(const JpegDecompressor& jpeg, TImageParams& params) {
    params.BitsPerSample = 8;
    if (const ColorFacts* facts = FactsOf(jpeg)) {
        params.JpegColorSpace = facts->Reported;
        params.SamplesPerPixel = facts->Samples;
    }
    if (jpeg.density_unit <= kDotsPerCentimetre) {
        // 118 dots per centimetre become 299.72, which rounds to 300. Unit 0 states only a ratio,
        // and its numbers are taken over as they are.
        const double unitsPerInch = jpeg.density_unit == kDotsPerCentimetre ? 2.54 : 1;
        params.SetDpiX(Round(jpeg.X_density * unitsPerInch));
        params.SetDpiY(Round(jpeg.Y_density * unitsPerInch));
    }
    params.LastPalette.clear();
    params.JpegProgressive = jpeg.progressive_mode != FALSE;

    const TSize frame{static_cast<int>(jpeg.image_width), static_cast<int>(jpeg.image_height)};
    // Must run before the next two lines, which overwrite the wanted box that it reads.
    params.JpegScaleUsed = ScaleDenominator(frame, params);
    params.Width = params.OriginalWidth = frame.Width;
    params.Height = params.OriginalHeight = frame.Height;
}

// Has the library deliver what the container stores, so that it decodes straight into the rows.
TPixelFormatKind ChooseOutput(JpegDecompressor& jpeg, const TImageParams& params, const JpegReadOptions& options) {
    const ColorFacts* facts = FactsOf(jpeg);
    Require(facts != nullptr, "unknown JPEG colour space");
    const TPixelFormatKind format = options.NativeFormat && !options.RawYCbCr ? facts->NativeFormat : pxRGB24;
    const J_COLOR_SPACE unconverted = facts->InFile == JCS_RGB ? JCS_RGB : JCS_YCbCr;
    // Unless raw samples are wanted, CMYK and YCCK files both come out as CMYK, since the library
    // does not convert them to BGR. DecodeRows does that step itself.
    jpeg.out_color_space = options.RawYCbCr                ? unconverted
                           : facts->NativeFormat == pxCMYK ? JCS_CMYK
                           : format == px8Gray             ? JCS_GRAYSCALE
                                                           : JCS_EXT_BGR;
    jpeg.dct_method = DctMethodOf(params.JpegDCTMethod);
    jpeg.scale_num = 1;
    jpeg.scale_denom = params.JpegScaleUsed;
    // Works out output_width and output_height from the scale now, because the bitmap is set up
    // before decompression starts.
    jpeg_calc_output_dimensions(&jpeg);
    return format;
}

void ReadRow(JpegDecompressor& jpeg, ByteSpan row) {
    JSAMPROW samples = row.data();
    Require(jpeg_read_scanlines(&jpeg, &samples, 1) == 1, "JPEG data ends early");
}

void DecodeRows(JpegDecompressor& jpeg, TImageContainer& bitmap, TImageParams& params, TProgressRecord& progress,
                const JpegReadOptions& options) {
    Require(uint64_t{jpeg.image_width} * jpeg.image_height <= options.MaxPixels, "JPEG picture too large");
    const TPixelFormatKind format = ChooseOutput(jpeg, params, options);
    params.Width = static_cast<int>(jpeg.output_width);
    params.Height = static_cast<int>(jpeg.output_height);
    PictureRows rows(bitmap, params.Width, params.Height, format);
    jpeg_start_decompress(&jpeg);

    // Needed only when CMYK samples must become BGR. While it is empty, the library decodes
    // straight into the bitmap's row.
    Bytes inks(jpeg.out_color_space == JCS_CMYK && format != pxCMYK ? size_t{4} * params.Width : 0);
    const int wanted = options.MaxLines < 0 ? params.Height : options.MaxLines;
    progress.Start(params.Height);
    while (rows.Done() < wanted && !progress.Aborted()) {
        // Fails a MaxLines above the picture's height instead of stepping past the last row.
        Require(rows.More(), "JPEG picture has too few rows");
        ReadRow(jpeg, inks.empty() ? rows.Current() : inks);
        if (!inks.empty()) {
            // The conversion below expects inverted inks, so a plain value such as 255 becomes 0
            // first.
            if (options.InvertCMYK) std::ranges::transform(inks, inks.begin(), [](uint8_t ink) { return 255 - ink; });
            ConvertColorProc(inks, RowKind::InvertedCmyk, rows.Current(), RowKind::Bgr, params.Width, &params);
        }
        rows.Advance();
        progress.Advance();
    }
}

// All but the JFIF headers, for a writer makes its own. Other APP0 segments are kept like any application segment.
void KeepMarkers(const JpegDecompressor& jpeg, TMarkerList& markers) {
    markers.ClearAll();
    for (jpeg_saved_marker_ptr marker = jpeg.marker_list; marker != nullptr; marker = marker->next) {
        const ByteView payload(marker->data, marker->data_length);
        if (marker->marker != kMarkerApp0 || !IsJfifHeader(payload)) markers.AddMarker(marker->marker, payload);
    }
}

// Returns the number of rows decoded, which is 0 for a preview. Bad data ends the guarded block
// early, yet the markers, the count and the warnings are still collected from what was read.
int Decode(TStream& stream, TImageContainer& bitmap, TImageParams& params, TProgressRecord& progress,
           const JpegReadOptions& options) {
    JpegDecompressor jpeg(progress.AbortFlag);
    AbortOnBadData(progress, [&] {
        ReadHeader(jpeg, stream, options.TablesStream);
        if (progress.Aborted()) return;
        Describe(jpeg, params);
        if (!options.Preview) DecodeRows(jpeg, bitmap, params, progress, options);
    });
    // Has to come before jpeg_finish_decompress, which releases the library's marker list.
    KeepMarkers(jpeg, params.JpegMarkerList);

    const auto rowCount = static_cast<int>(jpeg.output_scanline);
    if (!progress.Aborted() && !options.Preview) {
        // The picture is complete, and whatever follows it cannot spoil it.
        jpeg.Errors.AbortFlag = nullptr;
        Attempt([&] { jpeg_finish_decompress(&jpeg); });
    }
    if (jpeg.Errors.num_warnings != 0) {
        params.JpegWarnings = static_cast<int>(jpeg.Errors.num_warnings);
        params.JpegWarningCode = jpeg.Errors.msg_code;
    }
    return rowCount;
}

int ReadPicture(TStream& stream, TImageContainer& bitmap, TImageParams& params, TProgressRecord& progress,
                const JpegReadOptions& options) {
    params.JpegWarnings = params.JpegWarningCode = 0;
    const std::optional<int64_t> start = JpegFindSOI(stream);
    if (!start) {
        progress.Abort();
        return 0;
    }
    stream.SetPosition(*start);
    if (options.ReadICC) ReadJpegICC(stream, params);
    const int rowCount = Decode(stream, bitmap, params, progress, options);
    if (!options.ParseMetadata) return rowCount;

    // Needs the marker list from Decode and the resolution from Describe, which that of an EXIF
    // block then replaces.
    ParseJpegMetadata(params);
    if (params.JpegApplyOrientation && params.ExifHasData && rowCount > 0)
        ApplyExifOrientation(bitmap, params.ExifOrientation);
    return rowCount;
}

bool ReadExifThumbnail(TStream& stream, TImageContainer& bitmap, TImageParams& params, TProgressRecord& progress,
                       JpegReadOptions options) {
    const auto restore = KeepPosition(stream);
    // The preview read overwrites Width and Height with the frame's size, and the full read that
    // follows a miss needs the wanted box again.
    const TSize wanted{params.Width, params.Height};
    // Drops a thumbnail left by an earlier read, which would otherwise pass for this file's.
    params.ExifThumbnail.reset();
    options.Preview = options.ParseMetadata = true;
    options.ReadICC = false;
    ReadPicture(stream, bitmap, params, progress, options);

    if (params.ExifThumbnail && !params.ExifThumbnail->IsEmpty()) {
        bitmap.Assign(*params.ExifThumbnail);
        return true;
    }
    params.Width = wanted.Width;
    params.Height = wanted.Height;
    return false;
}

}  // namespace

int ReadJpegStream(TStream& stream, TImageContainer& bitmap, TImageParams& params, TProgressRecord& progress,
                   const JpegReadOptions& options) {
    int rowCount = 0;
    AbortOnBadData(progress, [&] {
        if (params.JpegGetExifThumbnail && ReadExifThumbnail(stream, bitmap, params, progress, options)) return;
        rowCount = ReadPicture(stream, bitmap, params, progress, options);
    });
    return rowCount;
}

}  // namespace velk
