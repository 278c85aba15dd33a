#include "modules/raw/sensor_jpeg.h"

#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>
#include <libraw/libraw.h>

#include "platform/base/errors.h"
#include "platform/base/scope_exit.h"

namespace velk {
namespace {

constexpr long kMaxDecoderBytes = 256L << 20;

[[noreturn]] void Fail(j_common_ptr decoder) {
    jpeg_destroy(decoder);
    throw LIBRAW_EXCEPTION_DECODE_JPEG;
}

bool IsWarning(int level) { return level < 0; }

// libjpeg would go on and make up the rest of the picture, however large that claims to be.
void FailWhenDataEnds(j_common_ptr decoder, int level) {
    const int code = decoder->err->msg_code;
    if (IsWarning(level) && (code == JWRN_HIT_MARKER || code == JWRN_JPEG_EOF)) Fail(decoder);
}

// No camera uses these codings, in which a few bytes can stand for minutes of work.
void FailUnlessBaseline(j_common_ptr common) {
    const auto* decoder = reinterpret_cast<j_decompress_ptr>(common);
    if (decoder->progressive_mode || decoder->arith_code) Fail(common);
}

}  // namespace

void TameSensorJpeg(jpeg_decompress_struct& decoder) {
    decoder.err->error_exit = Fail;
    decoder.err->emit_message = FailWhenDataEnds;
    decoder.mem->max_memory_to_use = kMaxDecoderBytes;
    if (decoder.progress) return;
    void* monitor =
        decoder.mem->alloc_small(reinterpret_cast<j_common_ptr>(&decoder), JPOOL_PERMANENT, sizeof(jpeg_progress_mgr));
    decoder.progress = new (monitor) jpeg_progress_mgr{.progress_monitor = FailUnlessBaseline};
}

void AbandonSensorJpeg(jpeg_decompress_struct& decoder) { jpeg_destroy_decompress(&decoder); }

bool IsFlawlessJpeg(ByteView data) {
    return Attempt([&] {
        jpeg_error_mgr errors{};
        jpeg_decompress_struct decoder{.err = jpeg_std_error(&errors)};
        errors.error_exit = Fail;
        const ScopeExit release([&] { jpeg_destroy_decompress(&decoder); });
        jpeg_create_decompress(&decoder);
        TameSensorJpeg(decoder);
        errors.emit_message = [](j_common_ptr common, int level) {
            if (IsWarning(level)) Fail(common);
        };
        jpeg_mem_src(&decoder, data.data(), data.size());
        jpeg_read_header(&decoder, TRUE);
        jpeg_read_coefficients(&decoder);
        return true;
    });
}

}  // namespace velk
