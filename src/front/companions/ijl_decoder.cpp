/*
 * Decodes three-channel JPEG files through a shared library that is bound at run time.
 * LoadIJLLibrary chooses the file, checks it and looks up its functions; ReadJpegIJL fails at once
 * when no module was bound. Read fetches the picture's parameters and passes only three-channel
 * pictures to Decode, while other channel counts are reported with the bitmap untouched.
 */
#include "front/companions/ijl_decoder.h"

#include "core/streams/wide_file_stream.h"
#include "front/companions/integrity_check.h"
#include "platform/base/numbers.h"

namespace velk {
namespace {

constexpr char kModuleName[] = "IJL15.DLL";
constexpr IjlMode kModeOfScale[] = {IjlMode::Whole, IjlMode::Half, IjlMode::Quarter, IjlMode::Eighth};

// Bound while the library loads, and freed when it is unloaded.
const IjlBinding kIjl = Attempt([] { return LoadIJLLibrary(LibraryFolder(), kSystemLibraryFolder); });

IjlResult Decode(JPEG_CORE_PROPERTIES& properties, TBitmap& bitmap, int scale) {
    // An unknown scale means full size.
    if (scale < 0 || scale >= std::ssize(kModeOfScale)) scale = 0;
    // Scale 2 divides by 4 and rounds up, so a width of 1001 becomes 251.
    const TSize size{DivideRoundingUp(properties.JPGWidth, 1 << scale),
                     DivideRoundingUp(properties.JPGHeight, 1 << scale)};
    bitmap.AllocateForOverwrite(size, pf24bit);
    properties.DIBWidth = size.Width;
    properties.DIBHeight = -size.Height;
    // The gap between the end of one row's pixels and the next row: 5 pixels take 15 bytes, so
    // rows of 16 leave 1.
    properties.DIBPadBytes = static_cast<int32_t>(bitmap.Section().RowBytes() - size.Width * sizeof(Bgr));
    properties.DIBBytes = bitmap.Section().Memory().data();
    if (kIjl.Read(&properties, kModeOfScale[scale]) < IjlStatus::Ok) {
        // A failed read may have filled only part of the picture.
        bitmap.Clear();
        return IjlResult::Failed;
    }
    bitmap.Modified = true;
    return IjlResult::Decoded;
}

IjlResult Read(TBitmap& bitmap, const std::string& path, int scale) {
    JPEG_CORE_PROPERTIES properties{};
    if (kIjl.Init(&properties) != IjlStatus::Ok) return IjlResult::Failed;
    // Set up only after Init succeeds, and runs on every way out below, also when allocating the
    // bitmap throws.
    const ScopeExit release([&] { kIjl.Free(&properties); });

    // The properties keep only a pointer, so the path must live until the last Read call.
    properties.JPGFile = path.c_str();
    if (kIjl.Read(&properties, IjlMode::Parameters) != IjlStatus::Ok) return IjlResult::Failed;
    properties.DIBChannels = properties.JPGChannels;
    switch (properties.JPGChannels) {
        case 1: return IjlResult::OneChannel;
        case 3: return Decode(properties, bitmap, scale);
        case 4: return IjlResult::FourChannels;
        default: return IjlResult::OtherChannels;
    }
}

}  // namespace

IjlBinding LoadIJLLibrary(const std::string& ownFolder, const std::string& systemFolder) {
    std::string path = ownFolder + kModuleName;
    // The system folder is tried only when the own folder lacks the file; an own copy that fails
    // the check does not lead there.
    if (!WideFileExists(Utf8ToWide(path))) path = systemFolder + kModuleName;
    // Comes before SharedLibrary, because loading a library can already run its code.
    if (!FileIntegrityCheck(Utf8ToWide(path), kIjlDigest)) return {};

    IjlBinding ijl{SharedLibrary(path)};
    ijl.Init = ijl.Module.Find<decltype(ijlInit)>("ijlInit");
    ijl.Free = ijl.Module.Find<decltype(ijlFree)>("ijlFree");
    ijl.Read = ijl.Module.Find<decltype(ijlRead)>("ijlRead");
    ijl.Write = ijl.Module.Find<decltype(ijlWrite)>("ijlWrite");
    ijl.GetLibVersion = ijl.Module.Find<decltype(ijlGetLibVersion)>("ijlGetLibVersion");
    ijl.ErrorStr = ijl.Module.Find<decltype(ijlErrorStr)>("ijlErrorStr");
    // The other three functions may be missing from a binding that is returned.
    if (!ijl.Init || !ijl.Free || !ijl.Read) return {};
    return ijl;
}

IjlResult ReadJpegIJL(TBitmap& bitmap, WideView fileName, int scale) {
    if (!kIjl.Module) return IjlResult::Failed;
    return AttemptOr(IjlResult::Failed, [&] { return Read(bitmap, WideToAnsiPath(fileName), scale); });
}

}  // namespace velk
