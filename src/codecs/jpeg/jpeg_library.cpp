/*
 * Connects libjpeg to streams and exceptions through the callbacks of its error, source,
 * destination and progress managers. The managers derive from the library's structs, so a callback
 * finds its own state by casting the pointer it is given. Compressed data passes through one
 * buffer for each direction, and failures are also noted in the caller's abort flag when there is
 * one. Streams and flags are only pointed to and must outlive the library objects that use them.
 */
#include "codecs/jpeg/jpeg_library.h"

#include <jerror.h>

#include "platform/jpeg/jpeg_cost.h"
#include "platform/jpeg/marker_codes.h"

namespace velk {
namespace {

constexpr size_t kBufferSize = 65536;
// Many callers stop at the first scan, and for them touching the whole buffer would be most of the work.
constexpr size_t kHeaderReadSize = 4096;
// A single Huffman scan of up to this many is within any allowance, which spares most photographs a second reading.
constexpr uint64_t kHarmlessPixels = 128'000'000;

void SetAbortFlag(jpeg_error_mgr* errors) {
    if (TAbortFlag* flag = static_cast<JpegErrorMgr*>(errors)->AbortFlag) *flag = true;
}

void JpegErrorExit(j_common_ptr jpeg) {
    MemoryWatch::NoteFailure();
    SetAbortFlag(jpeg->err);
    // The library can go on after this one, and that is how a decode of only the first rows is finished.
    if (jpeg->err->msg_code != JERR_TOO_LITTLE_DATA) throw EJpegError(JpegMessageTable(jpeg->err->msg_code));
}

void JpegEmitMessage(j_common_ptr jpeg, int level) {
    constexpr int kHarmless[] = {JWRN_ADOBE_XFORM, JWRN_EXTRANEOUS_DATA, JWRN_JFIF_MAJOR, JWRN_NOT_SEQUENTIAL};
    // Negative levels are warnings; the others are trace messages. The harmless warnings are
    // counted too, but do not mark the picture as damaged.
    if (level >= 0) return;
    ++jpeg->err->num_warnings;
    if (std::ranges::count(kHarmless, jpeg->err->msg_code) == 0) static_cast<JpegErrorMgr*>(jpeg->err)->LostData = true;
}

// LostData is left alone, so damage once seen stays on record for the life of the manager.
void JpegResetErrorMgr(j_common_ptr jpeg) {
    jpeg->err->num_warnings = 0;
    jpeg->err->msg_code = 0;
}

JpegSourceMgr& SourceOf(j_decompress_ptr jpeg) { return *static_cast<JpegSourceMgr*>(jpeg->src); }

boolean FillInputBuffer(j_decompress_ptr jpeg) {
    static constexpr uint8_t kEndOfImage[] = {kMarkerPrefix, kMarkerEndOfImage};
    JpegSourceMgr& source = SourceOf(jpeg);
    // The scan number stays 0 until the first scan header has been read.
    const size_t wanted = jpeg->input_scan_number == 0 ? kHeaderReadSize : kBufferSize;
    ByteView data(source.Buffer.get(), source.Stream->Read({source.Buffer.get(), wanted}));
    // The end marker is served from a static array, because the library goes on reading it after
    // this function returns. Only a stream that is empty from the start sets the abort flag.
    if (data.empty()) {
        if (source.StartOfFile) SetAbortFlag(jpeg->err);
        data = kEndOfImage;
    }
    source.next_input_byte = data.data();
    source.bytes_in_buffer = data.size();
    source.StartOfFile = false;
    return TRUE;
}

void SkipInputData(j_decompress_ptr jpeg, long count) {
    if (count < 1) return;
    JpegSourceMgr& source = SourceOf(jpeg);
    // To skip 5000 bytes with 1200 in the buffer, those 1200 are passed over and the stream moves
    // on by 3800. The buffer is then empty, which makes the library ask for a refill.
    const long buffered = std::min(count, static_cast<long>(source.bytes_in_buffer));
    source.next_input_byte += buffered;
    source.bytes_in_buffer -= buffered;
    source.Stream->Seek(count - buffered, SeekOrigin::Current);
}

// Stands in the place of a progress monitor, which the library calls before the first work of any kind of decoding.
void GuardCost(j_common_ptr common) {
    auto* jpeg = reinterpret_cast<j_decompress_ptr>(common);
    // The hook first replaces itself with one that does nothing, so the check runs once.
    jpeg->progress->progress_monitor = [](j_common_ptr) {};
    const bool isPlain = !jpeg->arith_code && !jpeg_has_multiple_scans(jpeg);
    // A plain picture of 12000 by 8000 has 96 million pixels and passes here without another
    // reading.
    if (isPlain && uint64_t{jpeg->image_width} * jpeg->image_height <= kHarmlessPixels) return;

    TStream& stream = *SourceOf(jpeg).Stream;
    // The library has read ahead into its buffer and will go on from the present position, so that
    // must be restored after measuring from the start.
    const auto restore = KeepPosition(stream);
    stream.SetPosition(SourceOf(jpeg).Start);
    if (JpegCost(stream) <= JpegAllowance(stream.GetSize())) return;
    SetAbortFlag(jpeg->err);
    throw EJpegError("JPEG data costs too much");
}

JpegDestMgr& DestinationOf(j_compress_ptr jpeg) { return *static_cast<JpegDestMgr*>(jpeg->dest); }

void OfferBuffer(j_compress_ptr jpeg) {
    JpegDestMgr& destination = DestinationOf(jpeg);
    destination.next_output_byte = destination.Buffer.get();
    destination.free_in_buffer = kBufferSize;
}

void WriteBuffered(j_compress_ptr jpeg, size_t count) {
    const JpegDestMgr& destination = DestinationOf(jpeg);
    // A short write does not stop the compressor: it gets the buffer back and carries on, and only
    // the flag tells of the failure.
    if (destination.Stream->Write({destination.Buffer.get(), count}) != count) SetAbortFlag(jpeg->err);
    OfferBuffer(jpeg);
}

}  // namespace

JpegErrorMgr::JpegErrorMgr(TAbortFlag* abortFlag) : jpeg_error_mgr{}, AbortFlag(abortFlag) {
    error_exit = JpegErrorExit;
    emit_message = JpegEmitMessage;
    output_message = [](j_common_ptr) {};
    format_message = [](j_common_ptr, char* text) { *text = '\0'; };
    reset_error_mgr = JpegResetErrorMgr;
}

JpegDecompressor::JpegDecompressor(TAbortFlag* abortFlag) : jpeg_decompress_struct{}, Errors(abortFlag) {
    // The error manager has to be in place before the creation call, which may already report
    // through it. That call clears the other fields, so the progress hook is set afterwards.
    err = &Errors;
    jpeg_CreateDecompress(this, JPEG_LIB_VERSION, sizeof(jpeg_decompress_struct));
    costGuard_.progress_monitor = GuardCost;
    progress = &costGuard_;
}

void JpegDecompressor::SaveAllMarkers() {
    // No segment can be longer than this limit, so none is cut short.
    jpeg_save_markers(this, kMarkerComment, UINT16_MAX);
    for (int type = kMarkerApp0; type <= kMarkerApp15; ++type) jpeg_save_markers(this, type, UINT16_MAX);
}

JpegCompressor::JpegCompressor(TAbortFlag* abortFlag) : jpeg_compress_struct{}, Errors(abortFlag) {
    err = &Errors;
    jpeg_CreateCompress(this, JPEG_LIB_VERSION, sizeof(jpeg_compress_struct));
}

void JpegStreamSource(JpegDecompressor& jpeg, TStream& stream) {
    JpegSourceMgr& source = jpeg.Source;
    if (!source.Buffer) source.Buffer = std::make_unique_for_overwrite<uint8_t[]>(kBufferSize);
    source.Stream = &stream;
    // GuardCost goes back to this position to measure the data.
    source.Start = stream.GetPosition();
    // Drops what is left of an earlier stream and makes the library ask for data at once.
    source.bytes_in_buffer = 0;
    source.init_source = [](j_decompress_ptr self) { SourceOf(self).StartOfFile = true; };
    source.fill_input_buffer = FillInputBuffer;
    source.skip_input_data = SkipInputData;
    source.resync_to_restart = jpeg_resync_to_restart;
    source.term_source = [](j_decompress_ptr) {};
    jpeg.src = &source;
}

void JpegStreamDest(JpegCompressor& jpeg, TStream& stream) {
    JpegDestMgr& destination = jpeg.Destination;
    if (!destination.Buffer) destination.Buffer = std::make_unique_for_overwrite<uint8_t[]>(kBufferSize);
    destination.Stream = &stream;
    destination.init_destination = OfferBuffer;
    destination.empty_output_buffer = [](j_compress_ptr self) -> boolean {
        // The library leaves free_in_buffer out of date for this call and expects the full buffer
        // to be written. At the end the field is valid: 65000 bytes free mean that 536 are
        // written.
        WriteBuffered(self, kBufferSize);
        return TRUE;
    };
    destination.term_destination = [](j_compress_ptr self) {
        WriteBuffered(self, kBufferSize - self->dest->free_in_buffer);
    };
    jpeg.dest = &destination;
}

J_DCT_METHOD DctMethodOf(TJpegDCTMethod method) {
    return method == TJpegDCTMethod::IntegerFast ? JDCT_IFAST
           : method == TJpegDCTMethod::Float     ? JDCT_FLOAT
                                                 : JDCT_ISLOW;
}

}  // namespace velk
