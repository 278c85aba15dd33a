#pragma once

#include <vector>

#include "platform/base/bytes.h"
#include "platform/base/text.h"

namespace velk::fuzz {

// The same bytes in memory and in a file.
struct Input {
    ByteView Data;
    WideView FileName;
};

// A step may refuse its input by throwing. Only what a sanitizer, the clock or an abort reports is a finding.
using Step = void (*)(const Input&);

struct Target {
    std::string_view Name;
    // The exports choose some of their readers by the file's name.
    std::string_view Extension;
    std::vector<Step> Steps;
};

std::span<const Target> Targets();

}  // namespace velk::fuzz
