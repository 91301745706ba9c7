#pragma once
// Frame nodes that draw: a shape node draws its shape layer (a rectangle or
// an ellipse with border and fill), offers the matching outline to
// connectors and shows four corner brackets while a connector end is
// connected to it.  An image node adds an image layer; a plain node is a
// frame node whose connectors aim at its centre.
#include <memory>

#include "controls/layers/ImageLayer.h"
#include "controls/layers/ShapeLayer.h"
#include "controls/nodes/FrameNode.h"

namespace Corvanta::Diagrams::Nodes {

class ShapeNode : public FrameNode {
public:
    using FrameNode::FrameNode;

    virtual Layers::ShapeLayer& ShapeLayer() const = 0;
    // By the shape type: the rectangle or the ellipse outline.
    Connecting::IConnectableEntry& Entry() override;

    class SubGeometricComponent;
    class SubDiagramComponent;
    class SubDiagramProvider;
    class ConnectableEntry;
    class ConnectableRectangle;
    class ConnectableCircle;

protected:
    void OnConstructed() override;
    std::unique_ptr<Graphs::GeometricComponent> CreateGeometricComponent() override;
    std::unique_ptr<Controls::DiagramComponent> CreateDiagramComponent() override;
    void OnConnected(const Graphs::EventArgs& e) override;
    void OnDisconnected(const Graphs::EventArgs& e) override;
    // The outline members reallocate, the drawing members redraw.
    virtual void OnShapeLayerChanged(Layers::ShapeLayerMember member);

private:
    std::unique_ptr<ConnectableRectangle> rectangleEntry_;
    std::unique_ptr<ConnectableCircle> ellipseEntry_;
    Base::Subscription shapeChanged_;
};

class ShapeNode::ConnectableEntry : public virtual Connecting::IConnectableEntry {
public:
    explicit ConnectableEntry(const ShapeNode& node) : node_(&node) {}
    // Not rounded.
    Connecting::PointD Center() const override;

protected:
    const ShapeNode* node_;
};

class ShapeNode::ConnectableRectangle : public ConnectableEntry,
                                        public virtual Connecting::IConnectableRectangle {
public:
    using ConnectableEntry::ConnectableEntry;
    // The box with the border around it when the shape is bordered.
    Connecting::RectangleD Rectangle() const override;
};

class ShapeNode::ConnectableCircle : public ConnectableRectangle,
                                     public virtual Connecting::IConnectableCircle {
public:
    using ConnectableRectangle::ConnectableRectangle;
    Connecting::RectangleD Bounds() const override { return Rectangle(); }
};

class ShapeNode::SubGeometricComponent : public FrameNode::SubGeometricComponent {
public:
    explicit SubGeometricComponent(ShapeNode& node)
        : FrameNode::SubGeometricComponent(node), node_(&node) {}
    // Half the border weight on every side, in whole units, bordered or not.
    std::int32_t LeftOffset() const override { return node_->ShapeLayer().BorderWeight() / 2; }
    std::int32_t RightOffset() const override { return node_->ShapeLayer().BorderWeight() / 2; }
    std::int32_t TopOffset() const override { return node_->ShapeLayer().BorderWeight() / 2; }
    std::int32_t BottomOffset() const override { return node_->ShapeLayer().BorderWeight() / 2; }

private:
    ShapeNode* node_;
};

// The tag of a drawn shape: it names the node.
class ShapeNode::SubDiagramProvider : public Controls::IDiagramNodeProvider {
public:
    explicit SubDiagramProvider(ShapeNode& node) : node_(&node) {}
    Controls::IDiagramNode* DiagramNode() const override { return node_; }

private:
    ShapeNode* node_;
};

class ShapeNode::SubDiagramComponent : public FrameNode::SubDiagramComponent {
public:
    explicit SubDiagramComponent(ShapeNode& node)
        : FrameNode::SubDiagramComponent(node), shape_(&node), provider_(node) {}
    // The shape, and the brackets while connected.
    Controls::Renderable Render() override;
    const SubDiagramProvider& Provider() const noexcept { return provider_; }

private:
    Controls::Renderable RenderShape();
    Controls::Renderable RenderBrackets();

    ShapeNode* shape_;
    SubDiagramProvider provider_;
    // The brackets of the last drawing (ConnectorDrawing::KeptGroup).
    std::shared_ptr<ConnectorDrawing::KeptGroup> brackets_;
};

class ImageNode : public ShapeNode {
public:
    using ShapeNode::ShapeNode;
    virtual Layers::ImageLayer& ImageLayer() const = 0;

protected:
    void OnConstructed() override;
    // The picture and its scaling redraw; the name alone changes nothing drawn.
    virtual void OnImageLayerChanged(Layers::ImageLayerMember member);

private:
    Base::Subscription imageChanged_;
};

class PlainNode : public FrameNode {
public:
    using FrameNode::FrameNode;
    Connecting::IConnectableEntry& Entry() override;

    // Only a centre: the rectangle's centre, not rounded.
    class SubConnectableEntry : public Connecting::IConnectableEntry {
    public:
        explicit SubConnectableEntry(const PlainNode& node) : node_(&node) {}
        Connecting::PointD Center() const override;

    private:
        const PlainNode* node_;
    };

private:
    std::unique_ptr<SubConnectableEntry> entry_;
};

}  // namespace Corvanta::Diagrams::Nodes
