#pragma once

#include "support/library.h"

// For what must hold through every export and for every format.
namespace velk {

// The variables that a host hands to the exports.
struct HostVariables {
    HostVariables() = default;
    HostVariables(const HostVariables&) = delete;
    HostVariables& operator=(const HostVariables&) = delete;
    ~HostVariables();

    // All that the exports have put into them, for comparing.
    std::string Contents() const;

    VelkBitmap Bitmap;
    VelkBitmapHandle Thumbnail = 0;
    int32_t Page = 0, PageCount = 1, Width = 0, Height = 0, Number = 0;
    double Reals[3] = {};
    VelkWideString Text = nullptr;
    TExifGPS Gps{};
};

struct FileExport {
    const char* Name;
    // False stands for the export's failure result. Allocates nothing of its own.
    bool (*Call)(HostVariables& host, VelkWideString name);
};

// All that take a file's name and change nothing.
std::span<const FileExport> ReadingExports();

struct SampleFile {
    std::string Name;
    Bytes Content;
};

// A small file for each decoder. Needs a started library, which writes some of them.
std::vector<SampleFile> SampleFiles();

inline constexpr const char* kSavedExtensions[] = {"jpg", "png", "tif", "gif", "bmp",
                                                   "pcx", "tga", "ppm", "wmf", "emf"};

}  // namespace velk
