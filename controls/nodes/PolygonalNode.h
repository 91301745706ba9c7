#pragma once
// The polygonal family of connectors, drawn as pipes: a polyline route of
// mostly horizontal and vertical segments, shown as two outer lines around
// a filled interior.  The route is the polygonal layer's polyline itself
// (Polygon); routing and the handler drags work on a clone of it (the
// working polyline) and hand a fresh clone to the layer when they end.  A
// manipulated node adds the moving target that drags the polyline's
// manipulator (where a flow shows its valve); a pipe node adds arrow caps.
// The ends of these links may lie free: the kind places an end node of its
// own there (SkipSourceAt, SkipTargetAt).
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "controls/layers/PolygonalLayer.h"
#include "controls/nodes/ConnectorDrawing.h"
#include "controls/nodes/CurveNode.h"
#include "diagrams/geometric/MovingTarget.h"

namespace Corvanta::Diagrams::Nodes {

class PolygonalNode : public AttachingNode {
public:
    using FlagEvent = Base::Event<PolygonalNode&, const Controls::DiagramEventArgs&>;
    using AttachingNode::AttachingNode;

    // The kind's first layer.
    Layers::PolygonalLayer& PolygonalLayer() const { return LayerAt<Layers::PolygonalLayer>(0); }
    // The very polyline the layer holds.
    const Layers::PolygonalCurvePtr& Polygon() const noexcept { return polygon_; }
    Connecting::PolygonalCurve& WorkingPolyline() const noexcept { return *working_; }
    Connecting::PolygonalParameter& RoutingParameter() noexcept { return parameter_; }
    // The handler under the pointer, or null.
    Connecting::IPolygonalHandler* Handler() const noexcept { return handler_.get(); }

    // The whole width of the pipe, and the distance from the route to the
    // middle of each outer line.
    std::int32_t SideWeight() const;
    double SideOffset() const;
    double GetDeltaBounds() const { return SideWeight() * 0.5 + 1; }
    // Polygon's point, unit normal and unit tangent where the drawn pipe ends.
    Connecting::PointD EndCenter() const;
    Connecting::PointD EndNormal() const;
    Connecting::PointD EndDirection() const;
    // An end is being placed or hovered.
    bool CanBeFixed() const;
    // Lengths cut from the drawn pipe at its start and its end.
    virtual double StartOffset() const { return 0; }
    virtual double EndOffset() const { return 0; }

    bool IsDragged() const noexcept { return dragged_; }
    bool IsDisplaced() const noexcept { return displaced_; }
    FlagEvent& DraggedChanged() noexcept { return draggedChanged_; }
    FlagEvent& DisplacedChanged() noexcept { return displacedChanged_; }

    // The outline: centre points and offsets; the outer lines run through
    // centre - offset and centre + offset.
    bool IsOutlineValid() const noexcept { return outlineValid_; }
    std::int32_t OutlineCount() const noexcept { return outlineCount_; }
    Connecting::PointD OutlineCenter(std::int32_t i) const { return outline_.at(i).center; }
    Connecting::PointD OutlineOffset(std::int32_t i) const { return outline_.at(i).offset; }
    std::size_t OutlineCapacity() const noexcept { return outline_.size(); }

    void UpdateCurve();
    void UpdateCache();
    void ReallocateEntry();
    void OnAreaUpdate(Geometric::Rect& area) const;
    // The node, its two polylines and its outline.
    void PrefetchRoute() const noexcept override;
    // The nearest of the grid line and the vertex coordinates on either side.
    Connecting::PointD ClosestPointTo(Connecting::PointD p) const;
    // The crossing of the line through a1 and a2 with the one through b1
    // and b2; false for (nearly) parallel lines.
    static bool Intersect(Connecting::PointD a1, Connecting::PointD a2, Connecting::PointD b1,
                          Connecting::PointD b2, Connecting::PointD& at);
    // Grows the outline arrays to hold count entries; never shrinks them.
    void AllocateCache(std::int32_t count);
    virtual void PolygonalLayerChanged(Layers::PolygonalLayer& layer,
                                       Layers::PolygonalLayerMember member);
    void NodeMouseMove(const Controls::DiagramMouseEventArgs& e);
    void NodeMouseDrag(const Controls::DiagramMouseEventArgs& e);
    void NodeKeyDown(const Controls::DiagramKeyEventArgs& e);
    void NodeMouseLeave();
    // The latch of Shift, cleared by a key release and a mouse entry.
    void ClearFixingLatch() noexcept { latch_ = false; }

    const Connecting::ConnectingCurve* ConnectingCurve() const override;
    std::int32_t LineWeight() const override { return PolygonalLayer().ExteriorWeight(); }
    bool AllowsFreeEnds() const override { return true; }
    void UpdateAttachment() override {}
    void CalibrateAttachment() override {}

    bool ReadInnerContents(Xml::XmlReader& reader) override;
    void UnsafeCopyContents(const Graphs::Node& source) override;

    class SubGeometricComponent;
    class SubDiagramComponent;
    class SubDiagramProvider;

protected:
    void OnConstructed() override;
    void OnAttachedChanged(const Graphs::EventArgs& e) override;
    void OnConnectionStateChanged(const Controls::DiagramEventArgs& e) override;
    void OnSourceEntryChanged(const Controls::DiagramEventArgs& e) override;
    void OnTargetEntryChanged(const Controls::DiagramEventArgs& e) override;
    void UpdateRoute() override;
    std::unique_ptr<Graphs::GeometricComponent> CreateGeometricComponent() override;
    std::unique_ptr<Controls::DiagramComponent> CreateDiagramComponent() override;

    void SetDragged(bool dragged);
    // A new working clone of Polygon (the handler goes with the old one).
    void ResetWorkingPolyline();

private:
    void TakePolygonFromLayer();
    void SetDisplaced(bool displaced);
    // Whether the route is still the one read from the file and, fitting
    // its ends, stays as it was read (the working polyline takes the ends'
    // constraints instead of being routed again).
    bool KeepsReadRoute(const Connecting::IConnectableEntry& source,
                        const Connecting::IConnectableEntry& target);

    Layers::PolygonalCurvePtr polygon_;
    // The route as read, until the node holds another one.
    std::weak_ptr<const Connecting::PolygonalCurve> read_;
    std::unique_ptr<Connecting::PolygonalCurve> working_;
    Connecting::PolygonalParameter parameter_;
    std::unique_ptr<Connecting::IPolygonalHandler> handler_;
    bool latch_ = false;
    bool dragged_ = false;
    bool displaced_ = false;
    FlagEvent draggedChanged_, displacedChanged_;
    // Each centre beside its offset, in one block: routing writes them and
    // a drawing reads them together.
    struct OutlinePoint {
        Connecting::PointD center, offset;
    };
    std::vector<OutlinePoint> outline_;
    std::int32_t outlineCount_ = 0;
    bool outlineValid_ = false;
    Base::Subscription layerChanging_, layerChanged_, fixingChanged_;
};

class PolygonalNode::SubGeometricComponent : public AttachingNode::SubGeometricComponent {
public:
    explicit SubGeometricComponent(PolygonalNode& node)
        : AttachingNode::SubGeometricComponent(node), polygonal_(&node) {}

protected:
    void OnAllocate(Graphs::AllocateEventArgs& e) override;
    // The working polyline's changed area has been taken in.
    void OnReallocated(Graphs::AllocateEventArgs& e) override;

private:
    PolygonalNode* polygonal_;
};

class PolygonalNode::SubDiagramProvider : public Controls::IDiagramNodeProvider {
public:
    explicit SubDiagramProvider(PolygonalNode& node) : node_(&node) {}
    Controls::IDiagramNode* DiagramNode() const override { return node_; }

private:
    PolygonalNode* node_;
};

class PolygonalNode::SubDiagramComponent : public ConnectingNode::SubDiagramComponent {
public:
    explicit SubDiagramComponent(PolygonalNode& node)
        : ConnectingNode::SubDiagramComponent(node), polygonal_(&node), provider_(node) {}
    // The pipe, and the dashed route while a handler or the manipulator is
    // dragged.
    Controls::Renderable Render() override;
    void OnMouseDrag(const Controls::DiagramMouseEventArgs& e) override {
        polygonal_->NodeMouseDrag(e);
    }

protected:
    void PointerEntered(const Controls::DiagramEventArgs& e) override;
    void PointerLeft(const Controls::DiagramEventArgs& e) override;
    void PointerMoved(const Controls::DiagramMouseEventArgs& e) override;
    void KeyPressed(const Controls::DiagramKeyEventArgs& e) override;
    void KeyReleased(const Controls::DiagramKeyEventArgs& e) override;

private:
    Controls::Renderable RenderPipe();
    Controls::Renderable RenderDragging();

    PolygonalNode* polygonal_;
    SubDiagramProvider provider_;
    // The interior and outer lines of the last pipe drawing.
    std::shared_ptr<ConnectorDrawing::KeptElements> pipe_;
};

class ManipulatedNode : public PolygonalNode {
public:
    using PolygonalNode::PolygonalNode;

    // Drags the working polyline's manipulator; the kind drives it from its
    // valve symbol.
    class MovingManipulator : public Geometric::IMovingTarget {
    public:
        using ModeEvent = Base::Event<MovingManipulator&>;
        explicit MovingManipulator(ManipulatedNode& node) : node_(&node) {}

        ManipulatedNode& Node() const noexcept { return *node_; }
        // 0 none, 1 centric, 2 left, 3 right, 4 parallel.
        std::int32_t Mode() const;
        void SetMode(std::int32_t mode);
        ModeEvent& ModeChanged() noexcept { return modeChanged_; }

        Geometric::MovingPhase Phase() const override { return phase_; }
        void SetPhase(Geometric::MovingPhase phase) override;
        Base::Event<Geometric::IMovingTarget&>& PhaseChanged() override {
            return channel_.PhaseChanged();
        }
        // Point.Empty while the working polyline is no curve.
        Geometric::Point Location() const override;
        void SetLocation(Geometric::Point location) override;
        Base::Event<Geometric::IMovingTarget&>& LocationChanged() override {
            return channel_.LocationChanged();
        }

    private:
        ManipulatedNode* node_;
        Geometric::MovingTargetChannel channel_;
        Geometric::MovingPhase phase_ = Geometric::MovingPhase::Zero();
        ModeEvent modeChanged_;
    };

    MovingManipulator& Manipulator() noexcept { return manipulator_; }

private:
    MovingManipulator manipulator_{*this};
};

class PipeNode : public ManipulatedNode {
public:
    using Cap = std::array<Connecting::PointD, 5>;
    using ManipulatedNode::ManipulatedNode;

    // (SideWeight - 1) * 1.7 + 12 and (SideWeight - 1) * 0.7 + 7.
    double CapBase() const { return (SideWeight() - 1) * 1.7 + 12; }
    double CapLength() const { return (SideWeight() - 1) * 0.7 + 7; }
    virtual bool HasStartCap() const = 0;
    virtual bool HasEndCap() const = 0;
    double StartOffset() const override { return HasStartCap() ? CapLength() : 0; }
    double EndOffset() const override { return HasEndCap() ? CapLength() : 0; }

    void PrefetchRoute() const noexcept override {
        Geometric::PrefetchLines(this, sizeof(PolygonalNode), sizeof(PipeNode));
        PolygonalNode::PrefetchRoute();
    }

    const Cap& StartCap() const noexcept { return startCap_; }
    const Cap& EndCap() const noexcept { return endCap_; }
    bool IsStartCapValid() const noexcept { return startValid_; }
    bool IsEndCapValid() const noexcept { return endValid_; }
    const Geometric::Rect& StartCapBounds() const noexcept { return startBounds_; }
    const Geometric::Rect& EndCapBounds() const noexcept { return endBounds_; }

    void OnStartCacheUpdate();
    void OnEndCacheUpdate();
    void OnStartAreaUpdate(Geometric::Rect& area);
    void OnEndAreaUpdate(Geometric::Rect& area);

    class SubGeometricComponent;
    class SubDiagramComponent;
    class SubDiagramProvider;

protected:
    std::unique_ptr<Graphs::GeometricComponent> CreateGeometricComponent() override;
    std::unique_ptr<Controls::DiagramComponent> CreateDiagramComponent() override;

private:
    void CapAt(Cap& cap, Connecting::PointD p, Connecting::PointD n, Connecting::PointD tip) const;
    void CapArea(const Cap& cap, bool valid, Geometric::Rect& bounds, Geometric::Rect& area) const;

    Cap startCap_{}, endCap_{};
    bool startValid_ = false, endValid_ = false;
    Geometric::Rect startBounds_, endBounds_;
};

class PipeNode::SubGeometricComponent : public PolygonalNode::SubGeometricComponent {
public:
    explicit SubGeometricComponent(PipeNode& node)
        : PolygonalNode::SubGeometricComponent(node), pipe_(&node) {}

protected:
    void OnAllocate(Graphs::AllocateEventArgs& e) override;

private:
    PipeNode* pipe_;
};

class PipeNode::SubDiagramProvider : public Controls::IDiagramNodeProvider {
public:
    explicit SubDiagramProvider(PipeNode& node) : node_(&node) {}
    Controls::IDiagramNode* DiagramNode() const override { return node_; }

private:
    PipeNode* node_;
};

class PipeNode::SubDiagramComponent : public PolygonalNode::SubDiagramComponent {
public:
    explicit SubDiagramComponent(PipeNode& node)
        : PolygonalNode::SubDiagramComponent(node), pipe_(&node), provider_(node) {}
    // The pipe, and its caps over it.
    Controls::Renderable Render() override;

private:
    PipeNode* pipe_;
    SubDiagramProvider provider_;
    // The caps of the last drawing.
    std::shared_ptr<ConnectorDrawing::KeptElements> caps_;
};

}  // namespace Corvanta::Diagrams::Nodes
