/*
 * Wraps the library's exports in plain calls that take UTF-8 names and turn a failure into an
 * exception through Check, so that a job can run them in a loop. Names go through Wide, and the
 * loaders decode into a new Bitmap that lives for one statement, so a timed call includes creating
 * and freeing both. Save copies an Image into a library handle row by row and then passes that
 * handle on.
 */
#include "bench/host.h"

#include <velk/image.h>

namespace bench::host {
namespace {

template <class T, auto Free>
using Owned = std::unique_ptr<T, std::integral_constant<decltype(Free), Free>>;
using WideText = Owned<char16_t, VelkWideStringFree>;
using Bitmap = Owned<VelkBitmap, VelkBitmapDestroy>;

WideText Wide(const std::string& text) { return WideText(VelkWideStringFromUtf8(text.c_str())); }

}  // namespace

void Load(const std::string& file, int page) {
    int32_t pages = 1, width = 0, height = 0;
    Check(MyLoadImgFile(Bitmap(VelkBitmapCreate()).get(), Wide(file).get(), &page, &pages, &width, &height, 1));
}

void LoadToFit(const std::string& file, int width, int height) {
    int32_t page = 0, pages = 1, fullWidth = 0, fullHeight = 0;
    Check(MyLoadImgFileByWH(Bitmap(VelkBitmapCreate()).get(), Wide(file).get(), width, height, &page, &pages,
                            &fullWidth, &fullHeight));
}

void Thumbnail(const std::string& file, int width, int height) {
    const VelkBitmapHandle thumbnail = ReadImageThumb(Wide(file).get(), width, height, 1);
    Check(thumbnail != 0);
    FreeBmp(thumbnail);
}

void Rotate(const std::string& file) {
    constexpr int kClockwise = 3;
    Check(MyJpegLosslessRotate(Wide(file).get(), kClockwise));
}

void Report(const std::string& file) {
    VelkWideString text = nullptr;
    TExifGPS gps{};
    MyReadParametersOfEXIF(&text, Wide(file).get(), &gps);
    // A text still null after the call counts as the failure. WideText owns the text before the
    // comparison, so it is freed whether or not Check throws.
    Check(WideText(text) != nullptr);
}

void Save(const Image& image, const std::string& file, SaveOptions options) {
    const VelkBitmapHandle handle = VelkHandleCreate(image.Width, image.Height);
    VelkPixels pixels{};
    Check(VelkHandleGetPixels(handle, &pixels));
    for (int y = 0; y < image.Height; ++y) {
        const std::span<const uint8_t> rgb = image.Row(y);
        uint8_t* bgr = pixels.TopRow + y * pixels.Stride;
        // Reverses the channel order: byte 0 of a pixel comes from byte 2, and byte 2 from byte 0.
        for (size_t at = 0; at < rgb.size(); at += 3)
            for (size_t channel = 0; channel < 3; ++channel) bgr[at + channel] = rgb[at + 2 - channel];
    }
    Check(MySaveImgFile(handle, Wide(file).get(), options.Quality, nullptr, options.ColorDepth, 0, 0));
}

}  // namespace bench::host
