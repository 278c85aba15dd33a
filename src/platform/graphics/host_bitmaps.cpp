/*
 * Offers bitmaps and pixel handles to a host as plain functions, in which a null bitmap gives
 * handle 0.
 */
#include <velk/platform.h>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/bitmap_handles.h"

using namespace velk;

VelkBitmap* VelkBitmapCreate() {
    return Attempt([] { return new VelkBitmap(); });
}

void VelkBitmapDestroy(VelkBitmap* bitmap) { delete bitmap; }

VelkBitmapHandle VelkBitmapGetHandle(VelkBitmap* bitmap) {
    return Attempt([&] { return bitmap != nullptr ? bitmap->GetHandle() : 0; });
}

VelkBitmapHandle VelkBitmapReleaseHandle(VelkBitmap* bitmap) {
    return Attempt([&] { return bitmap != nullptr ? bitmap->ReleaseHandle() : 0; });
}

VelkBitmapHandle VelkHandleCreate(int32_t width, int32_t height) {
    // The temporary bitmap is destroyed at the end of this statement, so it has to give its handle
    // up, not just lend it.
    return Attempt([&] { return TBitmap({width, height}, pf24bit).ReleaseHandle(); });
}

void VelkHandleDelete(VelkBitmapHandle handle) { DeleteHandle(handle); }

bool VelkHandleGetPixels(VelkBitmapHandle handle, VelkPixels* pixels) {
    // This reference ends with the call. The pointer handed out in TopRow therefore lasts only
    // while something else still owns the section.
    const std::shared_ptr<DibSection> section = FindHandle(handle);
    if (!section || pixels == nullptr) return false;
    *pixels = {.TopRow = section->Row(0).data(),
               .Stride = static_cast<ptrdiff_t>(section->RowBytes()),
               .Width = section->Size().Width,
               .Height = section->Size().Height,
               .BitsPerPixel = static_cast<int32_t>(StoredBitsOf(section->Format()))};
    return true;
}
