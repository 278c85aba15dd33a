#include "platform/system/shared_library.h"

#include <dlfcn.h>

#include <filesystem>

namespace velk {
namespace {

std::string FindOwnFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&FindOwnFolder), &info) == 0) return "/";
    std::error_code error;
    const std::filesystem::path file = std::filesystem::canonical(info.dli_fname, error);
    return error ? "/" : (file.parent_path() / "").string();
}

// Found at load time: the loader may know this file by a relative path, and the host may change its folder later.
const std::string kLibraryFolder = FindOwnFolder();

}  // namespace

SharedLibrary::SharedLibrary(const std::string& path) : handle_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {}

void SharedLibrary::Unload::operator()(void* handle) const { dlclose(handle); }

void* SharedLibrary::FindSymbol(const char* name) const { return handle_ ? dlsym(handle_.get(), name) : nullptr; }

const std::string& LibraryFolder() { return kLibraryFolder; }

bool KeepLibraryLoaded(const void* code) {
    Dl_info info{};
    return dladdr(code, &info) != 0 && dlopen(info.dli_fname, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE) != nullptr;
}

}  // namespace velk
