#pragma once

#include <velk/platform.h>

#include <memory>
#include <optional>

#include "platform/graphics/dib_section.h"
#include "platform/graphics/graphic.h"

namespace velk {

// The bitmap that host and library share. Row 0 is the top row. Whatever allocates throws ERangeError for a size
// beyond kMaxPictureBytes or std::bad_alloc.
class TBitmap : public TGraphic {
public:
    TBitmap() = default;
    TBitmap(TSize size, TPixelFormat format) { Allocate(size, format); }
    TBitmap(const TBitmap& other);
    TBitmap(TBitmap&& other) noexcept { Swap(other); }
    TBitmap& operator=(TBitmap other) noexcept;
    ~TBitmap() override;

    int GetWidth() const override { return size_.Width; }
    int GetHeight() const override { return size_.Height; }
    TPixelFormat GetPixelFormat() const { return format_; }

    // A new white picture.
    void Allocate(TSize size, TPixelFormat format);
    // For a decoder that is about to write every row: the bytes are zero, and no page is touched before its time.
    // One that stops early hands the rows that it never reached to BlankRows.
    void AllocateForOverwrite(TSize size, TPixelFormat format);
    void BlankRows(int first, int end);
    // Keeps the pixel format.
    void Clear() { Replace(nullptr, {}, format_); }

    // These keep the picture: new area is white, and a new format converts the pixels.
    void SetSize(TSize size);
    void SetWidth(int width) { SetSize({width, size_.Height}); }
    void SetHeight(int height) { SetSize({size_.Width, height}); }
    void SetPixelFormat(TPixelFormat format);

    // A row with its padding, and its pixels alone.
    ByteSpan ScanLine(int y) { return section_->Row(y); }
    ByteView ScanLine(int y) const { return section_->Row(y); }
    template <class Pixel = Bgr>
    std::span<Pixel> Row(int y) {
        return ViewAs<Pixel>(ScanLine(y)).first(size_.Width);
    }
    template <class Pixel = Bgr>
    std::span<const Pixel> Row(int y) const {
        return ViewAs<Pixel>(ScanLine(y)).first(size_.Width);
    }
    // Only while the bitmap is not empty.
    DibSection& Section() { return *section_; }
    const DibSection& Section() const { return *section_; }

    // The colours of an indexed format; setting them changes no index.
    std::span<const Bgr> GetPalette() const { return section_ ? section_->Colors() : std::span<const Bgr>(); }
    void SetPalette(std::span<const Bgr> colors);
    // One bit a pixel, 0 black and 1 white.
    bool IsMonochrome() const;

    // 0 while empty. The handle goes stale when the bitmap gets other pixels.
    VelkBitmapHandle GetHandle();
    VelkBitmapHandle ReleaseHandle();
    // Takes over a handle and its pixels. A stale one gives false and changes nothing.
    bool SetHandle(VelkBitmapHandle handle);

    // Differs whenever size, format or palette may have changed.
    uint64_t Revision() const { return revision_; }
    // Set by whoever has written to the pixels and wants the owner to know.
    bool Modified = false;
    // For formats that can record one. Drawing the bitmap still draws every pixel.
    std::optional<TColor> TransparentColor;

    void Draw(TCanvas& canvas, TRect area) const override;
    // As a BMP file. Loading gives 24 bits, or throws and changes nothing; saving keeps the pixel format.
    void LoadFromStream(TStream& stream) override;
    void SaveToStream(TStream& stream) override;

private:
    void Swap(TBitmap& other) noexcept;
    void Replace(std::shared_ptr<DibSection> section, TSize size, TPixelFormat format);

    std::shared_ptr<DibSection> section_;
    TSize size_;
    TPixelFormat format_ = pfDevice;
    VelkBitmapHandle handle_ = 0;
    uint64_t revision_ = 0;
};

}  // namespace velk

struct VelkBitmap final : velk::TBitmap {};
