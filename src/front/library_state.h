#pragma once

#include <memory>
#include <mutex>
#include <unordered_map>

#include "platform/graphics/bitmap.h"
#include "platform/system/float_environment.h"

namespace velk {

// What lives from VelkInit to VelkFree.
struct LibraryState {
    // The thumbnails that the host has not yet given back.
    std::unordered_map<VelkBitmapHandle, TBitmap> ThumbList;
    // Owns the handle of the latest save.
    TBitmap ScratchBitmap;
};

// Recursive, so that a progress callback may call an export.
extern std::recursive_mutex LibLock;

// Doing either twice does nothing.
void CreateLibraryState();
void DestroyLibraryState();
// Null outside VelkInit and VelkFree. Shared, so that a callback that calls VelkFree cannot pull it from under a load.
std::shared_ptr<LibraryState> CurrentLibraryState();

// Serves one request at a time. Any failure, and a library that is not initialised, give a zero result.
template <std::invocable<LibraryState&> Work>
auto Serve(Work work) noexcept {
    return Attempt([&] {
        const std::scoped_lock hold(LibLock);
        const DefaultFloatEnvironment arithmetic;
        const MemoryWatch memory;
        const std::shared_ptr<LibraryState> state = CurrentLibraryState();
        return state ? work(*state) : std::invoke_result_t<Work, LibraryState&>();
    });
}

}  // namespace velk
