#pragma once
// Arrows: curve links that end in a filled triangular head whose size grows
// with the line weight; the curve is drawn only up to where the head
// begins.  A polarized arrow may carry a polarity symbol, a rectangle node
// of its own related to the link, placed near the arrow's end beside the
// curve and kept at the same place relative to the curve when the link or
// its ends move, while the user stays free to drag it elsewhere.
#include <array>
#include <memory>

#include "controls/nodes/CurveNode.h"
#include "controls/nodes/RectangleNode.h"

namespace Corvanta::Diagrams::Nodes {

class ArrowNode : public DelayNode {
public:
    using DelayNode::DelayNode;

    // (w - 1) * 1.5 + 7 and (w - 1) * 1.5 + 10 for line weight w.
    double CapBase() const;
    double CapLength() const;
    // The head's length while the layer shows a head.
    double EndOffset() const override;

    bool IsHeadValid() const noexcept { return headValid_; }
    // The tip, then the two base corners.
    const std::array<Connecting::PointD, 3>& Head() const noexcept { return head_; }

    void OnCacheUpdate();
    void OnAreaUpdate(Geometric::Rect& area) const;

    class SubGeometricComponent;
    class SubDiagramComponent;
    class SubDiagramProvider;

protected:
    std::unique_ptr<Graphs::GeometricComponent> CreateGeometricComponent() override;
    std::unique_ptr<Controls::DiagramComponent> CreateDiagramComponent() override;

private:
    std::array<Connecting::PointD, 3> head_{};
    bool headValid_ = false;
};

class ArrowNode::SubGeometricComponent : public CurveNode::SubGeometricComponent {
public:
    explicit SubGeometricComponent(ArrowNode& node)
        : CurveNode::SubGeometricComponent(node), arrow_(&node) {}

protected:
    void OnAllocate(Graphs::AllocateEventArgs& e) override;

private:
    ArrowNode* arrow_;
};

class ArrowNode::SubDiagramProvider : public Controls::IDiagramNodeProvider {
public:
    explicit SubDiagramProvider(ArrowNode& node) : node_(&node) {}
    Controls::IDiagramNode* DiagramNode() const override { return node_; }

private:
    ArrowNode* node_;
};

class ArrowNode::SubDiagramComponent : public CurveNode::SubDiagramComponent {
public:
    explicit SubDiagramComponent(ArrowNode& node)
        : CurveNode::SubDiagramComponent(node), arrow_(&node), provider_(node) {}
    // The curve, and the head above it.
    Controls::Renderable Render() override;

private:
    ArrowNode* arrow_;
    SubDiagramProvider provider_;
};

class PolarizedNode : public ArrowNode {
public:
    using ArrowNode::ArrowNode;

    // Per kind: the relation from the link to its symbol, and the symbol's
    // kind.
    virtual Graphs::RelationDescriptor PolarityDescriptor() const = 0;
    virtual const Graphs::NodeFactory& PolarityFactory() const = 0;

    RectangleNode* PolarityNode() const noexcept { return polarity_.lock().get(); }
    bool IsCalibrated() const noexcept { return calibrated_; }
    // Where the symbol stands: the fraction t of the curve's length, and the
    // signed distance d from the curve (positive on the normal's side).
    double RelativePosition() const noexcept { return t_; }
    double SignedDistance() const noexcept { return d_; }

    // Makes the symbol beside the arrow's end, unless the link has one.
    void CreatePolarityNode();
    void RequirePolarityNode();
    // Outlines the symbol unless it is selected itself.
    void DrivePolarityNode(RectangleNode* node);
    void UpdateAttachment() override;
    void CalibrateAttachment() override;

    class SubDiagramComponent;

protected:
    void OnSelectedChanged(const Graphs::EventArgs& e) override;
    void OnRelationAdded(const Graphs::RelationEventArgs& e) override;
    void OnRelationRemoved(const Graphs::RelationEventArgs& e) override;
    std::unique_ptr<Controls::DiagramComponent> CreateDiagramComponent() override;

private:
    std::weak_ptr<RectangleNode> polarity_;
    Base::Subscription polarityChanged_;
    double t_ = 0;
    double d_ = 0;
    bool calibrated_ = false;
};

class PolarizedNode::SubDiagramComponent : public ArrowNode::SubDiagramComponent {
public:
    explicit SubDiagramComponent(PolarizedNode& node)
        : ArrowNode::SubDiagramComponent(node), polarized_(&node) {}

protected:
    void PointerReleased(const Controls::DiagramMouseEventArgs& e) override;
    void PointerPressed(const Controls::DiagramMouseEventArgs& e) override;

private:
    PolarizedNode* polarized_;
};

}  // namespace Corvanta::Diagrams::Nodes
