#pragma once

#include <optional>

#include "platform/base/text.h"
#include "platform/graphics/bitmap.h"

namespace velk {

// An integer in groups of seven bits. Reading throws EBadData for one that is cut off or exceeds 32 bits; writing
// tells how many bytes it took.
uint32_t ReadWBMPInt(TStream& stream);
size_t WriteWBMPInt(TStream& stream, uint32_t value);

// A wireless bitmap as it is stored: rows of one bit a pixel, 1 for light.
struct TWBMPFile {
    uint32_t Height = 0, Width = 0;
    uint16_t TypeField = 0, FixHeader = 0;
    Bytes Data;

    void ReadFrom(TStream& stream);
    void WriteTo(TStream& stream) const;
    // Takes the picture and keeps its own type and fixed header.
    void Assign(const TWBMPFile& source);
};

class TWBMPImage : public TGraphic {
public:
    int GetWidth() const override { return bitmap_ ? bitmap_->GetWidth() : static_cast<int>(fileData_.Width); }
    int GetHeight() const override { return bitmap_ ? bitmap_->GetHeight() : static_cast<int>(fileData_.Height); }
    void Draw(TCanvas& canvas, TRect area) const override { DecodedBitmap().Draw(canvas, area); }

    void LoadFromStream(TStream& stream) override;
    bool LoadFromWideFile(WideView name);
    // Writes the bitmap, reduced to one bit; nothing while there is none.
    void SaveToStream(TStream& stream) override;

    // Takes the file's data only: a bitmap that was made already stays.
    void Assign(const TWBMPImage& source) { fileData_.Assign(source.fileData_); }
    void Assign(const TBitmap& source) { bitmap_ = source; }
    void AssignTo(TBitmap& target) const { target = DecodedBitmap(); }

    const TWBMPFile& FileData() const { return fileData_; }
    // Made on first use. Throws when the file has no rows, or fewer than it claims.
    const TBitmap& DecodedBitmap() const;
    // Empty until there is a bitmap.
    std::vector<Bgr> GetPalette() const;
    std::vector<Bgr> TwoColorPalette() const { return {PlatformColorToRGB(DarkColor), PlatformColorToRGB(LightColor)}; }

    TColor LightColor = ToPlatformColor(kWhite);
    TColor DarkColor = ToPlatformColor(kBlack);
    // Whether the two colours take the place of white and black.
    bool UsePalette = false;

private:
    mutable std::optional<TBitmap> bitmap_;
    TWBMPFile fileData_;
};

uint64_t WBMPPackedSize(const TBitmap& bitmap);

// The bitmap becomes 24-bit. A failure leaves it as it was.
bool LoadWBMPToBitmap(TBitmap& bitmap, WideView name);

}  // namespace velk
