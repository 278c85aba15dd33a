#pragma once

#include <cstdio>

#include <jpeglib.h>

#include "platform/graphics/geometry.h"
#include "platform/streams/stream_reader.h"

namespace velk {

// One pass of libjpeg over a file. Whatever libjpeg cannot go on with throws EBadData; its warnings are dropped.
class JpegFile {
public:
    explicit JpegFile(TStream& stream);
    JpegFile(const JpegFile&) = delete;
    JpegFile& operator=(const JpegFile&) = delete;
    ~JpegFile();

    void ReadHeader();
    TSize Size() const;
    int Channels() const { return decoder_.num_components; }

    // Gives the size of the rows to come.
    TSize Start(unsigned reduction);
    void ReadBgrRow(ByteSpan row);

private:
    static JpegFile& Of(void* clientData) { return *static_cast<JpegFile*>(clientData); }
    void Refill();
    void Skip(long count);

    bool affordable_;
    StreamReader in_;
    jpeg_error_mgr errors_{};
    jpeg_source_mgr source_{};
    jpeg_decompress_struct decoder_{};
};

}  // namespace velk
