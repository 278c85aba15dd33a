#pragma once

#include <velk/image.h>

#include <filesystem>
#include <optional>

#include "support/files.h"
#include "support/pictures.h"

namespace velk {

// A file name as the exports take it.
class HostString {
public:
    explicit HostString(const std::filesystem::path& path) : text_(VelkWideStringFromUtf8(path.c_str())) {}
    HostString(const HostString&) = delete;
    HostString& operator=(const HostString&) = delete;
    ~HostString() { VelkWideStringFree(text_); }

    operator VelkWideString() const { return text_; }

private:
    VelkWideString text_;
};

struct Loaded {
    Picture Pixels;
    TSize ReportedSize;
    int PageCount;
};

// The library as a host sees it, started, with a folder for the test's files.
class LibraryTest : public testing::Test {
protected:
    LibraryTest() { VelkInit(); }
    ~LibraryTest() override {
        SetViewProgressFunc(nullptr, nullptr, nullptr);
        VelkFree();
    }

    static std::optional<Loaded> Load(const std::filesystem::path& path, int page = 0, uint8_t scaleCode = 1);
    static std::optional<Loaded> LoadScaled(const std::filesystem::path& path, TSize target);
    static std::optional<Picture> Thumbnail(const std::filesystem::path& path, TSize box, int mode = 1);

    ScratchFolder Folder;
};

}  // namespace velk
