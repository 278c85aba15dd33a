/*
 * Loads the decoder library on demand and shares it through one counted reference, which a lock
 * guards.
 */
#include "platform/imaging/imaging_module.h"

#include <mutex>

namespace velk {
namespace {

constexpr char kModuleFile[] = "VelkImaging.so";

std::mutex loadLock;
std::shared_ptr<const ImagingModule> loaded;

std::shared_ptr<const ImagingModule> Load() {
    auto imaging = std::make_shared<ImagingModule>();
    imaging->Library = SharedLibrary(LibraryFolder() + kModuleFile);
    // The type of each entry comes from the field it fills, so the fields must match the
    // contract's declarations.
    const auto bind = [&]<class Function>(Function*& entry, const char* name) {
        entry = imaging->Library.Find<Function>(name);
        return entry != nullptr;
    };
    const bool complete = bind(imaging->CountFrames, "VelkImagingCountFrames") &&
                          bind(imaging->LoadFrame, "VelkImagingLoadFrame") &&
                          bind(imaging->PlayMetafile, "VelkImagingPlayMetafile");
    return complete ? imaging : nullptr;
}

}  // namespace

std::shared_ptr<const ImagingModule> AcquireImagingModule() {
    const std::scoped_lock hold(loadLock);
    // A failed load leaves this null, so the next call tries again.
    if (!loaded) loaded = Load();
    return loaded;
}

void ReleaseImagingModule() noexcept {
    const std::scoped_lock hold(loadLock);
    // Drops only this reference; callers that still hold theirs keep the module alive.
    loaded.reset();
}

}  // namespace velk
