/*
 * Keeps a parameter record consistent: it applies defaults, forgets the metadata of the previous
 * file, and sets values that are stored in several fields at once. Size and resolution defaults
 * come through the owner, while the format defaults come from the initialisers of the base
 * structs. Assigning one of the duplicated fields directly bypasses the setters and lets the
 * copies drift apart.
 */
#include "core/params/image_params.h"

#include "core/params/settings.h"
#include "core/pixels/resample.h"
#include "platform/base/numbers.h"

namespace velk {
namespace {

constexpr int kExifThumbnailWidth = 160;

// Each cast picks one base of the record, and the assignment replaces that part alone; the fold
// does this for the whole list.
template <class... Fields>
void ResetToDefaults(TImageParams& params) {
    ((static_cast<Fields&>(params) = {}), ...);
}

}  // namespace

TImageParams::TImageParams(ImageOwner* ownerIO) : OwnerIO(ownerIO) {
    AdoptOwnerDefaults();
    IptcInfo.ClearAll();
}

// ExifFields and PortableMapFields are not listed, since ClearAll resets the first and empties the
// comments of the second. Width, Height and the resolution belong to no base struct, so without an
// owner they keep their old values.
void TImageParams::SetDefaultParams() {
    ResetToDefaults<GeneralFields, TiffFields, GifFields, JpegFields, PcxFields, BmpFields, IconFields, TargaFields,
                    RawPixelFields>(*this);
    AdoptOwnerDefaults();
    ClearAll();
}

// The constructor calls this, so an owner must be able to answer GetTBitmap when it passes itself
// in. An owner without a bitmap leaves the size alone but still gives the default resolution.
void TImageParams::AdoptOwnerDefaults() {
    if (OwnerIO == nullptr) return;
    if (const TBitmap* bitmap = OwnerIO->GetTBitmap()) {
        Width = bitmap->GetWidth();
        Height = bitmap->GetHeight();
    }
    DpiX = DefaultDpiX;
    DpiY = DefaultDpiY;
}

void TImageParams::ClearAll() {
    IptcInfo.ClearAll();
    JpegMarkerList.ClearAll();
    ResetEXIF();
    GifComments.clear();
    PxmComments.clear();
    for (std::string* text :
         {&TiffDocumentName, &TiffImageDescription, &TiffPageName, &TgaImageName, &TgaAuthor, &TgaJobName, &XmpPacket})
        text->clear();
    InputICC.reset();
}

void TImageParams::ResetEXIF() {
    ExifHasData = false;
    ExifThumbnail.reset();
    ResetToDefaults<ExifFields>(*this);
    // A later save would write the stale block back.
    if (const auto block = JpegMarkerList.IndexOfType(kMarkerApp1, IsExifBlock)) JpegMarkerList.DeleteMarker(*block);
}

void TImageParams::SetDpi(int dpi) {
    SetDpiX(dpi);
    SetDpiY(dpi);
}

void TImageParams::SetDpiX(int dpi) { ExifXResolution = DpiX = dpi; }

void TImageParams::SetDpiY(int dpi) { ExifYResolution = DpiY = dpi; }

// The integer copy loses the fraction: 72.9 gives a DpiX of 72.
void TImageParams::SetEXIFXResolution(double resolution) { DpiX = Trunc(ExifXResolution = resolution); }

void TImageParams::SetEXIFYResolution(double resolution) { DpiY = Trunc(ExifYResolution = resolution); }

void TImageParams::SetImageIndex(int index) {
    ImageIndex = TiffImageIndex = DcxImageIndex = GifImageIndex = IcoImageIndex = CurImageIndex = index;
}

void TImageParams::SetImageCount(int count) { ImageCount = TiffImageCount = GifImageCount = count; }

// ClearAll destroys the profile, so a reference from here must not be kept across it.
TIccProfile& TImageParams::GetInputICC() {
    if (!InputICC) InputICC = std::make_unique<TIccProfile>();
    return *InputICC;
}

void TImageParams::MakeEXIFThumbnail() {
    if (OwnerIO == nullptr || OwnerIO->GetContainer() == nullptr) throw Exception("No picture to make a thumbnail of");
    // An existing container is reused, so pointers to it stay valid.
    if (!ExifThumbnail) ExifThumbnail = std::make_unique<TImageContainer>();
    ResampleToSize(*OwnerIO->GetContainer(), *ExifThumbnail, kExifThumbnailWidth, -1);
}

// The stored orientation counts only if both EXIF dimensions equal the file's. With 4000 x 3000 in
// both places an orientation of 6 is returned; if the file is now 2000 x 3000, the result is 1.
int TrustedOrientation(const TImageParams& params) {
    const bool isCurrent = params.ExifHasData && params.ExifPixelXDimension == params.OriginalWidth &&
                           params.ExifPixelYDimension == params.OriginalHeight;
    return AutoRotateByExif && isCurrent ? params.ExifOrientation : 1;
}

}  // namespace velk
