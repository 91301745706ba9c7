// Dragging a polygonal curve: the handlers of bends and segments, and the
// manipulator that slides along the curve or drags parts of it.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "diagrams/geometric/CurveMath.h"
#include "diagrams/geometric/PolygonalCurve.h"

namespace Corvanta::Geometric::Connecting {
namespace {

using namespace CurveMath;

// Every accepted step of a slide brings the manipulator strictly nearer to
// its target, but rounding could make two steps alternate; the cap keeps a
// slide finite whatever happens.
constexpr int MaxSlideSteps = 256;

// Unlike std::clamp this accepts reversed bounds, where a value below lo gives lo; a NaN value
// comes back unchanged and a NaN bound is ignored.
double Clamp(double v, double lo, double hi) noexcept {
    return v < lo ? lo : v > hi ? hi : v;
}

}  // namespace

// ---- choosing a handler ----

std::unique_ptr<IPolygonalHandler> PolygonalCurve::HandlerAt(PointD point, double distance) {
    // Compared with squared distances, which spares a square root per point; Eps allows for
    // rounding at the very edge of the range.
    const double limit = distance * distance + Eps;
    if (count_ > 8) {
        // Bends come before segments because a bend also lies on the two edges that meet in it,
        // and those would win otherwise. Points 4 to count_ - 5 qualify, so with 9 points only
        // point 4 does.
        for (std::int32_t i = 4; i <= count_ - 5; ++i)
            if (Dist2(point, P(i)) < limit) return std::make_unique<BendHandler>(*this, i);
    }
    // Edges 0 and count_ - 2, the first and last, are left out, so a curve of fewer than 4 points
    // offers no segment to drag.
    for (std::int32_t i = 1; i <= count_ - 3; ++i) {
        const double len = EdgeLength(i);
        bool near;
        if (len <= 0) {
            near = Dist2(point, P(i)) <= limit;
        } else {
            // u is the edge's unit direction and h the distance along it; the point counts when
            // its foot falls between the ends and is close enough.
            const PointD u{(xs_[i + 1] - xs_[i]) / len, (ys_[i + 1] - ys_[i]) / len};
            const double h = (point.X - xs_[i]) * u.X + (point.Y - ys_[i]) * u.Y;
            near = h >= -Eps && h <= len + Eps &&
                   Dist2(point, {xs_[i] + u.X * h, ys_[i] + u.Y * h}) <= limit;
        }
        if (!near) continue;
        // An edge of zero length also passes this test and is handled as vertical, while a slanted
        // edge passes neither test and the search goes on.
        if (std::fabs(xs_[i + 1] - xs_[i]) <= Eps)
            return std::make_unique<VerticalHandler>(*this, i);
        if (std::fabs(ys_[i + 1] - ys_[i]) <= Eps)
            return std::make_unique<HorizontalHandler>(*this, i);
    }
    return std::make_unique<NoneHandler>(*this);
}

// ---- segment handlers ----

void VerticalHandler::Update(PointD location) {
    PolygonalCurve& c = *curve_;
    const std::int32_t i = edge_;
    if (i < 0 || i + 1 >= c.count_) return;
    double x = location.X;
    // Edges 0 and 1 are held to the start's range, the last two to the end's. On a 4-point curve
    // edge 1 is both, so the end's range is applied last and wins.
    if (i < 2) x = Clamp(x, c.startConstraint_.MinX, c.startConstraint_.MaxX);
    if (i >= c.count_ - 3) x = Clamp(x, c.endConstraint_.MinX, c.endConstraint_.MaxX);
    if (c.xs_[i] == x && c.xs_[i + 1] == x) return;
    const std::int32_t from = std::max(i - 1, 0), to = std::min(i + 2, c.count_ - 1);
    // Moving the edge stretches its neighbours too, hence points i - 1 to i + 2. They are recorded
    // before and after the move so that the area covers both the old and the new course.
    c.AddBoundsToArea(from, to);
    c.xs_[i] = x;
    c.xs_[i + 1] = x;
    c.UpdateBounds();
    c.UpdateLength();
    c.AddBoundsToArea(from, to);
}

// Works like the vertical handler with the axes swapped: both ends get the same y, so the edge
// stays horizontal.
void HorizontalHandler::Update(PointD location) {
    PolygonalCurve& c = *curve_;
    const std::int32_t i = edge_;
    if (i < 0 || i + 1 >= c.count_) return;
    double y = location.Y;
    if (i < 2) y = Clamp(y, c.startConstraint_.MinY, c.startConstraint_.MaxY);
    if (i >= c.count_ - 3) y = Clamp(y, c.endConstraint_.MinY, c.endConstraint_.MaxY);
    if (c.ys_[i] == y && c.ys_[i + 1] == y) return;
    const std::int32_t from = std::max(i - 1, 0), to = std::min(i + 2, c.count_ - 1);
    c.AddBoundsToArea(from, to);
    c.ys_[i] = y;
    c.ys_[i + 1] = y;
    c.UpdateBounds();
    c.UpdateLength();
    c.AddBoundsToArea(from, to);
}

// ---- bends ----

BendHandler::BendHandler(PolygonalCurve& curve, std::int32_t point)
    : curve_(&curve),
      point_(point),
      nextFollowsX_(std::fabs(curve.X(point + 1) - curve.X(point)) <= Eps),
      origin_(curve.PointAtIndex(point)) {}

// Keeps the edges at the bend axis-parallel by moving each neighbour in the one coordinate it
// shares with the bend. With neighbours (0,0) and (10,10) and the bend at (10,0), dragging to
// (12,3) puts the next point at (12,10) and the previous one at (0,3).
void BendHandler::Update(PointD location) {
    PolygonalCurve& c = *curve_;
    const std::int32_t i = point_;
    if (i < 2 || i + 2 >= c.count_) return;
    // Dragged across both lines next to its neighbours: snap to the corner
    // those lines make.
    const bool acrossBefore = c.SignAt(location, i - 2) * c.SignAt(origin_, i - 2) < 0;
    // Both sides are judged against origin_, where the bend stood when the handler was made, not
    // against where earlier steps of the drag left it.
    const bool acrossAfter = c.SignAt(location, i + 1) * c.SignAt(origin_, i + 1) < 0;
    if (acrossBefore && acrossAfter)
        location = c.ProjectionAt(c.ProjectionAt(location, i - 2), i + 1);
    // Read after any snapping and before SetP overwrites the point, since the neighbours move by
    // this difference.
    const PointD bend = c.P(i);
    if (location == bend) return;
    const double dx = location.X - bend.X, dy = location.Y - bend.Y;
    c.AddBoundsToArea(i - 2, i + 2);
    c.SetP(i, location);
    if (nextFollowsX_) {
        c.xs_[i + 1] += dx;
        c.ys_[i - 1] += dy;
    } else {
        c.ys_[i + 1] += dy;
        c.xs_[i - 1] += dx;
    }
    c.UpdateBounds();
    c.UpdateLength();
    c.AddBoundsToArea(i - 2, i + 2);
}

// ---- manipulator ----

const PolygonalArea& ManipulatorWrapper::UpdatedArea() const {
    return curve_->Area();
}

// The handle is kept as an edge and a fraction along it, so it follows the curve when points move:
// Factor 0.3 on an edge from (0,0) to (10,0) gives (3,0). Edge is clamped in case the curve has
// lost points since it was set.
PointD ManipulatorWrapper::Location() const {
    const PolygonalCurve& c = *curve_;
    if (c.count_ < 2) return {};
    const std::int32_t e = std::clamp(Edge, 0, c.count_ - 2);
    const double f = Factor;
    const PointD a = c.P(e), b = c.P(e + 1);
    // The pinned point holds only while edge, factor and both ends are exactly those stored with
    // it, so a pin goes stale by itself once its edge moves.
    if (pin_.Set && pin_.Edge == e && std::bit_cast<std::uint64_t>(pin_.Factor) == std::bit_cast<std::uint64_t>(f) &&
        pin_.A.X == a.X && pin_.A.Y == a.Y && pin_.B.X == b.X && pin_.B.Y == b.Y)
        return pin_.Point;
    return {a.X * (1 - f) + b.X * f, a.Y * (1 - f) + b.Y * f};
}

void ManipulatorWrapper::SetLocation(PointD p) {
    const std::int32_t e = ClosestEdge(p);
    // Without an interior edge, that is below 4 points, the handle stays as it was.
    if (e < 0) return;
    UpdateLocation(curve_->InnerProjectionAt(p, e), e);
}

void ManipulatorWrapper::PinLocation(PointD p) {
    SetLocation(p);
    // The inner std::max keeps the upper bound from going negative on a curve of fewer than 2
    // points; std::clamp is undefined for reversed bounds.
    const std::int32_t e = std::clamp(Edge, 0, std::max(curve_->count_ - 2, 0));
    if (curve_->count_ < 2) return;
    const PointD q = Location();
    const auto near = [](double u, double v) { return std::fabs(u - v) <= 1e-9 * std::max(1.0, std::fabs(u)); };
    // Pinned only if the factor already gives p back to about one part in 1e9, for example within
    // 2e-6 at a coordinate of 2000; the pin then removes the remaining rounding.
    if (near(p.X, q.X) && near(p.Y, q.Y)) pin_ = {true, p, e, Factor, curve_->P(e), curve_->P(e + 1)};
}

// Turns a point on an edge into Edge and Factor. An edge that is not interior leaves both
// unchanged, but the pin is dropped all the same.
void ManipulatorWrapper::UpdateLocation(PointD point, std::int32_t edge) {
    pin_.Set = false;
    const PolygonalCurve& c = *curve_;
    if (!(1 <= edge && edge < c.count_ - 2)) return;
    Edge = edge;
    const double dx = c.xs_[edge + 1] - c.xs_[edge], dy = c.ys_[edge + 1] - c.ys_[edge];
    // Measured along x unless the edge has no width, then along y: the point (3,0) between (0,0)
    // and (10,0) gives 0.3. An edge without extent has no position to measure and takes 0.5.
    if (std::fabs(dx) > Eps)
        Factor = (point.X - c.xs_[edge]) / dx;
    else if (std::fabs(dy) > Eps)
        Factor = (point.Y - c.ys_[edge]) / dy;
    else
        Factor = 0.5;
}

std::int32_t ManipulatorWrapper::ClosestEdge(PointD p) const {
    const PolygonalCurve& c = *curve_;
    std::int32_t best = -1;
    double bestDistance = 0;
    for (std::int32_t i = 1; i <= c.count_ - 3; ++i) {
        const double d = Dist2(p, c.InnerProjectionAt(p, i));
        // On equal distances, as at a shared corner, the edge nearer in index to the current one
        // wins, so the handle does not change edges without need.
        if (best < 0 || d < bestDistance ||
            (d == bestDistance && std::abs(i - Edge) < std::abs(best - Edge))) {
            best = i;
            bestDistance = d;
        }
    }
    return best;
}

// Gives the middle of the interior edge closest to the halfway point of the curve, which is
// generally not the halfway point itself.
PointD ManipulatorWrapper::Center() const {
    const PolygonalCurve& c = *curve_;
    if (!(c.length_ > 0) || c.count_ < 4) return {};
    const std::int32_t e = ClosestEdge(c.PointAt(c.length_ / 2));
    if (e < 0) return {};
    return {(c.xs_[e] + c.xs_[e + 1]) / 2, (c.ys_[e] + c.ys_[e + 1]) / 2};
}

// Picks the same edge as Center and returns its middle as a length along the curve, on the same
// scale as LocationLength.
double ManipulatorWrapper::CenterLength() const {
    const PolygonalCurve& c = *curve_;
    if (!(c.length_ > 0) || c.count_ < 4) return 0;
    const std::int32_t e = ClosestEdge(c.PointAt(c.length_ / 2));
    if (e < 0) return 0;
    return c.GetLength(1, e) + c.EdgeLength(e) / 2;
}

double ManipulatorWrapper::LocationLength() const {
    const PolygonalCurve& c = *curve_;
    if (c.count_ < 2) return 0;
    const std::int32_t e = std::clamp(Edge, 0, c.count_ - 2);
    return c.GetLength(1, e) + std::sqrt(Dist2(Location(), c.P(e)));
}

PointD ManipulatorWrapper::Tangent() const {
    const PolygonalCurve& c = *curve_;
    if (c.count_ < 2) return {};
    const std::int32_t e = std::clamp(Edge, 0, c.count_ - 2);
    const double len = c.EdgeLength(e);
    // Too short to have a reliable direction, so the result is the zero vector, and the division
    // is avoided.
    if (len <= Eps) return {};
    return {(c.xs_[e + 1] - c.xs_[e]) / len, (c.ys_[e + 1] - c.ys_[e]) / len};
}

ManipulatorState ManipulatorWrapper::State() const {
    ManipulatorState s;
    s.Manipulator = this;
    s.DeadRadius = DeadRadius;
    s.LocationLength = LocationLength();
    s.Length = curve_->length_;
    s.Mode = Mode;
    s.Location = Location();
    return s;
}

// Edge and Factor are not part of the state; they are found again from the saved location on the
// curve as it is now. If that place is gone, the length is scaled: a handle saved at 50 of 200
// goes to 25 on a curve 100 long.
void ManipulatorWrapper::SetState(const ManipulatorState& s) {
    pin_.Set = false;
    DeadRadius = s.DeadRadius;
    Mode = s.Mode;
    const PolygonalCurve& c = *curve_;
    // A curve laid again to the same length keeps its handle at the old
    // place to the bit; the factor alone would give it back only nearly.
    if (s.Length == c.length_)
        PinLocation(s.Location);
    else
        SetLocation(s.Location);
    // Where the old place is no longer on the curve, keep the relative
    // position along it.
    if (!(Location() == s.Location) && s.Length > 0 && c.count_ >= 4)
        SetLocation(c.PointAt(s.LocationLength * (c.length_ / s.Length)));
}

void ManipulatorWrapper::Update(PointD location) {
    pin_.Set = false;
    switch (Mode) {
        case PolygonalManipulatorMode::CentricMode:
            UpdateCentrically(location);
            break;
        case PolygonalManipulatorMode::LeftMode:
            UpdateLeft(location);
            break;
        case PolygonalManipulatorMode::RightMode:
            UpdateRight(location);
            break;
        case PolygonalManipulatorMode::ParallelMode:
            UpdateParallelly(location);
            break;
        case PolygonalManipulatorMode::NoMode:
            break;
    }
    // Refreshed here after whichever mode ran, so the mode methods need not do it themselves.
    curve_->UpdateBounds();
    curve_->UpdateLength();
}

// True within DeadRadius of either end of the handle's edge; UpdateCentrically may then still
// slide the handle but does not move a run of the curve.
bool ManipulatorWrapper::IsInactive() const {
    const PolygonalCurve& c = *curve_;
    if (c.count_ < 2) return true;
    const std::int32_t e = std::clamp(Edge, 0, c.count_ - 2);
    const PointD at = Location();
    const double r2 = DeadRadius * DeadRadius + Eps;
    return Dist2(at, c.P(e)) <= r2 || Dist2(at, c.P(e + 1)) <= r2;
}

bool ManipulatorWrapper::TryEdge(std::int32_t edge, PointD target, double current) {
    PolygonalCurve& c = *curve_;
    if (!(1 <= edge && edge <= c.count_ - 3)) return false;
    const PointD projection = c.InnerProjectionAt(target, edge);
    // Both values are squared distances. Demanding a strict gain keeps two edges from handing the
    // handle back and forth, and also refuses NaN.
    if (!(Dist2(projection, target) < current)) return false;
    const PointD at = Location();
    const PointD delta{projection.X - at.X, projection.Y - at.Y};
    // In LeftMode the points up to the edge's start travel along, in RightMode those from its end;
    // in CentricMode the curve stays and only the handle slides.
    if (Mode == PolygonalManipulatorMode::LeftMode)
        c.ShiftCurve(delta, 0, edge);
    else if (Mode == PolygonalManipulatorMode::RightMode)
        c.ShiftCurve(delta, edge + 1, c.count_ - 1);
    // Has to follow the shift, because Factor is computed from the edge's current end points.
    UpdateLocation(projection, edge);
    return true;
}

// Moves the horizontal run of points through Edge vertically (or the
// vertical run horizontally) towards the target.  The run passes the
// points next to an attachment only while the target stays within that
// element's range, and an attachment point itself stays on its element.
bool ManipulatorWrapper::TryRun(bool horizontal, PointD target, double current) {
    PolygonalCurve& c = *curve_;
    const std::int32_t e = Edge;
    if (!(1 <= e && e <= c.count_ - 3)) return false;
    auto across = [&](std::int32_t i) { return horizontal ? c.ys_[i] : c.xs_[i]; };
    if (std::fabs(across(e + 1) - across(e)) > Eps) return false;
    const double want = horizontal ? target.Y : target.X;
    const ConstraintBox& sb = c.startConstraint_;
    const ConstraintBox& eb = c.endConstraint_;
    const bool inStart =
        horizontal ? (sb.MinY <= want && want <= sb.MaxY) : (sb.MinX <= want && want <= sb.MaxX);
    const bool inEnd =
        horizontal ? (eb.MinY <= want && want <= eb.MaxY) : (eb.MinX <= want && want <= eb.MaxX);
    // The run begins as the edge's two points and grows over neighbours at the same coordinate,
    // staying within 1 to count_ - 2. With 12 points, 1 to 3 join only if inStart holds and 8 to
    // 10 only if inEnd does.
    std::int32_t lo = e, hi = e + 1;
    while (lo - 1 >= 1 && std::fabs(across(lo - 1) - across(lo)) <= Eps && (lo - 1 > 3 || inStart))
        --lo;
    while (hi + 1 <= c.count_ - 2 && std::fabs(across(hi + 1) - across(hi)) <= Eps &&
           (hi + 1 < c.count_ - 4 || inEnd))
        ++hi;
    double value = want;
    // A run that reaches point 1 stops at the limit of the start's range: with a range of 0 to 50
    // and a wanted 80, it goes to 50.
    if (lo == 1)
        value = horizontal ? Clamp(value, sb.MinY, sb.MaxY) : Clamp(value, sb.MinX, sb.MaxX);
    if (hi == c.count_ - 2)
        value = horizontal ? Clamp(value, eb.MinY, eb.MaxY) : Clamp(value, eb.MinX, eb.MaxX);
    const double change = value - across(e);
    if (!(std::fabs(change) > Eps)) return false;
    const PointD delta = horizontal ? PointD(0, change) : PointD(change, 0);
    const PointD at = Location();
    if (!(Dist2({at.X + delta.X, at.Y + delta.Y}, target) < current)) return false;
    const std::int32_t from = Mode == PolygonalManipulatorMode::LeftMode ? 0 : lo;
    const std::int32_t to = Mode == PolygonalManipulatorMode::RightMode ? c.count_ - 1 : hi;
    // Edge and Factor need no update: both ends of the edge lie in the shifted range, so Location
    // moves by delta with them.
    c.ShiftCurve(delta, from, to);
    return true;
}

// Puts the handle at the nearest place on the curve, then steps towards the target, preferring
// moves that leave the curve alone: along the edge, past its start, past its end, and only then
// shifting a run. It ends on arrival or when none of these brings a gain.
void ManipulatorWrapper::UpdateCentrically(PointD target) {
    PolygonalCurve& c = *curve_;
    SetLocation(target);
    for (int step = 0; step < MaxSlideSteps; ++step) {
        const double current = Dist2(Location(), target);
        if (!(current > Eps)) return;
        if (TryEdge(Edge, target, current)) continue;
        if (Factor <= Eps) {
            // Edges no longer than 1e-6 (1e-12 squared) are skipped, as stepping onto one would
            // bring no real gain and block the way to the edge behind it.
            std::int32_t prev = Edge - 1;
            while (prev >= 1 && c.EdgeLength(prev) * c.EdgeLength(prev) <= 1e-12) --prev;
            if (TryEdge(prev, target, current)) continue;
        }
        if (Factor >= 0.999999) {
            std::int32_t next = Edge + 1;
            while (next <= c.count_ - 3 && c.EdgeLength(next) * c.EdgeLength(next) <= 1e-12) ++next;
            if (TryEdge(next, target, current)) continue;
        }
        if (!IsInactive()) {
            if (TryRun(true, target, current)) continue;
            if (TryRun(false, target, current)) continue;
        }
        return;
    }
}

// Shifts the edge and all points before it with the handle, then sets point e + 2 anew so the rest
// of the curve stays put. With e + 1 at (10,0) and e + 3 at (20,5), a horizontal edge moved by
// (2,1) gets its corner at (12,5).
void ManipulatorWrapper::UpdateLeft(PointD target) {
    PolygonalCurve& c = *curve_;
    if (c.count_ < 4 || !(1 <= Edge && Edge <= c.count_ - 3)) return;
    const PointD at = Location();
    if (target == at) return;
    // Two points after the edge are needed to turn the corner: duplicate
    // the edge's end until there are.
    while (!(Edge + 3 < c.count_ - 1)) c.InsertAt(c.P(Edge + 1), Edge + 1);
    const std::int32_t e = Edge;
    c.ShiftCurve({target.X - at.X, target.Y - at.Y}, 0, e + 1);
    c.AddBoundsToArea(e + 1, e + 3);
    if (std::fabs(c.ys_[e] - c.ys_[e + 1]) <= Eps)
        c.SetP(e + 2, {c.xs_[e + 1], c.ys_[e + 3]});
    else
        c.SetP(e + 2, {c.xs_[e + 3], c.ys_[e + 1]});
    c.AddBoundsToArea(e + 1, e + 3);
    // Only points behind the edge can be dropped here, so Edge keeps its index, unlike in
    // UpdateRight.
    c.SimplifyInterior(e + 2, c.count_);
}

void ManipulatorWrapper::UpdateRight(PointD target) {
    PolygonalCurve& c = *curve_;
    if (c.count_ < 4 || !(1 <= Edge && Edge <= c.count_ - 3)) return;
    const PointD at = Location();
    if (target == at) return;
    // The mirror of UpdateLeft: the duplicate goes before the edge, which
    // then moves one place on.
    while (!(Edge > 2)) {
        c.InsertAt(c.P(Edge), Edge);
        ++Edge;
    }
    // Read after the loop, since each inserted point has moved the edge on by one.
    const std::int32_t e = Edge;
    c.ShiftCurve({target.X - at.X, target.Y - at.Y}, e, c.count_ - 1);
    c.AddBoundsToArea(e - 2, e);
    if (std::fabs(c.ys_[e + 1] - c.ys_[e]) <= Eps)
        c.SetP(e - 1, {c.xs_[e], c.ys_[e - 2]});
    else
        c.SetP(e - 1, {c.xs_[e - 2], c.ys_[e]});
    c.AddBoundsToArea(e - 2, e);
    // Points dropped before the edge move it back.
    const std::int32_t before = c.count_;
    c.SimplifyInterior(0, e);
    // If simplifying takes the curve from 9 points to 7, Edge 5 becomes 3.
    Edge -= before - c.count_;
}

// Moves the whole curve rigidly, end points included and without consulting the constraint boxes;
// Edge and Factor stay valid.
void ManipulatorWrapper::UpdateParallelly(PointD target) {
    PolygonalCurve& c = *curve_;
    const PointD at = Location();
    if (target == at) return;
    c.ShiftCurve({target.X - at.X, target.Y - at.Y}, 0, c.count_ - 1);
}

}  // namespace Corvanta::Geometric::Connecting
