#pragma once

#include "core/metadata/tiff_tags.h"
#include "core/params/image_params.h"
#include "core/pixels/quantizer.h"

namespace velk {

// How a picture will be stored. The tags and the rows are both made from this alone, so they cannot disagree, whatever
// the parameters asked for.
struct TiffPagePlan {
    // Corrects the record's depth, photometric and compression where they do not go with the picture or each other.
    // Both must outlive the plan.
    TiffPagePlan(const TImageContainer& bitmap, TImageParams& params);

    const TImageContainer& Image() const { return converted_ ? *converted_ : original_; }
    bool IsFax() const {
        return Compression >= CompressionCode::ModifiedHuffman && Compression <= CompressionCode::Group4;
    }
    bool IsJpeg() const { return Compression == CompressionCode::OldJpeg || Compression == CompressionCode::Jpeg; }

    const TImageParams& Params;
    CompressionCode Compression = CompressionCode::None;
    PhotometricCode Kind = PhotometricCode::Rgb;
    int BitsPerSample = 8;
    int Samples = 3;
    bool WithAlpha = false;
    int Predictor = kPredictorNone;
    int FillOrder = kFillOrderHighBitFirst;
    TJpegColorSpace JpegColorSpace = TJpegColorSpace::YCbCr;
    // For 24-bit pixels that are stored as one sample.
    std::optional<TQuantizer> Quantizer;
    std::vector<Bgr> Palette;

private:
    void ChooseImage();
    void ConvertImage(TPixelFormatKind format);
    void ReduceToOneSample(TImageParams& params);
    void ChooseJpegSamples();
    void ChooseSamples();
    void ChooseSamplesOf24Bits();
    void SetSamples(PhotometricCode kind, int count, int bits = 8);

    const TImageContainer& original_;
    std::unique_ptr<TImageContainer> converted_;
};

}  // namespace velk
