/*
 * Settles how a picture is stored as a TIFF page: pixel format, compression, photometric, sample
 * count and depth. The constructor does the work in a fixed order, in which each step reads what
 * the earlier ones left: the image is chosen, reduced to one sample if asked, the colour model
 * corrected, and compression and samples derived. Corrections go into the caller's record, while
 * pixel conversions are made on a copy that Image() then returns in place of the original.
 */
#include "codecs/tiff/writing/page_plan.h"

#include "core/pixels/few_colors.h"

namespace velk {
namespace {

bool HasDepth(const TImageParams& params, int samples, int bits) {
    return params.SamplesPerPixel == samples && params.BitsPerSample == bits;
}

// Depths between 8 and 16 do not count: a request for one sample of 12 bits is not reduced here.
bool AsksForOneSample(const TImageParams& params) {
    const int bits = params.BitsPerSample;
    return params.SamplesPerPixel == 1 && ((bits >= 1 && bits <= 8) || bits == 16);
}

bool SuitsOneSample(TTiffCompression compression, int bits) {
    using enum TTiffCompression;
    // The values up to Group4 are no compression and the fax codes, which store one bit per
    // sample. No compression also fails this test at greater depths, which changes nothing, as the
    // caller then sets it again.
    return compression == Lzw || compression == PackBits || compression == Deflate ||
           (compression <= Group4 && bits == 1);
}

void CorrectColorModel(TImageParams& params, TPixelFormatKind format) {
    using enum TTiffPhotometric;
    TTiffPhotometric& photometric = params.TiffPhotometric;
    const auto set = [&](TTiffPhotometric model, int samples, int bits) {
        photometric = model;
        params.SamplesPerPixel = samples;
        params.BitsPerSample = bits;
    };
    // The order of these lines matters, as later ones read what earlier ones set. A record with
    // Palette, 3 samples and 16 bits first becomes Rgb, then 3 samples of 8 bits, and returns to
    // 16 bits if the bitmap is pxRGB48.
    if (photometric == Palette && params.SamplesPerPixel > 1) photometric = Rgb;
    if (params.BitsPerSample > 8 && params.SamplesPerPixel != 1) set(Rgb, 3, 8);
    if (photometric <= BlackIsZero && HasDepth(params, 3, 8)) photometric = Rgb;
    if (photometric == YCbCr && params.TiffCompression != TTiffCompression::Jpeg) photometric = Rgb;
    // A fourth sample for alpha is not taken from the record; ChooseSamplesOf24Bits decides on it
    // from the picture.
    if (photometric == Rgb) params.SamplesPerPixel = std::min(params.SamplesPerPixel, 3);
    // The bitmap's own format comes after the requests and overrules them, since these pixels are
    // stored as they are.
    if (format == pxRGB48) set(Rgb, 3, 16);
    if (format == pxCMYK) set(Cmyk, 4, 8);
    if (photometric == Cmyk) params.SamplesPerPixel = 4;
}

CompressionCode CodeOf(TTiffCompression compression) {
    using enum CompressionCode;
    // Indexed by the value of TTiffCompression, so the order must follow that enum. Two pairs of
    // values share a code, and a value beyond the table means no compression.
    constexpr CompressionCode kCodes[] = {None, ModifiedHuffman, Group3,  Group3, Group4, Lzw, OldJpeg,
                                          Jpeg, PackBits,        Deflate, Deflate};
    const auto index = static_cast<size_t>(compression);
    return index < std::size(kCodes) ? kCodes[index] : None;
}

bool IsSeeThrough(const TImageContainer& image) {
    const TImageContainer* alpha = image.GetAlphaPlane();
    // A plane of another size cannot be matched to the pixels and is ignored. The equal size also
    // means that no row is empty, which std::ranges::min requires.
    if (alpha == nullptr || alpha->GetSize() != image.GetSize()) return false;
    // One value below 255 is enough; a plane that is opaque throughout does not count as
    // transparency.
    for (int y = 0; y < alpha->GetHeight(); ++y)
        if (std::ranges::min(alpha->Row<uint8_t>(y)) != UINT8_MAX) return true;
    return false;
}

std::unique_ptr<TImageContainer> BilevelCopyOf(const TImageContainer& image) {
    if (auto twoColors = ConvertToTwoColorBitmap(image)) return std::move(twoColors->Bits);
    auto copy = std::make_unique<TImageContainer>(image.GetWidth(), image.GetHeight(), px1Bit);
    // A failed allocation shows as an empty bitmap, so it is turned into an exception before any
    // pixels are written.
    if (copy->IsEmpty()) throw std::bad_alloc();
    image.ConvertTo1Bit(*copy);
    return copy;
}

}  // namespace

TiffPagePlan::TiffPagePlan(const TImageContainer& bitmap, TImageParams& params) : Params(params), original_(bitmap) {
    Require(!bitmap.IsEmpty(), "no picture to write");
    ChooseImage();
    // This has to come before the colour model is corrected, because it sets the photometric and
    // may lower the depth that the correction reads.
    if (AsksForOneSample(params)) ReduceToOneSample(params);
    CorrectColorModel(params, Image().GetPixelFormat());
    Compression = CodeOf(params.TiffCompression);
    IsJpeg() ? ChooseJpegSamples() : ChooseSamples();
    // Fax codes take bilevel rows, so other pixels go uncompressed. The samples were chosen while
    // the fax request still stood, so 24-bit pixels without a quantizer have become Rgb. The fill
    // order is settled afterwards, so a page that falls back here keeps the default.
    if (IsFax() && Image().GetPixelFormat() != px1Bit) Compression = CompressionCode::None;
    if (IsFax() && params.TiffFillOrder == kFillOrderLowBitFirst) FillOrder = kFillOrderLowBitFirst;
    if (Kind == PhotometricCode::Palette) params.LastPalette = Palette;
}

void TiffPagePlan::ChooseImage() {
    const TPixelFormatKind format = original_.GetPixelFormat();
    if (HasDepth(Params, 1, 1)) {
        if (format != px1Bit) converted_ = BilevelCopyOf(original_);
    } else if (format == px1Bit || format == px32f || format == pxCIELab || format == pxRGB32) {
        // StoredRows has no conversion for the float, Lab and 32-bit formats. A bilevel picture is
        // widened because the record asks for something other than a single one-bit sample.
        ConvertImage(pxRGB24);
    } else if (format == px8Palette && IsGrayImage(original_)) {
        // A gray page has no palette, and the indexes need not be the levels.
        ConvertImage(px8Gray);
    }
}

void TiffPagePlan::ConvertImage(TPixelFormatKind format) {
    converted_ = std::make_unique<TImageContainer>();
    converted_->Assign(original_);
    if (converted_->IsEmpty()) throw std::bad_alloc();
    converted_->SetPixelFormat(format);
}

void TiffPagePlan::ReduceToOneSample(TImageParams& params) {
    if (!SuitsOneSample(params.TiffCompression, params.BitsPerSample)) params.TiffCompression = TTiffCompression::None;
    if (Image().GetPixelFormat() == pxRGB24) {
        // Four bits give room for 16 colours; a request for 16 bits is capped at 256, as an index
        // takes a byte.
        Palette.resize(size_t{1} << std::min(params.BitsPerSample, 8));
        Quantizer.emplace(Image(), Palette, static_cast<int>(Palette.size()));
    }
    const bool isGray = Quantizer ? Quantizer->IsGray() : IsGrayImage(Image());
    params.TiffPhotometric = isGray ? TTiffPhotometric::BlackIsZero : TTiffPhotometric::Palette;
    // Palette indexes have at most eight bits, so 16 bits remain possible for gray alone.
    if (!isGray) params.BitsPerSample = std::min(params.BitsPerSample, 8);
}

// Only in a colour space that other readers take as it is meant. They would show the inverted inks of a JPEG stream as
// a negative, and they hold all colour in the old style to be YCbCr.
void TiffPagePlan::ChooseJpegSamples() {
    JpegColorSpace = Params.TiffJpegColorSpace;
    if (JpegColorSpace == TJpegColorSpace::Gray) return SetSamples(PhotometricCode::BlackIsZero, 1);
    // Apart from gray, the stream is either YCbCr or Rgb: another colour space becomes Rgb, or
    // YCbCr in the old style.
    const bool isYCbCr = JpegColorSpace == TJpegColorSpace::YCbCr || Compression == CompressionCode::OldJpeg;
    JpegColorSpace = isYCbCr ? TJpegColorSpace::YCbCr : TJpegColorSpace::Rgb;
    SetSamples(isYCbCr ? PhotometricCode::YCbCr : PhotometricCode::Rgb, 3);
}

void TiffPagePlan::ChooseSamples() {
    switch (Image().GetPixelFormat()) {
        // A fax page counts white as 0, and StoredRows inverts the bits to match this kind.
        case px1Bit: return SetSamples(IsFax() ? PhotometricCode::WhiteIsZero : PhotometricCode::BlackIsZero, 1, 1);
        case px8Gray: return SetSamples(PhotometricCode::BlackIsZero, 1);
        case px16Gray: return SetSamples(PhotometricCode::BlackIsZero, 1, 16);
        case pxCMYK: return SetSamples(PhotometricCode::Cmyk, 4);
        case pxRGB48: return SetSamples(PhotometricCode::Rgb, 3, 16);
        case px8Palette:
            Palette.assign(Image().GetPalette().begin(), Image().GetPalette().end());
            // The picture's own palette and indexes are kept at eight bits, whatever depth was
            // asked for.
            return SetSamples(PhotometricCode::Palette, 1);
        default: return ChooseSamplesOf24Bits();
    }
}

void TiffPagePlan::ChooseSamplesOf24Bits() {
    // A quantizer exists only after ReduceToOneSample, so the depth in the record has already been
    // limited to what the kind allows.
    if (Quantizer) {
        const auto kind = Quantizer->IsGray() ? PhotometricCode::BlackIsZero : PhotometricCode::Palette;
        return SetSamples(kind, 1, Params.BitsPerSample);
    }
    if (Params.TiffPhotometric == TTiffPhotometric::Cmyk && !IsFax()) return SetSamples(PhotometricCode::Cmyk, 4);
    if (Params.TiffPhotometric == TTiffPhotometric::CieLab && !IsFax()) return SetSamples(PhotometricCode::CieLab, 3);

    // Alpha costs a fourth sample per pixel, so it is kept only where some pixel is not opaque,
    // and never with Deflate.
    WithAlpha = Compression != CompressionCode::Deflate && IsSeeThrough(Image());
    SetSamples(PhotometricCode::Rgb, WithAlpha ? 4 : 3);
    // StoreDifferences works on three-byte pixels, so the predictor must not meet a fourth sample.
    // Even an opaque alpha plane rules it out here.
    if (Compression == CompressionCode::Lzw && HasDepth(Params, 3, 8) && !Image().HasAlpha())
        Predictor = kPredictorHorizontal;
}

void TiffPagePlan::SetSamples(PhotometricCode kind, int count, int bits) {
    Kind = kind;
    Samples = count;
    BitsPerSample = bits;
}

}  // namespace velk
