#pragma once

#include "platform/base/text.h"

namespace velk {

// The check values of the accepted builds of the two companion modules; the build defines them.
extern const std::string_view kIjlDigest;
extern const std::string_view kRawDigest;

// A file's check value is the digest of its own digest written twice, both in hexadecimal form.
// A file that cannot be read fails.
bool FileIntegrityCheck(WideView fileName, std::string_view expected);

}  // namespace velk
