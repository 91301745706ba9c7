#pragma once
// The right-angled polyline connector of pipes and flows: a chain of
// axis-aligned segments from the outline of one element to the outline of
// another, with its repaint area, its drag handlers and its manipulator.
//
// Point layout: point 0 is the start element's centre and point Count - 1
// the end element's (hidden anchors); points 1 and Count - 2 are the
// attachment points on the outlines.  The visible curve runs from point 1
// to point Count - 2; edge i is the segment from point i to point i + 1.
#include <cstdint>
#include <memory>
#include <vector>

#include "basis/base/Event.h"
#include "diagrams/geometric/ConnectingCurve.h"

namespace Corvanta::Geometric::Connecting {

class PolygonalCurve;

// The rectangles to repaint: at most 50; from then on a new rectangle is
// merged into the last one.
class PolygonalArea {
public:
    static constexpr std::int32_t Capacity = 50;

    void Add(const RectangleD& r);
    std::int32_t Count() const noexcept { return static_cast<std::int32_t>(items_.size()); }
    const std::vector<RectangleD>& Items() const noexcept { return items_; }
    PolygonalArea Clone() const { return *this; }
    // The owner empties the area once it has repainted it.
    void Clear() noexcept { items_.clear(); }

private:
    std::vector<RectangleD> items_;
};

// One segment as a value.
struct PolygonalPart {
    PointD Start;
    PointD End;
    double Length() const;
    PointD PointAt(double length) const;
};

// The persistent form of a curve.  It holds copies of the points, so a
// descriptor kept (by an undo record, say) does not change when the curve
// is edited afterwards.  Equality is by value over the used points.
struct PolygonalDescriptor {
    std::vector<double> PointsX;
    std::vector<double> PointsY;
    PointD ManipulatorLocation;
    std::int32_t Count = 0;
    bool IsManipulatorFixed = false;

    friend bool operator==(const PolygonalDescriptor& a, const PolygonalDescriptor& b);
    std::int32_t GetHashCode() const noexcept;
};

// Settings of the owning node: the stub unit of Extend (also the fixing
// threshold) and whether the next short end leg turns a quarter.
class PolygonalParameter {
public:
    std::int32_t Unit = 0;
    bool IsFixing = false;
    Base::Event<PolygonalParameter&>& FixingChanged() noexcept { return fixingChanged_; }
    void OnFixingChanged() { fixingChanged_.Raise(*this); }

private:
    Base::Event<PolygonalParameter&> fixingChanged_;
};

// The drag contract: the owner takes a handler on pointer press, feeds it
// the pointer locations and repaints UpdatedArea.
class IPolygonalHandler {
public:
    enum Kinds : std::int32_t { NoneKind = 0, VerticalKind = 1, HorizontalKind = 2, BendKind = 3 };
    virtual ~IPolygonalHandler() = default;
    virtual const PolygonalArea& UpdatedArea() const = 0;
    virtual std::int32_t Kind() const = 0;
    virtual void Update(PointD location) = 0;
};

enum class PolygonalManipulatorMode : std::int32_t {
    NoMode = 0,
    CentricMode = 1,   // slides along the curve
    LeftMode = 2,      // drags the part of the curve before it
    RightMode = 3,     // drags the part after it
    ParallelMode = 4,  // drags the whole curve
};

class ManipulatorWrapper;

struct ManipulatorState {
    const ManipulatorWrapper* Manipulator = nullptr;
    double DeadRadius = 0;
    double LocationLength = 0;
    double Length = 0;  // the curve's length when the state was taken
    PolygonalManipulatorMode Mode = PolygonalManipulatorMode::NoMode;
    PointD Location;
};

class IPolygonalManipulator {
public:
    virtual ~IPolygonalManipulator() = default;
    virtual PointD Location() const = 0;
    virtual void SetLocation(PointD p) = 0;
    virtual PointD Center() const = 0;
    virtual double LocationLength() const = 0;
    virtual double CenterLength() const = 0;
    virtual PointD Tangent() const = 0;
    virtual void SetState(const ManipulatorState& state) = 0;
    virtual void Update(PointD location) = 0;
};

// The handle that sits on a curve at Factor along edge Edge.
class ManipulatorWrapper final : public IPolygonalManipulator, public IPolygonalHandler {
public:
    explicit ManipulatorWrapper(PolygonalCurve& curve) : curve_(&curve) {}
    ManipulatorWrapper(const ManipulatorWrapper&) = delete;
    ManipulatorWrapper& operator=(const ManipulatorWrapper&) = delete;

    double DeadRadius = 0;
    double Factor = 0.5;
    PolygonalManipulatorMode Mode = PolygonalManipulatorMode::NoMode;
    std::int32_t Edge = 1;

    PointD Location() const override;
    // Snaps to the closest visible edge.
    void SetLocation(PointD p) override;
    // The same for a point read back (a curve's saved handle): while the
    // handle stays where it was put, its location is that point itself,
    // not the point computed back from the factor, which may differ in the
    // last bit, so a curve saves again as it was read.
    void PinLocation(PointD p);
    PointD Center() const override;
    double LocationLength() const override;
    double CenterLength() const override;
    PointD Tangent() const override;
    ManipulatorState State() const;
    void SetState(const ManipulatorState& state) override;
    void Update(PointD location) override;

    const PolygonalArea& UpdatedArea() const override;
    std::int32_t Kind() const override { return BendKind; }

    // Ignored unless 1 <= edge < Count - 2.
    void UpdateLocation(PointD point, std::int32_t edge);
    // The visible edge whose clamped projection is nearest; -1 for none.
    std::int32_t ClosestEdge(PointD p) const;

private:
    void UpdateCentrically(PointD target);
    void UpdateLeft(PointD target);
    void UpdateRight(PointD target);
    void UpdateParallelly(PointD target);
    bool IsInactive() const;
    bool TryEdge(std::int32_t edge, PointD target, double current);
    bool TryRun(bool horizontal, PointD target, double current);

    // The pinned point, good while the handle keeps its edge and factor
    // and the edge its two points; any move of the handle drops it.
    struct Pin {
        bool Set = false;
        PointD Point;
        std::int32_t Edge = 0;
        double Factor = 0;
        PointD A, B;
    };
    friend class PolygonalCurve;
    Pin pin_;
    PolygonalCurve* curve_;
};

// A point-wise constraint box: an element's rectangle, or its centre.
struct ConstraintBox {
    double MinX = 0, MaxX = 0, MinY = 0, MaxY = 0;
    RectangleD ToRectangle() const { return {MinX, MinY, MaxX - MinX, MaxY - MinY}; }
};

class PolygonalCurve final : public ConnectingCurve {
public:
    PolygonalCurve();
    explicit PolygonalCurve(const PolygonalDescriptor& descriptor);
    PolygonalCurve(const PolygonalCurve&) = delete;
    PolygonalCurve& operator=(const PolygonalCurve&) = delete;

    std::unique_ptr<PolygonalCurve> Clone() const;
    // A clone that shares one heap block with its count, made for keeping
    // (by a layer or an undo record): its repaint area starts empty, as
    // nobody repaints from a kept curve.
    std::shared_ptr<PolygonalCurve> SharedClone() const;
    PolygonalDescriptor GetDescriptor() const;
    // Whether the two curves' descriptors would be equal (without making them).
    bool HasDescriptorOf(const PolygonalCurve& other) const;
    // Whether a clone of other would hold, bit for bit, what this curve
    // holds: points, manipulator, constraints, bounds and length; the
    // repaint area aside.
    bool HoldsSameAs(const PolygonalCurve& other) const;

    std::int32_t Count() const noexcept { return count_; }
    // Point i for 0 <= i < Count; otherwise IndexOutOfRangeException.
    PointD PointAtIndex(std::int32_t i) const;
    double X(std::int32_t i) const { return PointAtIndex(i).X; }
    double Y(std::int32_t i) const { return PointAtIndex(i).Y; }
    std::vector<PolygonalPart> Parts() const;

    ManipulatorWrapper& Manipulator() noexcept { return manipulator_; }
    const ManipulatorWrapper& Manipulator() const noexcept { return manipulator_; }
    PolygonalArea& Area() noexcept { return area_; }
    const PolygonalArea& Area() const noexcept { return area_; }
    const ConstraintBox& StartConstraint() const noexcept { return startConstraint_; }
    const ConstraintBox& EndConstraint() const noexcept { return endConstraint_; }
    bool IsManipulatorFixed() const noexcept { return isManipulatorFixed_; }
    void SetManipulatorFixed(bool fixed) noexcept { isManipulatorFixed_ = fixed; }

    PointD Start() const override;
    PointD End() const override;
    double Length() const override { return length_; }
    RectangleD Bounds() const override { return bounds_; }

    // Fails with InvalidOperationException "Not implemented yet".
    double LengthAt(PointD point) const override;
    // Beyond the length the last visible segment is extended.  A curve of
    // fewer than 4 points fails with InvalidOperationException.
    PointD PointAt(double length) const override;
    PointD TangentAt(double length) const override;
    bool IsPointInNeighbourhood(PointD point, double distance) const override;

    double GetLength(std::int32_t from, std::int32_t to) const;
    double SignAt(PointD p, std::int32_t i) const;
    PointD ProjectionAt(PointD p, std::int32_t i) const;
    PointD InnerProjectionAt(PointD p, std::int32_t i) const;
    double SuperiorX(double x) const;
    double SuperiorY(double y) const;
    double PriorX(double x) const;
    double PriorY(double y) const;
    static bool IsPointLimiting(PointD p, const RectangleD& r);
    // The crossing of the line through a and b with the ray from origin.
    static bool Intersect(PointD a, PointD b, PointD origin, PointD direction, PointD& at);
    // Where the ray from origin leaves the rectangle.
    static bool Intersect(const RectangleD& r, PointD origin, PointD direction, PointD& at);
    // The attachment point on an entry's outline for a leg in the direction.
    static PointD Attach(const IConnectableEntry& entry, PointD direction, PointD target);

    // A handler for a drag at the point; never null.
    std::unique_ptr<IPolygonalHandler> HandlerAt(PointD point, double distance);

    // Editing.  Every change adds the boxes of the affected segments to
    // Area before and after.
    void InsertAt(PointD point, std::int32_t index);
    void RemoveAt(std::int32_t index);
    void Translate(double dx, double dy);
    void AddBoundsToArea(std::int32_t from, std::int32_t to);
    void Connect(const IConnectableEntry& start, const IConnectableEntry& end,
                 PolygonalParameter& parameter);
    // A curve laid out before (read back from a file): when its anchors are
    // the entries' centres and its attachment points lie on their outlines,
    // it takes the entries' constraint boxes and keeps every point (true);
    // otherwise nothing changes (false) and the curve wants Connect.
    bool Resume(const IConnectableEntry& start, const IConnectableEntry& end);
    void Simplify();
    void SimplifyInterior(std::int32_t from, std::int32_t to);
    void Extend(std::int32_t unit);
    void ShiftCurve(PointD delta, std::int32_t from, std::int32_t to);
    void UpdateBounds();
    void UpdateLength();

private:
    struct CloneTag {
        explicit CloneTag() = default;
    };

public:
    // For the clones alone: only the curve can make the tag.  withArea:
    // the repaint area is copied too.
    PolygonalCurve(const PolygonalCurve& other, CloneTag, bool withArea);

private:
    friend class ManipulatorWrapper;
    friend class VerticalHandler;
    friend class HorizontalHandler;
    friend class BendHandler;

    PointD P(std::int32_t i) const { return {xs_[i], ys_[i]}; }
    void SetP(std::int32_t i, PointD p) {
        xs_[i] = p.X;
        ys_[i] = p.Y;
    }
    // The index of the k-th point from the start, or from the end.
    std::int32_t Ix(bool atEnd, std::int32_t k) const { return atEnd ? count_ - 1 - k : k; }
    void InsertFrom(bool atEnd, std::int32_t k, PointD p) { InsertAt(p, atEnd ? count_ - k : k); }
    double EdgeLength(std::int32_t i) const;

    bool CanBeTranslatedTo(const IConnectableEntry& start, const IConnectableEntry& end) const;
    void CreateTerminal(bool atEnd, const IConnectableEntry& entry, PointD direction,
                        PointD target);
    void Rectify(bool atEnd);
    void UpdateTerminal(bool atEnd, const IConnectableEntry& entry, PolygonalParameter& parameter);
    bool IsFixingEnabled(bool atEnd, PolygonalParameter& parameter) const;
    void Rotate(bool atEnd, const IConnectableEntry& entry);
    void SimplifyTerminal(bool atEnd);
    static ConstraintBox ConstraintOf(const IConnectableEntry& entry);
    bool FitsAt(bool atEnd, const IConnectableEntry& entry) const;

    // Room for points in both arrays (filled with zeros where unused).
    void Reserve(std::size_t room);
    // The points' two arrays: in the curve itself while they fit, so that a
    // clone (every route update and every logged change makes one) is one
    // block and a walk over the curves of many links finds its points with
    // the curve; the xs first, the ys from the room on.
    static constexpr std::size_t InlineRoom = 9;
    double inline_[2 * InlineRoom] = {};
    std::unique_ptr<double[]> heap_;
    double* xs_ = inline_;
    double* ys_ = inline_ + InlineRoom;
    std::size_t room_ = 0;
    std::int32_t count_ = 0;
    ManipulatorWrapper manipulator_;
    PolygonalArea area_;
    ConstraintBox startConstraint_;
    ConstraintBox endConstraint_;
    bool isManipulatorFixed_ = false;
    RectangleD bounds_;
    double length_ = 0;
};

class NoneHandler final : public IPolygonalHandler {
public:
    explicit NoneHandler(PolygonalCurve& curve) : curve_(&curve) {}
    const PolygonalArea& UpdatedArea() const override { return curve_->Area(); }
    std::int32_t Kind() const override { return NoneKind; }
    void Update(PointD) override {}

private:
    PolygonalCurve* curve_;
};

// Moves vertical edge i to the location's x (horizontal edge i to its y).
class VerticalHandler final : public IPolygonalHandler {
public:
    VerticalHandler(PolygonalCurve& curve, std::int32_t edge) : curve_(&curve), edge_(edge) {}
    const PolygonalArea& UpdatedArea() const override { return curve_->Area(); }
    std::int32_t Kind() const override { return VerticalKind; }
    std::int32_t Edge() const noexcept { return edge_; }
    void Update(PointD location) override;

private:
    PolygonalCurve* curve_;
    std::int32_t edge_;
};

class HorizontalHandler final : public IPolygonalHandler {
public:
    HorizontalHandler(PolygonalCurve& curve, std::int32_t edge) : curve_(&curve), edge_(edge) {}
    const PolygonalArea& UpdatedArea() const override { return curve_->Area(); }
    std::int32_t Kind() const override { return HorizontalKind; }
    std::int32_t Edge() const noexcept { return edge_; }
    void Update(PointD location) override;

private:
    PolygonalCurve* curve_;
    std::int32_t edge_;
};

// Moves bend i with its two neighbours, so that its edges stay orthogonal.
class BendHandler final : public IPolygonalHandler {
public:
    BendHandler(PolygonalCurve& curve, std::int32_t point);
    const PolygonalArea& UpdatedArea() const override { return curve_->Area(); }
    std::int32_t Kind() const override { return BendKind; }
    std::int32_t Point() const noexcept { return point_; }
    void Update(PointD location) override;

private:
    PolygonalCurve* curve_;
    std::int32_t point_;
    bool nextFollowsX_;  // the edge after the bend is vertical
    PointD origin_;      // the bend's position when the drag began
};

}  // namespace Corvanta::Geometric::Connecting
