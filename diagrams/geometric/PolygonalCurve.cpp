/*
 * Routes a connector between two diagram elements as a line of mostly horizontal and vertical
 * legs, held in two parallel coordinate arrays. The outermost points are the elements' centres and
 * their neighbours the attachment points, so the line proper runs from point 1 to point count_ -
 * 2. Connect drives the routing: it moves the whole curve if it can, otherwise it simplifies the
 * old points, creates or adjusts both ends, simplifies again and adds stubs. The editing steps
 * collect the regions they touch in area_, but bounds and length stay stale until UpdateBounds and
 * UpdateLength run.
 */
#include "diagrams/geometric/PolygonalCurve.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "basis/base/Errors.h"
#include "diagrams/geometric/CurveMath.h"

namespace Corvanta::Geometric::Connecting {
namespace {

using namespace CurveMath;

// 2.1 in single precision: the shortest leg, in stub lengths, that gets a stub.
constexpr double StubFactor = 2.0999999046325684;

bool Near(PointD a, PointD b) noexcept {
    return std::fabs(a.X - b.X) <= Eps && std::fabs(a.Y - b.Y) <= Eps;
}
bool InBoxTol(PointD p, PointD a, PointD b) noexcept {
    return std::fmin(a.X, b.X) - Eps <= p.X && p.X <= std::fmax(a.X, b.X) + Eps &&
           std::fmin(a.Y, b.Y) - Eps <= p.Y && p.Y <= std::fmax(a.Y, b.Y) + Eps;
}
// Padded by 1 on each side so that an axis-parallel leg still covers some area: (0, 0) to (10, 0)
// gives a box at (-1, -1) of 12 by 2.
RectangleD SegmentBox(PointD a, PointD b) noexcept {
    return {std::fmin(a.X, b.X) - 1, std::fmin(a.Y, b.Y) - 1, std::fabs(b.X - a.X) + 2,
            std::fabs(b.Y - a.Y) + 2};
}

}  // namespace

// ---- area, parts, descriptor ----

void PolygonalArea::Add(const RectangleD& r) {
    // Once Capacity is reached, further boxes are merged into the last one. The list stays bounded
    // and no region is lost, though the last box may cover more than was touched.
    if (Count() < Capacity) {
        if (items_.size() == items_.capacity()) items_.reserve(items_.size() + 1 + 3);
        items_.push_back(r);
    } else {
        items_.back() = RectangleD::Union(items_.back(), r);
    }
}

double PolygonalPart::Length() const {
    return std::sqrt(Dist2(End, Start));
}

// Interpolates by the share of the part's length; a length beyond the part is not clamped and
// gives a point past End.
PointD PolygonalPart::PointAt(double length) const {
    const double f = length / Length();
    return {Start.X + (End.X - Start.X) * f, Start.Y + (End.Y - Start.Y) * f};
}

// The arrays may be longer than Count, and entries past it are ignored. An array shorter than
// Count makes the two unequal; a negative Count does too, because it becomes a huge number when
// cast to an unsigned size.
bool operator==(const PolygonalDescriptor& a, const PolygonalDescriptor& b) {
    if (a.Count != b.Count || a.IsManipulatorFixed != b.IsManipulatorFixed ||
        !(a.ManipulatorLocation == b.ManipulatorLocation))
        return false;
    if (a.PointsX.size() < static_cast<std::size_t>(a.Count) ||
        b.PointsX.size() < static_cast<std::size_t>(b.Count) ||
        a.PointsY.size() < static_cast<std::size_t>(a.Count) ||
        b.PointsY.size() < static_cast<std::size_t>(b.Count))
        return false;
    for (std::int32_t i = 0; i < a.Count; ++i)
        if (a.PointsX[i] != b.PointsX[i] || a.PointsY[i] != b.PointsY[i]) return false;
    return true;
}

// Covers the same fields as the equality above, so spare entries past Count do not change the
// hash. The sum is kept unsigned because overflow then wraps instead of being undefined.
std::int32_t PolygonalDescriptor::GetHashCode() const noexcept {
    std::uint32_t h = static_cast<std::uint32_t>(Count) * 31u + (IsManipulatorFixed ? 1u : 0u);
    h = h * 31u + static_cast<std::uint32_t>(ManipulatorLocation.GetHashCode());
    // Unlike equality, which gives up on short arrays, this hashes as many whole points as both
    // arrays hold.
    const std::size_t n =
        std::min({static_cast<std::size_t>(std::max(Count, 0)), PointsX.size(), PointsY.size()});
    for (std::size_t i = 0; i < n; ++i) {
        h = h * 31u + static_cast<std::uint32_t>(Utils::DoubleHash(PointsX[i]));
        h = h * 31u + static_cast<std::uint32_t>(Utils::DoubleHash(PointsY[i]));
    }
    return static_cast<std::int32_t>(h);
}

// ---- construction ----

PolygonalCurve::PolygonalCurve() : manipulator_(*this) { Reserve(5); }

// Grows the room and leaves it alone if it is already enough. Heap storage is one block with all x
// values first and all y values from index room on: for room 9 it has 18 doubles and ys_ starts at
// the tenth.
void PolygonalCurve::Reserve(std::size_t room) {
    if (room <= room_) return;
    if (room > InlineRoom) {
        auto heap = std::make_unique<double[]>(2 * room);  // zeros
        // The old points must be copied before heap_ is replaced, as xs_ and ys_ may point into
        // the block that the move frees.
        std::copy(xs_, xs_ + room_, heap.get());
        std::copy(ys_, ys_ + room_, heap.get() + room);
        heap_ = std::move(heap);
        xs_ = heap_.get();
        ys_ = heap_.get() + room;
    }
    room_ = room;
}

// Rebuilds a curve from its saved form. The constraint boxes are not part of a descriptor, so
// Resume or Connect has to supply them from the actual elements.
PolygonalCurve::PolygonalCurve(const PolygonalDescriptor& d) : manipulator_(*this) {
    if (d.Count < 0 || d.PointsX.size() < static_cast<std::size_t>(d.Count) ||
        d.PointsY.size() < static_cast<std::size_t>(d.Count))
        throw Base::ArgumentException();
    // The room follows the longer array, not Count, so trailing entries are carried over as spare
    // room.
    Reserve(std::max(d.PointsX.size(), d.PointsY.size()));
    std::copy(d.PointsX.begin(), d.PointsX.end(), xs_);
    std::copy(d.PointsY.begin(), d.PointsY.end(), ys_);
    count_ = d.Count;
    isManipulatorFixed_ = d.IsManipulatorFixed;
    if (isManipulatorFixed_) manipulator_.PinLocation(d.ManipulatorLocation);
    UpdateBounds();
    UpdateLength();
}

// The points are copied straight into the clone's arrays (not into five
// default points first): every route update and every logged polygon change
// makes clones.
PolygonalCurve::PolygonalCurve(const PolygonalCurve& other, CloneTag, bool withArea)
    : ConnectingCurve(),
      count_(other.count_),
      manipulator_(*this),
      area_(withArea ? other.area_.Clone() : PolygonalArea()),
      startConstraint_(other.startConstraint_),
      endConstraint_(other.endConstraint_),
      isManipulatorFixed_(other.isManipulatorFixed_),
      bounds_(other.bounds_),
      length_(other.length_) {
    // The whole room is copied, not just the first count_ points, because HoldsSameAs compares the
    // spare entries and the room as well.
    Reserve(other.room_);
    std::copy(other.xs_, other.xs_ + room_, xs_);
    std::copy(other.ys_, other.ys_ + room_, ys_);
    // The wrapper was built on this curve, so the settings are taken over one by one; other's
    // wrapper is tied to other.
    manipulator_.DeadRadius = other.manipulator_.DeadRadius;
    manipulator_.Factor = other.manipulator_.Factor;
    manipulator_.Mode = other.manipulator_.Mode;
    manipulator_.Edge = other.manipulator_.Edge;
    manipulator_.pin_ = other.manipulator_.pin_;
}

std::unique_ptr<PolygonalCurve> PolygonalCurve::Clone() const {
    return std::make_unique<PolygonalCurve>(*this, CloneTag{}, true);
}

// Unlike Clone, starts with an empty touched area, so the copy reports just its own later edits.
std::shared_ptr<PolygonalCurve> PolygonalCurve::SharedClone() const {
    return std::make_shared<PolygonalCurve>(*this, CloneTag{}, false);
}

// Gives the answer of comparing both descriptors without building their arrays. The manipulator's
// location counts only while it is pinned.
bool PolygonalCurve::HasDescriptorOf(const PolygonalCurve& other) const {
    if (count_ != other.count_ || isManipulatorFixed_ != other.isManipulatorFixed_) return false;
    const PointD at = isManipulatorFixed_ ? manipulator_.Location() : PointD();
    const PointD otherAt = other.isManipulatorFixed_ ? other.manipulator_.Location() : PointD();
    if (!(at == otherAt)) return false;
    for (std::int32_t i = 0; i < count_; ++i)
        if (xs_[i] != other.xs_[i] || ys_[i] != other.ys_[i]) return false;
    return true;
}

namespace {
// Compares bytes rather than values: 0.0 and -0.0 differ, while a NaN equals a NaN of the same
// bits.
template <class T>
bool SameBits(const T& a, const T& b) {
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}
bool SameBits(const double* a, const double* b, std::size_t n) {
    return n == 0 || std::memcmp(a, b, n * sizeof(double)) == 0;
}
}  // namespace

// Stricter than HasDescriptorOf: it takes in the derived bounds and length, the constraints and
// the spare entries. The touched area is not compared. The rooms must be found equal before the
// arrays are, or the byte comparison would read past the shorter one.
bool PolygonalCurve::HoldsSameAs(const PolygonalCurve& other) const {
    const ManipulatorWrapper &m = manipulator_, &o = other.manipulator_;
    return count_ == other.count_ && isManipulatorFixed_ == other.isManipulatorFixed_ &&
           m.Mode == o.Mode && m.Edge == o.Edge && SameBits(m.DeadRadius, o.DeadRadius) &&
           SameBits(m.Factor, o.Factor) && SameBits(length_, other.length_) &&
           SameBits(bounds_.X, other.bounds_.X) && SameBits(bounds_.Y, other.bounds_.Y) &&
           SameBits(bounds_.Width, other.bounds_.Width) &&
           SameBits(bounds_.Height, other.bounds_.Height) &&
           SameBits(startConstraint_, other.startConstraint_) &&
           SameBits(endConstraint_, other.endConstraint_) && room_ == other.room_ &&
           SameBits(xs_, other.xs_, room_) && SameBits(ys_, other.ys_, room_);
}

PolygonalDescriptor PolygonalCurve::GetDescriptor() const {
    PolygonalDescriptor d;
    d.PointsX.assign(xs_, xs_ + count_);
    d.PointsY.assign(ys_, ys_ + count_);
    d.Count = count_;
    d.IsManipulatorFixed = isManipulatorFixed_;
    // An unpinned location is replaced by the default point, so two curves that differ just there
    // give equal descriptors.
    d.ManipulatorLocation = isManipulatorFixed_ ? manipulator_.Location() : PointD();
    return d;
}

// ---- queries ----

PointD PolygonalCurve::PointAtIndex(std::int32_t i) const {
    if (i < 0 || i >= count_) throw Base::IndexOutOfRangeException();
    return P(i);
}

// Includes the two outer legs between centre and attachment point; n points give n - 1 parts, and
// fewer than 2 give none.
std::vector<PolygonalPart> PolygonalCurve::Parts() const {
    std::vector<PolygonalPart> parts;
    for (std::int32_t i = 0; i + 1 < count_; ++i) parts.push_back({P(i), P(i + 1)});
    return parts;
}

// The attachment point at the start element, not its centre, which is point 0. End mirrors this
// from the other side.
PointD PolygonalCurve::Start() const {
    return count_ >= 2 ? P(1) : PointD();
}
PointD PolygonalCurve::End() const {
    return count_ >= 2 ? P(count_ - 2) : PointD();
}

double PolygonalCurve::EdgeLength(std::int32_t i) const {
    return std::sqrt(Dist2(P(i + 1), P(i)));
}

double PolygonalCurve::LengthAt(PointD) const {
    throw Base::InvalidOperationException("Not implemented yet");
}

// Walks the legs between the attachment points, adding up lengths until the wanted one is reached.
// For attachment points (0, 0) and (10, 20) with a corner at (10, 0), length 15 passes the first
// leg of 10 and goes 5 / 20 into the second, giving (10, 5).
PointD PolygonalCurve::PointAt(double length) const {
    if (count_ < 4) throw Base::InvalidOperationException();
    double sum = 0;
    for (std::int32_t i = 1; i <= count_ - 3; ++i) {
        const double len = EdgeLength(i);
        // The last leg takes whatever is left, so a length past the end is extrapolated along it.
        if (sum + len >= length || i == count_ - 3) {
            // A leg of no length, such as the one between doubled stub points, has no direction to
            // divide by.
            if (len <= Eps) return P(i);
            const double f = (length - sum) / len;
            return {xs_[i] + (xs_[i + 1] - xs_[i]) * f, ys_[i] + (ys_[i + 1] - ys_[i]) * f};
        }
        sum += len;
    }
    return P(1);
}

PointD PolygonalCurve::TangentAt(double length) const {
    if (count_ < 4) throw Base::InvalidOperationException();
    double sum = 0;
    for (std::int32_t i = 1; i <= count_ - 3; ++i) {
        const double len = EdgeLength(i);
        // A length that falls exactly on a corner belongs to the leg that ends there, so the
        // tangent is that of the incoming leg.
        if (sum + len >= length || i == count_ - 3) {
            if (len <= Eps) return {};
            return {(xs_[i + 1] - xs_[i]) / len, (ys_[i + 1] - ys_[i]) / len};
        }
        sum += len;
    }
    return {};
}

// Compares squared distances to avoid a root for the point. The legs to the centres are left out.
bool PolygonalCurve::IsPointInNeighbourhood(PointD point, double distance) const {
    const double limit = distance * distance + Eps;
    for (std::int32_t i = 1; i <= count_ - 3; ++i) {
        const double len = EdgeLength(i);
        if (len <= 0) {
            if (Dist2(point, P(i)) <= limit) return true;
            continue;
        }
        const PointD u{(xs_[i + 1] - xs_[i]) / len, (ys_[i + 1] - ys_[i]) / len};
        const PointD p = Sub(point, P(i));
        // The distance along the leg to the foot of the perpendicular. A foot outside the leg does
        // not count, so the ends are not rounded off by the given distance.
        const double h = p.X * u.X + p.Y * u.Y;
        if (h < -Eps || h > len + Eps) continue;
        const PointD foot{xs_[i] + u.X * h, ys_[i] + u.Y * h};
        if (Dist2(point, foot) <= limit) return true;
    }
    return false;
}

// Clamps the range to the attachment points, so the legs hidden towards the centres add nothing;
// an empty or reversed range gives 0.
double PolygonalCurve::GetLength(std::int32_t from, std::int32_t to) const {
    double sum = 0;
    const std::int32_t a = std::max(from, 1), b = std::min(to, count_ - 2);
    for (std::int32_t i = a; i < b; ++i) sum += EdgeLength(i);
    return sum;
}

// The sign tells on which side of leg i the point lies and 0 means on its line. The size is the
// distance times the leg's length, so it cannot be used as a distance.
double PolygonalCurve::SignAt(PointD p, std::int32_t i) const {
    const PointD a = PointAtIndex(i), b = PointAtIndex(i + 1);
    return Cross(Sub(p, a), Sub(b, a));
}

// Projects onto the endless line through leg i. For a leg from (0, 0) to (10, 0), the point (15,
// 3) gives t = 1.5 and (15, 0); InnerProjectionAt clamps t to 1 and gives (10, 0).
PointD PolygonalCurve::ProjectionAt(PointD p, std::int32_t i) const {
    const PointD a = PointAtIndex(i), b = PointAtIndex(i + 1);
    const PointD d = Sub(b, a);
    const double len2 = d.X * d.X + d.Y * d.Y;
    if (len2 <= 1e-12) return a;
    const double t = ((p.X - a.X) * d.X + (p.Y - a.Y) * d.Y) / len2;
    return {a.X + d.X * t, a.Y + d.Y * t};
}

PointD PolygonalCurve::InnerProjectionAt(PointD p, std::int32_t i) const {
    const PointD a = PointAtIndex(i), b = PointAtIndex(i + 1);
    const PointD d = Sub(b, a);
    const double len2 = d.X * d.X + d.Y * d.Y;
    if (len2 <= 1e-12) return a;
    double t = ((p.X - a.X) * d.X + (p.Y - a.Y) * d.Y) / len2;
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    return {a.X + d.X * t, a.Y + d.Y * t};
}

// The nearest greater x among all points, centres included. Without one it returns x itself, so a
// caller can tell by comparing. The three methods below do the same for y and for the nearest
// smaller value.
double PolygonalCurve::SuperiorX(double x) const {
    bool found = false;
    double best = x;
    for (std::int32_t i = 0; i < count_; ++i)
        if (xs_[i] > x && (!found || xs_[i] < best)) best = xs_[i], found = true;
    return best;
}
double PolygonalCurve::SuperiorY(double y) const {
    bool found = false;
    double best = y;
    for (std::int32_t i = 0; i < count_; ++i)
        if (ys_[i] > y && (!found || ys_[i] < best)) best = ys_[i], found = true;
    return best;
}
double PolygonalCurve::PriorX(double x) const {
    bool found = false;
    double best = x;
    for (std::int32_t i = 0; i < count_; ++i)
        if (xs_[i] < x && (!found || xs_[i] > best)) best = xs_[i], found = true;
    return best;
}
double PolygonalCurve::PriorY(double y) const {
    bool found = false;
    double best = y;
    for (std::int32_t i = 0; i < count_; ++i)
        if (ys_[i] < y && (!found || ys_[i] > best)) best = ys_[i], found = true;
    return best;
}

// Tests the endless lines through the four edges, not the edges themselves: a point far outside
// but level with the top edge passes. FitsAt therefore adds a box test.
bool PolygonalCurve::IsPointLimiting(PointD p, const RectangleD& r) {
    return std::fabs(p.X - r.X) <= Eps || std::fabs(p.X - (r.X + r.Width)) <= Eps ||
           std::fabs(p.Y - r.Y) <= Eps || std::fabs(p.Y - (r.Y + r.Height)) <= Eps;
}

// Meets the segment from a to b with the ray from origin. For the segment (0, 10) to (10, 10),
// origin (5, 0) and direction (0, 2), t is 5 and the hit (5, 10). The output at is written on a
// hit alone.
bool PolygonalCurve::Intersect(PointD a, PointD b, PointD origin, PointD direction, PointD& at) {
    const PointD u = Sub(b, a);
    const double det = Cross(u, direction);
    // Written as a negation so that a NaN is rejected along with parallel lines.
    if (!(std::fabs(det) >= Eps)) return false;
    const double t = Cross(u, Sub(a, origin)) / det;
    PointD p{origin.X + direction.X * t, origin.Y + direction.Y * t};
    // Coordinates that an axis-parallel line fixes are taken exactly.
    if (u.X == 0) p.X = a.X;
    if (u.Y == 0) p.Y = a.Y;
    if (direction.X == 0) p.X = origin.X;
    if (direction.Y == 0) p.Y = origin.Y;
    if (!InBoxTol(p, a, b)) return false;
    // These four tests drop hits behind the origin, which is what makes the line a ray.
    if (direction.X > 0 && p.X < origin.X - Eps) return false;
    if (direction.X < 0 && p.X > origin.X + Eps) return false;
    if (direction.Y > 0 && p.Y < origin.Y - Eps) return false;
    if (direction.Y < 0 && p.Y > origin.Y + Eps) return false;
    at = p;
    return true;
}

// Finds where the ray leaves the rectangle. Each hit becomes the new origin, so a later side
// counts only if it lies further along: from (15, 5) going left through a box of 10 by 10 at (0,
// 0), the right side gives (10, 5) and then the left side (0, 5).
bool PolygonalCurve::Intersect(const RectangleD& r, PointD origin, PointD direction, PointD& at) {
    const PointD tl{r.X, r.Y}, tr{r.X + r.Width, r.Y}, br{r.X + r.Width, r.Y + r.Height},
        bl{r.X, r.Y + r.Height};
    const PointD sides[4][2] = {{tl, tr}, {tr, br}, {br, bl}, {bl, tl}};
    bool found = false;
    PointD from = origin;
    for (const auto& s : sides) {
        PointD p;
        if (Intersect(s[0], s[1], from, direction, p)) {
            from = p;
            found = true;
        }
    }
    if (found) at = from;
    return found;
}

// Boundary entries attach at the middle of the side facing target and ignore direction; this test
// comes first, so it wins for an entry that is also a connectable rectangle. Plain rectangles
// attach where the ray from the centre leaves them, other entries at their centre.
PointD PolygonalCurve::Attach(const IConnectableEntry& entry, PointD direction, PointD target) {
    if (auto* boundary = dynamic_cast<const IBoundaryEntry*>(&entry)) {
        const RectangleD r = boundary->Rectangle();
        const double w = r.Width, h = r.Height;
        const double cx = r.X + w / 2, cy = r.Y + h / 2;
        // The quarters cut by the diagonal and the anti-diagonal, tested
        // without division so that a rectangle of no size is not a fault.
        const bool aboveDiagonal = h * (target.X - r.X) >= w * (target.Y - r.Y);
        const bool aboveAnti = h * (target.X - r.X) + w * (target.Y - r.Y - h) <= 0;
        // For a rectangle of 100 by 50 at (0, 0) and target (200, 20), 10000 >= 2000 puts it above
        // the diagonal and 10000 - 3000 > 0 below the anti-diagonal, so the right side's middle
        // (100, 25) is taken.
        if (aboveDiagonal && aboveAnti) return {cx, r.Y};
        if (aboveAnti) return {r.X, cy};
        if (!aboveDiagonal) return {cx, r.Y + h};
        return {r.X + w, cy};
    }
    if (auto* rect = dynamic_cast<const IConnectableRectangle*>(&entry)) {
        const RectangleD r = rect->Rectangle();
        const PointD c = entry.Center();
        PointD exit;
        if (Intersect(r, c, direction, exit)) return exit;
        // Reached when the ray has no usable direction; with a zero direction the result is the
        // centre.
        const double x = direction.X > Eps ? r.X + r.Width : direction.X < -Eps ? r.X : c.X;
        const double y = direction.Y > Eps ? r.Y + r.Height : direction.Y < -Eps ? r.Y : c.Y;
        return {x, y};
    }
    return entry.Center();
}

// ---- editing ----

void PolygonalCurve::InsertAt(PointD point, std::int32_t index) {
    if (index < 0 || index > count_) throw Base::IndexOutOfRangeException();
    if (static_cast<std::size_t>(count_) >= room_) Reserve(static_cast<std::size_t>(count_) + 4);
    // The leg about to be split is recorded before the points move, and the two that replace it
    // afterwards, so the area covers both the old and the new line.
    AddBoundsToArea(index - 1, index);
    for (std::int32_t i = count_; i > index; --i) {
        xs_[i] = xs_[i - 1];
        ys_[i] = ys_[i - 1];
    }
    xs_[index] = point.X;
    ys_[index] = point.Y;
    ++count_;
    AddBoundsToArea(index - 1, index + 1);
}

// Mirrors InsertAt: the two legs meeting at the point are recorded first, then the single leg that
// joins its neighbours.
void PolygonalCurve::RemoveAt(std::int32_t index) {
    if (index < 0 || index >= count_) throw Base::InvalidOperationException();
    AddBoundsToArea(index - 1, index + 1);
    for (std::int32_t i = index; i + 1 < count_; ++i) {
        xs_[i] = xs_[i + 1];
        ys_[i] = ys_[i + 1];
    }
    --count_;
    AddBoundsToArea(index - 1, index);
}

void PolygonalCurve::Translate(double dx, double dy) {
    AddBoundsToArea(0, count_ - 1);
    for (std::int32_t i = 0; i < count_; ++i) {
        xs_[i] += dx;
        ys_[i] += dy;
    }
    // The constraint boxes and bounds move along, so Connect need not recompute them after a
    // translation; the length is unaffected.
    for (ConstraintBox* b : {&startConstraint_, &endConstraint_}) {
        b->MinX += dx;
        b->MaxX += dx;
        b->MinY += dy;
        b->MaxY += dy;
    }
    bounds_.X += dx;
    bounds_.Y += dy;
    AddBoundsToArea(0, count_ - 1);
}

// Clamps the range, so callers may pass an index one past either end. The indexes must ascend,
// since a reversed range adds nothing; this is why the terminal methods swap their two arguments
// when working from the end.
void PolygonalCurve::AddBoundsToArea(std::int32_t from, std::int32_t to) {
    const std::int32_t a = std::max(from, 0), b = std::min(to, count_ - 1);
    if (a > b) return;
    if (a == b) {
        area_.Add({xs_[a] - 1, ys_[a] - 1, 2, 2});
        return;
    }
    for (std::int32_t i = a; i < b; ++i) area_.Add(SegmentBox(P(i), P(i + 1)));
}

void PolygonalCurve::ShiftCurve(PointD delta, std::int32_t from, std::int32_t to) {
    // Reaches one point further on both sides because the legs joining the shifted points to their
    // fixed neighbours change as well.
    AddBoundsToArea(from - 1, to + 1);
    const std::int32_t a = std::max(from, 0), b = std::min(to, count_ - 1);
    for (std::int32_t i = a; i <= b; ++i) {
        xs_[i] += delta.X;
        ys_[i] += delta.Y;
    }
    AddBoundsToArea(from - 1, to + 1);
}

void PolygonalCurve::UpdateBounds() {
    if (count_ < 2) {
        bounds_ = RectangleD();
        return;
    }
    double x0 = xs_[0], x1 = xs_[0], y0 = ys_[0], y1 = ys_[0];
    for (std::int32_t i = 1; i <= count_ - 2; ++i) {
        x0 = std::fmin(x0, xs_[i]);
        x1 = std::fmax(x1, xs_[i]);
        y0 = std::fmin(y0, ys_[i]);
        y1 = std::fmax(y1, ys_[i]);
    }
    // The margin of 1 per side gives a flat curve a box of height 2.
    bounds_ = RectangleD(x0 - 1, y0 - 1, x1 - x0 + 2, y1 - y0 + 2);
}

void PolygonalCurve::UpdateLength() {
    length_ = GetLength(1, count_ - 2);
}

// An entry without a rectangle becomes a box of no size at its centre.
ConstraintBox PolygonalCurve::ConstraintOf(const IConnectableEntry& entry) {
    if (auto* rect = dynamic_cast<const IConnectableRectangle*>(&entry)) {
        const RectangleD r = rect->Rectangle();
        return {r.X, r.X + r.Width, r.Y, r.Y + r.Height};
    }
    const PointD c = entry.Center();
    return {c.X, c.X, c.Y, c.Y};
}

// True when both elements moved by the same vector, so the old shape still fits. Centres going
// from (0, 0) and (100, 0) to (10, 5) and (110, 5) qualify, provided both attachment points stay
// on an edge line once moved.
bool PolygonalCurve::CanBeTranslatedTo(const IConnectableEntry& start,
                                       const IConnectableEntry& end) const {
    if (count_ < 4) return false;
    const PointD sc = start.Center(), ec = end.Center();
    const std::int32_t last = count_ - 1;
    if (auto* r = dynamic_cast<const IConnectableRectangle*>(&start)) {
        const PointD d = Sub(sc, P(0));
        if (!IsPointLimiting({xs_[1] + d.X, ys_[1] + d.Y}, r->Rectangle())) return false;
    }
    if (auto* r = dynamic_cast<const IConnectableRectangle*>(&end)) {
        const PointD d = Sub(ec, P(last));
        if (!IsPointLimiting({xs_[last - 1] + d.X, ys_[last - 1] + d.Y}, r->Rectangle()))
            return false;
    }
    if (!Near(Sub(ec, sc), Sub(P(last), P(0)))) return false;
    // A curve whose start has not moved takes the full path in Connect, which reads the
    // constraints afresh.
    if (P(0) == sc) return false;
    return true;
}

void PolygonalCurve::CreateTerminal(bool atEnd, const IConnectableEntry& entry, PointD direction,
                                    PointD target) {
    const PointD attach = Attach(entry, direction, target);
    if (!atEnd) {
        // The attachment point goes in first; the centre then goes outside it and pushes it to
        // point 1.
        InsertAt(attach, 0);
        InsertAt(entry.Center(), 0);
    } else {
        InsertAt(attach, count_);
        InsertAt(entry.Center(), count_);
    }
}

// Makes a slanted leg next to an attachment point square by adding a corner, leaving along the
// longer axis. From (0, 0) to (100, 30) the corner is (100, 0).
void PolygonalCurve::Rectify(bool atEnd) {
    if (count_ <= 2) return;
    const PointD p1 = P(Ix(atEnd, 1)), p2 = P(Ix(atEnd, 2));
    const double dx = p2.X - p1.X, dy = p2.Y - p1.Y;
    if (!(std::fabs(dx) > Eps && std::fabs(dy) > Eps)) return;
    if (!atEnd) {
        InsertAt(std::fabs(dx) > std::fabs(dy) ? PointD(p2.X, p1.Y) : PointD(p1.X, p2.Y), 2);
    } else {
        // p1 is point Count - 2, p2 point Count - 3.
        InsertAt(std::fabs(dx) > std::fabs(dy) ? PointD(p2.X, p1.Y) : PointD(p1.X, p2.Y),
                 count_ - 2);
    }
}

// More than a query: if fixing is requested and the leg is within Unit of horizontal or vertical,
// it clears the request, announces that and returns true, whereupon UpdateTerminal rotates the
// end.
bool PolygonalCurve::IsFixingEnabled(bool atEnd, PolygonalParameter& parameter) const {
    if (!parameter.IsFixing) return false;
    const PointD p1 = P(Ix(atEnd, 1)), p2 = P(Ix(atEnd, 2));
    if (std::fabs(p1.X - p2.X) <= parameter.Unit || std::fabs(p1.Y - p2.Y) <= parameter.Unit) {
        parameter.IsFixing = false;
        parameter.OnFixingChanged();
        return true;
    }
    return false;
}

// Turns the leg at the attachment point by a quarter and adds a corner to reach p2, which stays
// put. For a rectangle 20 wide centred at (-40, 0), with a vertical old leg and p2 at (0, 50), the
// attachment becomes (-30, 0) and the corner (0, 0).
void PolygonalCurve::Rotate(bool atEnd, const IConnectableEntry& entry) {
    const PointD c = entry.Center();
    const PointD p1 = P(Ix(atEnd, 1)), p2 = P(Ix(atEnd, 2));
    const bool vertical = std::fabs(p1.X - p2.X) <= Eps;
    const PointD direction = !vertical ? PointD(0, p2.Y - c.Y) : PointD(p2.X - c.X, 0);
    const PointD attach = Attach(entry, direction, p2);
    AddBoundsToArea(Ix(atEnd, atEnd ? 2 : 0), Ix(atEnd, atEnd ? 0 : 2));
    SetP(Ix(atEnd, 0), c);
    SetP(Ix(atEnd, 1), attach);
    InsertFrom(atEnd, 2, !vertical ? PointD(attach.X, p2.Y) : PointD(p2.X, attach.Y));
    // Reaches one point further than before the edit, as the end now has one point more.
    AddBoundsToArea(Ix(atEnd, atEnd ? 3 : 0), Ix(atEnd, atEnd ? 0 : 3));
}

// Adapts one end to a moved or resized element while p3 and all points beyond it stay put. Needs
// at least 4 points.
void PolygonalCurve::UpdateTerminal(bool atEnd, const IConnectableEntry& entry,
                                    PolygonalParameter& parameter) {
    const PointD newCenter = entry.Center();
    const PointD oldCenter = P(Ix(atEnd, 0));
    const PointD p1 = P(Ix(atEnd, 1)), p2 = P(Ix(atEnd, 2)), p3 = P(Ix(atEnd, 3));
    PointD attach;
    if (p1 == oldCenter) {
        attach = newCenter == oldCenter ? newCenter
                                        : Attach(entry, Sub(oldCenter, newCenter), oldCenter);
    } else {
        double dx = p1.X - oldCenter.X, dy = p1.Y - oldCenter.Y;
        // When the centre crosses to the other side of p3 on an axis, the attachment offset is
        // mirrored there. With old x 0, p3 at 50 and new x 80, 30 * -50 is negative, so the line
        // changes from the right side to the left.
        if ((newCenter.X - p3.X) * (oldCenter.X - p3.X) < 0) dx = -dx;
        if ((newCenter.Y - p3.Y) * (oldCenter.Y - p3.Y) < 0) dy = -dy;
        const PointD target =
            newCenter == oldCenter ? p2 : PointD(newCenter.X + dx, newCenter.Y + dy);
        attach = Attach(entry, {dx, dy}, target);
    }
    if (newCenter == oldCenter && attach == p1) return;
    // With 4 points p2 is the other attachment point and cannot slide, so a corner has to be
    // added.
    if (count_ == 4 || IsFixingEnabled(atEnd, parameter)) {
        Rotate(atEnd, entry);
        return;
    }
    AddBoundsToArea(Ix(atEnd, atEnd ? 3 : 0), Ix(atEnd, atEnd ? 0 : 3));
    SetP(Ix(atEnd, 0), newCenter);
    SetP(Ix(atEnd, 1), attach);
    // Slides p2 along the line of the following leg, keeping that leg straight: with p3 at (50,
    // 80), p2 at (50, 0) and a new attachment at (10, 20), p2 becomes (50, 20).
    if (std::fabs(p2.X - p3.X) <= Eps)
        SetP(Ix(atEnd, 2), {p3.X, attach.Y});
    else
        SetP(Ix(atEnd, 2), {attach.X, p3.Y});
    AddBoundsToArea(Ix(atEnd, atEnd ? 3 : 0), Ix(atEnd, atEnd ? 0 : 3));
}

void PolygonalCurve::Connect(const IConnectableEntry& start, const IConnectableEntry& end,
                             PolygonalParameter& parameter) {
    if (CanBeTranslatedTo(start, end)) {
        const PointD d = Sub(start.Center(), P(0));
        Translate(d.X, d.Y);
        return;
    }
    // Taken before any point changes and put back at the very end, when the final points are in
    // place.
    ManipulatorState state = manipulator_.State();
    // Runs while the old constraints still match the old points, and drops the stubs of the
    // previous Extend, which lie in line with their legs.
    Simplify();
    startConstraint_ = ConstraintOf(start);
    endConstraint_ = ConstraintOf(end);
    if (count_ < 4) {
        // A new curve (a partial one is started afresh).
        count_ = 0;
        const PointD sc = start.Center(), ec = end.Center();
        const PointD d = Sub(ec, sc);
        // Leaves along the axis on which the centres are further apart: (100, 30) gives (1, 0). A
        // tie goes to the vertical.
        const PointD direction =
            std::fabs(d.X) > std::fabs(d.Y) ? PointD(Sign(d.X), 0) : PointD(0, Sign(d.Y));
        CreateTerminal(false, start, direction, ec);
        CreateTerminal(true, end, {-direction.X, -direction.Y}, sc);
        Rectify(false);
        Rectify(true);
        UpdateBounds();
        UpdateLength();
        // The state saved above describes the discarded points, so its location is taken from the
        // new curve.
        state.Location = manipulator_.Center();
        state.LocationLength = manipulator_.CenterLength();
    } else {
        UpdateTerminal(false, start, parameter);
        // Works on the points the start has just left behind. If the start's rotation added a
        // corner to a 4-point curve, the end has 5 points and can slide p2 instead.
        UpdateTerminal(true, end, parameter);
    }
    Simplify();
    // Comes after the bounds and length are computed, which it does not upset: the stub points lie
    // on existing legs.
    Extend(parameter.Unit);
    manipulator_.SetState(state);
}

// The centre must match exactly, not within a tolerance. For a rectangle, the box test and the
// edge-line test together mean that the attachment lies on its outline.
bool PolygonalCurve::FitsAt(bool atEnd, const IConnectableEntry& entry) const {
    const PointD center = entry.Center(), attach = P(Ix(atEnd, 1));
    if (!(P(Ix(atEnd, 0)) == center)) return false;
    auto* rect = dynamic_cast<const IConnectableRectangle*>(&entry);
    if (rect == nullptr) return attach == center;
    const RectangleD r = rect->Rectangle();
    return InBoxTol(attach, {r.X, r.Y}, {r.X + r.Width, r.Y + r.Height}) &&
           IsPointLimiting(attach, r);
}

// Accepts the present points as they are and just fills in the constraints, without rerouting. On
// false nothing has changed, and the caller can fall back on Connect.
bool PolygonalCurve::Resume(const IConnectableEntry& start, const IConnectableEntry& end) {
    if (count_ < 4 || !FitsAt(false, start) || !FitsAt(true, end)) return false;
    startConstraint_ = ConstraintOf(start);
    endConstraint_ = ConstraintOf(end);
    return true;
}

void PolygonalCurve::SimplifyTerminal(bool atEnd) {
    const ConstraintBox& box = atEnd ? endConstraint_ : startConstraint_;
    auto inBox = [&](PointD p) {
        return box.MinX - Eps <= p.X && p.X <= box.MaxX + Eps && box.MinY - Eps <= p.Y &&
               p.Y <= box.MaxY + Eps;
    };
    // While the point after the attachment is still inside the element's box, it takes over as
    // attachment and the curve loses a point. The limit of 5 leaves at least 4 points.
    while (count_ >= 5 && inBox(P(Ix(atEnd, 2)))) {
        SetP(Ix(atEnd, 1), P(Ix(atEnd, 2)));
        RemoveAt(Ix(atEnd, 2));
    }
    if (count_ < 4) return;
    const PointD p1 = P(Ix(atEnd, 1)), p2 = P(Ix(atEnd, 2));
    PointD exit;
    // Moves an attachment inside the box to where its leg leaves it: from (5, 5) towards (40, 5)
    // in a box of 10 by 10 at (0, 0) it becomes (10, 5). The last test is needed because the ray
    // runs on past p2.
    if (Intersect(box.ToRectangle(), p1, Sub(p2, p1), exit) && !Near(exit, p1) &&
        InBoxTol(exit, p1, p2)) {
        AddBoundsToArea(Ix(atEnd, atEnd ? 2 : 0), Ix(atEnd, atEnd ? 0 : 2));
        SetP(Ix(atEnd, 1), exit);
        AddBoundsToArea(Ix(atEnd, atEnd ? 2 : 0), Ix(atEnd, atEnd ? 0 : 2));
    }
}

void PolygonalCurve::SimplifyInterior(std::int32_t from, std::int32_t to) {
    // The upper bound is excluded: it is the end attachment point at most.
    const std::int32_t a = std::max(from, 2), b = std::min(to, count_ - 2);
    if (a >= b) return;
    // Compacts in place: r reads, w is the next slot to write and never overtakes r, so next is
    // still an unmodified point.
    std::int32_t w = a;
    PointD kept = P(a - 1);
    for (std::int32_t r = a; r < b; ++r) {
        const PointD point = P(r), next = P(r + 1);
        // A point in line with the last kept one and the next is dropped, which also removes
        // duplicates. After (0, 0), the points (7, 0), (7, 0), (50, 0), (50, 30) lose both copies
        // of (7, 0) and keep the corner (50, 0).
        if (std::fabs(Cross(Sub(point, kept), Sub(next, kept))) <= Eps) {
            const bool fold =
                std::fmin(kept.X, point.X) <= next.X && next.X <= std::fmax(kept.X, point.X) &&
                std::fmin(kept.Y, point.Y) <= next.Y && next.Y <= std::fmax(kept.Y, point.Y);
            // If the line doubles back, dropping the point removes a visible spike, so its region
            // is recorded; dropping any other in-line point leaves the drawn line as it was.
            if (fold) area_.Add(SegmentBox(kept, point));
            continue;
        }
        SetP(w++, point);
        kept = point;
    }
    if (w == b) return;
    const std::int32_t removed = b - w;
    // Closes the gap by moving the end's attachment and centre down, in ascending order as source
    // and target may overlap.
    for (std::int32_t r = b; r < count_; ++r) SetP(r - removed, P(r));
    count_ -= removed;
}

void PolygonalCurve::Simplify() {
    // The ends come first because they may move the attachment points against which the interior
    // is tested.
    SimplifyTerminal(false);
    SimplifyTerminal(true);
    SimplifyInterior(0, count_);
    UpdateBounds();
    UpdateLength();
}

// Marks a stub of 7 * unit at both ends of long enough legs. With unit 10 the stub is 70 and the
// shortest leg about 147, so a leg of 200 from (0, 0) to (200, 0) gets its point at (70, 0).
void PolygonalCurve::Extend(std::int32_t unit) {
    if (count_ <= 3) return;
    const double s = 7.0 * unit;
    const PointD a1 = P(1), a2 = P(2);
    // Both ends are read before the first insertion. In a 4-point curve they share one leg, and as
    // it must exceed two stub lengths, the stubs from either side do not cross.
    const PointD b1 = P(count_ - 2), b2 = P(count_ - 3);
    const double firstLength = std::sqrt(Dist2(a2, a1));
    const double lastLength = std::sqrt(Dist2(b2, b1));
    // With unit 0 the first test passes even for a leg of no length, so the second one guards the
    // division.
    if (firstLength >= StubFactor * s && firstLength > Eps) {
        const double f = s / firstLength;
        const PointD stub{a1.X + (a2.X - a1.X) * f, a1.Y + (a2.Y - a1.Y) * f};
        // Inserted twice, which leaves a leg of no length between the stub and the rest; the next
        // Simplify removes both copies.
        InsertAt(stub, 2);
        InsertAt(stub, 2);
    }
    if (lastLength >= StubFactor * s && lastLength > Eps) {
        const double f = s / lastLength;
        const PointD stub{b1.X + (b2.X - b1.X) * f, b1.Y + (b2.Y - b1.Y) * f};
        // count_ is read again for each call, so both copies land just before the end's attachment
        // point even after the start's insertions.
        InsertAt(stub, count_ - 2);
        InsertAt(stub, count_ - 2);
    }
}

}  // namespace Corvanta::Geometric::Connecting
