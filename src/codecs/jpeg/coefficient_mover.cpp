#include "codecs/jpeg/coefficient_mover.h"

#include <utility>

namespace velk {
namespace {

struct Extent {
    JDIMENSION Columns, Rows;
};

JDIMENSION Trimmed(JDIMENSION size, int sampling, bool mirrored) {
    const auto mcu = static_cast<JDIMENSION>(sampling * DCTSIZE);
    if (!mirrored) return size;
    // Trimming would leave nothing, and mirroring would bring the padding into view.
    if (size < mcu) throw EJpegError("picture is smaller than one MCU");
    return size - size % mcu;
}

Extent BlocksOf(const JpegDecompressor& jpeg, int index, JDIMENSION width, JDIMENSION height) {
    const auto blocks = [](JDIMENSION size, int sampling, int largest) {
        const auto mcu = static_cast<JDIMENSION>(largest * DCTSIZE);
        return (size + mcu - 1) / mcu * static_cast<JDIMENSION>(sampling);
    };
    return {blocks(width, jpeg.comp_info[index].h_samp_factor, jpeg.max_h_samp_factor),
            blocks(height, jpeg.comp_info[index].v_samp_factor, jpeg.max_v_samp_factor)};
}

// Mirroring negates the odd frequencies along its axis.
void MoveBlock(const JBLOCK& from, JBLOCK& to, BlockMotion motion) {
    for (int v = 0; v < DCTSIZE; ++v) {
        for (int u = 0; u < DCTSIZE; ++u) {
            const bool negate = (motion.MirrorX && u % 2 != 0) != (motion.MirrorY && v % 2 != 0);
            const JCOEF value = from[v * DCTSIZE + u];
            to[motion.Transpose ? u * DCTSIZE + v : v * DCTSIZE + u] = negate ? static_cast<JCOEF>(-value) : value;
        }
    }
}

void MovePlane(JpegDecompressor& jpeg, jvirt_barray_ptr from, jvirt_barray_ptr to, Extent size, BlockMotion motion) {
    auto* common = reinterpret_cast<j_common_ptr>(static_cast<jpeg_decompress_struct*>(&jpeg));
    JBLOCKARRAY target = jpeg.mem->access_virt_barray(common, to, 0, motion.Transpose ? size.Columns : size.Rows, TRUE);
    for (JDIMENSION y = 0; y < size.Rows; ++y) {
        JBLOCKROW row = *jpeg.mem->access_virt_barray(common, from, motion.MirrorY ? size.Rows - 1 - y : y, 1, FALSE);
        for (JDIMENSION x = 0; x < size.Columns; ++x)
            MoveBlock(row[motion.MirrorX ? size.Columns - 1 - x : x], motion.Transpose ? target[x][y] : target[y][x],
                      motion);
    }
}

void TransposeParameters(JpegCompressor& jpeg) {
    std::swap(jpeg.image_width, jpeg.image_height);
    for (int i = 0; i < jpeg.num_components; ++i)
        std::swap(jpeg.comp_info[i].h_samp_factor, jpeg.comp_info[i].v_samp_factor);
    for (JQUANT_TBL* table : jpeg.quant_tbl_ptrs) {
        if (table == nullptr) continue;
        for (int v = 0; v < DCTSIZE; ++v)
            for (int u = 0; u < v; ++u) std::swap(table->quantval[v * DCTSIZE + u], table->quantval[u * DCTSIZE + v]);
    }
}

}  // namespace

CoefficientMover::CoefficientMover(JpegDecompressor& source, BlockMotion motion)
    : source_(source),
      motion_(motion),
      width_(Trimmed(source.image_width, source.max_h_samp_factor, motion.MirrorX)),
      height_(Trimmed(source.image_height, source.max_v_samp_factor, motion.MirrorY)) {
    auto* common = reinterpret_cast<j_common_ptr>(static_cast<jpeg_decompress_struct*>(&source));
    for (int i = 0; i < source.num_components; ++i) {
        Extent size = BlocksOf(source, i, width_, height_);
        if (motion.Transpose) std::swap(size.Columns, size.Rows);
        arrays_.push_back(
            source.mem->request_virt_barray(common, JPOOL_IMAGE, FALSE, size.Columns, size.Rows, size.Rows));
    }
}

void CoefficientMover::MoveTo(JpegCompressor& result) {
    jvirt_barray_ptr* planes = jpeg_read_coefficients(&source_);
    // libjpeg only warns of damaged data and fills in the rest; writing that out would make the loss permanent.
    if (source_.Errors.num_warnings != 0) throw EJpegError("picture data is damaged");
    jpeg_copy_critical_parameters(&source_, &result);
    result.image_width = width_;
    result.image_height = height_;
    if (motion_.Transpose) TransposeParameters(result);
    for (int i = 0; i < source_.num_components; ++i)
        MovePlane(source_, planes[i], arrays_[static_cast<size_t>(i)], BlocksOf(source_, i, width_, height_), motion_);
    jpeg_write_coefficients(&result, arrays_.data());
}

}  // namespace velk
