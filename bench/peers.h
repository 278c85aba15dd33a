#pragma once

#include <string>

#include "bench/image.h"

// Bare libjpeg-turbo, libpng and libtiff, with the settings that the exports use by default.
namespace bench::peer {

struct JpegOptions {
    bool Progressive = false;
    bool Subsampled = false;
    std::string Exif;
};

Image LoadJpeg(const std::string& file, int reduction = 1);
Image LoadPng(const std::string& file);
Image LoadTiff(const std::string& file);

void SaveJpeg(const Image& image, const std::string& file, const JpegOptions& options = {});
void SavePng(const Image& image, const std::string& file);
void SaveTiff(const Image& image, const std::string& file);

}  // namespace bench::peer
