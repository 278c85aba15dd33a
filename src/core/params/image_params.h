#pragma once

#include <memory>

#include "core/image/image_container.h"
#include "core/metadata/exif_fields.h"
#include "core/metadata/icc_profile.h"
#include "core/metadata/iptc_list.h"
#include "core/params/file_format.h"
#include "core/params/format_fields.h"

namespace velk {

// Whoever holds the picture that a parameter record describes.
class ImageOwner {
public:
    virtual TImageContainer* GetContainer() = 0;
    virtual TBitmap* GetTBitmap() = 0;

protected:
    ~ImageOwner() = default;
};

struct GeneralFields {
    int BitsPerSample = 8;
    WideString FileName;
    int SamplesPerPixel = 3;
    FileFormat FileType = FileFormat::Unknown;
    int ImageIndex = 0, ImageCount = 0;
    bool GetExifThumbnail = false;
    // As the file stores it, before any scaling.
    int OriginalWidth = 0, OriginalHeight = 0;
    // Readers keep palette, gray and 16-bit formats instead of widening them to 24 bits.
    bool NativePixelFormat = false;
    // Of the last picture read or written.
    std::vector<Bgr> LastPalette;
};

// All that is known about one image file, and every option that a reader or writer takes.
class TImageParams : public GeneralFields,
                     public TiffFields,
                     public GifFields,
                     public JpegFields,
                     public PcxFields,
                     public BmpFields,
                     public IconFields,
                     public TargaFields,
                     public PortableMapFields,
                     public RawPixelFields,
                     public ExifFields {
public:
    explicit TImageParams(ImageOwner* ownerIO = nullptr);

    void SetDefaultParams();
    // Forgets the metadata of the last file. Size, resolution, indexes and options stay.
    void ClearAll();
    void ResetEXIF();

    // Each of these values is kept in several fields.
    void SetDpi(int dpi);
    void SetDpiX(int dpi);
    void SetDpiY(int dpi);
    void SetEXIFXResolution(double resolution);
    void SetEXIFYResolution(double resolution);
    void SetImageIndex(int index);
    void SetImageCount(int count);
    void SetGetExifThumbnail(bool wanted) { GetExifThumbnail = JpegGetExifThumbnail = wanted; }
    void SetOrientation(int orientation) { TiffOrientation = ExifOrientation = orientation; }
    void SetEXIFOrientation(int orientation) { SetOrientation(orientation); }

    // Made on first use.
    TIccProfile& GetInputICC();
    int LastPaletteCount() const { return static_cast<int>(LastPalette.size()); }
    // 160 pixels wide, from the owner's picture.
    void MakeEXIFThumbnail();

    ImageOwner* OwnerIO;
    int Width = 0, Height = 0;
    int DpiX = 0, DpiY = 0;
    // Of the last JPEG read: how many warnings there were, and the code of the last message.
    int JpegWarnings = 0, JpegWarningCode = 0;

    TIptcList IptcInfo;
    std::string XmpPacket;
    bool ExifHasData = false;
    std::unique_ptr<TImageContainer> ExifThumbnail;
    std::unique_ptr<TIccProfile> InputICC;

private:
    void AdoptOwnerDefaults();
};

// The orientation that a JPEG is shown by, which its lossless turns start from. One whose EXIF data is of another size
// has been edited, and is probably upright.
int TrustedOrientation(const TImageParams& params);

}  // namespace velk
