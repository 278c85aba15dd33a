#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <stdexcept>

namespace bench {

// Red, green and blue, without padding. It starts unfilled, so that a peer pays for no more than it must.
struct Image {
    Image(int width, int height)
        : Width(width), Height(height), Samples(std::make_unique_for_overwrite<uint8_t[]>(3L * width * height)) {}

    std::span<uint8_t> Row(int y) const { return {&Samples[3L * Width * y], 3UL * Width}; }

    int Width, Height;
    std::unique_ptr<uint8_t[]> Samples;
};

// A job that fails would look fast.
inline void Check(bool succeeded) {
    if (!succeeded) throw std::runtime_error("a call failed");
}

}  // namespace bench
