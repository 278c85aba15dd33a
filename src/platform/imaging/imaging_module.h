#pragma once

#include <memory>

#include "platform/imaging/imaging_contract.h"
#include "platform/system/shared_library.h"

namespace velk {

struct ImagingModule {
    SharedLibrary Library;
    decltype(&VelkImagingCountFrames) CountFrames = nullptr;
    decltype(&VelkImagingLoadFrame) LoadFrame = nullptr;
    decltype(&VelkImagingPlayMetafile) PlayMetafile = nullptr;
};

// Loads the module on first use, from any thread. Null when it is missing or lacks an entry point.
std::shared_ptr<const ImagingModule> AcquireImagingModule();

// The module is unloaded once its last user is done. It links the platform, so until then neither can go.
void ReleaseImagingModule() noexcept;

}  // namespace velk
