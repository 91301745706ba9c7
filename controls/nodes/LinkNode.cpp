/*
 * Keeps a link's two ends in step with the graph's relations and lets the user create or re-attach
 * them by pointer. A pointer event enters through a guarded hook, moves the mark, changes the
 * state number and raises a request, verify or close event, which the connector index answers
 * through Connect and Disconnect. An accepted candidate stays a pending node until the closing
 * step writes it into the relations; the relation events then update the end and ask for a new
 * allocation, which routes the link. The state is set before such an event is raised, because the
 * answer branches on it. Spanning operations keep one graph operation open across several input
 * events.
 */
#include "controls/nodes/LinkNode.h"

#include <vector>

#include "basis/base/Errors.h"
#include "basis/base/Guarded.h"
#include "controls/nodes/ConnectorDrawing.h"
#include "diagrams/graph/Graph.h"
#include "diagrams/graph/Scopes.h"
#include "diagrams/primitives/Color.h"
#include "diagrams/rendering/Layering.h"
#include "diagrams/rendering/UiColor.h"

namespace Corvanta::Diagrams::Nodes {

namespace S = ConnectionState;
using Controls::DiagramEventArgs;
using Controls::DiagramMouseEventArgs;

const Base::StringTable& ConnectorTexts::Texts() {
    // Built on the first call and shared afterwards. The first string of each row is the key that
    // callers hand to Text, so renaming one means changing its callers too, as in SetEnd.
    static const Base::StringTable table("ConnectorTexts", {
        {"sourceChanging", "Source Changing", "Изменение источника"},
        {"targetChanging", "Target Changing", "Изменение приёмника"},
        {"changingSource", "Changing the source...", "Изменение источника..."},
        {"changingTarget", "Changing the target...", "Изменение приёмника..."},
        {"draggingCurve", "Dragging the curve...", "Перетаскивание кривой..."},
        {"adjustingPolarity", "Adjusting the polarity symbol...",
         "Подстройка символа полярности..."},
        {"updatingPolygon", "Updating the polygon...", "Обновление ломаной..."},
    });
    return table;
}

// ---- spanning operations ----

void SpanningOperation::Open(const std::string& text) {
    // An operation still open from an earlier interaction is cancelled first, so one holder never
    // has two open at once.
    Cancel();
    Graphs::Graph* graph = node_->GraphOrNull();
    // Without a graph, or on a prototype, nothing is opened and open_ stays false, which makes the
    // later Complete or Break do nothing.
    if (graph == nullptr || node_->IsPrototype()) return;
    graph->BeginOperation(text);
    // Held weakly: the operation does not keep the graph alive, and if the graph has gone by the
    // end there is nothing left to close. The flag is set last, so a BeginOperation that throws
    // leaves the holder closed.
    graph_ = graph->weak_from_this();
    open_ = true;
}

void SpanningOperation::Complete() {
    if (!open_) return;
    // Cleared before the graph is called: should EndOperation throw, the destructor does not go on
    // to cancel an operation that was already being ended.
    open_ = false;
    if (auto graph = graph_.lock()) graph->EndOperation();
}

void SpanningOperation::Break() {
    if (!open_) return;
    open_ = false;
    if (auto graph = graph_.lock()) graph->CancelOperation();
}

// The destructor and Open rely on this not throwing. Break has cleared the flag before an error
// can arise, so a failed cancel is not tried again.
void SpanningOperation::Cancel() noexcept {
    try {
        Break();
    } catch (...) {
    }
}

// ---- link ----

namespace {

// A null node gives an empty pointer, so callers can pass on "no node" without a test of their
// own.
std::weak_ptr<Graphs::Node> WeakOf(Graphs::Node* node) {
    return node != nullptr ? node->weak_from_this() : std::weak_ptr<Graphs::Node>();
}

}  // namespace

void LinkNode::SetEnd(Graphs::Node* next, bool source) {
    Graphs::Node* current = source ? SourceNode() : TargetNode();
    // Compares with the end as last followed, so setting the same node opens no operation and
    // raises no events. Releasing an end back on its own node therefore changes nothing.
    if (next == current) return;
    Graphs::OperationScope<Graphs::Node> scope(
        *this, ConnectorTexts::Texts().Text(source ? "sourceChanging" : "targetChanging"), false);
    // The old relation goes before the new one is added, and each descriptor is asked of the node
    // it concerns, since the two ends may need different ones. With a null next the end is simply
    // removed.
    if (current != nullptr)
        RemoveTarget(source ? GetSourceDescriptor(*current) : GetTargetDescriptor(*current),
                     *current);
    if (next != nullptr)
        AddTarget(source ? GetSourceDescriptor(*next) : GetTargetDescriptor(*next), *next);
    scope.End();
}

void LinkNode::SetSourceNode(Graphs::Node* node) { SetEnd(node, true); }
void LinkNode::SetTargetNode(Graphs::Node* node) { SetEnd(node, false); }

// The relation's target is stored first and the change hook called after, because FollowEnd reads
// the stored relation to find the new end.
void LinkNode::OnRelationAdded(const Graphs::RelationEventArgs& e) {
    BasicNode::OnRelationAdded(e);
    const Graphs::Relation& r = e.GetRelation();
    // The link is the source of both its end relations; a relation in which it is the target is
    // another node's affair.
    if (r.Source != this) return;
    if (IsSourceDescriptor(r.Descriptor)) {
        sourceRelation_ = WeakOf(r.Target);
        OnSourceNodeChanged(Graphs::EventArgs::Empty());
    } else if (IsTargetDescriptor(r.Descriptor)) {
        targetRelation_ = WeakOf(r.Target);
        OnTargetNodeChanged(Graphs::EventArgs::Empty());
    }
}

void LinkNode::OnRelationRemoved(const Graphs::RelationEventArgs& e) {
    BasicNode::OnRelationRemoved(e);
    const Graphs::Relation& r = e.GetRelation();
    if (r.Source != this) return;
    if (IsSourceDescriptor(r.Descriptor)) {
        // Emptied before the hook runs, so FollowEnd drops the old end and finds no new one to
        // follow.
        sourceRelation_.reset();
        OnSourceNodeChanged(Graphs::EventArgs::Empty());
    } else if (IsTargetDescriptor(r.Descriptor)) {
        targetRelation_.reset();
        OnTargetNodeChanged(Graphs::EventArgs::Empty());
    }
}

// Moves an end to whatever the relation now holds. The old end is let go first, together with its
// subscription; then the new one, if any, is taken and watched. Both halves ask for a
// reallocation, so the route is also renewed when an end is merely lost.
void LinkNode::FollowEnd(std::weak_ptr<Graphs::Node>& end,
                         const std::weak_ptr<Graphs::Node>& relation,
                         Base::Subscription& allocated) {
    if (!end.expired()) {
        allocated.Dispose();
        end.reset();
        GeometricComponent().Reallocate();
    }
    if (auto node = relation.lock()) {
        end = node;
        // An end that is not a BasicNode is still accepted as the end, but its allocations are not
        // followed.
        if (auto* basic = dynamic_cast<BasicNode*>(node.get()))
            allocated = basic->GeometricComponent().Allocated().Subscribe(
                [this](Graphs::GeometricComponent&, Graphs::AllocateEventArgs&) {
                    // When the node at this end is laid out again, the link is too, which reroutes
                    // it in OnAllocate.
                    GeometricComponent().Reallocate();
                });
        GeometricComponent().Reallocate();
    }
}

void LinkNode::OnSourceNodeChanged(const Graphs::EventArgs& e) {
    FollowEnd(source_, sourceRelation_, sourceAllocated_);
    sourceChanged_.Raise(*this, e);
}

void LinkNode::OnTargetNodeChanged(const Graphs::EventArgs& e) {
    FollowEnd(target_, targetRelation_, targetAllocated_);
    targetChanged_.Raise(*this, e);
}

// ---- connecting node ----

void ConnectingNode::OnConstructed() {
    LinkNode::OnConstructed();
    // Mouse capture hangs on this event, so an override of OnConnectionStateChanged has to call
    // the base for capture to follow the state.
    limiting_ = stateChanged_.Subscribe(
        [this](ConnectingNode&, const DiagramEventArgs&) { UpdateLimiting(); });
}

// Null for a null node as well as for one that is not connectable, so the entry getters need no
// checks.
Connecting::IConnectableEntry* ConnectingNode::EntryOf(Graphs::Node* node) {
    auto* connectable = dynamic_cast<Connecting::IConnectable*>(node);
    return connectable != nullptr ? &connectable->Entry() : nullptr;
}

// While the source follows the pointer the route starts at the mark; once a candidate is accepted
// it starts at the pending node. In the remaining states, such as 10 where only the target moves,
// the source held by the relation is used.
Connecting::IConnectableEntry* ConnectingNode::SourceEntry() {
    switch (state_) {
        case S::CreatingSource:
        case S::MovingSource: return &mark_;
        case S::CreatingTarget:
        case S::CreatingOverSource:
        case S::CreatingOverTarget:
        case S::CreatingSourceClosing:
        case S::CreatingTargetClosing:
        case S::MovingOverSource:
        case S::MovingSourceClosing: return EntryOf(PendingSource());
        default: return EntryOf(SourceNode());
    }
}

Connecting::IConnectableEntry* ConnectingNode::TargetEntry() {
    switch (state_) {
        case S::CreatingSource:
        case S::CreatingOverSource:
        // Until the source is chosen there is no target at all, so the route has nothing to aim
        // at.
        case S::CreatingSourceClosing: return nullptr;
        case S::CreatingTarget:
        case S::MovingTarget: return &mark_;
        case S::CreatingOverTarget:
        case S::CreatingTargetClosing:
        case S::MovingOverTarget:
        case S::MovingTargetClosing: return EntryOf(PendingTarget());
        default: return EntryOf(TargetNode());
    }
}

void ConnectingNode::SetState(std::int32_t state, const DiagramEventArgs& e) {
    // Written before the event, so handlers see the new state. The old value is not compared:
    // setting the same state raises the event again, and callers that want quiet test first, as
    // the hover does.
    state_ = state;
    OnConnectionStateChanged(e);
}

void ConnectingNode::OnConnectionStateChanged(const DiagramEventArgs& e) {
    stateChanged_.Raise(*this, e);
}

void ConnectingNode::UpdateLimiting() {
    // Leans on the numeric order of the states: 2 to 14 must stay one unbroken run, with idle
    // below it and hovering above.
    DiagramComponent().SetMouseCaptured(state_ >= S::BodyPressed &&
                                        state_ <= S::MovingTargetClosing);
}

void ConnectingNode::OnSourceNodeChanged(const Graphs::EventArgs& e) {
    // The base has to run first: it updates the end that OnDestinationNodeChanged then tests for
    // null.
    LinkNode::OnSourceNodeChanged(e);
    OnDestinationNodeChanged(DiagramEventArgs::Empty());
}

void ConnectingNode::OnTargetNodeChanged(const Graphs::EventArgs& e) {
    LinkNode::OnTargetNodeChanged(e);
    OnDestinationNodeChanged(DiagramEventArgs::Empty());
}

void ConnectingNode::OnDestinationNodeChanged(const DiagramEventArgs& e) {
    // During an interaction the state belongs to the interaction. Without this test, replacing a
    // relation in the closing states could drop the link to 0 while the old end is gone and the
    // new one not yet there.
    if (state_ >= S::BodyPressed || placing_) return;
    // For example, an idle link in state 1 whose target relation is removed goes to 0, and returns
    // to 1 once both ends are present. A family that allows free ends misses nothing and stays at
    // 1.
    const bool missing =
        (SourceNode() == nullptr || TargetNode() == nullptr) && !AllowsFreeEnds();
    if (missing && state_ == S::Connected)
        SetState(S::NotConnected, e);
    else if (!missing && state_ == S::NotConnected)
        SetState(S::Connected, e);
}

bool ConnectingNode::CanConnect(Graphs::Node& source, Graphs::Node& target) const {
    return &source != &target;
}

bool ConnectingNode::ChangeMark(double x, double y, bool alt) {
    // Snapping comes before the comparison, so pointer moves that snap to the same point count as
    // no change and the caller skips its entry event.
    if (AllowsFreeEnds() && !alt) {
        x = Controls::Stepper::StepDiscrete(x);
        y = Controls::Stepper::StepDiscrete(y);
    }
    const Connecting::PointD c = mark_.Center();
    if (c.X == x && c.Y == y) return false;
    mark_.SetCenter({x, y});
    return true;
}

void ConnectingNode::OnNodeMouseHover(const DiagramMouseEventArgs& e) {
    std::int32_t next = S::Connected;
    if (const Connecting::ConnectingCurve* curve = ConnectingCurve()) {
        // LineWeight is an integer, so the half is rounded down: a weight of 3 gives 1 + 3 = 4, a
        // weight of 5 gives 2 + 3 = 5. The hit tests of SubGeometricComponent use the same reach
        // and should change together with it.
        const double t = LineWeight() / 2 + 3;
        const Connecting::PointD p{e.X(), e.Y()};
        // The ends are tried before the body, so a point that lies near both an end and the curve
        // picks the end.
        if (curve->IsPointInStartNeighbourhood(p, t))
            next = S::HoverSource;
        else if (curve->IsPointInFinishNeighbourhood(p, t))
            next = S::HoverTarget;
        else if (curve->IsPointInNeighbourhood(p, t))
            next = S::HoverBody;
    }
    if (next != state_) SetState(next, e);
}

void ConnectingNode::OnNodeMouseMove(const DiagramMouseEventArgs& e) {
    if (e.Handled()) return;
    if (e.IsNoneButtonPressed()) {
        // The first move over a new link starts its creation, and the switch below already sees
        // state 3 in the same event.
        if (state_ == S::NotConnected) SetState(S::CreatingSource, e);
        switch (state_) {
            case S::CreatingSource:
            case S::CreatingOverSource: {
                const std::int32_t was = state_;
                // The index is asked on each move, even if the mark stayed put. In state 3 it is
                // asked for a candidate, in state 5 whether the accepted one still holds.
                if (ChangeMark(e.X(), e.Y(), e.IsAltPressed())) OnSourceEntryChanged(e);
                if (was == S::CreatingSource)
                    requested_.Raise(*this);
                else
                    verified_.Raise(*this);
                e.SetHandled(true);
                return;
            }
            case S::Connected:
            case S::HoverBody:
            case S::HoverSource:
            case S::HoverTarget:
                OnNodeMouseHover(e);
                // Away from the curve the state is back at 1 and the event is left unhandled for
                // others.
                if (state_ != S::Connected) e.SetHandled(true);
                return;
            default: return;
        }
    }
    // Choosing the source works without a button; dragging a target or re-attaching an end needs
    // the left one held.
    if (!e.IsLeftButtonPressed()) return;
    // Remembered because the entry event may run code that changes the state; the event raised
    // below has to match the state in which the move arrived.
    const std::int32_t was = state_;
    switch (was) {
        case S::BodyPressed: OnNodeMouseDrag(e); break;
        case S::CreatingTarget:
        case S::CreatingOverTarget:
        case S::MovingTarget:
        case S::MovingOverTarget:
            if (ChangeMark(e.X(), e.Y(), e.IsAltPressed())) OnTargetEntryChanged(e);
            if (was == S::CreatingTarget || was == S::MovingTarget)
                requested_.Raise(*this);
            else
                verified_.Raise(*this);
            break;
        case S::MovingSource:
        case S::MovingOverSource:
            if (ChangeMark(e.X(), e.Y(), e.IsAltPressed())) OnSourceEntryChanged(e);
            if (was == S::MovingSource)
                requested_.Raise(*this);
            else
                verified_.Raise(*this);
            break;
        default: return;
    }
    e.SetHandled(true);
}

void ConnectingNode::OnNodeMouseDrag(const DiagramMouseEventArgs& e) {
    // The cast is unchecked, so a kind's diagram component must derive from SubDiagramComponent.
    static_cast<SubDiagramComponent&>(DiagramComponent()).OnMouseDrag(e);
}

void ConnectingNode::OnNodeMouseDown(const DiagramMouseEventArgs& e) {
    if (e.Handled() || !e.IsLeftButtonPressed()) return;
    switch (state_) {
        case S::Connected:
        case S::HoverBody:
        case S::HoverSource:
        case S::HoverTarget:
            // A press without a move before it finds its zone here.
            OnNodeMouseHover(e);
            switch (state_) {
                case S::HoverBody: SetState(S::BodyPressed, e); break;
                case S::HoverSource:
                case S::HoverTarget:
                    // The connector index is asked at the press point, not
                    // wherever the mark was left by the last interaction.
                    ChangeMark(e.X(), e.Y(), true);
                    // Has to precede the request: Connect refuses a candidate in a hover state,
                    // and Connector throws there.
                    SetState(state_ == S::HoverSource ? S::MovingSource : S::MovingTarget, e);
                    requested_.Raise(*this);
                    break;
                default: return;
            }
            e.SetHandled(true);
            return;
        case S::CreatingSource:
            // A press in empty space starts a link only for a family whose source may lie free;
            // for others the link goes on waiting for a source.
            if (!AllowsFreeEnds()) return;
            ChangeMark(e.X(), e.Y(), e.IsAltPressed());
            SkipSourceAt(mark_.Center().X, mark_.Center().Y, e.IsAltPressed());
            pendingSource_ = WeakOf(SourceNode());
            SetState(S::CreatingTarget, e);
            OnSourceEntryChanged(e);
            e.SetHandled(true);
            return;
        case S::CreatingOverSource:
            // State 7 tells Disconnect to keep the candidate. Were the close event raised in state
            // 5, Disconnect would take it as a withdrawal and clear the pending source.
            SetState(S::CreatingSourceClosing, e);
            closed_.Raise(*this);
            e.SetHandled(true);
            return;
        default: return;
    }
}

void ConnectingNode::OnNodeMouseUp(const DiagramMouseEventArgs& e) {
    if (e.Handled()) return;
    switch (state_) {
        case S::BodyPressed: SetState(S::Connected, e); break;
        case S::CreatingTarget:
            if (!AllowsFreeEnds()) {
                // Released in empty space: the unfinished link goes.
                SetIsAttached(false);
                return;
            }
            ChangeMark(e.X(), e.Y(), e.IsAltPressed());
            SkipTargetAt(mark_.Center().X, mark_.Center().Y, e.IsAltPressed());
            // The target stays free, so only the chosen source is written to the relations. This
            // happens while the state is still 4, which keeps OnDestinationNodeChanged out of it.
            SetSourceNode(PendingSource());
            pendingSource_.reset();
            pendingTarget_.reset();
            SetState(S::Connected, e);
            OnTargetEntryChanged(e);
            Place();
            break;
        case S::CreatingOverTarget:
            SetState(S::CreatingTargetClosing, e);
            closed_.Raise(*this);
            break;
        case S::MovingSource:
            // Released over nothing: without free ends the relation was never touched, so the end
            // springs back to its old node. With free ends it is left at the mark.
            pendingSource_.reset();
            if (AllowsFreeEnds()) {
                ChangeMark(e.X(), e.Y(), e.IsAltPressed());
                SkipSourceAt(mark_.Center().X, mark_.Center().Y, e.IsAltPressed());
            }
            SetState(S::Connected, e);
            // Raised after the state is 1, so that SourceEntry answers with the settled end and no
            // longer with the mark.
            OnSourceEntryChanged(e);
            break;
        case S::MovingTarget:
            pendingTarget_.reset();
            if (AllowsFreeEnds()) {
                ChangeMark(e.X(), e.Y(), e.IsAltPressed());
                SkipTargetAt(mark_.Center().X, mark_.Center().Y, e.IsAltPressed());
            }
            SetState(S::Connected, e);
            OnTargetEntryChanged(e);
            break;
        case S::MovingOverSource:
        case S::MovingOverTarget:
            SetState(state_ == S::MovingOverSource ? S::MovingSourceClosing
                                                   : S::MovingTargetClosing,
                     e);
            closed_.Raise(*this);
            break;
        default: return;
    }
    e.SetHandled(true);
}

Geometric::Rect ConnectingNode::Connector() const {
    switch (state_) {
        case S::NotConnected:
        case S::CreatingSource:
        case S::CreatingTarget:
        case S::CreatingOverSource:
        case S::CreatingOverTarget:
        case S::MovingSource:
        case S::MovingTarget:
        case S::MovingOverSource:
        case S::MovingOverTarget: return mark_.Neighbourhood();
        default:
            throw Base::InvalidOperationException("No end of the link is being placed");
    }
}

// Only records a candidate: the relations stay as they are until the closing step. False leaves
// everything unchanged, and it is also the answer while another candidate is held, so that one has
// to be withdrawn first.
bool ConnectingNode::Connect(Connecting::IConnectable& connectable) {
    auto* n = dynamic_cast<Graphs::Node*>(&connectable);
    if (n == nullptr) return false;
    Graphs::Node* ps = PendingSource();
    Graphs::Node* pt = PendingTarget();
    Graphs::Node* source = SourceNode();
    Graphs::Node* target = TargetNode();
    if (state_ == S::CreatingSource || state_ == S::MovingSource) {
        // The opposite end is checked both as pending and as related, since creation holds it in
        // the pending node and re-attachment in the relation. In state 9, for instance, the
        // pending target is empty and the real target decides.
        if (!CanBeSourceNode(*n) || n == pt || n == target) return false;
        if (pt != nullptr && !CanConnect(*n, *pt)) return false;
        if (target != nullptr && !CanConnect(*n, *target)) return false;
        pendingSource_ = WeakOf(n);
        state_ = state_ == S::CreatingSource ? S::CreatingOverSource : S::MovingOverSource;
    } else if (state_ == S::CreatingTarget || state_ == S::MovingTarget) {
        if (!CanBeTargetNode(*n) || n == ps || n == source) return false;
        if (ps != nullptr && !CanConnect(*ps, *n)) return false;
        if (source != nullptr && !CanConnect(*source, *n)) return false;
        pendingTarget_ = WeakOf(n);
        state_ = state_ == S::CreatingTarget ? S::CreatingOverTarget : S::MovingOverTarget;
    } else {
        return false;
    }
    OnConnectionStateChanged(DiagramEventArgs::Empty());
    return true;
}

// Has two meanings, told apart by the state. In an "over" state the candidate is withdrawn and the
// end follows the pointer again; in a closing state the candidate is confirmed, and all but the
// source of a new link are written to the relations here.
void ConnectingNode::Disconnect(Connecting::IConnectable&) {
    const DiagramEventArgs& e = DiagramEventArgs::Empty();
    switch (state_) {
        case S::CreatingOverSource:
            pendingSource_.reset();
            SetState(S::CreatingSource, e);
            return;
        case S::CreatingOverTarget:
            pendingTarget_.reset();
            SetState(S::CreatingTarget, e);
            return;
        case S::CreatingSourceClosing:
            // The pending source stays: it is the chosen source.
            SetState(S::CreatingTarget, e);
            return;
        case S::CreatingTargetClosing: {
            Graphs::Node* ps = PendingSource();
            Graphs::Node* pt = PendingTarget();
            // Both relations are set while the state is still 8, so the moment with only one end
            // present does not count as a missing end.
            SetSourceNode(ps);
            SetTargetNode(pt);
            pendingSource_.reset();
            pendingTarget_.reset();
            SetState(S::Connected, e);
            // Comes last, when the ends are set and the state is 1, so the link leaves the
            // prototypes complete.
            Place();
            return;
        }
        case S::MovingOverSource:
            pendingSource_.reset();
            SetState(S::MovingSource, e);
            return;
        case S::MovingOverTarget:
            pendingTarget_.reset();
            SetState(S::MovingTarget, e);
            return;
        case S::MovingSourceClosing:
            SetSourceNode(PendingSource());
            pendingSource_.reset();
            SetState(S::Connected, e);
            return;
        case S::MovingTargetClosing:
            SetTargetNode(PendingTarget());
            pendingTarget_.reset();
            SetState(S::Connected, e);
            return;
        default: return;
    }
}

void ConnectingNode::Place() {
    // A prototype becomes a node by leaving the prototypes with its
    // relations and coming back with them: its ends are not missing meanwhile.
    struct Placing {
        bool& flag;
        explicit Placing(bool& f) : flag(f) { flag = true; }
        // Clears the flag even if SetIsPrototype throws; left standing, it would make the link
        // ignore the later loss of an end.
        ~Placing() { flag = false; }
    } placing(placing_);
    SetIsPrototype(false);
}

void ConnectingNode::OnResetConnectionState(const DiagramEventArgs& e) {
    pendingSource_.reset();
    pendingTarget_.reset();
    if (state_ == S::NotConnected || state_ == S::Connected) return;
    // A half-created link loses both ends before the state becomes 0. An existing link needs no
    // such undoing, because its relations change only at closing: leaving state 12 for 1 brings
    // back the old target.
    if (state_ >= S::CreatingSource && state_ <= S::CreatingTargetClosing) {
        SetSourceNode(nullptr);
        SetTargetNode(nullptr);
        SetState(S::NotConnected, e);
        OnSourceEntryChanged(e);
        OnTargetEntryChanged(e);
    } else {
        SetState(S::Connected, e);
    }
    // Raised once the state is 0 or 1, where Disconnect does nothing, so the index can let go of
    // its candidate without committing it.
    closed_.Raise(*this);
}

void ConnectingNode::OnSelectedChanged(const Graphs::EventArgs& e) {
    LinkNode::OnSelectedChanged(e);
    // Deselecting does not come through the pointer hooks, so it needs a guard of its own.
    if (!IsSelected()) Guard([this] { OnResetConnectionState(DiagramEventArgs::Empty()); });
}

void ConnectingNode::Guard(const std::function<void()>& f) noexcept {
    try {
        f();
    } catch (...) {
        // Abandon handles its own errors inside, so when it returns the exception caught here is
        // again the current one and is the one reported.
        Abandon();
        Base::ReportCurrentException();
    }
}

// Unlike the reset, it leaves the relations alone and swallows what handlers throw, since it
// already runs because of an error. The family's hook comes first, while the state still tells
// what was going on.
void ConnectingNode::Abandon() noexcept {
    OnInteractionAbandoned();
    pendingSource_.reset();
    pendingTarget_.reset();
    const bool creating = state_ >= S::CreatingSource && state_ <= S::CreatingTargetClosing;
    // States 3 to 8 fall back to 0 and the rest to 1: an error in state 6 gives 0, one in state 11
    // gives 1.
    const std::int32_t next =
        state_ == S::NotConnected || creating ? S::NotConnected : S::Connected;
    if (next != state_) {
        state_ = next;
        try {
            OnConnectionStateChanged(DiagramEventArgs::Empty());
        } catch (...) {
        }
    }
    try {
        // Called directly although the state event normally does it: a handler that threw above
        // may have kept that subscriber from running, and the mouse would stay captured.
        UpdateLimiting();
        closed_.Raise(*this);
    } catch (...) {
    }
}

// ---- components ----

bool ConnectingNode::SubGeometricComponent::Intersects(Geometric::Point p) const {
    const std::int32_t s = node_->State();
    if (s == S::NotConnected) return false;
    if (s != S::Connected) return true;
    const Connecting::ConnectingCurve* curve = node_->ConnectingCurve();
    return curve != nullptr && curve->IsPointInNeighbourhood({p.X, p.Y}, node_->LineWeight() / 2 + 3);
}

bool ConnectingNode::SubGeometricComponent::Intersects(const Geometric::Rect& r) const {
    if (node_->State() != S::Connected) return false;
    const Connecting::ConnectingCurve* curve = node_->ConnectingCurve();
    if (curve == nullptr) return false;
    const double t = node_->LineWeight() / 2 + 3;
    // Widens the rectangle by t on each side. With a weight of 2, t is 4, so a rectangle at X 10
    // with width 20 takes ends from 6 to 34. One end inside is enough.
    const auto inside = [&](Connecting::PointD p) {
        return r.X - t <= p.X && p.X <= r.X + r.Width + t && r.Y - t <= p.Y &&
               p.Y <= r.Y + r.Height + t;
    };
    return inside(curve->Start()) || inside(curve->End());
}

void ConnectingNode::SubGeometricComponent::OnAllocate(Graphs::AllocateEventArgs& e) {
    // Sent ahead of the base allocation so that the memory has time to arrive before UpdateRoute
    // reads it.
    node_->PrefetchRoute();
    Graphs::GeometricComponent::OnAllocate(e);
    node_->UpdateRoute();
    if (const Connecting::ConnectingCurve* curve = node_->ConnectingCurve()) {
        const Connecting::PointD s = curve->Start(), t = curve->End();
        // Minimum and absolute difference keep the size from going negative when the link runs
        // left or up: from (40, 10) to (10, 30) gives X 10, Y 10, width 30, height 20. Without a
        // route the base's rectangle stands.
        e.Rect = {std::min(s.X, t.X), std::min(s.Y, t.Y), std::abs(t.X - s.X),
                  std::abs(t.Y - s.Y)};
    }
}

Controls::Renderable ConnectingNode::SubDiagramComponent::RenderSelection() {
    return ConnectorDrawing::Show([this]() -> ConnectorDrawing::Elements {
        ConnectorDrawing::Elements shown;
        shown.reserve(2);
        if (const Connecting::ConnectingCurve* curve = node_->ConnectingCurve()) {
            const int z = Controls::RenderingZOrderModule::ZIndex(
                node_->Geometry().Z(), Controls::RenderingZOrder::SelectionZOrder);
            for (Connecting::PointD p : {curve->Start(), curve->End()}) {
                // Centred on the end: for an end at (50, 20) the square starts at (47, 17) and is
                // 6 wide and high. Without a route no handles are shown.
                auto handle = Controls::RectangleShape::Create({p.X - 3, p.Y - 3, 6, 6});
                handle->SetStroke(Controls::ColorModule::toUiColor(*Primitives::ColorModule::Black()));
                handle->SetStrokeThickness(1);
                handle->SetFill(Controls::ColorModule::toUiColor(*Primitives::ColorModule::White()));
                handle->SetZIndex(z);
                shown.push_back(std::move(handle));
            }
        }
        return shown;
    });
}

void ConnectingNode::SubDiagramComponent::OnMouseEnter(const DiagramEventArgs& e) {
    // The event is captured by reference, which holds because Guard runs the function before it
    // returns. Subclasses change the behaviour in the Pointer and Key steps; the hooks are final,
    // so the guard cannot be bypassed by an override.
    node_->Guard([&] { PointerEntered(e); });
}
void ConnectingNode::SubDiagramComponent::OnMouseLeave(const DiagramEventArgs& e) {
    node_->Guard([&] { PointerLeft(e); });
}
void ConnectingNode::SubDiagramComponent::OnMouseMove(const DiagramMouseEventArgs& e) {
    node_->Guard([&] { PointerMoved(e); });
}
void ConnectingNode::SubDiagramComponent::OnMouseUp(const DiagramMouseEventArgs& e) {
    node_->Guard([&] { PointerReleased(e); });
}
void ConnectingNode::SubDiagramComponent::OnMouseDown(const DiagramMouseEventArgs& e) {
    node_->Guard([&] { PointerPressed(e); });
}
void ConnectingNode::SubDiagramComponent::OnKeyDown(const Controls::DiagramKeyEventArgs& e) {
    node_->Guard([&] { KeyPressed(e); });
}
void ConnectingNode::SubDiagramComponent::OnKeyUp(const Controls::DiagramKeyEventArgs& e) {
    node_->Guard([&] { KeyReleased(e); });
}

}  // namespace Corvanta::Diagrams::Nodes
