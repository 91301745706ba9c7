#pragma once
// Links: nodes that join a source node and a target node.  A link keeps its
// two ends as relations of the graph (the link is the source of both); the
// kind chooses their descriptors.  The ends are never owned: they follow the
// relations, and a node that dies takes its relations, and so the end, with
// it.
//
// A connecting node adds the interaction: the user creates a link by
// pressing on a source, dragging to a target and releasing, and re-attaches
// an end by dragging it.  The whole interaction is one integer state machine
// (ConnectionState below) driven by the pointer hooks and by the connector
// index, which offers the connectable under the connecting mark through
// Connect and withdraws it through Disconnect.  It holds no toolkit type,
// so tests drive it with plain event arguments.
//
// An error inside the interaction (a kind's CanConnect, a route, an undo
// step) never leaves an input hook: the interaction is abandoned (its open
// operations cancelled, the state back to 0 or 1) and the error reported.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "basis/base/Event.h"
#include "basis/base/StringTable.h"
#include "controls/nodes/BasicNode.h"
#include "diagrams/graph/Relation.h"

namespace Corvanta::Diagrams::Nodes {

// The operation texts of the connector classes.
namespace ConnectorTexts {
const Base::StringTable& Texts();
}  // namespace ConnectorTexts

class LinkNode : public BasicNode {
public:
    using EndEvent = Base::Event<LinkNode&, const Graphs::EventArgs&>;
    using BasicNode::BasicNode;

    // The target of the source (target) relation, or null.
    Graphs::Node* SourceNode() const noexcept { return source_.lock().get(); }
    Graphs::Node* TargetNode() const noexcept { return target_.lock().get(); }
    // Replace the relation inside one operation ("Source Changing"); the
    // property itself follows the relation events.  Equal: nothing.
    void SetSourceNode(Graphs::Node* node);
    void SetTargetNode(Graphs::Node* node);
    EndEvent& SourceNodeChanged() noexcept { return sourceChanged_; }
    EndEvent& TargetNodeChanged() noexcept { return targetChanged_; }

    virtual Graphs::RelationDescriptor GetSourceDescriptor(const Graphs::Node& node) const = 0;
    virtual Graphs::RelationDescriptor GetTargetDescriptor(const Graphs::Node& node) const = 0;
    virtual bool IsSourceDescriptor(const Graphs::RelationDescriptor& d) const = 0;
    virtual bool IsTargetDescriptor(const Graphs::RelationDescriptor& d) const = 0;

protected:
    void OnRelationAdded(const Graphs::RelationEventArgs& e) override;
    void OnRelationRemoved(const Graphs::RelationEventArgs& e) override;
    virtual void OnSourceNodeChanged(const Graphs::EventArgs& e);
    virtual void OnTargetNodeChanged(const Graphs::EventArgs& e);

private:
    void SetEnd(Graphs::Node* next, bool source);
    void FollowEnd(std::weak_ptr<Graphs::Node>& end, const std::weak_ptr<Graphs::Node>& relation,
                   Base::Subscription& allocated);

    std::weak_ptr<Graphs::Node> source_, target_;
    // The target node of each relation while it is held.
    std::weak_ptr<Graphs::Node> sourceRelation_, targetRelation_;
    Base::Subscription sourceAllocated_, targetAllocated_;
    EndEvent sourceChanged_, targetChanged_;
};

// The connection states; see the table in ConnectingNode.
namespace ConnectionState {
inline constexpr std::int32_t NotConnected = 0;
inline constexpr std::int32_t Connected = 1;
inline constexpr std::int32_t BodyPressed = 2;
inline constexpr std::int32_t CreatingSource = 3;
inline constexpr std::int32_t CreatingTarget = 4;
inline constexpr std::int32_t CreatingOverSource = 5;
inline constexpr std::int32_t CreatingOverTarget = 6;
inline constexpr std::int32_t CreatingSourceClosing = 7;
inline constexpr std::int32_t CreatingTargetClosing = 8;
inline constexpr std::int32_t MovingSource = 9;
inline constexpr std::int32_t MovingTarget = 10;
inline constexpr std::int32_t MovingOverSource = 11;
inline constexpr std::int32_t MovingOverTarget = 12;
inline constexpr std::int32_t MovingSourceClosing = 13;
inline constexpr std::int32_t MovingTargetClosing = 14;
inline constexpr std::int32_t HoverBody = 15;
inline constexpr std::int32_t HoverSource = 16;
inline constexpr std::int32_t HoverTarget = 17;
}  // namespace ConnectionState

// States: 0 an end is missing (a new link waits for the pointer); 1
// connected and idle; 2 pressed on the body; 3 to 8 creating (3 the source
// end follows the pointer, 4 the target end does with the source chosen, 5
// and 6 over an accepted candidate, 7 and 8 confirmed and waiting for the
// index to close); 9 to 14 the same for re-attaching the source or the
// target of an existing link; 15 to 17 hovering over the body, the source
// end, the target end.  The mouse is captured exactly in states 2 to 14.
class ConnectingNode : public LinkNode, public Connecting::IConnecting {
public:
    using StateEvent = Base::Event<ConnectingNode&, const Controls::DiagramEventArgs&>;
    using LinkNode::LinkNode;

    // The point that stands for an end being placed: its neighbourhood is
    // the 7 x 7 square around it.
    class ConnectingMark : public Connecting::IConnectableEntry {
    public:
        explicit ConnectingMark(ConnectingNode& node) : node_(&node) {}
        ConnectingNode& Node() const noexcept { return *node_; }
        Connecting::PointD Center() const override { return center_; }
        void SetCenter(Connecting::PointD p) noexcept { center_ = p; }
        Geometric::Rect Neighbourhood() const noexcept {
            return {center_.X - 3.5, center_.Y - 3.5, 7, 7};
        }

    private:
        ConnectingNode* node_;
        Connecting::PointD center_;
    };

    std::int32_t State() const noexcept { return state_; }
    bool IsConnecting() const noexcept { return state_ != 0 && state_ != 1; }
    const ConnectingMark& Mark() const noexcept { return mark_; }
    Graphs::Node* PendingSource() const noexcept { return pendingSource_.lock().get(); }
    Graphs::Node* PendingTarget() const noexcept { return pendingTarget_.lock().get(); }

    // The outline each end of the route aims at in the current state.
    Connecting::IConnectableEntry* SourceEntry();
    Connecting::IConnectableEntry* TargetEntry();

    StateEvent& ConnectionStateChanged() noexcept { return stateChanged_; }
    StateEvent& SourceEntryChanged() noexcept { return sourceEntryChanged_; }
    StateEvent& TargetEntryChanged() noexcept { return targetEntryChanged_; }

    // IConnecting.
    Base::Event<Connecting::IConnecting&>& ConnectionRequested() override { return requested_; }
    Base::Event<Connecting::IConnecting&>& ConnectionVerified() override { return verified_; }
    Base::Event<Connecting::IConnecting&>& ConnectionClosed() override { return closed_; }
    // The mark's neighbourhood while an end is placed (states 0, 3 to 6,
    // 9 to 12); InvalidOperationException otherwise.
    Geometric::Rect Connector() const override;
    bool Connect(Connecting::IConnectable& connectable) override;
    void Disconnect(Connecting::IConnectable& connectable) override;

    virtual bool CanBeSourceNode(Graphs::Node& node) const = 0;
    virtual bool CanBeTargetNode(Graphs::Node& node) const = 0;
    // By default: the two nodes differ.
    virtual bool CanConnect(Graphs::Node& source, Graphs::Node& target) const;

    // The pointer hooks of the interaction.
    void OnNodeMouseDown(const Controls::DiagramMouseEventArgs& e);
    void OnNodeMouseUp(const Controls::DiagramMouseEventArgs& e);
    void OnNodeMouseMove(const Controls::DiagramMouseEventArgs& e);
    void OnNodeMouseHover(const Controls::DiagramMouseEventArgs& e);
    void OnNodeMouseDrag(const Controls::DiagramMouseEventArgs& e);
    // Cancels a half-done interaction: creation goes back to 0 without
    // ends, anything else to 1.
    void OnResetConnectionState(const Controls::DiagramEventArgs& e);
    // Moves the mark (snapped for a family that snaps, unless Alt is held);
    // false when it is already there.
    bool ChangeMark(double x, double y, bool alt);
    void UpdateLimiting();

    // Runs f; an error is not let out: the interaction is abandoned and the
    // error reported.  Every entry from the toolkit goes through it.
    void Guard(const std::function<void()>& f) noexcept;

    // Per family.
    // The route, or null while there is none.
    virtual const Connecting::ConnectingCurve* ConnectingCurve() const = 0;
    virtual std::int32_t LineWeight() const = 0;
    // Whether an end may lie free (and the mark snaps to the grid).
    virtual bool AllowsFreeEnds() const { return false; }
    // Asks for what routing reads of the node (and of its caches) at once,
    // before it starts: a reallocation of many links, spread through
    // memory, would otherwise meet its misses one after another.
    virtual void PrefetchRoute() const noexcept {
        Geometric::PrefetchLines(this, 0, sizeof(ConnectingNode));
    }

    class SubGeometricComponent;
    class SubDiagramComponent;

protected:
    void OnConstructed() override;
    void OnSelectedChanged(const Graphs::EventArgs& e) override;
    void OnSourceNodeChanged(const Graphs::EventArgs& e) override;
    void OnTargetNodeChanged(const Graphs::EventArgs& e) override;

    virtual void OnConnectionStateChanged(const Controls::DiagramEventArgs& e);
    virtual void OnSourceEntryChanged(const Controls::DiagramEventArgs& e) = 0;
    virtual void OnTargetEntryChanged(const Controls::DiagramEventArgs& e) = 0;
    void OnDestinationNodeChanged(const Controls::DiagramEventArgs& e);
    // Leave an end free at the point: a family without free ends refuses
    // (InvalidOperationException).
    virtual void SkipSourceAt(double x, double y, bool alt) = 0;
    virtual void SkipTargetAt(double x, double y, bool alt) = 0;
    // The family routes and fills its caches (at every allocation).
    virtual void UpdateRoute() = 0;
    // Called while an interaction is abandoned after an error, before the
    // state returns to 0 or 1: close what the interaction opened.  Throws
    // nothing.
    virtual void OnInteractionAbandoned() noexcept {}

    // Changes the state and runs OnConnectionStateChanged.
    void SetState(std::int32_t state, const Controls::DiagramEventArgs& e);

private:
    static Connecting::IConnectableEntry* EntryOf(Graphs::Node* node);
    void Abandon() noexcept;
    // IsPrototype false.
    void Place();

    std::int32_t state_ = 0;
    bool placing_ = false;
    ConnectingMark mark_{*this};
    std::weak_ptr<Graphs::Node> pendingSource_, pendingTarget_;
    StateEvent stateChanged_, sourceEntryChanged_, targetEntryChanged_;
    Base::Event<Connecting::IConnecting&> requested_, verified_, closed_;
    Base::Subscription limiting_;
};

class ConnectingNode::SubGeometricComponent : public Graphs::GeometricComponent,
                                              public Connecting::IConnectingComponent {
public:
    explicit SubGeometricComponent(ConnectingNode& node)
        : Graphs::GeometricComponent(node), node_(&node) {}
    Connecting::IConnecting& Connecting() override { return *node_; }
    std::int32_t DefaultZ() const override { return 3; }
    // State 0: nothing; 2 to 17: everything (the link keeps the pointer);
    // 1: the route's neighbourhood.
    bool Intersects(const Geometric::Rect& r) const override;
    bool Intersects(Geometric::Point p) const override;
    ConnectingNode& Node() const noexcept { return *node_; }

protected:
    // Routes, then spans the area between the route's two ends.
    void OnAllocate(Graphs::AllocateEventArgs& e) override;

private:
    ConnectingNode* node_;
};

// Draws nothing of its own; its selection is the two end handles.  The
// pointer hooks are entries from the toolkit: each runs guarded and
// forwards to an overridable step.
class ConnectingNode::SubDiagramComponent : public BasicNode::SubDiagramComponent {
public:
    explicit SubDiagramComponent(ConnectingNode& node)
        : BasicNode::SubDiagramComponent(node), node_(&node) {}
    ConnectingNode& Node() const noexcept { return *node_; }
    Controls::Renderable RenderSelection() override;
    bool IsConnecting() const override { return node_->IsConnecting(); }
    // The body drag of state 2; nothing here.
    virtual void OnMouseDrag(const Controls::DiagramMouseEventArgs&) {}

protected:
    void OnMouseEnter(const Controls::DiagramEventArgs& e) final;
    void OnMouseLeave(const Controls::DiagramEventArgs& e) final;
    void OnMouseMove(const Controls::DiagramMouseEventArgs& e) final;
    void OnMouseUp(const Controls::DiagramMouseEventArgs& e) final;
    void OnMouseDown(const Controls::DiagramMouseEventArgs& e) final;
    void OnKeyDown(const Controls::DiagramKeyEventArgs& e) final;
    void OnKeyUp(const Controls::DiagramKeyEventArgs& e) final;

    virtual void PointerEntered(const Controls::DiagramEventArgs&) {}
    virtual void PointerLeft(const Controls::DiagramEventArgs& e) {
        node_->OnResetConnectionState(e);
    }
    virtual void PointerMoved(const Controls::DiagramMouseEventArgs& e) {
        node_->OnNodeMouseMove(e);
    }
    virtual void PointerReleased(const Controls::DiagramMouseEventArgs& e) {
        node_->OnNodeMouseUp(e);
    }
    virtual void PointerPressed(const Controls::DiagramMouseEventArgs& e) {
        node_->OnNodeMouseDown(e);
    }
    virtual void KeyPressed(const Controls::DiagramKeyEventArgs&) {}
    virtual void KeyReleased(const Controls::DiagramKeyEventArgs&) {}

private:
    ConnectingNode* node_;
};

// An operation of a node that spans several input events: opened when an
// interaction begins and completed or broken off when it ends.  It belongs
// to the graph the node had when it opened, and one still open when the
// holder goes is cancelled.
class SpanningOperation {
public:
    explicit SpanningOperation(Graphs::Node& node) : node_(&node) {}
    SpanningOperation(const SpanningOperation&) = delete;
    SpanningOperation& operator=(const SpanningOperation&) = delete;
    ~SpanningOperation() { Cancel(); }

    bool IsOpen() const noexcept { return open_; }
    void Open(const std::string& text);
    void Complete();
    void Break();
    // Break, swallowing what the break throws.
    void Cancel() noexcept;

private:
    Graphs::Node* node_;
    std::weak_ptr<Graphs::Graph> graph_;
    bool open_ = false;
};

}  // namespace Corvanta::Diagrams::Nodes
