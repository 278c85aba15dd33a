/*
 * Loads a metafile by playing it into a 24-bit bitmap filled with Background and copying that to
 * the container. For alpha it plays the metafile again over a key colour and makes transparent
 * what still shows that colour. The file form wraps this in FinishAfter; LoadMetafile called
 * directly sends no finish event.
 */
#include "core/image/dib_holder.h"
#include "core/params/settings.h"
#include "core/streams/wide_file_stream.h"
#include "io/image_io.h"
#include "platform/metafile/metafile.h"
#include "platform/metafile/metafile_header.h"

namespace velk {
namespace {

// What still has this colour after the drawing was not touched by it.
constexpr Bgr kKeyColor = MakeRGB(3, 2, 1);

// With one side negative the other sets the scale: 200 by 100 asked for as -1 by 50 gives 200 * 50
// / 100 = 100, so 100 by 50. An empty metafile has no proportions and keeps its size.
TSize RequestedSize(TSize own, int width, int height) {
    if (width >= 0 && height >= 0) return {width, height};
    if ((width < 0 && height < 0) || own.IsEmpty()) return own;
    const auto follow = [](int side, int other, int otherWanted) {
        // The product is formed in 64 bits and capped, so a huge request cannot overflow int.
        return static_cast<int>(std::min<int64_t>(int64_t{side} * otherWanted / other, INT32_MAX));
    };
    return width < 0 ? TSize{follow(own.Width, own.Height, height), height}
                     : TSize{width, follow(own.Height, own.Width, width)};
}

bool DrawOn(Bgr background, const TMetafile& metafile, TDibHolder& dib) {
    if (!dib.AllocateBits(metafile.GetWidth(), metafile.GetHeight(), 24)) return false;
    TCanvas canvas = dib.Canvas();
    const TRect all = TRect::Of(metafile.GetSize());
    canvas.FillRect(all, background);
    return metafile.Play(canvas, all);
}

void KeyOut(const TDibHolder& keyed, TImageContainer& alpha) {
    for (int y = 0; y < keyed.GetHeight(); ++y)
        std::ranges::transform(ViewAs<Bgr>(keyed.GetScanLine(y)).first(keyed.GetWidth()), alpha.GetScanLine(y).begin(),
                               [](Bgr pixel) { return pixel == kKeyColor ? 0 : UINT8_MAX; });
    alpha.RecheckOpaque();
}

}  // namespace

void TImageIO::LoadFromFileMetafile(WideView fileName, int width, int height, bool withAlpha) {
    if (MustDefer())
        return threads_.Start(
            [=, this, name = WideString(fileName)] { LoadFromFileMetafile(name, width, height, withAlpha); });
    FinishAfter([&] {
        TMetafile metafile;
        metafile.LoadFromFile(WideToAnsiPath(fileName));
        LoadMetafile(metafile, width, height, withAlpha);
        // LoadMetafile clears the name, so it is set afterwards.
        Params.FileName = fileName;
    });
}

void TImageIO::LoadMetafile(TMetafile& metafile, int width, int height, bool withAlpha) {
    Aborting = false;
    // A zero side counts as nothing to do, not as a failure: Aborting stays false and the old
    // picture and record remain.
    if (width == 0 || height == 0 || !MakeConsistentBitmap()) return;
    Params.ClearAll();
    metafile.SetSize(LimitMetafileSize(RequestedSize(metafile.GetSize(), width, height), MetafileMaxSize));
    TDibHolder dib;
    Aborting = !DrawOn(PlatformColorToRGB(Background), metafile, dib);
    if (Aborting) return;

    Params.FileName.clear();
    Params.FileType = metafile.Enhanced ? FileFormat::Emf : FileFormat::Wmf;
    Params.BitsPerSample = 8;
    Params.SamplesPerPixel = 3;
    Params.Width = dib.GetWidth();
    Params.Height = dib.GetHeight();
    Params.SetDpiX(DefaultDpiX);
    Params.SetDpiY(DefaultDpiY);
    Params.LastPalette.clear();
    DoLoaded(Params.DpiX, Params.DpiY);

    Container->AssignFromDib(&dib);
    Container->DropAlpha();
    // A container that did not take on the full size counts as a failed load, and KeyOut relies on
    // the sizes being equal.
    Aborting = Container->GetSize() != metafile.GetSize();
    // An attached bitmap cannot carry the plane, so a second drawing would be wasted.
    if (withAlpha && !Aborting && attachedBitmap_ == nullptr) {
        // Reuses the bitmap, which is possible only because the container has taken its picture by
        // now.
        Aborting = !DrawOn(kKeyColor, metafile, dib);
        if (!Aborting) KeyOut(dib, *Container->GetAlphaPlane());
    }
    Update();
}

}  // namespace velk
