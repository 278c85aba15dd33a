#include "front/raw/raw_binding.h"

#include "front/companions/integrity_check.h"

namespace velk {

RawBinding& RawBinding::Shared() {
    static RawBinding binding(LibraryFolder());
    return binding;
}

RawBinding::RawBinding(const std::string& folder) : path_(folder + "VelkRAW.DLL") {}

const RawBinding::EntryPoints* RawBinding::EnsureLibrary() {
    if (!module_ && !rejected_) BindLibrary();
    return entryPoints_.Info && entryPoints_.Convert ? &entryPoints_ : nullptr;
}

void RawBinding::BindLibrary() {
    rejected_ = !FileIntegrityCheck(Utf8ToWide(path_), kRawDigest);
    if (rejected_) return;
    module_ = SharedLibrary(path_);
    entryPoints_ = {.Info = module_.Find<decltype(RawInfo)>("RawInfo"),
                    .Convert = module_.Find<decltype(FromRawToPSD)>("FromRawToPSD")};
}

}  // namespace velk
