#pragma once

#include <string>

#include "bench/image.h"

// The exports, called as a viewer calls them.
namespace bench::host {

struct SaveOptions {
    int Quality = 0;
    int ColorDepth = 5;
};
constexpr SaveOptions kLzw{.Quality = 5}, kGroup4{.Quality = 4, .ColorDepth = 0}, kPalette{.ColorDepth = 3};

void Load(const std::string& file, int page = 0);
void LoadToFit(const std::string& file, int width, int height);
void Thumbnail(const std::string& file, int width, int height);
void Rotate(const std::string& file);
void Report(const std::string& file);
// A save takes its handle over, so each one includes filling a new handle.
void Save(const Image& image, const std::string& file, SaveOptions options = {});

}  // namespace bench::host
