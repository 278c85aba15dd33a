#pragma once

#include <string>

#include "bench/image.h"

namespace bench {

constexpr int kPhotoWidth = 3072, kPhotoHeight = 2048;
constexpr int kAnimationFrames = 60;
constexpr int kSmallFiles = 500;

// Smooth shades under a sensor's noise.
Image Photo(int width, int height);

std::string SmallFileName(int index);

// Fills the current folder with the files that the jobs read.
void WriteInputs();

}  // namespace bench
