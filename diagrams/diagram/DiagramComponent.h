#pragma once
// What a node needs to be shown in a diagram: the IDiagramNode interface
// (its geometric component for the spatial index, its diagram component for
// drawing and input), the event arguments its input hooks receive, the
// cursor kinds it may ask for, and DiagramComponent, the base of every
// node class's drawing and input side.
//
// A node class derives from Graphs::ComponentNode and IDiagramNode and owns
// both components; the Diagram ignores graph nodes that are not
// IDiagramNodes.
#include <cstdint>
#include <vector>

#include "basis/base/Event.h"
#include "diagrams/component/Component.h"
#include "diagrams/diagram/DiagramTransform.h"
#include "diagrams/rendering/InputSource.h"
#include "diagrams/rendering/Renderable.h"

namespace Corvanta::Diagrams::Controls {

class Diagram;
class DiagramComponent;

class IDiagramNode {
public:
    virtual ~IDiagramNode() = default;
    virtual Graphs::GeometricComponent& GeometricComponent() = 0;
    virtual Controls::DiagramComponent& DiagramComponent() = 0;
    // The graph node itself (the object that implements this interface).
    virtual Graphs::Node& GraphNode() = 0;

    // The node of a geometric component, when that node is an IDiagramNode.
    static IDiagramNode* Of(Graphs::Node& node) noexcept;
    static IDiagramNode* Of(Geometric::IGeometric& element) noexcept;

    // A walk over the nodes of a large graph, which lie all over memory,
    // asks at its step i for what a visit reads first of the nodes a few
    // places on: the node's first line eight ahead, then its components,
    // its graph node's first line and its tags four ahead.
    static void PrefetchAhead(const std::vector<IDiagramNode*>& nodes, std::size_t i) noexcept;
};

// What a drawn element stands for: its Canvas tag, when set by a node class,
// points at one of these.
class IDiagramNodeProvider {
public:
    virtual ~IDiagramNodeProvider() = default;
    virtual IDiagramNode* DiagramNode() const = 0;
};

// The pointer shapes a node may ask for.  None is the view's own cursor;
// the panel maps the others onto the toolkit's standard cursors.
enum class DiagramCursor : std::uint8_t {
    None,
    SizeNS,
    SizeWE,
    SizeAll,
    BottomLeftCorner,
    BottomRightCorner,
    TopLeftCorner,
    TopRightCorner,
    Cross,
};

class DiagramEventArgs {
public:
    virtual ~DiagramEventArgs() = default;
    static const DiagramEventArgs& Empty();
};

// A range of diagram nodes, in the order of the graph's range.
class DiagramNodeRangeEventArgs : public DiagramEventArgs {
public:
    explicit DiagramNodeRangeEventArgs(std::vector<IDiagramNode*> nodes)
        : nodes_(std::move(nodes)) {}
    const std::vector<IDiagramNode*>& Nodes() const noexcept { return nodes_; }

private:
    std::vector<IDiagramNode*> nodes_;
};

class DiagramNodeEventArgs : public DiagramEventArgs {
public:
    explicit DiagramNodeEventArgs(IDiagramNode& node) : node_(&node) {}
    IDiagramNode& Node() const noexcept { return *node_; }

private:
    IDiagramNode* node_;
};

// A pointer event of the view.  The record's position is in view pixels
// (the panel's input source reports them so); X and Y are the diagram point
// under the pointer, mapped once with the panel's transform when the
// arguments are made.  Handled is the record's own flag.
class DiagramMouseEventArgs : public DiagramEventArgs {
public:
    DiagramMouseEventArgs(const PointerEvent& e, const DiagramTransform& transform)
        : event_(&e), point_(transform.InverseApply(e.Position)) {}

    const PointerEvent& Event() const noexcept { return *event_; }
    double X() const noexcept { return point_.X; }
    double Y() const noexcept { return point_.Y; }
    Geometric::Point Position() const noexcept { return point_; }
    Geometric::Point ViewPosition() const noexcept { return event_->Position; }
    bool Handled() const noexcept { return event_->Handled; }
    void SetHandled(bool handled) const noexcept { event_->Handled = handled; }

    bool IsNoneButtonPressed() const { return event_->IsNoneButtonPressed(); }
    bool IsLeftButtonPressed() const { return event_->IsLeftPressed(); }
    bool IsRightButtonPressed() const { return event_->IsRightPressed(); }
    bool IsMiddleButtonPressed() const { return event_->IsMiddlePressed(); }
    bool IsShiftPressed() const { return event_->IsShiftPressed(); }
    bool IsControlPressed() const { return event_->IsControlPressed(); }
    bool IsAltPressed() const { return event_->IsAltPressed(); }

private:
    const PointerEvent* event_;
    Geometric::Point point_;
};

class DiagramKeyEventArgs : public DiagramEventArgs {
public:
    explicit DiagramKeyEventArgs(const KeyEvent& e) : event_(&e) {}
    const KeyEvent& Event() const noexcept { return *event_; }
    bool EscapeKey() const noexcept { return event_->Key == Key::Escape; }
    // The records do not tell the left key from the right one: either counts.
    bool ShiftKey() const noexcept { return event_->Key == Key::Shift; }
    bool ControlKey() const noexcept { return event_->Key == Key::Control; }
    bool AltKey() const noexcept { return event_->Key == Key::Alt; }
    bool Handled() const noexcept { return event_->Handled; }
    void SetHandled(bool handled) const noexcept { event_->Handled = handled; }

private:
    const KeyEvent* event_;
};

// The nine input hooks of a diagram element, called by the input routing.
class IDiagramInputElement {
public:
    virtual ~IDiagramInputElement() = default;
    virtual void MouseEnter(const DiagramEventArgs& e) = 0;
    virtual void MouseLeave(const DiagramEventArgs& e) = 0;
    virtual void MouseMove(const DiagramMouseEventArgs& e) = 0;
    virtual void MouseUp(const DiagramMouseEventArgs& e) = 0;
    virtual void MouseDown(const DiagramMouseEventArgs& e) = 0;
    virtual void Click(const DiagramMouseEventArgs& e) = 0;
    virtual void DoubleClick(const DiagramMouseEventArgs& e) = 0;
    virtual void KeyDown(const DiagramKeyEventArgs& e) = 0;
    virtual void KeyUp(const DiagramKeyEventArgs& e) = 0;
};

// The drawing and input side of a node.  The diagram sets DiagramOrNull;
// the editor shows Render() and, while the node is selected,
// RenderSelection(), and shows them again after Invalidate().
class DiagramComponent : public Graphs::Component, public IDiagramInputElement {
public:
    using ChangeEvent = Base::Event<DiagramComponent&, const DiagramEventArgs&>;
    using RangeEvent = Base::Event<DiagramComponent&, const DiagramNodeRangeEventArgs&>;

    explicit DiagramComponent(Graphs::ComponentNode& node) : Graphs::Component(node) {}

    // Null until the node's range has been added to a diagram, and again
    // from the moment its range is being removed.
    Controls::Diagram* DiagramOrNull() const noexcept { return diagram_; }

    bool MouseCaptured() const noexcept { return mouseCaptured_; }
    void SetMouseCaptured(bool value);
    bool Focused() const noexcept { return focused_; }
    void SetFocused(bool value);
    bool Contoured() const noexcept { return contoured_; }
    void SetContoured(bool value);
    DiagramCursor Cursor() const noexcept { return cursor_; }
    void SetCursor(DiagramCursor cursor);

    virtual Renderable Render() = 0;
    virtual Renderable RenderSelection() = 0;
    virtual bool IsResizing() const { return false; }
    virtual bool IsConnected() const { return false; }
    virtual bool IsConnecting() const { return false; }
    // Whether the node draws outside what Render gives too, into the
    // panel's basic content with its own tag (a chart's contents), which
    // stands in the paint order where it was added.  Among the nodes of the
    // level of such a node at a point, the one drawn above there is the
    // node under the pointer.  Fixed for the node's life: the diagram counts
    // the nodes that say so when they come.
    virtual bool DrawsOutsideItsRendering() const { return false; }

    // Asks the editor to draw the node again.
    void Invalidate() {
        invalidated_.Raise(*this, DiagramEventArgs::Empty());
        invalidatedWatch_(*this);
    }
    // The one direct watch of Invalidated (see Graphs::ComponentWatch).
    bool WatchInvalidated(Graphs::ComponentWatch watch) noexcept {
        return Graphs::ComponentWatch::Take(invalidatedWatch_, watch);
    }
    // Whether anything follows Invalidate (a handler or the watch).
    bool IsInvalidationWatched() const noexcept {
        return !invalidated_.IsEmpty() || static_cast<bool>(invalidatedWatch_);
    }

    void TriggerDiagramChanging(const DiagramNodeRangeEventArgs& e) { OnDiagramChanging(e); }
    void TriggerDiagramChanged(const DiagramNodeRangeEventArgs& e) { OnDiagramChanged(e); }

    RangeEvent& DiagramChanging() noexcept { return diagramChanging_; }
    RangeEvent& DiagramChanged() noexcept { return diagramChanged_; }
    ChangeEvent& Invalidated() noexcept { return invalidated_; }
    ChangeEvent& MouseCapturedChanged() noexcept { return mouseCapturedChanged_; }
    ChangeEvent& FocusedChanged() noexcept { return focusedChanged_; }
    ChangeEvent& ContouredChanged() noexcept { return contouredChanged_; }
    ChangeEvent& CursorChanged() noexcept { return cursorChanged_; }

    // IDiagramInputElement: each calls the matching hook.
    void MouseEnter(const DiagramEventArgs& e) final { OnMouseEnter(e); }
    void MouseLeave(const DiagramEventArgs& e) final { OnMouseLeave(e); }
    void MouseMove(const DiagramMouseEventArgs& e) final { OnMouseMove(e); }
    void MouseUp(const DiagramMouseEventArgs& e) final { OnMouseUp(e); }
    void MouseDown(const DiagramMouseEventArgs& e) final { OnMouseDown(e); }
    void Click(const DiagramMouseEventArgs& e) final { OnClick(e); }
    void DoubleClick(const DiagramMouseEventArgs& e) final { OnDoubleClick(e); }
    void KeyDown(const DiagramKeyEventArgs& e) final { OnKeyDown(e); }
    void KeyUp(const DiagramKeyEventArgs& e) final { OnKeyUp(e); }

protected:
    virtual void OnMouseEnter(const DiagramEventArgs&) {}
    virtual void OnMouseLeave(const DiagramEventArgs&) {}
    virtual void OnMouseMove(const DiagramMouseEventArgs&) {}
    virtual void OnMouseUp(const DiagramMouseEventArgs&) {}
    virtual void OnMouseDown(const DiagramMouseEventArgs&) {}
    virtual void OnClick(const DiagramMouseEventArgs&) {}
    virtual void OnDoubleClick(const DiagramMouseEventArgs&) {}
    virtual void OnKeyDown(const DiagramKeyEventArgs&) {}
    virtual void OnKeyUp(const DiagramKeyEventArgs&) {}
    virtual void OnMouseCapturedChanged(const DiagramEventArgs& e) {
        mouseCapturedChanged_.Raise(*this, e);
    }
    virtual void OnFocusedChanged(const DiagramEventArgs& e) { focusedChanged_.Raise(*this, e); }
    virtual void OnContouredChanged(const DiagramEventArgs& e) {
        contouredChanged_.Raise(*this, e);
    }
    virtual void OnCursorChanged(const DiagramEventArgs& e) { cursorChanged_.Raise(*this, e); }
    virtual void OnDiagramChanging(const DiagramNodeRangeEventArgs& e) {
        diagramChanging_.Raise(*this, e);
    }
    virtual void OnDiagramChanged(const DiagramNodeRangeEventArgs& e) {
        diagramChanged_.Raise(*this, e);
    }

private:
    friend class Diagram;
    friend class DiagramEditorModel;
    // Where the first editor that shows the node keeps its show block (the
    // editor's key and the block), rather than in the node's tags: a map
    // look-up and a heap entry per shown node saved.
    struct EditorSlot {
        const void* key = nullptr;
        void* block = nullptr;
    };

    Controls::Diagram* diagram_ = nullptr;
    bool mouseCaptured_ = false;
    bool focused_ = false;
    bool contoured_ = false;
    DiagramCursor cursor_ = DiagramCursor::None;
    RangeEvent diagramChanging_, diagramChanged_;
    ChangeEvent invalidated_, mouseCapturedChanged_, focusedChanged_, contouredChanged_,
        cursorChanged_;
    Graphs::ComponentWatch invalidatedWatch_;
    EditorSlot editorSlot_;
};

}  // namespace Corvanta::Diagrams::Controls
