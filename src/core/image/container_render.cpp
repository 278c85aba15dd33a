/*
 * Draws part of a picture, stretched, into part of a pxRGB24 picture. StretchRender confines both
 * rectangles to what can be seen and then takes one of two ways. The plain way builds tables that
 * name a source column or row for each destination position, and a RowRenderer fills the rows from
 * them. The filtered way resamples the area into a temporary picture of the final size and calls
 * StretchRender again without a filter, so the plain way does the drawing in both cases.
 */
#include "core/image/row_renderer.h"
#include "core/pixels/resample.h"
#include "platform/base/numbers.h"

namespace velk {
namespace {

// One direction of a stretch, cut down to what falls on the destination.
struct Stretch {
    int To, ToSize, From, FromSize;
    double Scale;  // From before the cut, so that a picture does not shift as it slides out of view.

    static Stretch Confined(int64_t to, int64_t toEnd, int targetSize, int64_t from, int64_t fromEnd, int sourceSize) {
        // Nothing to draw gives zeros, which the caller sees as empty rectangles. Past this line
        // toEnd is greater than to, so the division has no zero divisor.
        if (toEnd <= std::max<int64_t>(to, 0) || to >= targetSize || fromEnd <= from) return {};
        const double scale = static_cast<double>(fromEnd - from) / static_cast<double>(toEnd - to);
        // Cuts the source in proportion to the destination: source 0 to 200 drawn at -100 to 300
        // on a target of 200 has scale 0.5, so from becomes 50 and fromEnd 150. The exchange
        // yields the old value while it stores the limit.
        if (to < 0) from += Round<int64_t>(static_cast<double>(-std::exchange(to, 0)) * scale);
        if (toEnd > targetSize)
            fromEnd -= Trunc<int64_t>(static_cast<double>(std::exchange(toEnd, targetSize) - targetSize) * scale);
        return {.To = static_cast<int>(to),
                .ToSize = static_cast<int>(toEnd - to),
                .From = static_cast<int>(std::clamp<int64_t>(from, 0, sourceSize - 1)),
                .FromSize = static_cast<int>(std::clamp<int64_t>(fromEnd - from, 0, sourceSize)),
                .Scale = scale};
    }

    // Where the destination positions from `first` to before `end` come from. A table that was handed in may be
    // shorter, and then less is drawn.
    std::vector<int> Table(int first, int end, int sourceSize, std::vector<int> table) const {
        table.resize(std::min<size_t>(table.size(), end - first));
        if (table.empty()) {
            // Counts from To, not from first, so a clip does not change which source pixel a
            // position shows: with To 0, From 50 and scale 0.5, position 10 shows 55.
            for (int i = first; i < end; ++i) table.push_back(Trunc((i - To) * Scale + From));
        } else {
            while (!table.empty() && table.back() >= sourceSize) table.pop_back();
        }
        for (int& position : table) position = std::clamp(position, 0, sourceSize - 1);
        return table;
    }
};

void Allocate(TImageContainer& image, TSize size, TPixelFormatKind format) {
    if (!image.Allocate(size.Width, size.Height, format)) throw std::bad_alloc();
}

void ResampleArea(const TImageContainer& source, TRect area, TImageContainer& target) {
    TImageContainer cut;
    Allocate(cut, area.Size(), source.GetPixelFormat());
    source.CopyAreaTo(cut, {area.Left, area.Top}, {}, area.Size());
    // Scaled alpha needs values between 0 and 255, so a 1-bit plane must not reach Resample1Bit.
    if (source.IsAlphaPlane()) cut.SetPixelFormat(px8Gray);
    if (cut.GetPixelFormat() == px1Bit) return Resample1Bit(cut, target);
    Resample(cut, target);
}

void RenderFiltered(const TImageContainer& source, TRect from, TImageContainer& dest, TRect to, RenderOptions options) {
    TImageContainer scaled;
    Allocate(scaled, to.Size(), pxRGB24);
    ResampleArea(source, from, scaled);
    constexpr int kBlackAndWhiteFilters[] = {12, 13};
    if (source.GetPixelFormat() == px1Bit && std::ranges::count(kBlackAndWhiteFilters, options.Filter) != 0)
        scaled.SetPixelFormat(px1Bit);
    if (options.UseAlpha && source.HasAlpha()) {
        ResampleArea(*source.GetAlphaPlane(), from, *scaled.GetAlphaPlane());
        // The new plane was created with Opaque set; the answer for the source's plane replaces
        // that.
        scaled.GetAlphaPlane()->Opaque = source.GetAlphaPlane()->Opaque;
    }
    scaled.ChannelOffsets = source.ChannelOffsets;
    scaled.ChannelOffsetsOn = source.ChannelOffsetsOn;
    scaled.ContrastAmount = source.ContrastAmount;
    // The tables belong to the original scale and do not fit the scaled picture, which is drawn
    // one to one. Filter 0 also keeps the second call from coming back here.
    options.Tables = nullptr;
    options.Filter = 0;
    scaled.StretchRender(dest, to, TRect::Of(to.Size()), options);
}

void RenderRows(const TImageContainer& source, const RenderTables& tables, TImageContainer& dest, TPoint corner,
                const RenderOptions& options) {
    const TPixelFormatKind format = source.GetPixelFormat();
    const bool repeats = options.RowRepeat && (format == pxRGB24 || format == pxRGB32 || format == px1Bit);
    const std::vector<int>& rows = tables.RowIndexTable;
    RowRenderer renderer(source, tables.ColumnTable, options);
    // A destination in a temporary file lends out one row at a time.
    Bytes above;
    for (int i = 0; i < std::ssize(rows); ++i) {
        const ByteSpan row = dest.GetScanLine(corner.Y + i);
        // When enlarging, neighbouring rows often share a source row: at scale 0.5 from row 0 the
        // table begins 0, 0, 1, 1, and every second row can be copied.
        if (repeats && i > 0 && rows[i] == rows[i - 1]) {
            CopyBytes(above, row);
            continue;
        }
        renderer.Render(rows[i], ViewAs<Bgr>(row).subspan(corner.X, tables.ColumnTable.size()));
        if (repeats) above.assign(row.begin(), row.end());
    }
}

}  // namespace

void TImageContainer::StretchRender(TImageContainer& dest, TRect to, TRect from, const RenderOptions& options) const {
    if (IsEmpty() || dest.IsEmpty() || dest.GetPixelFormat() != pxRGB24) return;
    const Stretch x = Stretch::Confined(to.Left, to.Right, dest.GetWidth(), from.Left, from.Right, GetWidth());
    const Stretch y = Stretch::Confined(to.Top, to.Bottom, dest.GetHeight(), from.Top, from.Bottom, GetHeight());
    to = TRect::At({x.To, y.To}, {x.ToSize, y.ToSize});
    from = TRect::At({x.From, y.From}, {x.FromSize, y.FromSize});
    const TRect drawn = Intersect(to, options.Clip.value_or(to));
    if (from.IsEmpty() || drawn.IsEmpty()) return;

    if (options.Filter != 0 && to.Size() != from.Size() && (GetPixelFormat() == px1Bit || GetPixelFormat() == pxRGB24))
        return RenderFiltered(*this, from, dest, to, options);

    Attempt([&] {
        // Stands in for tables the caller did not give, so the steps below need no null checks.
        RenderTables none;
        RenderTables& given = options.Tables != nullptr ? *options.Tables : none;
        const RenderTables tables{.ColumnTable = x.Table(drawn.Left, drawn.Right, GetWidth(), given.ColumnTable),
                                  .RowIndexTable = y.Table(drawn.Top, drawn.Bottom, GetHeight(), given.RowIndexTable)};
        // Fills the caller's empty tables for use in a later call, unless FreeTables is set.
        // Tables handed in with entries stay as they were.
        for (const auto table : {&RenderTables::ColumnTable, &RenderTables::RowIndexTable})
            if (!options.FreeTables && (given.*table).empty()) given.*table = tables.*table;
        RenderRows(*this, tables, dest, {drawn.Left, drawn.Top}, options);
    });
}

}  // namespace velk
