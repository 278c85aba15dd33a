/*
 * Turns or mirrors a JPEG file without loss and then gives a file with EXIF data a date close to
 * its old one. The new date is worked out before the transform and set only after it has
 * succeeded.
 */
#include "front/rotation.h"

#include "core/streams/wide_file_stream.h"
#include "front/ext_code.h"
#include "front/report/exif_report.h"
#include "io/jpeg_file_transform.h"

namespace velk {
namespace {

using namespace std::chrono;

JpegTransformCode TransformOf(int operation) {
    switch (operation) {
        case 2: return JpegTransformCode::Rotate180;
        case 3: return JpegTransformCode::Rotate90;
        case 4: return JpegTransformCode::MirrorLeftRight;
        case 5: return JpegTransformCode::MirrorTopBottom;
        // Every number outside 2 to 5 ends up here, not only one particular operation.
        default: return JpegTransformCode::Rotate270;
    }
}

seconds SecondOfDateTime(sys_seconds time) { return time - floor<minutes>(time); }

// Toward the middle of its minute, which thus never changes, in the steps of two that every file system can hold.
std::optional<sys_seconds> GetNudgedFileDate(WideView fileName) {
    if (GetExtCode(fileName) != TExtCode::Jpeg || !HasJpegExif(fileName)) return std::nullopt;
    const std::optional<sys_seconds> date = GetFileDate(WideToAnsiPath(fileName));
    if (!date) return std::nullopt;
    const seconds second = SecondOfDateTime(*date);
    // Second 29 becomes 28 + 2 = 30 and second 31 becomes 30 - 2 = 28. Results lie between 2 and
    // 56 and always differ from the old second.
    return *date - second % 2 + (second >= 30s ? -2s : 2s);
}

}  // namespace

bool JpegLosslessRotateFile(WideView fileName, int operation) {
    // Has to come first, since the transform changes the file whose date is read here.
    const std::optional<sys_seconds> date = GetNudgedFileDate(fileName);
    const std::string path = WideToAnsiPath(fileName);
    if (!JpegLosslessTransformFile(fileName, {.Transform = TransformOf(operation), .UpdateExif = true})) return false;
    if (date) SetFileDate(path, *date);
    return true;
}

}  // namespace velk
