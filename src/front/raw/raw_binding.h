#pragma once

#include "modules/raw/raw_contract.h"
#include "platform/system/shared_library.h"

namespace velk {

// The camera-raw decoder's module: checked and loaded on first use, and freed with this object.
class RawBinding {
public:
    struct EntryPoints {
        decltype(RawInfo)* Info = nullptr;
        decltype(FromRawToPSD)* Convert = nullptr;
    };

    // The process's own, for calls under the library's lock.
    static RawBinding& Shared();

    explicit RawBinding(const std::string& folder);

    // Null while the module cannot be had. A file that has failed its check is never looked at again.
    const EntryPoints* EnsureLibrary();

private:
    void BindLibrary();

    std::string path_;
    bool rejected_ = false;
    SharedLibrary module_;
    EntryPoints entryPoints_;
};

}  // namespace velk
