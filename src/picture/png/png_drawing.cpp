#include "picture/png/png_drawing.h"

#include "platform/base/numbers.h"
#include "platform/base/vectorized.h"
#include "platform/graphics/packed_rows.h"

namespace velk {
namespace {

// Every kind of transparency as a row of colours and a row of alphas. Both last until the next row is asked for.
class TransparentRows {
public:
    struct Row {
        std::span<const Bgr> Colors;
        ByteView Alphas;
    };

    explicit TransparentRows(const TPngPicture& picture)
        : store_(picture.HeaderChunk().Store), colors_(picture.GetWidth()), alphas_(picture.GetWidth()) {
        const PngHeader& header = picture.HeaderChunk().HeaderData;
        // Gray with alpha shows its samples as they are, without gamma.
        if (header.HasAlpha()) return;
        const TChunktRNS& transparency = *picture.ChunkItems.FindByClass<TChunktRNS>();
        key_ = transparency.StoredKeyColor();
        alphaOfValue_ = transparency.AlphaOfValues();
        std::ranges::copy(store_.Dib.GetPalette(), palette_.begin());
        if (picture.TransparencyKind() == PngTransparency::Partial) entryCount_ = picture.PaletteChunk().EntryCount;
    }

    Row operator[](int y) {
        const Row row = store_.Dib.GetPixelFormat() == pf24bit ? Row{store_.Dib.Row(y)} : Row{ExpandValues(y)};
        for (const TBitmap* plane : {&store_.AlphaData, &store_.KeyAlpha})
            if (!plane->IsEmpty()) return {row.Colors, plane->Row<uint8_t>(y)};
        if (store_.Dib.GetPixelFormat() == pf24bit) {
            std::ranges::transform(row.Colors, alphas_.begin(), [&](Bgr color) { return color == key_ ? 0 : 255; });
        } else {
            LookUpAlphas(y);
        }
        return {row.Colors, alphas_};
    }

private:
    unsigned Bits() const { return StoredBitsOf(store_.Dib.GetPixelFormat()); }

    std::span<const Bgr> ExpandValues(int y) {
        ExpandRow(store_.Dib.ScanLine(y), Bits(), palette_, colors_);
        return colors_;
    }

    void LookUpAlphas(int y) {
        UnpackRow(store_.Dib.ScanLine(y), Bits(), alphas_);
        if (entryCount_ < palette_.size() && std::ranges::max(alphas_) >= entryCount_)
            ThrowPngError<EPngError>(EPngError::kNoPaletteEntry);
        std::ranges::transform(alphas_, alphas_.begin(), [&](uint8_t value) { return alphaOfValue_[value]; });
    }

    const PngImageStore& store_;
    ColorTable palette_ = GrayRamp();
    size_t entryCount_ = palette_.size();
    AlphaTable alphaOfValue_{};
    Bgr key_;
    std::vector<Bgr> colors_;
    Bytes alphas_;
};

VELK_VECTORIZED bool IsOpaque(ByteView alphas) {
    uint8_t common = 255;
    for (const uint8_t alpha : alphas) common &= alpha;
    return common == 255;
}

// The rounding leaves a level as it is under alpha 0 and replaces it exactly under 255.
VELK_VECTORIZED void BlendRow(const Bgr* __restrict colors, const uint8_t* __restrict alphas, std::span<Bgr> target) {
    for (size_t x = 0; x < target.size(); ++x) {
        const auto blend = [alpha = alphas[x]](uint8_t over, uint8_t under) {
            return static_cast<uint8_t>(static_cast<uint16_t>(over * alpha + under * (255 - alpha) + 255) >> 8);
        };
        target[x] = {blend(colors[x].B, target[x].B), blend(colors[x].G, target[x].G), blend(colors[x].R, target[x].R)};
    }
}

// Which of `source` pixels shows at position i of `target` pixels.
using Sampler = int (*)(int i, int source, int target);

int UnderCentre(int i, int source, int target) { return static_cast<int>((2LL * i + 1) * source / (2LL * target)); }

int UnderCorner(int i, int source, int target) {
    return std::min(Trunc(i / (static_cast<double>(target) / source)), source - 1);
}

void DrawTransparent(const TPngPicture& picture, TBitmap& target, TRect area, Sampler sample) {
    const TRect visible = Intersect(area, TRect::Of(target.GetSize()));
    if (visible.IsEmpty()) return;
    std::vector<int> columns;
    for (int x = visible.Left; x < visible.Right; ++x)
        columns.push_back(sample(x - area.Left, picture.GetWidth(), area.Width()));

    TransparentRows rows(picture);
    std::vector<Bgr> colors(columns.size()), line(visible.Right);
    Bytes alphas(columns.size());
    const std::span<Bgr> under = std::span(line).subspan(visible.Left);
    for (int y = visible.Top; y < visible.Bottom; ++y) {
        const TransparentRows::Row row = rows[sample(y - area.Top, picture.GetHeight(), area.Height())];
        std::ranges::transform(columns, colors.begin(), [&](int x) { return row.Colors[x]; });
        std::ranges::transform(columns, alphas.begin(), [&](int x) { return row.Alphas[x]; });
        target.Section().ReadRow(y, line);
        BlendRow(colors.data(), alphas.data(), under);
        target.Section().WriteRow(y, visible.Left, under);
    }
}

void DrawMaskedBitmap(const TPngPicture& picture, TBitmap& target, TRect area) {
    DrawTransparent(picture, target, area, UnderCentre);
}

void DrawBlended(const TPngPicture& picture, TBitmap& target, TRect area) {
    if (area.Right < area.Left) std::swap(area.Left, area.Right);
    if (area.Bottom < area.Top) std::swap(area.Top, area.Bottom);
    DrawTransparent(picture, target, area, UnderCorner);
}

// The target may be the picture's own colours.
void BlendOverWhite(const TPngPicture& picture, TBitmap& target) {
    // Most pixels of most pictures are opaque, so it pays to ask before blending.
    constexpr size_t kRun = 64;
    std::array<Bgr, kRun> run;
    TransparentRows rows(picture);
    for (int y = 0; y < target.GetHeight(); ++y) {
        const TransparentRows::Row row = rows[y];
        const std::span<Bgr> pixels = target.Row(y);
        if (pixels.data() != row.Colors.data()) std::ranges::copy(row.Colors, pixels.begin());
        for (size_t x = 0; x < pixels.size(); x += kRun) {
            const size_t count = std::min(kRun, pixels.size() - x);
            if (IsOpaque(row.Alphas.subspan(x, count))) continue;
            std::copy_n(&pixels[x], count, run.begin());
            std::ranges::fill(ViewAs<uint8_t>(pixels.subspan(x, count)), 255);
            BlendRow(run.data(), &row.Alphas[x], pixels.subspan(x, count));
        }
    }
}

}  // namespace

PngTransparency TPngPicture::TransparencyKind() const {
    if (HeaderChunk().HeaderData.HasAlpha()) return PngTransparency::Partial;
    const auto* transparency = ChunkItems.FindByClass<TChunktRNS>();
    if (transparency == nullptr) return PngTransparency::None;
    const bool isPalette = HeaderChunk().HeaderData.ColorType == PngColorType::Palette;
    return isPalette && !transparency->SingleTransparent ? PngTransparency::Partial : PngTransparency::SingleColor;
}

TColor TPngPicture::TransparentColor() const {
    const auto* transparency = ChunkItems.FindByClass<TChunktRNS>();
    return transparency ? transparency->TransparentColor() : 0;
}

void TPngPicture::Draw(TCanvas& canvas, TRect area) const {
    if (IsEmpty() || Store().Dib.IsEmpty()) return;
    switch (TransparencyKind()) {
        case PngTransparency::None:
            return TCanvas(canvas.Bitmap(), StretchMode::NearestPixel).StretchDraw(area, Store().Dib);
        case PngTransparency::SingleColor: return DrawMaskedBitmap(*this, canvas.Bitmap(), area);
        case PngTransparency::Partial: return DrawBlended(*this, canvas.Bitmap(), area);
    }
}

TBitmap TakeOverWhite(TPngPicture& picture) {
    TBitmap& dib = picture.HeaderChunk().Store.Dib;
    if (!picture.GetTransparent() || dib.IsEmpty()) {
        dib.SetPixelFormat(pf24bit);
    } else if (dib.GetPixelFormat() == pf24bit) {
        BlendOverWhite(picture, dib);
    } else {
        TBitmap flat;
        flat.AllocateForOverwrite(dib.GetSize(), pf24bit);
        BlendOverWhite(picture, flat);
        return flat;
    }
    return std::move(dib);
}

}  // namespace velk
