#pragma once
// The zoom of a diagram view: a diagram point p is shown at the view point
// Scale * p - Offset (view pixels).  The panel keeps the offset equal to
// Scale times the top-left corner of the diagram's bounds, so the bounds
// always start at the view's origin.
#include <array>
#include <compare>

#include "diagrams/geometric/Geometric.h"
#include "diagrams/rendering/Canvas.h"

namespace Corvanta::Diagrams::Controls {

struct DiagramTransform {
    // The limits the panel clamps to: the lowest is the last step that
    // zooming out reaches (from 0.4), so the clamp never changes a step.
    static constexpr double MinScale = 0.3;
    static constexpr double MaxScale = 6;
    // The zoom steps of ScaleUp and ScaleDown.
    static constexpr std::array<double, 14> ZoomSteps{0.25, 0.3, 0.4, 0.5, 0.65, 0.8, 1,
                                                      1.25, 1.5, 2, 2.5, 3, 4, 6};

    double Scale = 1;
    Point Offset;

    constexpr Point Apply(Point p) const noexcept {
        return {Scale * p.X - Offset.X, Scale * p.Y - Offset.Y};
    }
    constexpr Point InverseApply(Point v) const noexcept {
        return {(v.X + Offset.X) / Scale, (v.Y + Offset.Y) / Scale};
    }
    // The next step above the scale (6 at most), the same offset.
    DiagramTransform ScaleUp() const noexcept;
    // The next step below the scale (0.25 at least), the same offset.
    DiagramTransform ScaleDown() const noexcept;
    // What the content canvas carries: scale, then translate by -Offset.
    constexpr Transform RenderTransform() const noexcept {
        return Transform{Scale, Scale, -Offset.X, -Offset.Y};
    }

    friend constexpr bool operator==(const DiagramTransform& a, const DiagramTransform& b) {
        return a.Scale == b.Scale && a.Offset.X == b.Offset.X && a.Offset.Y == b.Offset.Y;
    }
    // By Scale, then Offset (X, then Y).
    friend constexpr std::partial_ordering operator<=>(const DiagramTransform& a,
                                                       const DiagramTransform& b) {
        if (auto c = a.Scale <=> b.Scale; c != 0) return c;
        if (auto c = a.Offset.X <=> b.Offset.X; c != 0) return c;
        return a.Offset.Y <=> b.Offset.Y;
    }
};

}  // namespace Corvanta::Diagrams::Controls
