#pragma once

#include <memory>
#include <string>

namespace velk {

// A module loaded at run time, or none when it could not be loaded.
class SharedLibrary {
public:
    SharedLibrary() = default;
    explicit SharedLibrary(const std::string& path);

    explicit operator bool() const { return handle_ != nullptr; }

    // Null when the module or the entry point is missing.
    template <class Function>
    Function* Find(const char* name) const {
        return reinterpret_cast<Function*>(FindSymbol(name));
    }

private:
    struct Unload {
        void operator()(void* handle) const;
    };

    void* FindSymbol(const char* name) const;

    std::unique_ptr<void, Unload> handle_;
};

// Where the library and its modules lie, ending in a separator.
const std::string& LibraryFolder();
// Where the system keeps its own libraries.
inline constexpr char kSystemLibraryFolder[] = "/usr/lib/";

// Keeps the library that holds this code in the process for good, for one that cannot be unloaded cleanly.
bool KeepLibraryLoaded(const void* code);

}  // namespace velk
