#pragma once

#include <concepts>

#include "core/streams/wide_file_stream.h"
#include "platform/system/file_replacement.h"

namespace velk {

// Replaces a file by what `rewrite` makes of its content. When that says false or anything fails, the file stays as it
// was and the result is false.
bool RewriteFile(WideView fileName, std::predicate<TStream&, TStream&> auto rewrite) {
    return Attempt([&] {
        TImageFileStream source(fileName);
        FileReplacement result(WideToAnsiPath(fileName));
        if (!rewrite(source, result.Stream())) return false;
        result.Commit();
        return true;
    });
}

}  // namespace velk
