#pragma once

#include <array>
#include <functional>
#include <memory>

#include "core/image/base_raster.h"
#include "core/image/render_options.h"
#include "core/image/row_store.h"
#include "platform/graphics/bitmap.h"

namespace velk {

class TAlphaMask;
class TDibHolder;

enum class TStorageLocation : uint8_t { slMemoryBlock, slTempFile, slTBitmap };
using enum TStorageLocation;

// The picture that every reader decodes into and every writer encodes from: pixels in one of eleven formats, kept in
// memory, in a temporary file or in a platform bitmap, with a palette and an alpha plane where it needs them.
class TImageContainer final : public TBaseRaster {
public:
    TImageContainer() = default;
    // Empty when there is no room.
    TImageContainer(int width, int height, TPixelFormatKind format) { Allocate(width, height, format); }
    static std::unique_ptr<TImageContainer> CreateAlphaPlane(int width, int height, TStorageLocation location);

    // Shape

    int GetWidth() const override { return Synced().Size.Width; }
    int GetHeight() const override { return Synced().Size.Height; }
    TPixelFormatKind GetPixelFormat() const override { return Synced().Format; }
    size_t GetRowBytes() const override { return Synced().RowBytes; }
    unsigned GetChannelCount() const { return GetRowBytes() == 0 ? 0 : ChannelCountOf(GetPixelFormat()); }
    bool IsEmpty() const { return GetSize().IsEmpty() || GetRowBytes() == 0; }

    // Storage

    // New pixels are white in a platform bitmap and zero elsewhere. An unchanged shape keeps its pixels.
    bool Allocate(int width, int height, TPixelFormatKind format) override;
    // Leaves the whitening to BlankRows, for the rows that turn out to need it.
    bool AllocateForOverwrite(int width, int height, TPixelFormatKind format);
    void BlankRows(int first, int end);
    // Lets go of a caller's bitmap as it is; Clear empties that bitmap and stays attached to it.
    void FreeStorage(bool freeAlpha = true);
    void Clear();

    // Replaces the pixels by ones of a new shape, which `fill` writes while the old ones can still be read. The palette
    // of an unchanged format and the alpha plane stay. Throws std::bad_alloc, and has then changed nothing.
    void Rebuild(TSize size, TPixelFormatKind format, const std::function<void(TImageContainer& fresh)>& fill);

    TStorageLocation GetLocation() const { return location_; }
    void SetLocation(TStorageLocation location);
    // The bitmap stays the caller's, and its pixels become the container's without a copy.
    void WrapTBitmap(TBitmap* bitmap, bool freeFirst);
    TBitmap* AsTBitmap();
    void MoveStorageTo(TImageContainer& target);

    // Pixels

    ByteSpan GetScanLine(int row) override { return ScanLine(row, AccessFlags); }
    ByteView GetScanLine(int row) const override { return ScanLine(row, afRead); }
    // Writes the row that is lent out back to the temporary file.
    void ReleaseRows();

    // A row's pixels without its padding.
    template <class Pixel = Bgr>
    std::span<Pixel> Row(int y) {
        return ViewAs<Pixel>(GetScanLine(y)).first(GetWidth());
    }
    template <class Pixel = Bgr>
    std::span<const Pixel> Row(int y) const {
        return ViewAs<Pixel>(GetScanLine(y)).first(GetWidth());
    }
    // A row of any format as 24-bit pixels: the row itself where it is that already, else the buffer.
    std::span<const Bgr> RowAsRGB(int y, std::vector<Bgr>& buffer) const;
    uint8_t GetByteAt(int x, int y) const { return GetScanLine(y)[x]; }

    // Palette

    Bgr GetPaletteColor(int index) const override;
    void SetPaletteColor(int index, Bgr color) override;
    int GetPaletteCount() const override { return Synced().PaletteCount; }
    void CopyPaletteInto(TBaseRaster& target) const override;
    const ColorTable& GetPalette() const { return Synced().Palette; }
    // From entry 0, as many as the palette has.
    void SetPalette(std::span<const Bgr> colors);

    // Alpha

    bool IsAlphaPlane() const { return isAlphaPlane_; }
    bool HasAlpha() const { return alphaPlane_ != nullptr; }
    // Made opaque on first use; null for an alpha plane. The const form makes none. Both first follow a platform bitmap
    // that its owner has reshaped, so that the plane is never smaller than the picture.
    TImageContainer* GetAlphaPlane();
    const TImageContainer* GetAlphaPlane() const {
        Synced();
        return alphaPlane_.get();
    }
    uint8_t GetAlphaAt(int x, int y);
    // Blending lays a 24-bit picture over the background first.
    void DropAlpha(bool blend = false, TColor background = ToPlatformColor(kWhite));
    // These three work on an alpha plane.
    void RecheckOpaque();
    void AssignFromMask(const TAlphaMask* mask);
    void StoreToMask(TAlphaMask& mask) const;

    // Copies. Without room the container is left empty.

    void Assign(const TBaseRaster& source) override;
    void Assign(TBitmap& source);
    // Leaves the alpha planes alone.
    void AssignPixels(const TImageContainer& source);
    void AssignFromTBitmap(TBitmap& bitmap);
    void AssignFromDib(const TDibHolder* dib);

    // Areas, which are clamped to the picture. Corners are inclusive. A value is a platform colour for the formats of
    // several channels and a plain number for the others.

    void CopyAreaTo(TImageContainer& target, TPoint from, TPoint to, TSize size) const;
    // Each alpha of the target becomes the larger of the two.
    void MergeAlphaArea(TImageContainer& target, TPoint from, TPoint to, TSize size);
    void Fill(double value);
    void FillArea(int x1, int y1, int x2, int y2, double value);
    void MoveArea(int x1, int y1, int x2, int y2, TPoint to, double background);

    // Draws a rectangle of this picture, stretched, onto another one, which is 24-bit.
    void StretchRender(TImageContainer& dest, TRect to, TRect from, const RenderOptions& options = {}) const;

    // Changes that keep the picture. They throw std::bad_alloc.

    enum class Align : uint8_t { Start, Center, End };
    void ResizeCanvas(TSize size, double background, double alphaFill, Align horizontal, Align vertical);
    void SetWidth(int width) { SetSize({width, GetHeight()}); }
    void SetHeight(int height) { SetSize({GetWidth(), height}); }
    void SetPixelFormat(TPixelFormatKind format);
    // The target is a 1-bit picture of the same size. Gray 128 and above is white.
    void ConvertTo1Bit(TImageContainer& target) const;

    // Every pixel holds the format's full value.
    bool Opaque = false;
    bool ForceReallocate = true;
    // Pictures of more bytes go to a temporary file.
    uint64_t FileThreshold = DefaultFileThreshold();
    TAllocatorKind AllocatorKind = akTagged;
    unsigned RowAlignBits = 32;
    int PaletteUsedCount = 256;

    // For rendering: the grays drawn as black and white (no window when equal), and what is added to red, green, blue.
    double DisplayLow = 0, DisplayHigh = 0;
    std::array<int, 4> ChannelOffsets{};
    bool ChannelOffsetsOn = false;
    int ContrastAmount = 0;

private:
    struct Storage {
        TSize Size;
        TPixelFormatKind Format = pxNoFormat;
        size_t RowBytes = 0;
        int PaletteCount = 0;
        ColorTable Palette{};
        std::unique_ptr<RowStore> Rows;
        TBitmap* WrappedBitmap = nullptr;
        std::unique_ptr<TBitmap> OwnBitmap;
        uint64_t BitmapRevision = 0;

        bool WrapsCallerBitmap() const { return WrappedBitmap != nullptr && !OwnBitmap; }
    };

    static uint64_t DefaultFileThreshold();

    // The owner of a platform bitmap may reshape it at any time.
    const Storage& Synced() const {
        const TBitmap* bitmap = storage_.WrappedBitmap;
        if (bitmap != nullptr && bitmap->Revision() != storage_.BitmapRevision) SyncFromTBitmap();
        return storage_;
    }
    ByteSpan ScanLine(int row, TAccessFlags access) const {
        return storage_.Rows ? storage_.Rows->Row(row, access) : storage_.WrappedBitmap->ScanLine(row);
    }

    bool HasShape(TSize size, TPixelFormatKind format) const;
    void SetShape(TSize size, TPixelFormatKind format) const;
    void ClearPixels();
    bool AllocateStorage(TSize size, TPixelFormatKind format);
    bool AllocateRows(RowLayout layout);
    void AllocateBitmap(TSize size, TPixelFormatKind format);
    void SyncFromTBitmap() const;
    void PaletteToTBitmap();
    void SetSize(TSize size);

    mutable Storage storage_;
    // Starting in the temporary file lets the first allocation choose by size in either direction.
    TStorageLocation location_ = slTempFile;
    std::unique_ptr<TImageContainer> alphaPlane_;
    bool isAlphaPlane_ = false;
};

Bgr GetPixelAsRGB(const TImageContainer& bitmap, int x, int y);
bool IsGrayImage(const TImageContainer& bitmap);

// The target gets the source's size, format and pixels; an empty source makes it 1 x 1.
void CopyTBitmap(const TBitmap& source, TBitmap& target);

}  // namespace velk
