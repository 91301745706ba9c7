#pragma once
// Connectors that attach, and the curve family.  An attaching node turns the
// interactive changes of a link into undoable operations of their own
// (re-attaching the source or the target, dragging the body) and lets
// attached nodes (a polarity symbol) follow the link whenever its route is
// computed again.  A curve node routes a circular arc through the bend
// point that its curve layer's Alpha gives (along the line from source to
// target, and across it, in units of its length), or else a straight
// segment, each clipped at the two end outlines; dragging the body bends it
// in whole grid steps.  A delay node is the next class of the chain and adds
// nothing.
#include <cstdint>
#include <memory>

#include "controls/layers/CurveLayer.h"
#include "controls/nodes/LinkNode.h"

namespace Corvanta::Diagrams::Nodes {

class AttachingNode : public ConnectingNode {
public:
    using ConnectingNode::ConnectingNode;

    // The node's own flag, or an interaction's operation is open, or the
    // node is changing its attached nodes itself.
    bool IsSelfActing() const override;

    // Move the attached nodes to follow the link / record where they stand.
    virtual void UpdateAttachment() = 0;
    virtual void CalibrateAttachment() = 0;

    class SubGeometricComponent;

protected:
    void OnConnectionStateChanged(const Controls::DiagramEventArgs& e) override;
    void OnInteractionAbandoned() noexcept override;
    // Close the open re-attach operation: broken off when the end came back
    // to the node it had, else completed.
    void CheckSource();
    void CheckTarget();

    // Raised around the changes the node makes to its attached nodes, so
    // that their change events do not recalibrate.
    class SelfActing {
    public:
        explicit SelfActing(AttachingNode& node) : node_(&node) { ++node_->selfActing_; }
        SelfActing(const SelfActing&) = delete;
        SelfActing& operator=(const SelfActing&) = delete;
        ~SelfActing() { --node_->selfActing_; }

    private:
        AttachingNode* node_;
    };
    std::int32_t SelfActingCount() const noexcept { return selfActing_; }

private:
    void Check(SpanningOperation& operation, std::weak_ptr<Graphs::Node>& atStart,
               Graphs::Node* now);

    std::weak_ptr<Graphs::Node> sourceAtStart_, targetAtStart_;
    SpanningOperation sourceOperation_{*this}, targetOperation_{*this}, curveOperation_{*this};
    std::int32_t selfActing_ = 0;
};

class AttachingNode::SubGeometricComponent : public ConnectingNode::SubGeometricComponent {
public:
    explicit SubGeometricComponent(AttachingNode& node)
        : ConnectingNode::SubGeometricComponent(node), attaching_(&node) {}

protected:
    // Routes, then moves the attached nodes (or records where they stand).
    void OnAllocate(Graphs::AllocateEventArgs& e) override;

private:
    AttachingNode* attaching_;
};

class CurveNode : public AttachingNode {
public:
    enum class Kind : std::int32_t { None = 0, Arc = 1, Segment = 2 };
    using AttachingNode::AttachingNode;

    // The kind's first layer.
    Layers::CurveLayer& CurveLayer() const { return LayerAt<Layers::CurveLayer>(0); }
    // The arc, the segment or null.
    const Connecting::ConnectingCurve* Curve() const noexcept;
    Kind CurveKind() const noexcept { return kind_; }
    const Connecting::ConnectingArc& Arc() const noexcept { return arc_; }
    const Connecting::ConnectingSegment& Segment() const noexcept { return segment_; }
    // Whether the curve is long enough to be drawn.
    bool IsCacheValid() const noexcept { return cacheValid_; }
    // The drawn arc's sweep in degrees, less the angle the head takes.
    double ReducedSweep() const noexcept { return reducedSweep_; }
    // A length cut from the end for a head; none here.
    virtual double EndOffset() const { return 0; }

    const Connecting::ConnectingCurve* ConnectingCurve() const override { return Curve(); }
    std::int32_t LineWeight() const override { return CurveLayer().Weight(); }

    void UpdateConnection();
    void UpdateCache();
    void OnAreaUpdate(Geometric::Rect& area) const;
    void PrefetchRoute() const noexcept override {
        Geometric::PrefetchLines(this, 0, sizeof(CurveNode));
    }
    void NodeMouseMove(const Controls::DiagramMouseEventArgs& e);
    void NodeMouseDrag(const Controls::DiagramMouseEventArgs& e);
    void UpdateCursor(double x, double y);

    class SubGeometricComponent;
    class SubDiagramComponent;
    class SubDiagramProvider;

protected:
    void OnConstructed() override;
    void OnAttachedChanged(const Graphs::EventArgs& e) override;
    void OnConnectionStateChanged(const Controls::DiagramEventArgs& e) override;
    // The ends of a curve are never free: InvalidOperationException.
    void SkipSourceAt(double x, double y, bool alt) override;
    void SkipTargetAt(double x, double y, bool alt) override;
    void OnSourceEntryChanged(const Controls::DiagramEventArgs& e) override;
    void OnTargetEntryChanged(const Controls::DiagramEventArgs& e) override;
    void UpdateRoute() override;
    std::unique_ptr<Graphs::GeometricComponent> CreateGeometricComponent() override;
    std::unique_ptr<Controls::DiagramComponent> CreateDiagramComponent() override;
    // Route members reallocate, look members redraw.
    virtual void CurveLayerChanged(Layers::CurveLayerMember member);

private:
    Connecting::ConnectingArc arc_, dragArc_;
    Connecting::ConnectingSegment segment_;
    Kind kind_ = Kind::None;
    bool cacheValid_ = false;
    double reducedSweep_ = 0;
    Base::Subscription layerChanged_;
};

class CurveNode::SubGeometricComponent : public AttachingNode::SubGeometricComponent {
public:
    explicit SubGeometricComponent(CurveNode& node)
        : AttachingNode::SubGeometricComponent(node), curve_(&node) {}
    CurveNode& Node() const noexcept { return *curve_; }

protected:
    void OnAllocate(Graphs::AllocateEventArgs& e) override;

private:
    CurveNode* curve_;
};

// The tag of the drawn curve: it names the node.
class CurveNode::SubDiagramProvider : public Controls::IDiagramNodeProvider {
public:
    explicit SubDiagramProvider(CurveNode& node) : node_(&node) {}
    Controls::IDiagramNode* DiagramNode() const override { return node_; }

private:
    CurveNode* node_;
};

class CurveNode::SubDiagramComponent : public ConnectingNode::SubDiagramComponent {
public:
    explicit SubDiagramComponent(CurveNode& node)
        : ConnectingNode::SubDiagramComponent(node), curve_(&node), provider_(node) {}
    // The arc or the segment as one path.
    Controls::Renderable Render() override;
    void OnMouseDrag(const Controls::DiagramMouseEventArgs& e) override { curve_->NodeMouseDrag(e); }
    CurveNode& Node() const noexcept { return *curve_; }

protected:
    void PointerMoved(const Controls::DiagramMouseEventArgs& e) override;

private:
    CurveNode* curve_;
    SubDiagramProvider provider_;
};

class DelayNode : public CurveNode {
public:
    using CurveNode::CurveNode;
};

}  // namespace Corvanta::Diagrams::Nodes
