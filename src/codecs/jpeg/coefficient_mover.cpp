/*
 * Turns, flips or crops a JPEG without decoding it to pixels, by moving whole coefficient blocks
 * and changing signs and axes within them. The constructor settles which part is kept and requests
 * the target arrays; MoveTo reads the source, adapts the copied parameters, fills the arrays and
 * hands them to the compressor. The arrays live in the source's image pool, and libjpeg writes
 * them out only when the result is finished. The source must therefore not be finished or
 * destroyed before that.
 */
#include "codecs/jpeg/coefficient_mover.h"

#include <jerror.h>

#include <utility>

#include "platform/base/vectorized.h"

namespace velk {
namespace {

using Block = std::array<JCOEF, DCTSIZE2>;

// Rotate180 mirrors both axes and needs no transposing. Rotate270 mirrors left to right first, so
// that the top right corner reaches the top left and stays there when the axes are swapped.
BlockMotion MotionOf(JpegTransformCode code) {
    using enum JpegTransformCode;
    const auto isOneOf = [&](auto... codes) { return ((code == codes) || ...); };
    return {.MirrorX = isOneOf(MirrorLeftRight, Transverse, Rotate180, Rotate270),
            .MirrorY = isOneOf(MirrorTopBottom, Transverse, Rotate90, Rotate180),
            .Transpose = SwapsSides(code)};
}

// Only a mirrored axis loses its partial MCU: with MCUs of 16, a width of 100 becomes 96 if
// mirrored and stays 100 otherwise.
int Trimmed(int size, int mcu, bool mirrored) {
    // Trimming would leave nothing, and mirroring would bring the padding into view.
    Require(!mirrored || size >= mcu, "picture smaller than one block");
    return mirrored ? size - size % mcu : size;
}

// The whole MCUs that cover first to last. Only where there are none is a partial one taken.
std::pair<int, int> Cropped(int first, int last, int size, int mcu) {
    Require(first >= 0 && first < size && last >= first, "crop outside the picture");
    // Last is inclusive. For a size of 100 and MCUs of 16, 20 to 50 gives 16 to 64, and 20 to 99
    // gives 16 to 96. From 97 to 99 there is no whole MCU, so the result is 96 to 100.
    const int start = first - first % mcu;
    const int end = std::min((std::min(last, size - 1) / mcu + 1) * mcu, size - size % mcu);
    return {start, end > start ? end : size};
}

TRect KeptPart(TSize picture, TSize mcu, const JpegTransformOptions& options) {
    if (options.Transform != JpegTransformCode::Crop) {
        const BlockMotion motion = MotionOf(options.Transform);
        return TRect::Of(
            {Trimmed(picture.Width, mcu.Width, motion.MirrorX), Trimmed(picture.Height, mcu.Height, motion.MirrorY)});
    }
    const auto [left, right] = Cropped(options.CropRect.Left, options.CropRect.Right, picture.Width, mcu.Width);
    const auto [top, bottom] = Cropped(options.CropRect.Top, options.CropRect.Bottom, picture.Height, mcu.Height);
    return {left, top, right, bottom};
}

// Dropping the colour leaves component 0 as the entire picture, which works only if that component
// is luminance and has the full resolution.
bool HasFullLuminance(const JpegDecompressor& jpeg) {
    return jpeg.jpeg_color_space == JCS_GRAYSCALE ||
           (jpeg.jpeg_color_space == JCS_YCbCr && jpeg.comp_info[0].h_samp_factor == jpeg.max_h_samp_factor &&
            jpeg.comp_info[0].v_samp_factor == jpeg.max_v_samp_factor);
}

// Mirroring negates the odd frequencies along its axis.
Block SignsOf(BlockMotion motion) {
    // The column i % 8 is the horizontal frequency and the row i / 8 the vertical one. With both
    // axes mirrored, entry 1 is negated, but entry 9 is odd both ways and its two negations
    // cancel.
    Block signs{};
    for (int i = 0; i < DCTSIZE2; ++i)
        signs[i] = (motion.MirrorX && i % 2 != 0) != (motion.MirrorY && i / DCTSIZE % 2 != 0) ? -1 : 1;
    return signs;
}

// Visits only the entries below the diagonal, since swapping each pair twice would undo the work.
void TransposeBlock(auto* values) {
    for (int v = 0; v < DCTSIZE; ++v)
        for (int u = 0; u < v; ++u) std::swap(values[v * DCTSIZE + u], values[u * DCTSIZE + v]);
}

// The signs belong to positions in the source, so they are applied before transposing. The two
// blocks must not overlap.
VELK_VECTORIZED void MoveBlock(const JCOEF* from, const Block& signs, bool transpose, JCOEF* __restrict to) {
    for (int i = 0; i < DCTSIZE2; ++i) to[i] = static_cast<JCOEF>(from[i] * signs[i]);
    if (transpose) TransposeBlock(to);
}

j_common_ptr CommonOf(jpeg_decompress_struct& jpeg) { return reinterpret_cast<j_common_ptr>(&jpeg); }

void MovePlane(JpegDecompressor& jpeg, jvirt_barray_ptr from, jvirt_barray_ptr to, TRect part, BlockMotion motion) {
    const auto [columns, rows] = part.Size();
    const Block signs = SignsOf(motion);
    // The whole target is held at once, because transposing spreads each source row over all
    // target rows. The constructor requests the arrays with their full height as the access limit
    // for this.
    JBLOCKARRAY target = jpeg.mem->access_virt_barray(CommonOf(jpeg), to, 0, motion.Transpose ? columns : rows, TRUE);
    for (int y = 0; y < rows; ++y) {
        // Mirrored positions count from the far end of the part and leave out its start. That
        // holds because only a crop starts away from zero, and a crop mirrors nothing.
        JBLOCKROW row =
            *jpeg.mem->access_virt_barray(CommonOf(jpeg), from, motion.MirrorY ? rows - 1 - y : part.Top + y, 1, FALSE);
        for (int x = 0; x < columns; ++x)
            MoveBlock(row[motion.MirrorX ? columns - 1 - x : part.Left + x], signs, motion.Transpose,
                      motion.Transpose ? target[x][y] : target[y][x]);
    }
}

void TransposeParameters(JpegCompressor& jpeg) {
    std::swap(jpeg.image_width, jpeg.image_height);
    std::swap(jpeg.X_density, jpeg.Y_density);
    for (int i = 0; i < jpeg.num_components; ++i)
        std::swap(jpeg.comp_info[i].h_samp_factor, jpeg.comp_info[i].v_samp_factor);
    // A quantizer must follow its coefficient to the swapped position. Slots without a table are
    // null.
    for (JQUANT_TBL* table : jpeg.quant_tbl_ptrs)
        if (table != nullptr) TransposeBlock(table->quantval);
}

void KeepLuminanceOnly(JpegCompressor& jpeg) {
    // jpeg_set_colorspace resets the component's table number, while the coefficients still depend
    // on the old table.
    const int table = jpeg.comp_info[0].quant_tbl_no;
    jpeg_set_colorspace(&jpeg, JCS_GRAYSCALE);
    jpeg.comp_info[0].quant_tbl_no = table;
}

}  // namespace

// The order of the members matters: mcu_ needs components_, and kept_ needs mcu_. A single
// component is stored block by block, so its MCU is 8 by 8 whatever its sampling factors say.
CoefficientMover::CoefficientMover(JpegDecompressor& source, const JpegTransformOptions& options)
    : source_(source),
      motion_(MotionOf(options.Transform)),
      components_(options.Grayscale ? 1 : source.num_components),
      mcu_(components_ == 1 ? TSize{DCTSIZE, DCTSIZE}
                            : TSize{source.max_h_samp_factor * DCTSIZE, source.max_v_samp_factor * DCTSIZE}),
      kept_(KeptPart({static_cast<int>(source.image_width), static_cast<int>(source.image_height)}, mcu_, options)) {
    if (options.Grayscale && !HasFullLuminance(source)) throw EJpegError(JpegMessageTable(JERR_CONVERSION_NOTIMPL));
    for (int i = 0; i < components_; ++i) {
        const TSize size = motion_.Transpose ? BlocksOf(i).Size().Turned() : BlocksOf(i).Size();
        arrays_.push_back(source.mem->request_virt_barray(CommonOf(source), JPOOL_IMAGE, FALSE, size.Width, size.Height,
                                                          size.Height));
    }
}

TSize CoefficientMover::SamplingOf(int component) const {
    const jpeg_component_info& info = source_.comp_info[component];
    return components_ == 1 ? TSize{1, 1} : TSize{info.h_samp_factor, info.v_samp_factor};
}

TRect CoefficientMover::BlocksOf(int component) const {
    // Edges are rounded up to whole MCUs: a width of 100 with MCUs of 16 makes 7, which is 14
    // blocks for a component sampled twice across and 7 for one sampled once.
    const auto [across, down] = SamplingOf(component);
    return {kept_.Left / mcu_.Width * across, kept_.Top / mcu_.Height * down,
            DivideRoundingUp(kept_.Right, mcu_.Width) * across, DivideRoundingUp(kept_.Bottom, mcu_.Height) * down};
}

void CoefficientMover::MoveTo(JpegCompressor& result) {
    jvirt_barray_ptr* planes = jpeg_read_coefficients(&source_);
    Require(!source_.Errors.LostData, "picture data is damaged");
    jpeg_copy_critical_parameters(&source_, &result);
    if (components_ == 1) KeepLuminanceOnly(result);
    // The copied parameters hold the source's size. The kept size is in the source's orientation
    // too, so it is set before TransposeParameters swaps the sides.
    result.image_width = kept_.Width();
    result.image_height = kept_.Height();
    if (motion_.Transpose) TransposeParameters(result);
    for (int i = 0; i < components_; ++i) MovePlane(source_, planes[i], arrays_[i], BlocksOf(i), motion_);
    jpeg_write_coefficients(&result, arrays_.data());
}

}  // namespace velk
