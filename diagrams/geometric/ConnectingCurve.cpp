/*
 * Computes the straight and circular connectors between two entries, and measures lengths, points,
 * tangents and nearness along them. Both kinds of curve are first laid from centre to centre, and
 * each end is then cut back to where the curve leaves the entry's circle, ellipse or rectangle.
 * The second end is cut on the curve that the first cut has left, and the bounds are taken last,
 * from the final ends. An arc keeps its ends, its angles and a flag for the shorter or longer way
 * round, which have to change together: the sector test reads the ends and the flag, the length
 * functions read the angles.
 */
#include "diagrams/geometric/ConnectingCurve.h"

#include <cmath>

#include "diagrams/geometric/CurveMath.h"
#include "diagrams/geometric/PolynomialSolver.h"

namespace Corvanta::Geometric::Connecting {
namespace {

using namespace CurveMath;

constexpr double Pi = 3.141592653589793;
constexpr double TwoPi = 6.283185307179586;

// Within the box spanned by two points, edges included.
bool InBox(PointD p, PointD a, PointD b) noexcept {
    return std::fmin(a.X, b.X) <= p.X && p.X <= std::fmax(a.X, b.X) && std::fmin(a.Y, b.Y) <= p.Y &&
           p.Y <= std::fmax(a.Y, b.Y);
}

// The same within the geometry's tolerance: the outline point of an ellipse
// comes from a cosine and a sine, and cos(pi/2) is not exactly 0, so on a
// vertical or horizontal segment (a box of no width or height) the exact
// test would never clip.
bool NearBox(PointD p, PointD a, PointD b) noexcept {
    return std::fmin(a.X, b.X) - Eps <= p.X && p.X <= std::fmax(a.X, b.X) + Eps &&
           std::fmin(a.Y, b.Y) - Eps <= p.Y && p.Y <= std::fmax(a.Y, b.Y) + Eps;
}

// The crossing of the line through a side (from a to b) with the segment
// from s to e: false when the lines are parallel or the crossing is off the
// segment's box.  Coordinates fixed by an axis-parallel line are taken
// exactly, so that clipping an axis-parallel segment stays on its line.
bool Intersect(PointD a, PointD b, PointD s, PointD e, PointD& at) noexcept {
    // Solves Cross(u, s + t * v - a) = 0 for t, so the side counts as an endless line here. Only
    // the segment's extent is checked, and a caller that needs the point on the side itself adds
    // AlongSide.
    const PointD u = Sub(b, a), v = Sub(e, s);
    const double det = Cross(u, v);
    // The negated comparison turns away a NaN determinant as well as parallel lines. On every
    // false return at keeps its former value.
    if (!(std::fabs(det) >= Eps)) return false;
    const double t = Cross(u, Sub(a, s)) / det;
    PointD p{s.X + t * v.X, s.Y + t * v.Y};
    if (u.X == 0) p.X = a.X;
    if (u.Y == 0) p.Y = a.Y;
    if (v.X == 0) p.X = s.X;
    if (v.Y == 0) p.Y = s.Y;
    if (!InBox(p, s, e)) return false;
    at = p;
    return true;
}

bool AlongSide(PointD p, PointD a, PointD b) noexcept {
    return std::fmin(a.X, b.X) - Eps <= p.X && p.X <= std::fmax(a.X, b.X) + Eps &&
           std::fmin(a.Y, b.Y) - Eps <= p.Y && p.Y <= std::fmax(a.Y, b.Y) + Eps;
}

}  // namespace

// The tangent turned by a quarter: (1, 0) gives (0, 1). A curve without a direction has a zero
// tangent and so a zero normal.
PointD ConnectingCurve::NormalAt(double length) const {
    const PointD t = TangentAt(length);
    return {-t.Y, t.X};
}

bool ConnectingCurve::IsPointInStartNeighbourhood(PointD point, double distance) const {
    // Squares are compared, so no root is needed; Eps widens the squared distance here, not the
    // distance itself.
    return distance * distance + Eps >= Dist2(point, Start());
}

bool ConnectingCurve::IsPointInFinishNeighbourhood(PointD point, double distance) const {
    return distance * distance + Eps >= Dist2(point, End());
}

// ---- segment ----

double ConnectingSegment::Length() const {
    return std::sqrt(Dist2(end_, start_));
}

// The projection of the point on the segment's direction, not clamped: from (0, 0) to (10, 0), the
// point (3, 4) gives 3, a point behind the start gives a negative length and one past the end more
// than Length().
double ConnectingSegment::LengthAt(PointD point) const {
    const double len = Length();
    if (len <= Eps) return 0;
    const PointD d = Sub(end_, start_), p = Sub(point, start_);
    return (p.X * d.X + p.Y * d.Y) / len;
}

// Lengths outside 0 to Length() extrapolate along the line. A segment too short to have a
// direction answers with its start, which also avoids the division by its length.
PointD ConnectingSegment::PointAt(double length) const {
    const double len = Length();
    if (len <= Eps) return start_;
    const double f = length / len;
    return {start_.X + (end_.X - start_.X) * f, start_.Y + (end_.Y - start_.Y) * f};
}

PointD ConnectingSegment::TangentAt(double) const {
    const double len = Length();
    if (len <= Eps) return {};
    return {(end_.X - start_.X) / len, (end_.Y - start_.Y) / len};
}

bool ConnectingSegment::IsPointInNeighbourhood(PointD point, double distance) const {
    const double t = distance + Eps;
    const double len = Length();
    if (len > 0) {
        const PointD u{(end_.X - start_.X) / len, (end_.Y - start_.Y) / len};
        const PointD p = Sub(point, start_);
        const double h = p.X * u.X + p.Y * u.Y;
        // Beside the segment the foot of the perpendicular is the nearest point, so it alone
        // decides. Beyond either end the nearest point is that end, which rounds the zone off: for
        // (0, 0) to (10, 0) and a distance of 2, (11, 1) is near and (5, 3) is not.
        if (0 <= h && h <= len) {
            const PointD foot{start_.X + u.X * h, start_.Y + u.Y * h};
            return Dist2(point, foot) <= t * t;
        }
    }
    return Dist2(point, start_) <= t * t || Dist2(point, end_) <= t * t;
}

// Both ends begin at the centres, since the clipping of either side needs the full direction. An
// entry that is neither a circle nor a rectangle, or whose outline the segment does not reach,
// keeps its end at the centre; the result is true even then.
bool ConnectingSegment::Connect(const IConnectableEntry& first, const IConnectableEntry& second) {
    start_ = first.Center();
    end_ = second.Center();
    for (int side = 0; side < 2; ++side) {
        const IConnectableEntry& entry = side == 0 ? first : second;
        PointD& moving = side == 0 ? start_ : end_;
        if (auto* circle = dynamic_cast<const IConnectableCircle*>(&entry)) {
            const RectangleD bounds = circle->Bounds();
            const double a = bounds.Width / 2, b = bounds.Height / 2;
            if (std::fabs(a - b) <= Eps) {
                const double rho = (a + b) / 2;
                // Measured again for each side, because the first cut has shortened the segment
                // but kept its direction. Centres 10 apart with radii 2 and 3: the start moves to
                // 2, the length is then 8, and the end moves back by 3/8 of it to 7.
                const double len = Length();
                if (len > Eps && rho <= len) {
                    const double f = rho / len;
                    const PointD d = Sub(end_, start_);
                    if (side == 0)
                        moving = {start_.X + d.X * f, start_.Y + d.Y * f};
                    else
                        moving = {end_.X - d.X * f, end_.Y - d.Y * f};
                }
            } else {
                const double cx = bounds.X + a, cy = bounds.Y + b;
                // The ellipse's parameter, not the plain direction angle: scaling by a and b makes
                // (a cos, b sin) parallel to the segment. With a = 20, b = 10 and a diagonal
                // segment, the offset is about (8.94, 8.94).
                const double theta = std::atan2((end_.Y - start_.Y) * a, (end_.X - start_.X) * b);
                const double ox = a * std::cos(theta), oy = b * std::sin(theta);
                const PointD p1{cx + ox, cy + oy}, p2{cx - ox, cy - oy};
                // The line through the centre meets the ellipse at two opposite points; the one
                // between the two ends is the one facing the other entry.
                if (NearBox(p1, start_, end_))
                    moving = p1;
                else if (NearBox(p2, start_, end_))
                    moving = p2;
            }
        } else if (auto* rect = dynamic_cast<const IConnectableRectangle*>(&entry)) {
            const RectangleD r = rect->Rectangle();
            const PointD tl{r.X, r.Y}, tr{r.X + r.Width, r.Y}, bl{r.X, r.Y + r.Height},
                br{r.X + r.Width, r.Y + r.Height};
            const PointD sides[4][2] = {{tl, tr}, {tl, bl}, {br, tr}, {br, bl}};
            for (const auto& s : sides) {
                PointD at;
                if (Intersect(s[0], s[1], start_, end_, at) && AlongSide(at, s[0], s[1])) {
                    moving = at;
                    // Stops at the first side hit, as the remaining sides would otherwise be
                    // tested against a segment that has already been cut.
                    break;
                }
            }
        }
    }
    const double dx = end_.X - start_.X, dy = end_.Y - start_.Y;
    // A margin of 1 on each side, so a horizontal or vertical segment still has a box 2 across.
    bounds_ = RectangleD(std::fmin(start_.X, end_.X) - 1, std::fmin(start_.Y, end_.Y) - 1,
                         std::fabs(dx) + 2, std::fabs(dy) + 2);
    return true;
}

// ---- arc ----

double ConnectingArc::Length() const {
    return std::fabs(sweepAngle_) * radius_;
}

PointD ConnectingArc::Median() const {
    const double angle = startAngle_ + sweepAngle_ / 2;
    return {center_.X + radius_ * std::cos(angle), center_.Y + radius_ * std::sin(angle)};
}

PointD ConnectingArc::PointAt(double length) const {
    if (!(radius_ > Eps)) return center_;
    // The sign of the sweep turns a length, which counts from the start, into an angle in the
    // direction of travel.
    const double angle = startAngle_ + Sign(sweepAngle_) * length / radius_;
    return {center_.X + radius_ * std::cos(angle), center_.Y + radius_ * std::sin(angle)};
}

PointD ConnectingArc::TangentAt(double length) const {
    if (!(radius_ > Eps) || sweepAngle_ == 0) return {};
    const double s = Sign(sweepAngle_);
    const double angle = startAngle_ + s * length / radius_;
    // The derivative of the point on the circle, turned to the direction of travel; it has unit
    // length whatever the radius.
    return {s * -std::sin(angle), s * std::cos(angle)};
}

double ConnectingArc::LengthAt(PointD point) const {
    double a = std::atan2(point.Y - center_.Y, point.X - center_.X);
    const double s = Sign(sweepAngle_);
    // The window for d is centred on the arc's middle, half a turn to each side, so that a point
    // just before the start gives a small negative length rather than almost a full turn. For a
    // sweep of a quarter turn it runs from about -2.36 to 3.93: a d of -0.1 stays, while -3
    // becomes 3.28.
    const double c = std::fabs(sweepAngle_) / 2;
    double d = s * (a - startAngle_);
    // A sweep of 0 or an angle that is not finite cannot be brought into
    // the window; every step moves d by a whole turn, so a finite d needs
    // only a few.
    if (s != 0 && std::isfinite(d)) {
        while (d > c + Pi + Eps) {
            a -= s * TwoPi;
            d = s * (a - startAngle_);
        }
        while (d < c - Pi - Eps) {
            a += s * TwoPi;
            d = s * (a - startAngle_);
        }
    }
    return d * radius_;
}

// The two products are positive when p lies in the wedge of less than half a turn between the rays
// to both ends; the longer arc takes the complement. Only the direction from the centre counts,
// not the distance. A point on an end's ray is outside the wedge, hence outside a minor arc.
bool ConnectingArc::IsPointInSector(PointD p) const {
    const PointD vs = Sub(start_, center_), ve = Sub(end_, center_), vp = Sub(p, center_);
    const bool inside = Cross(ve, vp) * Cross(ve, vs) > 0 && Cross(vs, vp) * Cross(vs, ve) > 0;
    return inside == isMinor_;
}

bool ConnectingArc::IsPointInNeighbourhood(PointD point, double distance) const {
    const double t = distance + Eps;
    // This cannot lose a point near an end, because the ends lie on the circle and no point is
    // farther from the circle than from a point on it.
    if (std::fabs(std::sqrt(Dist2(point, center_)) - radius_) > t) return false;
    return IsPointInSector(point) || Dist2(point, start_) <= t * t || Dist2(point, end_) <= t * t;
}

// Two angles leave two ways round, and isMinor_ picks one. From 170 to -170 degrees the difference
// is -340, which a minor arc turns into +20; a major arc turns a difference of 90 into -270. Both
// angles and the flag must be current before the call.
void ConnectingArc::NormalizeSweep() {
    double sweep = endAngle_ - startAngle_;
    if ((isMinor_ && std::fabs(sweep) > Pi) || (!isMinor_ && std::fabs(sweep) < Pi))
        sweep = sweep > 0 ? sweep - TwoPi : sweep + TwoPi;
    sweepAngle_ = sweep;
}

void ConnectingArc::ReplaceStartWith(PointD p) {
    const PointD former = start_;
    start_ = p;
    // The cut-off end must not lie on what remains. If the old flag still puts it there, the arc
    // has shrunk past half a turn and the flag flips: a 270 degree arc whose start moves on by 100
    // degrees keeps 170 and becomes minor. The test needs the new start_ already in place.
    if (IsPointInSector(former)) isMinor_ = !isMinor_;
    startAngle_ = std::atan2(start_.Y - center_.Y, start_.X - center_.X);
    NormalizeSweep();
}

void ConnectingArc::ReplaceEndWith(PointD p) {
    const PointD former = end_;
    end_ = p;
    if (IsPointInSector(former)) isMinor_ = !isMinor_;
    endAngle_ = std::atan2(end_.Y - center_.Y, end_.X - center_.X);
    NormalizeSweep();
}

bool ConnectingArc::Connect(const IConnectableEntry& first, PointD through,
                            const IConnectableEntry& second) {
    const PointD s = first.Center(), t = through, e = second.Center();
    // Twice the signed area of the triangle of the three points. When it is near zero they lie on
    // one line or coincide, and no circle passes through them; the curve's fields are still
    // untouched then.
    const double g = (s.X - e.X) * (s.Y - t.Y) - (s.X - t.X) * (s.Y - e.Y);
    if (!(std::fabs(g) > Eps)) return false;
    start_ = s;
    end_ = e;
    const double h = (s.Y * s.Y - e.Y * e.Y + s.X * s.X - e.X * e.X) / 2;
    const double l = (s.Y * s.Y - t.Y * t.Y + s.X * s.X - t.X * t.X) / 2;
    // Cramer's rule on the two perpendicular bisectors. For (0, 0), through (4, 2), to (8, 0): g =
    // 16, h = -32, l = -10, which gives the centre (4, -3) and the radius 5.
    center_ = {((s.Y - t.Y) * h - (s.Y - e.Y) * l) / g, (l * (s.X - e.X) - h * (s.X - t.X)) / g};
    radius_ = std::sqrt(Dist2(s, center_));
    {
        const PointD vs = Sub(s, center_), ve = Sub(e, center_), vt = Sub(t, center_);
        // The sector test applied to the through point: inside the wedge between the ends the arc
        // is the shorter one. It has to be settled before the sweep and the clipping, which both
        // read the flag.
        isMinor_ = Cross(ve, vt) * Cross(ve, vs) > 0 && Cross(vs, vt) * Cross(vs, ve) > 0;
    }
    // Refuses an arc that is almost straight: a chord of 100 that rises by only 0.1 needs a radius
    // of about 12500.
    if (radius_ > 10000) return false;
    startAngle_ = std::atan2(s.Y - center_.Y, s.X - center_.X);
    endAngle_ = std::atan2(e.Y - center_.Y, e.X - center_.X);
    NormalizeSweep();
    ClipAt(first, true);
    ClipAt(second, false);
    ComputeBounds();
    return true;
}

void ConnectingArc::ClipAt(const IConnectableEntry& entry, bool atStart) {
    if (auto* circle = dynamic_cast<const IConnectableCircle*>(&entry))
        ClipEllipse(circle->Bounds(), atStart);
    else if (auto* rect = dynamic_cast<const IConnectableRectangle*>(&entry))
        ClipRectangle(rect->Rectangle(), atStart);
}

// Cuts the arc where it meets a circle of radius rho around its own end p. As p lies on the arc's
// circle, the offset (u, v) of a crossing satisfies b * u + c * v = rho * rho, and d is the
// squared diameter; a larger rho has no crossing. With p at (0, 0), the centre at (5, 0) and rho
// 6, the crossings are (3.6, 4.8) and (3.6, -4.8).
void ConnectingArc::ClipCircle(double rho, bool atStart) {
    const PointD p = atStart ? start_ : end_;
    const double b = 2 * (center_.X - p.X), c = 2 * (center_.Y - p.Y);
    const double d = b * b + c * c;
    if (!(d > Eps) || rho * rho > d) return;
    const double f = std::sqrt(d - rho * rho);
    double u1, v1, u2, v2;
    // Divides by a component known not to vanish, and solves for the other coordinate first.
    if (std::fabs(b) > Eps) {
        v1 = (c * rho + b * f) * rho / d;
        u1 = (rho * rho - c * v1) / b;
        v2 = (c * rho - b * f) * rho / d;
        u2 = (rho * rho - c * v2) / b;
    } else if (std::fabs(c) > Eps) {
        u1 = (b * rho + f * c) * rho / d;
        v1 = (rho * rho - b * u1) / c;
        u2 = (b * rho - f * c) * rho / d;
        v2 = (rho * rho - b * u2) / c;
    } else {
        return;
    }
    const PointD q1{p.X + u1, p.Y + v1}, q2{p.X + u2, p.Y + v2};
    if (IsPointInSector(q1))
        Replace(q1, atStart);
    else if (IsPointInSector(q2))
        Replace(q2, atStart);
}

void ConnectingArc::ClipEllipse(const RectangleD& bounds, bool atStart) {
    const double a = bounds.Width / 2, b = bounds.Height / 2;
    const double g = a * a - b * b;
    if (std::fabs(g) <= Eps) {
        ClipCircle((a + b) / 2, atStart);
        return;
    }
    const double cx = bounds.X + a, cy = bounds.Y + b;
    const double dx = cx - center_.X, dy = cy - center_.Y;
    const double g2 = g * g;
    // The unknown t is the cosine of the ellipse's parameter, x = cx + a * t. The radius does not
    // appear because the arc's circle passes through the ellipse's centre, so dx * dx + dy * dy
    // cancels it; the equation holds only for such an ellipse. The near-circular case has left
    // before, as g is a divisor here.
    const Polynomial4 quartic{4 * dx * a / g,
                              (4 * (dx * dx * a * a + dy * dy * b * b) + 2 * g * b * b) / g2,
                              4 * dx * a * b * b / g2, b * b * (b * b - 4 * dy * dy) / g2};
    const Solution4 roots = PolynomialSolver::RootOfPolynomial(quartic);
    const double r2 = radius_ * radius_;
    for (std::int32_t i = 0; i < roots.Count; ++i) {
        const double t = roots[i];
        if (!(std::fabs(t) <= 1)) continue;
        const double w = b * std::sqrt(1 - t * t);
        const PointD p1{cx + a * t, cy + w}, p2{cx + a * t, cy - w};
        // Squaring the root out of the equation lost the sign of w, so of the two points at this t
        // the one nearer to the arc's circle is the real crossing.
        const PointD pick =
            std::fabs(Dist2(p1, center_) - r2) < std::fabs(Dist2(p2, center_) - r2) ? p1 : p2;
        if (IsPointInSector(pick)) {
            Replace(pick, atStart);
            return;
        }
    }
}

void ConnectingArc::ClipRectangle(const RectangleD& r, bool atStart) {
    const double r2 = radius_ * radius_;
    // Vertical sides: x fixed, candidates above and below the centre; the
    // y must lie within the side.
    for (double x : {r.X, r.X + r.Width}) {
        // Negative when the line through the side misses the circle: with the radius 5 and a side
        // 3 from the centre it is 16 and y is 4 either way, while at a distance of 6 it is -11.
        const double q = r2 - (x - center_.X) * (x - center_.X);
        if (!(q >= 0)) continue;
        const double root = std::sqrt(q);
        for (double y : {center_.Y + root, center_.Y - root}) {
            const PointD p{x, y};
            // There is no stop after a hit: each replacement shortens the arc, and later
            // candidates are tested on what remains. The arc thus ends up starting at its last
            // crossing with the rectangle, or finishing at its first.
            if (IsPointInSector(p) && r.Y - Eps <= y && y <= r.Y + r.Height + Eps)
                Replace(p, atStart);
        }
    }
    for (double y : {r.Y, r.Y + r.Height}) {
        const double q = r2 - (y - center_.Y) * (y - center_.Y);
        if (!(q >= 0)) continue;
        const double root = std::sqrt(q);
        for (double x : {center_.X + root, center_.X - root}) {
            const PointD p{x, y};
            if (IsPointInSector(p) && r.X - Eps <= x && x <= r.X + r.Width + Eps)
                Replace(p, atStart);
        }
    }
}

void ConnectingArc::ComputeBounds() {
    double x0 = std::fmin(start_.X, end_.X), x1 = std::fmax(start_.X, end_.X);
    double y0 = std::fmin(start_.Y, end_.Y), y1 = std::fmax(start_.Y, end_.Y);
    // An arc reaches beyond the box of its ends only at the circle's four axis points, so each one
    // that lies on the arc widens the box. Centre (0, 0), radius 5, from (4, 3) over the point (0,
    // 5) to (-4, 3): y runs from 3 to 5, and with the margin of 1 the box is 10 by 4 at (-5, 2).
    if (IsPointInSector({center_.X + radius_, center_.Y})) x1 = std::fmax(x1, center_.X + radius_);
    if (IsPointInSector({center_.X, center_.Y + radius_})) y1 = std::fmax(y1, center_.Y + radius_);
    if (IsPointInSector({center_.X - radius_, center_.Y})) x0 = std::fmin(x0, center_.X - radius_);
    if (IsPointInSector({center_.X, center_.Y - radius_})) y0 = std::fmin(y0, center_.Y - radius_);
    bounds_ = RectangleD(x0 - 1, y0 - 1, x1 - x0 + 2, y1 - y0 + 2);
}

}  // namespace Corvanta::Geometric::Connecting
