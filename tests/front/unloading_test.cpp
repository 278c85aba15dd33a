#include <dlfcn.h>

#include <thread>

#include "platform/system/shared_library.h"
#include "support/dng.h"
#include "support/jpeg_files.h"
#include "support/library.h"

namespace velk {
namespace {

bool IsLoaded(const std::string& name) {
    void* handle = dlopen((LibraryFolder() + name).c_str(), RTLD_LAZY | RTLD_NOLOAD);
    return handle != nullptr && dlclose(handle) == 0;
}

// What it leaks or uses after the unloading is for the sanitizers to find.
TEST(Unloading, TheLibraryLivesTwiceInOneProcess) {
    const ScratchFolder folder;
    const HostString raw(folder.Write("shot.dng", MakeDng()));
    const HostString jpeg(folder.Write("picture.jpg", MakeJpeg(Gradient({32, 32}))));
    const bool rawModuleWasLoaded = IsLoaded("VelkRAW.DLL");

    const auto oneLife = [&] {
        const SharedLibrary library(LibraryFolder() + "libVelkImage.so");
        ASSERT_TRUE(library);
        library.Find<decltype(VelkInit)>("VelkInit")();
        const auto thumbnail = library.Find<decltype(ReadImageThumb)>("ReadImageThumb");
        EXPECT_NE(thumbnail(raw, 20, 20, 1), 0U);
        EXPECT_NE(thumbnail(jpeg, 20, 20, 1), 0U);
        library.Find<decltype(VelkFree)>("VelkFree")();
    };
    oneLife();
    // A thread that ends after the unloading must find nothing of the library left to run.
    std::thread(oneLife).join();
    EXPECT_FALSE(IsLoaded("libVelkImage.so"));
    EXPECT_EQ(IsLoaded("VelkRAW.DLL"), rawModuleWasLoaded);
}

}  // namespace
}  // namespace velk
