#pragma once

// libjpeg's header needs FILE and size_t to be declared first.
#include <cstdio>

#include <jpeglib.h>

#include <memory>
#include <string>

#include "core/params/format_fields.h"
#include "core/params/progress.h"

// libjpeg's objects with owners, on our streams, failing by exception.
namespace velk {

struct EJpegError : EBadData {
    using EBadData::EBadData;
};

// The text of one of libjpeg's message codes, with a question mark for each value.
std::string JpegMessageTable(int code);

// An error sets the abort flag and leaves the library as EJpegError. Warnings are counted, and nothing is printed.
struct JpegErrorMgr : jpeg_error_mgr {
    explicit JpegErrorMgr(TAbortFlag* abortFlag);

    TAbortFlag* AbortFlag;
    // Some of the picture could not be read, and the library has made it up.
    bool LostData = false;
};

// Data that ends early is given an end marker, so that the library finishes the picture with what it has.
struct JpegSourceMgr : jpeg_source_mgr {
    TStream* Stream = nullptr;
    int64_t Start = 0;
    bool StartOfFile = true;
    std::unique_ptr<uint8_t[]> Buffer;
};

// A short write sets the abort flag.
struct JpegDestMgr : jpeg_destination_mgr {
    TStream* Stream = nullptr;
    std::unique_ptr<uint8_t[]> Buffer;
};

// Refuses data that would cost more than its size allows, before it decodes any of it.
struct JpegDecompressor : jpeg_decompress_struct {
    explicit JpegDecompressor(TAbortFlag* abortFlag);
    JpegDecompressor(const JpegDecompressor&) = delete;
    JpegDecompressor& operator=(const JpegDecompressor&) = delete;
    ~JpegDecompressor() { jpeg_destroy_decompress(this); }

    // Has the library keep the comments and every application segment.
    void SaveAllMarkers();

    JpegErrorMgr Errors;
    JpegSourceMgr Source{};

private:
    jpeg_progress_mgr costGuard_{};
};

struct JpegCompressor : jpeg_compress_struct {
    explicit JpegCompressor(TAbortFlag* abortFlag);
    JpegCompressor(const JpegCompressor&) = delete;
    JpegCompressor& operator=(const JpegCompressor&) = delete;
    ~JpegCompressor() { jpeg_destroy_compress(this); }

    JpegErrorMgr Errors;
    JpegDestMgr Destination{};
};

// From the stream's position on.
void JpegStreamSource(JpegDecompressor& jpeg, TStream& stream);
void JpegStreamDest(JpegCompressor& jpeg, TStream& stream);

J_DCT_METHOD DctMethodOf(TJpegDCTMethod method);

}  // namespace velk
