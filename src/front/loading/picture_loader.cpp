/*
 * Loads a picture through the class registered for its extension, with the component loader as the
 * second try, and WBMP files through a reader of their own.
 */
#include "front/loading/picture_loader.h"

#include "core/streams/wide_file_stream.h"
#include "front/bitmap_turns.h"
#include "front/loading/component_loader.h"
#include "picture/wbmp_image.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/picture.h"

namespace velk {
namespace {

// A graphic that is a bitmap gives up its pixels; any other is drawn.
TBitmap TakePixels(TGraphic& graphic) {
    // The move leaves the graphic without its pixels, so the caller must not use it afterwards.
    if (auto* bitmap = dynamic_cast<TBitmap*>(&graphic)) return std::move(*bitmap);
    TBitmap drawn(graphic.GetSize(), pf24bit);
    TCanvas(drawn).Draw({}, graphic);
    return drawn;
}

bool LoadWithPictureClass(LoadRequest& request) {
    TPicture picture;
    picture.ColorsOnly = true;
    picture.LoadFromFile(WideToAnsiPath(request.FileName));
    CopyToBitmap24(TakePixels(*picture.Graphic()), request.Bitmap);
    return true;
}

}  // namespace

bool LoadByPicture(LoadRequest& request) {
    // Attempt turns an exception from the picture class into false, which is what lets the second
    // loader run.
    const bool loaded = Attempt([&] { return LoadWithPictureClass(request); }) || LoadWithImageIO(request);
    // LoadWithImageIO may have stored a larger count; it is set back to one here, after a failure
    // as well.
    request.PageCount = 1;
    return loaded;
}

bool LoadWBMPFile(LoadRequest& request) { return LoadWBMPToBitmap(request.Bitmap, request.FileName); }

}  // namespace velk
