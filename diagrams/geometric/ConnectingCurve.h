#pragma once
// Connector curves between two connectable elements: a curve runs from the
// centre of one element's outline to the centre of the other's and is then
// clipped where it leaves the first outline and enters the second.
#include "basis/base/Event.h"
#include "diagrams/geometric/BasisGeometry.h"
#include "diagrams/geometric/Geometric.h"

namespace Corvanta::Geometric::Connecting {

using Utils::PointD;
using Utils::RectangleD;

// The outline at which connector ends are clipped.  An entry that is
// neither a rectangle nor a circle is not clipped: the curve ends at its
// centre.  A round entry may also be a rectangle (its bounding box); the
// circle wins.
class IConnectableEntry {
public:
    virtual ~IConnectableEntry() = default;
    virtual PointD Center() const = 0;
};

class IConnectableRectangle : public virtual IConnectableEntry {
public:
    virtual RectangleD Rectangle() const = 0;
};

// An ellipse outline (a circle when width and height agree) given by its
// bounding rectangle.
class IConnectableCircle : public virtual IConnectableEntry {
public:
    virtual RectangleD Bounds() const = 0;
};

// The entry of a boundary node: a rectangle at which a polygonal curve
// attaches at the midpoint of the side facing its target rather than where
// a ray leaves it.  The node kinds that have such entries implement it.
class IBoundaryEntry : public virtual IConnectableRectangle {};

class IConnecting;

// An element that connectors attach to.  Connect says whether it accepts
// the connector (its own hook may refuse).
class IConnectable {
public:
    virtual ~IConnectable() = default;
    virtual IConnectableEntry& Entry() = 0;
    virtual bool Connect(IConnecting& connecting) = 0;
    virtual void Disconnect(IConnecting& connecting) = 0;
};

// A connector's end that looks for an element to attach to: it asks for a
// connection, has it verified while it is dragged and closes it.  Its
// Connector is the rectangle of its active end.  The events carry the
// connector as sender.
class IConnecting {
public:
    virtual ~IConnecting() = default;
    virtual Base::Event<IConnecting&>& ConnectionRequested() = 0;
    virtual Base::Event<IConnecting&>& ConnectionVerified() = 0;
    virtual Base::Event<IConnecting&>& ConnectionClosed() = 0;
    virtual Diagrams::Geometric::Rect Connector() const = 0;
    // Whether it accepts the connectable (and remembers it).
    virtual bool Connect(IConnectable& connectable) = 0;
    virtual void Disconnect(IConnectable& connectable) = 0;
};

// The components of diagram elements through which collections find the
// two sides of a connection.
class IConnectingComponent {
public:
    virtual ~IConnectingComponent() = default;
    virtual IConnecting& Connecting() = 0;
};

class IConnectableComponent {
public:
    virtual ~IConnectableComponent() = default;
    virtual IConnectable& Connectable() = 0;
};

class ConnectingCurve {
public:
    virtual ~ConnectingCurve() = default;

    virtual PointD Start() const = 0;
    virtual PointD End() const = 0;
    virtual double Length() const = 0;
    virtual RectangleD Bounds() const = 0;

    // The length along the curve up to (the projection of) the point.
    virtual double LengthAt(PointD point) const = 0;
    virtual PointD PointAt(double length) const = 0;
    virtual PointD TangentAt(double length) const = 0;
    virtual bool IsPointInNeighbourhood(PointD point, double distance) const = 0;

    // The tangent turned by a quarter turn: (tx, ty) -> (-ty, tx).
    PointD NormalAt(double length) const;
    bool IsPointInStartNeighbourhood(PointD point, double distance) const;
    bool IsPointInFinishNeighbourhood(PointD point, double distance) const;

protected:
    ConnectingCurve() = default;
    ConnectingCurve(const ConnectingCurve&) = default;
    ConnectingCurve& operator=(const ConnectingCurve&) = default;
};

class ConnectingSegment final : public ConnectingCurve {
public:
    ConnectingSegment() = default;

    PointD Start() const override { return start_; }
    PointD End() const override { return end_; }
    double Length() const override;
    RectangleD Bounds() const override { return bounds_; }

    // Not clamped to the segment; 0 for a segment of no length.
    double LengthAt(PointD point) const override;
    PointD PointAt(double length) const override;
    PointD TangentAt(double length) const override;
    bool IsPointInNeighbourhood(PointD point, double distance) const override;

    // Centre to centre, clipped at both outlines; always true.
    bool Connect(const IConnectableEntry& first, const IConnectableEntry& second);

private:
    PointD start_;
    PointD end_;
    RectangleD bounds_;
};

class ConnectingArc final : public ConnectingCurve {
public:
    ConnectingArc() = default;

    double Radius() const noexcept { return radius_; }
    double StartAngle() const noexcept { return startAngle_; }
    double EndAngle() const noexcept { return endAngle_; }
    // Signed, positive counter-clockwise in the coordinates' own sense.
    double SweepAngle() const noexcept { return sweepAngle_; }
    // The arc spans at most a half turn.
    bool IsMinor() const noexcept { return isMinor_; }
    PointD Center() const noexcept { return center_; }
    PointD Median() const;

    PointD Start() const override { return start_; }
    PointD End() const override { return end_; }
    double Length() const override;
    RectangleD Bounds() const override { return bounds_; }

    // The signed arc length from Start, the angle taken in the turn centred
    // on the middle of the arc.
    double LengthAt(PointD point) const override;
    PointD PointAt(double length) const override;
    PointD TangentAt(double length) const override;
    bool IsPointInNeighbourhood(PointD point, double distance) const override;
    bool IsPointInSector(PointD point) const;

    // The arc from the first centre through the point to the second centre,
    // clipped at both outlines.  False when the three points are collinear
    // (nothing is stored) or the radius exceeds 10000 (too flat: the caller
    // draws a segment).
    bool Connect(const IConnectableEntry& first, PointD through, const IConnectableEntry& second);

    void ReplaceStartWith(PointD p);
    void ReplaceEndWith(PointD p);

private:
    void NormalizeSweep();
    void ClipAt(const IConnectableEntry& entry, bool atStart);
    void ClipCircle(double rho, bool atStart);
    void ClipEllipse(const RectangleD& bounds, bool atStart);
    void ClipRectangle(const RectangleD& r, bool atStart);
    void Replace(PointD p, bool atStart) { atStart ? ReplaceStartWith(p) : ReplaceEndWith(p); }
    void ComputeBounds();

    double radius_ = 0;
    double startAngle_ = 0;
    double endAngle_ = 0;
    double sweepAngle_ = 0;
    bool isMinor_ = false;
    PointD start_;
    PointD end_;
    PointD center_;
    RectangleD bounds_;
};

}  // namespace Corvanta::Geometric::Connecting
