#pragma once
// A rectangle node with its place in the spatial index (bounds with the
// room its drawing needs, default Z 2) and a diagram component that lets
// the user resize the selected node with eight handles snapping to the
// 5-unit grid.  A frame node that is a prototype (a new node from the
// toolbox) follows the pointer and is placed by a press.
#include <cstdint>
#include <memory>
#include <vector>

#include "basis/base/Event.h"
#include "controls/nodes/ConnectorDrawing.h"
#include "controls/nodes/RectangleNode.h"

namespace Corvanta::Diagrams::Nodes {

// Handle letters: N top, S bottom, W left, E right, and the corners.
enum class ResizingState : std::int32_t {
    None = 0,  // not selected
    Idle = 1,  // selected, no handle under the pointer
    ActiveW = 2,
    ActiveE = 3,
    HoverW = 4,
    HoverE = 5,
    ActiveN = 6,
    ActiveS = 7,
    HoverN = 8,
    HoverS = 9,
    ActiveNW = 10,
    ActiveNE = 11,
    HoverNW = 12,
    HoverNE = 13,
    ActiveSW = 14,
    ActiveSE = 15,
    HoverSW = 16,
    HoverSE = 17,
};

class FrameNode : public RectangleNode {
public:
    using RectangleNode::RectangleNode;

    class SubGeometricComponent;
    class SubDiagramComponent;

protected:
    std::unique_ptr<Graphs::GeometricComponent> CreateGeometricComponent() override;
    void OnRectangleNodeChanged(RectangleNodeMember member) override;
};

class FrameNode::SubGeometricComponent : public RectangleNode::SubGeometricComponent {
public:
    explicit SubGeometricComponent(FrameNode& node)
        : RectangleNode::SubGeometricComponent(node), node_(&node) {}
    std::int32_t DefaultZ() const override { return 2; }
    // Room the drawing needs around the rectangle.
    virtual std::int32_t LeftOffset() const { return 0; }
    virtual std::int32_t RightOffset() const { return 0; }
    virtual std::int32_t TopOffset() const { return 0; }
    virtual std::int32_t BottomOffset() const { return 0; }

protected:
    void OnAllocate(Graphs::AllocateEventArgs& e) override;

private:
    FrameNode* node_;
};

class FrameNode::SubDiagramComponent : public ConnectableNode::SubDiagramComponent {
public:
    using StateEvent = Base::Event<SubDiagramComponent&, const Controls::DiagramEventArgs&>;

    explicit SubDiagramComponent(FrameNode& node);

    FrameNode& Node() const noexcept { return *node_; }
    ResizingState State() const noexcept { return state_; }
    StateEvent& ResizingStateChanged() noexcept { return stateChanged_; }

    virtual bool IsLeftResizable() const { return true; }
    virtual bool IsTopResizable() const { return true; }
    virtual bool IsRightResizable() const { return true; }
    virtual bool IsBottomResizable() const { return true; }
    virtual bool IsUpperLeftResizable() const { return true; }
    virtual bool IsUpperRightResizable() const { return true; }
    virtual bool IsBottomRightResizable() const { return true; }
    virtual bool IsBottomLeftResizable() const { return true; }

    bool IsResizing() const override {
        return state_ != ResizingState::None && state_ != ResizingState::Idle;
    }
    Controls::Renderable Render() override { return Controls::Rendering::Zero(); }
    // The handles: white 6 x 6 squares with a black border.
    Controls::Renderable RenderSelection() override;

protected:
    void OnMouseMove(const Controls::DiagramMouseEventArgs& e) override;
    void OnMouseUp(const Controls::DiagramMouseEventArgs& e) override;
    void OnMouseDown(const Controls::DiagramMouseEventArgs& e) override;
    virtual void OnResizingStateChanged(const Controls::DiagramEventArgs& e);

private:
    void SetState(ResizingState state);
    void Hover(const Controls::DiagramMouseEventArgs& e);
    void Resize(const Controls::DiagramMouseEventArgs& e);

    FrameNode* node_;
    ResizingState state_ = ResizingState::None;
    StateEvent stateChanged_;
    Base::Subscription selected_;
    // The squares of the last selection drawing (ConnectorDrawing::KeptGroup).
    std::shared_ptr<ConnectorDrawing::KeptGroup> handles_;
};

}  // namespace Corvanta::Diagrams::Nodes
