#pragma once
// The first classes of the generic node chain.  A basic node owns the two
// components through which it takes part in a diagram: the geometric one
// (bounds, Z, its place in the spatial collections) and the diagram one
// (drawing and input).  A connectable node lets connector ends attach to
// it and offers the outline at which they are clipped.
//
// Both components come from virtual factories, so they are made in the
// second construction phase of the layered node (after the layers, on the
// complete object): first the geometric component, then the diagram one.
// Derived classes that subscribe to their layers extend that phase.
#include <memory>
#include <vector>

#include "basis/base/Event.h"
#include "controls/layers/LayeredNode.h"
#include "diagrams/component/Component.h"
#include "diagrams/diagram/DiagramComponent.h"
#include "diagrams/geometric/ConnectingCurve.h"

namespace Corvanta::Diagrams::Nodes {

namespace Connecting = Corvanta::Geometric::Connecting;

class BasicNode : public Layers::LayeredNode, public Controls::IDiagramNode {
public:
    using LayeredNode::LayeredNode;

    Graphs::GeometricComponent& GeometricComponent() override { return *geometric_; }
    Controls::DiagramComponent& DiagramComponent() override { return *diagram_; }
    Graphs::Node& GraphNode() override { return *this; }
    const Graphs::GeometricComponent& Geometry() const { return *geometric_; }

    std::vector<Graphs::Component*> Components() const override;

    // Draws nothing, selected or not.
    class SubDiagramComponent : public Controls::DiagramComponent {
    public:
        using Controls::DiagramComponent::DiagramComponent;
        Controls::Renderable Render() override { return Controls::Rendering::Zero(); }
        Controls::Renderable RenderSelection() override { return Controls::Rendering::Zero(); }
    };

protected:
    // May only make the component for this node: nothing else of the node
    // is ready when they run.
    virtual std::unique_ptr<Graphs::GeometricComponent> CreateGeometricComponent() = 0;
    virtual std::unique_ptr<Controls::DiagramComponent> CreateDiagramComponent() = 0;
    void OnConstructed() override;

private:
    std::unique_ptr<Graphs::GeometricComponent> geometric_;
    std::unique_ptr<Controls::DiagramComponent> diagram_;
};

class ConnectableNode : public BasicNode, public Connecting::IConnectable {
public:
    using ConnectionEvent = Base::Event<ConnectableNode&, const Graphs::EventArgs&>;
    using BasicNode::BasicNode;

    ConnectionEvent& Connected() noexcept { return connected_; }
    ConnectionEvent& Disconnected() noexcept { return disconnected_; }
    // Not saved and not copied: only Connect and Disconnect change it.
    bool IsConnected() const noexcept { return isConnected_; }

    // The connecting element is not consulted: every node here accepts.
    bool Connect(Connecting::IConnecting& connecting) override;
    void Disconnect(Connecting::IConnecting& connecting) override;

    class SubGeometricComponent : public Graphs::GeometricComponent,
                                  public Connecting::IConnectableComponent {
    public:
        explicit SubGeometricComponent(ConnectableNode& node)
            : Graphs::GeometricComponent(node), node_(&node) {}
        Connecting::IConnectable& Connectable() override { return *node_; }

    private:
        ConnectableNode* node_;
    };

    class SubDiagramComponent : public BasicNode::SubDiagramComponent {
    public:
        explicit SubDiagramComponent(ConnectableNode& node)
            : BasicNode::SubDiagramComponent(node), node_(&node) {}
        bool IsConnected() const override { return node_->IsConnected(); }

    private:
        ConnectableNode* node_;
    };

protected:
    virtual void OnConnected(const Graphs::EventArgs& e) { connected_.Raise(*this, e); }
    virtual void OnDisconnected(const Graphs::EventArgs& e) { disconnected_.Raise(*this, e); }

private:
    ConnectionEvent connected_, disconnected_;
    bool isConnected_ = false;
};

}  // namespace Corvanta::Diagrams::Nodes
