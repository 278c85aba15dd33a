/*
 * Points, sizes and half-open rectangles in whole pixels, as plain values whose operations return
 * new ones and check nothing for overflow.
 */
#pragma once

namespace velk {

struct TPoint {
    int X = 0, Y = 0;
    friend constexpr bool operator==(TPoint, TPoint) = default;
};

struct TSize {
    int Width = 0, Height = 0;

    constexpr bool IsEmpty() const { return Width < 1 || Height < 1; }
    constexpr bool IsLandscape() const { return Width > Height; }
    constexpr TSize Turned() const { return {Height, Width}; }
    // The far edges are outside, so a size of 4 by 4 contains (3, 3) but not (4, 3), and an empty
    // size contains nothing.
    constexpr bool Contains(TPoint point) const {
        return point.X >= 0 && point.Y >= 0 && point.X < Width && point.Y < Height;
    }
    friend constexpr bool operator==(TSize, TSize) = default;
};

// Right and Bottom lie just outside.
struct TRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;

    static constexpr TRect At(TPoint corner, TSize size) {
        return {corner.X, corner.Y, corner.X + size.Width, corner.Y + size.Height};
    }
    static constexpr TRect Of(TSize size) { return At({}, size); }

    constexpr int Width() const { return Right - Left; }
    constexpr int Height() const { return Bottom - Top; }
    constexpr TSize Size() const { return {Width(), Height()}; }
    constexpr bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    friend constexpr bool operator==(TRect, TRect) = default;
};

// Rectangles that do not meet give an inverted result, not a zero one: columns 0 to 4 and 6 to 9
// yield Left 6 and Right 4. Test it with IsEmpty before using its width.
constexpr TRect Intersect(TRect a, TRect b) {
    return {a.Left > b.Left ? a.Left : b.Left, a.Top > b.Top ? a.Top : b.Top, a.Right < b.Right ? a.Right : b.Right,
            a.Bottom < b.Bottom ? a.Bottom : b.Bottom};
}

}  // namespace velk
