/*
 * Gives a JPEG a new EXIF block made from Params; the file form reports progress and finishing,
 * while the stream form is silent and leaves Aborting alone.
 */
#include "codecs/jpeg/jpeg_copy.h"
#include "io/file_rewrite.h"
#include "io/image_io.h"

namespace velk {

bool TImageIO::RewriteJpegEXIF(WideView fileName) {
    bool rewritten = false;
    RunOperation([&](TProgressRecord& progress) {
        rewritten = RewriteFile(fileName, [&](TStream& source, TStream& result) {
            return JpegReplaceExifCopy(source, result, Params, progress);
        });
    });
    // Still false without a container, as the work is then skipped.
    return rewritten;
}

bool TImageIO::ReplaceJpegEXIF(TStream& source, TStream& destination) const {
    SilentProgress progress;
    return JpegReplaceExifCopy(source, destination, Params, progress);
}

}  // namespace velk
