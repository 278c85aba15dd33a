#pragma once

#include <string>

#include "platform/base/text.h"

namespace velk {

// The text of either report: lines of label=value, with no line break after the last.
class ReportLines {
public:
    void Add(std::string_view label, std::string_view value) {
        text_.append(text_.empty() ? "" : "\r\n").append(label).append("=").append(value);
    }
    WideString Text() const { return Utf8ToWide(text_); }

private:
    std::string text_;
};

}  // namespace velk
