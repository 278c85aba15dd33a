#pragma once

#include "codecs/bmp/icon_reader.h"
#include "codecs/pcx/dcx.h"
#include "core/streams/wide_file_stream.h"

// These throw when the file cannot be opened.
namespace velk {

inline int GetFileDCXPageCount(WideView fileName) {
    TImageFileStream file(fileName);
    return DcxPageCount(file);
}

inline int GetFileICOImageCount(WideView fileName) {
    TImageFileStream file(fileName);
    return ICOImageCount(file);
}

}  // namespace velk
