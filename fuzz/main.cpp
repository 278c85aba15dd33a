// velk_fuzz --target=NAME [libFuzzer's options] [folders to grow, or files to replay]

#include <dlfcn.h>
#include <unistd.h>
#include <velk/image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "platform/base/errors.h"
#include "platform/system/shared_library.h"
#include "targets.h"

namespace velk::fuzz {
namespace {

// libFuzzer leaves options with two dashes alone.
constexpr std::string_view kTargetOption = "--target=";

class Runner {
public:
    explicit Runner(const Target& target)
        : target_(target),
          path_(std::filesystem::temp_directory_path() /
                ("velk-fuzz-" + std::to_string(getpid()) + "." + std::string(target.Extension))) {
        // libFuzzer reads the counters of each module that it has seen, so none may ever be unloaded.
        for (const char* module : {"VelkImaging.so", "IJL15.DLL", "VelkRAW.DLL"})
            dlopen((LibraryFolder() + module).c_str(), RTLD_NOW | RTLD_NODELETE);
        VelkInit();
    }
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;
    ~Runner() { std::filesystem::remove(path_); }

    void Run(ByteView data) const {
        std::ofstream(path_, std::ios::binary) << AsText(data);
        const WideString fileName = path_.u16string();
        for (const Step step : target_.Steps) Attempt([&] { step({data, fileName}); });
    }

private:
    const Target& target_;
    std::filesystem::path path_;
};

const Target& ChosenTarget(std::span<char*> arguments) {
    for (const Target& target : Targets())
        if (std::ranges::count(arguments, std::string(kTargetOption).append(target.Name)) != 0) return target;
    std::cerr << "Choose one of these with " << kTargetOption << "NAME:\n";
    for (const Target& target : Targets()) std::cout << target.Name << '\n';
    std::exit(EXIT_FAILURE);
}

const Runner* runner = nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* count, char*** arguments) {
    static const Runner chosen(ChosenTarget({*arguments, static_cast<size_t>(*count)}));
    runner = &chosen;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    runner->Run({data, size});
    return 0;
}

}  // namespace velk::fuzz
