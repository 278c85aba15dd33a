/*
 * Decides where a container's pixels live, and allocates, moves, wraps and frees them there. The
 * shape, the palette and the owner of the rows sit together in storage_, while location_ names the
 * kind of place. Allocation empties the old storage, records the new shape, then fills either Rows
 * or WrappedBitmap, falling back from one kind of row store to the next. A wrapped bitmap can
 * change behind the container's back, so its shape is read again when its revision differs from
 * the recorded one, and code here that reshapes it or sets its palette records the new revision.
 */
#include <utility>

#include "core/image/image_container.h"

namespace velk {
namespace {

constexpr ColorTable kGrays = GrayRamp();

void SetGrayColorTable(TBitmap& bitmap) { bitmap.SetPalette(kGrays); }
bool HasGrayColorTable(const TBitmap& bitmap) { return std::ranges::equal(bitmap.GetPalette(), kGrays); }

// px16Gray would fall through to the 24-bit default, so AllocateStorage replaces it by px8Gray
// before it gets here.
TPixelFormat PlatformFormatOf(TPixelFormatKind format) {
    switch (format) {
        case px1Bit: return pf1bit;
        case px8Palette:
        case px8Gray: return pf8bit;
        case pxRGB32: return pf32bit;
        case px32f: throw Exception("px32f pixel format not allowed when Location=slTBitmap");
        case pxCMYK: throw Exception("pxCMYK pixel format not allowed when Location=slTBitmap");
        case pxRGB48: throw Exception("pxRGB48 pixel format not allowed when Location=slTBitmap");
        case pxCIELab: throw Exception("pxCIELab pixel format not allowed when Location=slTBitmap");
        default: return pf24bit;
    }
}

}  // namespace

uint64_t TImageContainer::DefaultFileThreshold() {
    static const uint64_t memory = QueryPhysicalMemory(MemoryKind::Total);
    // With 16 GiB of memory the threshold is about 12.3 GiB. A total of 0 means that the amount is
    // unknown, and 32 MiB is used.
    return memory != 0 ? static_cast<uint64_t>(memory / 1.3L) : 32 << 20;
}

bool TImageContainer::Allocate(int width, int height, TPixelFormatKind format) {
    if (!ForceReallocate && HasShape({width, height}, format)) return true;
    if (!AllocateForOverwrite(width, height, format)) return false;
    BlankRows(0, height);
    return true;
}

bool TImageContainer::AllocateForOverwrite(int width, int height, TPixelFormatKind format) {
    if (!ForceReallocate && HasShape({width, height}, format)) return true;
    // The alpha plane belongs to the old picture, so it goes even if the allocation below fails.
    alphaPlane_.reset();
    ForceReallocate = false;
    return AllocateStorage({width, height}, format);
}

void TImageContainer::BlankRows(int first, int end) {
    if (storage_.WrappedBitmap != nullptr) storage_.WrappedBitmap->BlankRows(first, end);
}

void TImageContainer::FreeStorage(bool freeAlpha) {
    if (freeAlpha) alphaPlane_.reset();
    // Assigning a new Storage releases the rows and an owned bitmap, but only detaches a caller's.
    // The format is carried over, so GetPixelFormat still answers after the size has become zero.
    storage_ = {.Format = storage_.Format};
    Opaque = false;
}

void TImageContainer::Clear() {
    alphaPlane_.reset();
    ClearPixels();
}

void TImageContainer::ClearPixels() {
    // A caller's bitmap is emptied but stays attached, so a following AllocateStorage reshapes
    // that same object instead of making its own.
    if (!storage_.WrapsCallerBitmap()) return FreeStorage(false);
    storage_.WrappedBitmap->Clear();
    SyncFromTBitmap();
    Opaque = false;
}

bool TImageContainer::HasShape(TSize size, TPixelFormatKind format) const {
    // An empty container matches no shape, not even 0 x 0, so such a request goes on to
    // AllocateStorage and fails there.
    return !IsEmpty() && GetSize() == size && GetPixelFormat() == format;
}

// Const because Synced calls it from the getters, through the mutable storage_. location_ must be
// right beforehand, as bitmap rows are aligned to 32 bits whatever RowAlignBits says.
void TImageContainer::SetShape(TSize size, TPixelFormatKind format) const {
    storage_.Size = size;
    storage_.Format = format;
    storage_.RowBytes = CalcRowBytes(size.Width, BitsPerPixelOf(format), location_ == slTBitmap ? 32 : RowAlignBits);
    storage_.PaletteCount = format == px8Palette ? std::ssize(storage_.Palette) : 0;
}

bool TImageContainer::AllocateStorage(TSize size, TPixelFormatKind format) {
    ClearPixels();
    if (size.IsEmpty() || format == pxNoFormat) return false;
    const bool allocated = Attempt([&] {
        SetShape(size, format);
        const RowLayout layout{storage_.RowBytes, size.Height};
        if (location_ == slTBitmap) {
            // The system would promise such a bitmap and fail only once its rows were written.
            if (layout.Size() > QueryPhysicalMemory(MemoryKind::Total)) return false;
            // The platform bitmap has no 16-bit gray, so the picture becomes px8Gray. The size
            // check above still counted two bytes a pixel; AllocateBitmap then records the real
            // shape.
            AllocateBitmap(size, format == px16Gray ? px8Gray : format);
            return true;
        }
        // Row lengths must fit a signed 32-bit number: 400,000,000 pixels of pxRGB48 need
        // 2,400,000,000 bytes a row and are refused.
        return std::in_range<int32_t>(layout.RowBytes) && AllocateRows(layout);
    });
    // SetShape has already recorded a size, and without this the container would claim rows that
    // it does not have.
    if (!allocated) ClearPixels();
    return allocated;
}

bool TImageContainer::AllocateRows(RowLayout layout) {
    // A size exactly at the threshold leaves the location as it was; any other size overrides it.
    if (layout.Size() != FileThreshold) location_ = layout.Size() < FileThreshold ? slMemoryBlock : slTempFile;
    const auto settle = [&](TStorageLocation location, std::unique_ptr<RowStore> rows) {
        location_ = location;
        storage_.Rows = std::move(rows);
        return storage_.Rows != nullptr;
    };
    // Each store is tried only after the one before it came back null: the file first if the size
    // asks for it, then one block, then fragments, then the file as a last resort. location_ ends
    // up naming the one that was tried last.
    return (location_ == slTempFile && settle(slTempFile, AllocateTempFile(layout))) ||
           settle(slMemoryBlock, AllocateBlock(layout, AllocatorKind)) ||
           settle(slMemoryBlock, AllocateFragments(layout)) || settle(slTempFile, AllocateTempFile(layout));
}

void TImageContainer::AllocateBitmap(TSize size, TPixelFormatKind format) {
    if (storage_.WrappedBitmap == nullptr) {
        storage_.OwnBitmap = std::make_unique<TBitmap>();
        storage_.WrappedBitmap = storage_.OwnBitmap.get();
    }
    TBitmap& bitmap = *storage_.WrappedBitmap;
    bitmap.AllocateForOverwrite(size, PlatformFormatOf(format));
    // Must come before the sync, which tells px8Gray from px8Palette by the colour table.
    if (format == px8Gray) SetGrayColorTable(bitmap);
    SyncFromTBitmap();
}

void TImageContainer::Rebuild(TSize size, TPixelFormatKind format,
                              const std::function<void(TImageContainer& fresh)>& fill) {
    TImageContainer fresh;
    fresh.location_ = location_;
    fresh.FileThreshold = FileThreshold;
    fresh.AllocatorKind = AllocatorKind;
    fresh.RowAlignBits = RowAlignBits;
    // The new pixels go into storage of their own, even when a caller's bitmap is wrapped, so
    // `fill` can read the old ones and a failure leaves them untouched.
    if (!fresh.AllocateStorage(size, format)) throw std::bad_alloc();
    if (format == GetPixelFormat()) fresh.SetPalette(GetPalette());
    fill(fresh);

    // The caller holds a pointer to its bitmap object, so the new pixels are moved into that
    // object. Emptying OwnBitmap keeps it marked as the caller's.
    if (storage_.WrapsCallerBitmap()) {
        *storage_.WrappedBitmap = std::move(*std::exchange(fresh.storage_.OwnBitmap, nullptr));
        fresh.storage_.WrappedBitmap = storage_.WrappedBitmap;
        fresh.storage_.BitmapRevision = storage_.WrappedBitmap->Revision();
    }
    storage_ = std::move(fresh.storage_);
    location_ = fresh.location_;
}

void TImageContainer::SetLocation(TStorageLocation location) {
    if (location == location_) return;
    TImageContainer old;
    MoveStorageTo(old);
    location_ = location;
    // MoveStorageTo has cleared the flag here, so it is taken from `old` and restored only if the
    // copy found room. Otherwise the alpha plane goes down with `old` too.
    const bool opaque = old.Opaque;
    AssignPixels(old);
    Opaque = opaque && !IsEmpty();
    if (!IsEmpty()) alphaPlane_ = std::move(old.alphaPlane_);
}

void TImageContainer::WrapTBitmap(TBitmap* bitmap, bool freeFirst) {
    if (freeFirst) FreeStorage();
    if (bitmap == nullptr) return;
    if (bitmap != storage_.WrappedBitmap) {
        storage_ = {.WrappedBitmap = bitmap};
        // Has to precede the sync, because SetShape picks the row alignment by location_.
        location_ = slTBitmap;
        SyncFromTBitmap();
    }
    if (alphaPlane_ && alphaPlane_->GetSize() != GetSize())
        alphaPlane_ = CreateAlphaPlane(GetWidth(), GetHeight(), location_);
}

// Null if the location was slTBitmap already and nothing is allocated. A bitmap that the container
// owns dies at the next reallocation, so the pointer must not be kept beyond that.
TBitmap* TImageContainer::AsTBitmap() {
    SetLocation(slTBitmap);
    return storage_.WrappedBitmap;
}

void TImageContainer::MoveStorageTo(TImageContainer& target) {
    // A plain move would leave the size, the format and the raw WrappedBitmap pointer behind, and
    // both containers would claim the same bitmap.
    target.storage_ = std::exchange(storage_, {});
    target.alphaPlane_ = std::move(alphaPlane_);
    target.location_ = location_;
    target.isAlphaPlane_ = isAlphaPlane_;
    target.Opaque = std::exchange(Opaque, false);
    target.RowAlignBits = RowAlignBits;
    target.AllocatorKind = AllocatorKind;
    ForceReallocate = true;
}

void TImageContainer::ReleaseRows() {
    if (storage_.Rows) storage_.Rows->ReleaseRows();
}

void TImageContainer::SyncFromTBitmap() const {
    TBitmap& bitmap = *storage_.WrappedBitmap;
    // The container has no format for these, and would run past the end of their rows.
    if (const unsigned bits = StoredBitsOf(bitmap.GetPixelFormat()); bits == 4 || bits == 16)
        bitmap.SetPixelFormat(pf24bit);

    switch (bitmap.GetPixelFormat()) {
        case pf1bit: SetShape(bitmap.GetSize(), px1Bit); break;
        case pf8bit:
            SetShape(bitmap.GetSize(), isAlphaPlane_ || HasGrayColorTable(bitmap) ? px8Gray : px8Palette);
            break;
        case pf32bit: SetShape(bitmap.GetSize(), pxRGB32); break;
        default: SetShape(bitmap.GetSize(), pxRGB24);
    }
    if (storage_.PaletteCount != 0) std::ranges::copy(bitmap.GetPalette(), storage_.Palette.begin());
    // Recorded last, since the conversion to 24 bits above may itself have changed the revision.
    storage_.BitmapRevision = bitmap.Revision();
    if (alphaPlane_ && alphaPlane_->GetSize() != bitmap.GetSize())
        alphaPlane_->Allocate(bitmap.GetWidth(), bitmap.GetHeight(), px8Gray);
}

void TImageContainer::PaletteToTBitmap() {
    if (storage_.WrappedBitmap == nullptr || storage_.PaletteCount == 0) return;
    storage_.WrappedBitmap->SetPalette(storage_.Palette);
    storage_.BitmapRevision = storage_.WrappedBitmap->Revision();
}

Bgr TImageContainer::GetPaletteColor(int index) const {
    return index >= 0 && index < GetPaletteCount() ? storage_.Palette[index] : kBlack;
}

void TImageContainer::SetPaletteColor(int index, Bgr color) {
    if (index < 0 || index >= GetPaletteCount()) return;
    storage_.Palette[index] = color;
    PaletteToTBitmap();
}

void TImageContainer::SetPalette(std::span<const Bgr> colors) {
    // Entries beyond the given colours keep their values: 16 colours replace entries 0 to 15 of a
    // palette. For a format without a palette the count is 0 and nothing is copied.
    std::copy_n(colors.begin(), std::min<size_t>(colors.size(), GetPaletteCount()), storage_.Palette.begin());
    PaletteToTBitmap();
}

void TImageContainer::CopyPaletteInto(TBaseRaster& target) const {
    auto* container = dynamic_cast<TImageContainer*>(&target);
    if (container == nullptr) return;
    // A source without a palette resets the count to 256, so that the target does not keep one
    // from an earlier picture.
    container->PaletteUsedCount = GetPaletteCount() > 0 ? PaletteUsedCount : 256;
    if (GetPaletteCount() > 0) container->SetPalette(GetPalette());
}

}  // namespace velk
