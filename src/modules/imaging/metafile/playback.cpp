/*
 * Plays a metafile into a bitmap. Both entry points read the header and pass it to the inner Play,
 * which cuts the area to the bitmap and chooses how many pixels a side each cell gets. PlayOn then
 * draws the records, either straight on the bitmap or on an enlarged copy of the visible part that
 * is afterwards reduced over the original.
 */
#include "modules/imaging/metafile/playback.h"

#include "modules/imaging/metafile/records/players.h"
#include "platform/graphics/canvas.h"

namespace velk::metafile {
namespace {

constexpr int kMaxSide = 8000;
// Cairo's own limit.
constexpr int kMaxSurfaceSide = 32767;
constexpr int kFinestCell = 4;
constexpr int64_t kMaxFinePixels = 9'000'000;

// Clip art is made of areas that meet exactly, and smoothing their edges one by one lets the page shine through.
// So areas are drawn with hard edges, and a picture small enough for those to show is drawn larger and then reduced.
int CellFor(TSize size) {
    const auto fits = [&](int64_t cell) {
        return cell * cell * size.Width * size.Height <= kMaxFinePixels &&
               cell * std::max(size.Width, size.Height) <= kMaxSurfaceSide;
    };
    // At 1000 by 800, a cell of 4 would need 12.8 million pixels and a cell of 3 needs 7.2
    // million, so the result is 3. A picture too large even for 1 still gets 1.
    int cell = kFinestCell;
    while (cell > 1 && !fits(cell)) --cell;
    return cell;
}

bool PlayOn(TBitmap& pixels, int cell, Box area, ByteView file, const MetafileHeader& header) {
    // Leads from the frame to the unit square and on to the area. A frame without width or height
    // has no inverse, so everything lands on the area's first corner.
    const Transform deviceToPixels = Transform::Onto(BoxOf(header.Frame)).Inverse().Then(Transform::Onto(area));
    WorkBudget budget;
    Surface surface(pixels, budget);
    DeviceContext dc(surface, cell, {deviceToPixels, header.Device}, budget);
    const ByteReader records = ByteReader(file).At(header.FirstRecord);
    try {
        if (header.Enhanced)
            PlayEmfRecords(records, dc);
        else
            PlayWmfRecords(records, header, dc);
    } catch (const EOutOfBudget&) {
        // What has been drawn is the picture.
    }
    return surface.IsTouched();
}

TBitmap Enlarged(const TBitmap& bitmap, TRect part, int cell) {
    TBitmap large;
    large.AllocateForOverwrite({part.Width() * cell, part.Height() * cell}, pf24bit);
    // Holds a whole row of the bitmap, because x below counts from the bitmap's left side and not
    // from that of the part.
    std::vector<Bgr> row(bitmap.GetWidth());
    for (int y = 0; y < part.Height(); ++y) {
        bitmap.Section().ReadRow(part.Top + y, row);
        auto next = large.Row(y * cell).begin();
        for (int x = part.Left; x < part.Right; ++x) next = std::fill_n(next, cell, row[x]);
        for (int copy = 1; copy < cell; ++copy) CopyBytes(large.ScanLine(y * cell), large.ScanLine(y * cell + copy));
    }
    return large;
}

bool Play(ByteView file, const MetafileHeader& header, TBitmap& bitmap, TRect area) {
    const TRect all = TRect::Of(bitmap.GetSize()), visible = Intersect(area, all);
    if (visible.IsEmpty() || header.Size.IsEmpty() || std::max(visible.Width(), visible.Height()) > kMaxSurfaceSide)
        return false;
    const int cell = CellFor(visible.Size());
    // The whole area is mapped, not just its visible part, so a picture that hangs over an edge
    // keeps its scale. With a cell of 3, an area that begins 10 pixels left of the bitmap begins
    // at -30.
    const auto toSurface = [&](double x, double y) { return Point{x - visible.Left, y - visible.Top} * cell; };
    const Box place{toSurface(area.Left, area.Top), toSurface(area.Right, area.Bottom)};
    if (cell == 1 && visible == all && StoredBitsOf(bitmap.GetPixelFormat()) == 24)
        return PlayOn(bitmap, cell, place, file, header);

    TBitmap large = Enlarged(bitmap, visible, cell);
    // Only the copy has been drawn on so far, so the bitmap stays as it was when this fails.
    if (!PlayOn(large, cell, place, file, header)) return false;
    TCanvas(bitmap, StretchMode::HalfTone).StretchDraw(visible, large);
    return true;
}

}  // namespace

bool Play(ByteView file, TBitmap& bitmap, TRect area) { return Play(file, ReadMetafileHeader(file), bitmap, area); }

TBitmap Render(ByteView file) {
    const MetafileHeader header = ReadMetafileHeader(file);
    TBitmap picture(LimitMetafileSize(header.Size, kMaxSide), pf24bit);
    Require(Play(file, header, picture, TRect::Of(picture.GetSize())), "nothing to draw");
    return picture;
}

}  // namespace velk::metafile
