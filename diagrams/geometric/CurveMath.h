#pragma once
// The small vector arithmetic that the connector curves and their
// manipulation share.
#include "diagrams/geometric/BasisGeometry.h"

namespace Corvanta::Geometric::Connecting::CurveMath {

using Utils::PointD;

// Distances and squared distances below this count as zero.
inline constexpr double Eps = 1e-6;

constexpr double Sign(double x) noexcept {
    return x > 0 ? 1.0 : x < 0 ? -1.0 : 0.0;
}
constexpr double Cross(PointD u, PointD v) noexcept {
    return u.X * v.Y - u.Y * v.X;
}
constexpr PointD Sub(PointD a, PointD b) noexcept {
    return {a.X - b.X, a.Y - b.Y};
}
constexpr double Dist2(PointD a, PointD b) noexcept {
    const double dx = a.X - b.X, dy = a.Y - b.Y;
    return dx * dx + dy * dy;
}

}  // namespace Corvanta::Geometric::Connecting::CurveMath
