/*
 * Writes GIF files frame by frame and decodes the first frame of one, with giflib doing the coding
 * on both sides. Both directions run over a TStream that giflib carries as its user data and hands
 * back to the read or write callback. MakeGif sets up the screen, lets PutFrame add each frame
 * with its own colour table, and closes the file before it takes the bytes. DecodeWithGiflib turns
 * indexes into colours by way of the screen's table.
 */
#include "support/gif_files.h"

#include <gif_lib.h>

#include "platform/base/scope_exit.h"
#include "platform/streams/memory_stream.h"

namespace velk {
namespace {

// UserData is a void pointer, so the stream must be passed to giflib as exactly a TStream*; hence
// the casts where the files are opened.
TStream& StreamOf(GifFileType* gif) { return *static_cast<TStream*>(gif->UserData); }

// GIF tables hold a power of two of entries, so the colours are padded in place: 5 colours take 3
// bits and become 8 entries. The map only points into the vector, which must outlive it and not be
// resized meanwhile.
ColorMapObject MapOf(std::vector<GifColorType>& colors) {
    const int bits = GifBitSize(static_cast<int>(colors.size()));
    colors.resize(1 << bits);
    return {.ColorCount = 1 << bits, .BitsPerPixel = bits, .Colors = colors.data()};
}

void PutFrame(GifFileType* gif, const GifPart& frame) {
    std::vector<Bgr> seen;
    std::vector<GifColorType> colors;
    const auto indexOf = [&](Bgr color) {
        const size_t index = std::ranges::find(seen, color) - seen.begin();
        // An index equal to the size means the colour was not found; it is then appended to both
        // lists, which keeps them in step.
        if (index == seen.size()) {
            seen.push_back(color);
            colors.push_back({color.R, color.G, color.B});
        }
        return static_cast<uint8_t>(index);
    };
    Bytes indexes;
    for (const Bgr color : frame.Pixels.Pixels) indexes.push_back(indexOf(color));

    // Asking for the transparent colour's index may add that colour to the table, so this has to
    // come before MapOf pads the colours.
    const GraphicsControlBlock control{.DisposalMode = frame.Disposal,
                                       .DelayTime = 7,
                                       .TransparentColor = frame.Transparent ? indexOf(*frame.Transparent) : -1};
    GifByteType extension[4];
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(EGifGCBToExtension(&control, extension)), extension);

    const auto [width, height] = frame.Pixels.Size;
    const ColorMapObject map = MapOf(colors);
    EGifPutImageDesc(gif, frame.Corner.X, frame.Corner.Y, width, height, frame.Interlaced, &map);
    using Passes = std::vector<std::pair<int, int>>;
    // giflib writes lines in the order it gets them, so the interlaced order is made here. With 8
    // rows the passes give 0, then 4, then 2 and 6, then 1, 3, 5 and 7.
    for (const auto& [first, step] : frame.Interlaced ? Passes{{0, 8}, {4, 8}, {2, 4}, {1, 2}} : Passes{{0, 1}})
        for (int y = first; y < height; y += step) EGifPutLine(gif, &indexes[y * width], width);
    // giflib forgets to free the table when the next frame brings its own.
    GifFreeMapObject(std::exchange(gif->Image.ColorMap, nullptr));
}

}  // namespace

Bytes MakeGif(TSize screen, const std::vector<GifPart>& frames) {
    TMemoryStream stream;
    const OutputFunc write = [](GifFileType* gif, const GifByteType* bytes, int count) {
        return static_cast<int>(StreamOf(gif).Write(ByteView(bytes, count)));
    };
    GifFileType* gif = EGifOpen(static_cast<TStream*>(&stream), write, nullptr);
    EGifSetGifVersion(gif, true);
    std::vector<GifColorType> colors{{0, 0, 0}, {0, 0, 255}};
    const ColorMapObject map = MapOf(colors);
    EGifPutScreenDesc(gif, screen.Width, screen.Height, 8, 1, &map);
    for (const GifPart& frame : frames) PutFrame(gif, frame);
    EGifPutComment(gif, "the end");
    // Closing writes the trailer through the callback, so the stream may be released only after
    // it.
    EGifCloseFile(gif, nullptr);
    return stream.Release();
}

std::optional<DecodedGif> DecodeWithGiflib(ByteView file) {
    TMemoryViewStream stream(file);
    const InputFunc read = [](GifFileType* gif, GifByteType* bytes, int count) {
        return static_cast<int>(StreamOf(gif).Read(ByteSpan(bytes, count)));
    };
    GifFileType* gif = DGifOpen(static_cast<TStream*>(&stream), read, nullptr);
    const ScopeExit close([&] { DGifCloseFile(gif, nullptr); });
    if (gif == nullptr || DGifSlurp(gif) != GIF_OK) return std::nullopt;

    GraphicsControlBlock control;
    // Without a graphics control extension giflib leaves the transparent colour at -1, which no
    // index equals.
    DGifSavedExtensionToGCB(gif, 0, &control);
    const SavedImage& image = gif->SavedImages[0];
    Picture picture{{image.ImageDesc.Width, image.ImageDesc.Height}};
    for (const uint8_t index : ByteView(image.RasterBits, picture.Size.Width * picture.Size.Height)) {
        // giflib does not check indexes against the table, so one beyond its end is refused here
        // before the lookup.
        if (index >= gif->SColorMap->ColorCount) return std::nullopt;
        const GifColorType color = gif->SColorMap->Colors[index];
        picture.Pixels.push_back(index == control.TransparentColor ? MakeRGB(255, 0, 255)
                                                                   : MakeRGB(color.Red, color.Green, color.Blue));
    }
    return DecodedGif{picture, gif->SColorMap->BitsPerPixel, gif->SBackGroundColor, control.TransparentColor};
}

}  // namespace velk
