/*
 * Feeds libjpeg from a stream through its source callbacks and turns its fatal errors into
 * exceptions. The order is ReadHeader, then Start, then ReadBgrRow once for each row of the size
 * that Start gave. libjpeg keeps pointers to this object and its members, so the object has to
 * stay where it was built.
 */
#include "modules/ijl/jpeg_file.h"

#include "platform/jpeg/jpeg_cost.h"
#include "platform/jpeg/marker_codes.h"

namespace velk {
namespace {

constexpr size_t kChunkSize = 32768;
constexpr JOCTET kEndOfImage[] = {kMarkerPrefix, kMarkerEndOfImage};

// The first decoder may have spent a whole allowance on the file before it gave up.
constexpr uint64_t kShareOfAllowance = 3;

}  // namespace

// The cost is worked out here but enforced in Start, so a file that is too dear to decode can
// still tell its size.
JpegFile::JpegFile(TStream& stream)
    : affordable_(JpegCost(stream) <= JpegAllowance(stream.GetSize()) / kShareOfAllowance), in_(stream) {
    decoder_.err = jpeg_std_error(&errors_);
    // libjpeg does not expect error_exit to return, so throwing is what ends the decoding.
    errors_.error_exit = [](j_common_ptr) { ThrowBadData("damaged JPEG data"); };
    errors_.emit_message = [](j_common_ptr, int) {};
    source_.init_source = source_.term_source = [](j_decompress_ptr) {};
    source_.fill_input_buffer = [](j_decompress_ptr decoder) -> boolean {
        Of(decoder->client_data).Refill();
        return TRUE;
    };
    source_.skip_input_data = [](j_decompress_ptr decoder, long count) { Of(decoder->client_data).Skip(count); };
    source_.resync_to_restart = jpeg_resync_to_restart;
}

// Also fine without a ReadHeader: libjpeg finds no memory manager in the zeroed struct and frees
// nothing.
JpegFile::~JpegFile() { jpeg_destroy_decompress(&decoder_); }

void JpegFile::ReadHeader() {
    jpeg_create_decompress(&decoder_);
    // Creating the decoder clears the struct except for err and client_data, so the source can be
    // attached only afterwards.
    decoder_.client_data = this;
    decoder_.src = &source_;
    jpeg_read_header(&decoder_, TRUE);
}

TSize JpegFile::Size() const {
    return {static_cast<int>(decoder_.image_width), static_cast<int>(decoder_.image_height)};
}

TSize JpegFile::Start(unsigned reduction) {
    Require(affordable_, "JPEG data costs too much");
    decoder_.scale_denom = reduction;
    decoder_.out_color_space = JCS_EXT_BGR;
    jpeg_start_decompress(&decoder_);
    return {static_cast<int>(decoder_.output_width), static_cast<int>(decoder_.output_height)};
}

void JpegFile::ReadBgrRow(ByteSpan row) {
    JSAMPROW samples = row.data();
    Require(jpeg_read_scanlines(&decoder_, &samples, 1) == 1, "JPEG data ends early");
}

void JpegFile::Refill() {
    ByteView chunk = in_.TakeAtMost(kChunkSize);
    // A file that is cut short still shows what it has.
    if (chunk.empty()) chunk = kEndOfImage;
    source_.next_input_byte = chunk.data();
    source_.bytes_in_buffer = chunk.size();
}

// With 5000 bytes to skip and 2000 buffered, the buffer is emptied and the other 3000 are passed
// over in the stream; libjpeg then asks for a refill. A negative count skips nothing.
void JpegFile::Skip(long count) {
    const size_t wanted = std::max(count, 0L);
    const size_t buffered = std::min(wanted, source_.bytes_in_buffer);
    source_.next_input_byte += buffered;
    source_.bytes_in_buffer -= buffered;
    if (wanted > buffered) in_.Skip(wanted - buffered);
}

}  // namespace velk
