/*
 * Supplies what sweeping tests need: a table of exports that read a file by name, the variables
 * they fill, and small files to feed them. The calls in the table share one signature, so a test
 * can pair them freely with the samples. Results stay in HostVariables, where Contents turns them
 * into one comparable text. Some samples are built by hand, and the rest come from the library's
 * own save export, which must therefore be ready before SampleFiles is called.
 */
#include "support/every_export.h"

#include <sstream>

#include "platform/base/host_strings.h"
#include "platform/base/text.h"
#include "support/dib_files.h"
#include "support/dng.h"
#include "support/exif_blocks.h"
#include "support/gif_files.h"
#include "support/pcx_files.h"
#include "support/picture_files.h"
#include "support/tiff_files.h"

namespace velk {
namespace {

using namespace std::string_view_literals;

// Wider than high, so that a picture turned on its side differs in size.
constexpr TSize kSampleSize = {32, 16};

// The lambdas capture nothing, as the plain function pointer in FileExport requires; whatever a
// call yields has to go into the host.
constexpr FileExport kReadingExports[] = {
    {"MyLoadImgFile",
     [](HostVariables& host, VelkWideString name) {
         return MyLoadImgFile(&host.Bitmap, name, &host.Page, &host.PageCount, &host.Width, &host.Height, 1);
     }},
    {"MyLoadImgFileByWH",
     [](HostVariables& host, VelkWideString name) {
         return MyLoadImgFileByWH(&host.Bitmap, name, 12, 6, &host.Page, &host.PageCount, &host.Width, &host.Height);
     }},
    {"ReadImageThumb",
     [](HostVariables& host, VelkWideString name) { return (host.Thumbnail = ReadImageThumb(name, 7, 7, 2)) != 0; }},
    {"MyGetRawExifInfo",
     [](HostVariables& host, VelkWideString name) {
         // The result is judged by the text alone: a null pointer afterwards counts as failure.
         MyGetRawExifInfo(&host.Text, name);
         return host.Text != nullptr;
     }},
    {"MyGetRawExifInfo2",
     [](HostVariables& host, VelkWideString name) {
         // Latitude and longitude share the strings in Gps with the export below, and the
         // destructor frees them.
         return MyGetRawExifInfo2(name, &host.Gps.Latitude, &host.Gps.Longitude, &host.Reals[0], &host.Reals[1],
                                  &host.Reals[2], &host.Number);
     }},
    {"MyReadParametersOfEXIF",
     [](HostVariables& host, VelkWideString name) {
         MyReadParametersOfEXIF(&host.Text, name, &host.Gps);
         // Either a text or a position is enough, so a photo with only one of them still counts as
         // read.
         return host.Text != nullptr || host.Gps.HasGPS;
     }},
    {"MyisHaveJpegExif", [](HostVariables&, VelkWideString name) { return MyisHaveJpegExif(name); }},
    {"MyFindFileFormat",
     [](HostVariables& host, VelkWideString name) { return (host.Number = MyFindFileFormat(name)) != 0; }},
};

// Hashes the rows from top to bottom. The size is not part of it, so Contents prints the bitmap's
// beside it. Values are for comparing within one run, since std::hash may differ between runs.
size_t DigestOf(const TBitmap& bitmap) {
    std::string rows;
    for (int y = 0; y < bitmap.GetHeight(); ++y) rows += AsText(bitmap.ScanLine(y));
    return std::hash<std::string>()(rows);
}

// Lying on its side, with a thumbnail and a position.
Bytes SamplePhoto(const Picture& picture) {
    const TestTags first = {TextTag(271, "Velk"), ShortTag(274, 6),
                            ExifTags({LongTag(40962, picture.Size.Width), LongTag(40963, picture.Size.Height)}),
                            GpsTags({TextTag(1, "N"), RationalTag(2, {1, 1, 2, 1, 3, 1}), TextTag(3, "E"),
                                     RationalTag(4, {4, 1, 5, 1, 6, 1})})};
    // The second page holds a JPEG of 16 by 8 pixels, apart from the picture itself, so thumbnail
    // readers have something of their own to find.
    return MakePhoto(picture, {first, ThumbnailPage(MakeJpeg(Gradient({16, 8})))});
}

// Two gray pixels.
Bytes SampleSgi() { return Join({BytesOf("\x01\xDA\0\1\0\2\0\2\0\1\0\1"sv), Bytes(500), {10, 200}}); }
Bytes SamplePsd() {
    return Join({BytesOf("8BPS\0\1"sv), Bytes(6), {0, 1, 0, 0, 0, 1, 0, 0, 0, 2, 0, 8, 0, 1}, Bytes(14), {10, 200}});
}

}  // namespace

// A copy would free the same strings a second time, which is why copying is deleted.
HostVariables::~HostVariables() {
    FreeBmp(Thumbnail);
    VelkWideStringFree(Text);
    VelkAnsiStringFree(Gps.Latitude);
    VelkAnsiStringFree(Gps.Longitude);
}

std::string HostVariables::Contents() const {
    TBitmap thumbnail;
    thumbnail.SetHandle(Thumbnail);
    std::ostringstream out;
    out << "pixels " << Bitmap.GetWidth() << 'x' << Bitmap.GetHeight() << ' ' << DigestOf(Bitmap) << ' '
        << DigestOf(thumbnail) << ", " << PageCount << " pages of " << Width << 'x' << Height << ", " << Number;
    for (const double real : Reals) out << ' ' << real;
    // Streaming a null pointer as text is not allowed, so it prints as nothing. A missing string
    // and an empty one thus look alike.
    for (const char* text : {Gps.Latitude, Gps.Longitude}) out << ' ' << (text != nullptr ? text : "");
    return out.str() + WideToUtf8(ViewOf(Text));
}

std::span<const FileExport> ReadingExports() { return kReadingExports; }

std::vector<SampleFile> SampleFiles() {
    const Picture picture = Gradient(kSampleSize);
    // One gray page of four pixels, used twice below to make a file of two pages.
    const TiffPage page{{2, 2}, PHOTOMETRIC_MINISBLACK, 8, 1, {{10, 20, 30, 40}}};
    std::vector<SampleFile> files = {
        {"photo.jpg", SamplePhoto(picture)},
        {"progressive.jpg", MakeJpeg(picture, {.Coding = JpegRecipe::Cmyk, .Progressive = true})},
        {"frames.gif", MakeGif({2, 2}, {{Sketch("RG/BK")}, {Sketch("Y")}})},
        {"pages.tif", MakeTiff({page, page})},
        {"sensor.dng", MakeDng()},
        {"preview.dng",
         MakeDng({.Orientation = 6, .Preview = Gradient({96, 64}), .JpegPreview = MakeJpeg(Gradient({96, 64}))})},
        {"gray.sgi", SampleSgi()},
        {"gray.psd", SamplePsd()},
        {"mono.wbmp", {0, 0, 8, 2, 0x0F, 0xA5}},
        {"overview.pcd", PcdFile(true, 1)},
        {"runs.psp", Psp{8, {2, 2}, true, kPspRunLength}.Of({{0, {131, 'a', 1, 'b'}}})},
        {"masked.ico", IconOf({{2, 1}, 4, "RGKKKKKKKKKKKKKK", {0x10, 0, 0, 0, 0x40, 0, 0, 0}})},
        {"alpha.cur", CursorOf({{2, 1}, 32, "", {255, 0, 0, 255, 0, 255, 0, 'a', 0x40, 0, 0, 0}})},
        {"pages.dcx", DcxFile({GrayDot('a'), PcxFile({{1, 1}, 8, 1, 1}, Join({{0}, PaletteBytes("R", 256)}))})},
    };
    // The export writes only to a named file, so the saved samples pass through a folder and are
    // read back into memory.
    const ScratchFolder folder;
    for (const char* extension : kSavedExtensions) {
        const std::string name = std::string("saved.") + extension;
        // The handle is released from the temporary bitmap, which would otherwise still hold it
        // when the expression ends.
        if (MySaveImgFile(BitmapOf(picture).ReleaseHandle(), HostString(folder / name), 0, nullptr, 5, 0, 0))
            files.push_back({name, ReadFile(folder / name)});
        else
            ADD_FAILURE() << "cannot save " << name;
    }
    return files;
}

}  // namespace velk
