#pragma once

#include <algorithm>
#include <cmath>

namespace velk::metafile {

// The y axis points down.
struct Point {
    double X = 0, Y = 0;

    double Length() const { return std::sqrt(X * X + Y * Y); }
    friend constexpr Point operator+(Point a, Point b) { return {a.X + b.X, a.Y + b.Y}; }
    friend constexpr Point operator-(Point a, Point b) { return {a.X - b.X, a.Y - b.Y}; }
    friend constexpr Point operator*(Point a, double factor) { return {a.X * factor, a.Y * factor}; }
    friend constexpr bool operator==(Point, Point) = default;
};

// Two opposite corners, in whichever order a file gave them.
struct Box {
    Point From, To;

    static constexpr Box At(Point corner, Point extent) { return {corner, corner + extent}; }

    constexpr Point Extent() const { return To - From; }
    constexpr Point Centre() const { return (From + To) * 0.5; }
    constexpr Box Ordered() const {
        return {{std::min(From.X, To.X), std::min(From.Y, To.Y)}, {std::max(From.X, To.X), std::max(From.Y, To.Y)}};
    }
};

// An affine map, given by what becomes of the two unit vectors and of the origin.
struct Transform {
    Point Across{1, 0}, Down{0, 1}, Origin;

    static constexpr Transform Scale(Point factors) { return {{factors.X, 0}, {0, factors.Y}}; }
    static constexpr Transform Shift(Point offset) { return {.Origin = offset}; }
    // Clockwise as seen, in radians.
    static Transform Turn(double angle) {
        return {{std::cos(angle), std::sin(angle)}, {-std::sin(angle), std::cos(angle)}};
    }
    // From the unit square.
    static constexpr Transform Onto(Box box) { return Scale(box.Extent()).Then(Shift(box.From)); }

    constexpr Point Vector(Point v) const { return Across * v.X + Down * v.Y; }
    constexpr Point operator()(Point p) const { return Vector(p) + Origin; }
    constexpr Transform Then(const Transform& next) const {
        return {next.Vector(Across), next.Vector(Down), next(Origin)};
    }

    constexpr double Determinant() const { return Across.X * Down.Y - Across.Y * Down.X; }
    constexpr bool KeepsAxes() const { return Across.Y == 0 && Down.X == 0; }
    // Collapses everything to one point when there is no inverse.
    constexpr Transform Inverse() const {
        const double factor = Determinant() == 0 ? 0 : 1 / Determinant();
        const Transform linear{Point{Down.Y, -Across.Y} * factor, Point{-Down.X, Across.X} * factor};
        return Shift(Origin * -1).Then(linear);
    }
};

}  // namespace velk::metafile
