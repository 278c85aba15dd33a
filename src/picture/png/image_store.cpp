#include "picture/png/image_store.h"

#include "platform/graphics/packed_rows.h"

namespace velk {
namespace {

constexpr TBitmap PngImageStore::*kPlanes[] = {&PngImageStore::Dib, &PngImageStore::LowByteData,
                                               &PngImageStore::AlphaData, &PngImageStore::KeyAlpha};

void CopyCells(ByteView source, PngSpacing from, ByteSpan target, PngSpacing to, int count, unsigned bits) {
    const auto forEach = [&](auto copy) {
        for (size_t i = from.Start, k = to.Start; count-- > 0; i += from.Step, k += to.Step) copy(i, k);
    };
    switch (bits) {
        case 1: return forEach([=](size_t i, size_t k) { SetPackedValue(target, k, 1, GetPackedValue(source, i, 1)); });
        case 4: return forEach([=](size_t i, size_t k) { SetPackedValue(target, k, 4, GetPackedValue(source, i, 4)); });
        case 8: return forEach([=](size_t i, size_t k) { target[k] = source[i]; });
        default: return forEach([=](size_t i, size_t k) { ViewAs<Bgr>(target)[k] = ViewAs<Bgr>(source)[i]; });
    }
}

}  // namespace

PngImageStore PngImageStore::Like(TSize size) const {
    PngImageStore store;
    for (const auto plane : kPlanes)
        if (!(this->*plane).IsEmpty()) (store.*plane).AllocateForOverwrite(size, (this->*plane).GetPixelFormat());
    store.Dib.SetPalette(Dib.GetPalette());
    return store;
}

void PngImageStore::Resize(TSize size) {
    PngImageStore resized = Like(size);
    for (TBitmap* alpha : {&resized.AlphaData, &resized.KeyAlpha})
        if (!alpha->IsEmpty()) std::ranges::fill(alpha->Section().Memory(), 255);
    const TRect kept = Intersect(TRect::Of(size), TRect::Of(Dib.GetSize()));
    for (int y = 0; y < kept.Height(); ++y) CopyPixels(*this, {.Row = y}, resized, {.Row = y}, kept.Width());
    *this = std::move(resized);
}

void CopyPixels(const PngImageStore& source, PngPixelRun from, PngImageStore& target, PngPixelRun to, int count) {
    for (const auto plane : kPlanes) {
        const TBitmap& cells = source.*plane;
        if (cells.IsEmpty()) continue;
        CopyCells(cells.ScanLine(from.Row), from.Columns, (target.*plane).ScanLine(to.Row), to.Columns, count,
                  StoredBitsOf(cells.GetPixelFormat()));
    }
}

}  // namespace velk
