/*
 * Turns the panel's pointer and key input into calls on the components of diagram elements.
 * Broadcast offers an event first to an optional panel element, then routes a pointer event to
 * selected and other nodes, and a key to whichever element KeyHolder finds. broadcastWithToolbox
 * supplies ToolboxElement as that panel element, so a candidate from the toolbox's factory sees
 * events before the nodes and marks them handled while it exists. The input handlers hold weak
 * references, and the returned subscription owns the objects; disposing it undoes the set-up in a
 * fixed order.
 */
#include "diagrams/interaction/DiagramBroadcasting.h"

#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "diagrams/graph/Graph.h"
#include "diagrams/graph/NodeFactory.h"
#include "diagrams/interaction/InteractionTexts.h"

namespace Corvanta::Diagrams::Controls::DiagramBroadcasting {
namespace {

// An element held strongly while it is being delivered to: handlers may
// remove it from its graph (and drop the graph's reference) meanwhile.
struct Held {
    Graphs::NodePtr node;
    IDiagramNode* element = nullptr;
    explicit operator bool() const noexcept { return element != nullptr; }
    DiagramComponent& Component() const { return element->DiagramComponent(); }
};

Held Hold(IDiagramNode* element) {
    if (element == nullptr) return {};
    return {element->GraphNode().shared_from_this(), element};
}

// The references are all taken before the caller's loop starts, so a handler may change the
// collection or remove later elements without disturbing the loop.
std::vector<Held> Snapshot(const std::vector<IDiagramNode*>& elements) {
    std::vector<Held> out;
    out.reserve(elements.size());
    for (IDiagramNode* e : elements) out.push_back(Hold(e));
    return out;
}

bool IsHandled(const DiagramEventArgs* e) {
    const auto* m = dynamic_cast<const DiagramMouseEventArgs*>(e);
    return m != nullptr && m->Handled();
}

using Apply = std::function<void(const Held&, const DiagramMouseEventArgs&)>;

// Keeps two roles that can fall on different elements: the actor, which pointer events were last
// delivered to, and the focused one, which gets the keys. It must be owned by a shared_ptr before
// Start, because the handlers take their weak references from weak_from_this.
class Broadcast : public std::enable_shared_from_this<Broadcast> {
public:
    Broadcast(IDiagramPanel& panel, IDiagramInputElement* element)
        : panel_(&panel), element_(element), diagram_(&panel.Diagram()),
          view_(&panel.DiagramView()) {}

    void Start() {
        std::weak_ptr<Broadcast> weak = weak_from_this();
        auto on = [weak](auto f) {
            return [weak, f](const auto& e) {
                if (auto self = weak.lock()) (self.get()->*f)(e);
            };
        };
        const InputSource& input = *panel_->Input();
        input_.push_back(input.PointerEntered().Subscribe(on(&Broadcast::OnEntered)));
        input_.push_back(input.PointerExited().Subscribe(on(&Broadcast::OnExited)));
        input_.push_back(input.PointerMoved().Subscribe(on(&Broadcast::OnMoved)));
        input_.push_back(input.PointerPressed().Subscribe(on(&Broadcast::OnPressed)));
        input_.push_back(input.PointerReleased().Subscribe(on(&Broadcast::OnReleased)));
        input_.push_back(TunneledKeyDown(input).Subscribe(on(&Broadcast::OnKeyDown)));
        input_.push_back(TunneledKeyUp(input).Subscribe(on(&Broadcast::OnKeyUp)));

        for (const Held& h : Snapshot(diagram_->Nodes().ToVector())) Add(h);
        for (const Held& h : Snapshot(diagram_->Prototypes().ToVector())) Add(h);
        auto range = [weak](void (Broadcast::*f)(const Held&)) {
            return [weak, f](Diagram&, const DiagramNodeRangeEventArgs& e) {
                auto self = weak.lock();
                if (!self) return;
                for (const Held& h : Snapshot(e.Nodes())) (self.get()->*f)(h);
            };
        };
        ranges_.push_back(diagram_->NodeRangeAdded().Subscribe(range(&Broadcast::Add)));
        ranges_.push_back(diagram_->PrototypeRangeAdded().Subscribe(range(&Broadcast::Add)));
        ranges_.push_back(diagram_->NodeRangeRemoved().Subscribe(range(&Broadcast::Remove)));
        ranges_.push_back(diagram_->PrototypeRangeRemoved().Subscribe(range(&Broadcast::Remove)));
        ranges_.push_back(
            diagram_->SelectedNodeRangeRemoved().Subscribe(range(&Broadcast::Release)));
        ranges_.push_back(
            diagram_->SelectedPrototypeRangeRemoved().Subscribe(range(&Broadcast::Release)));
    }

    void Stop() {
        // The range handlers go first, so that nothing the steps below set off comes back as
        // another Add, Remove or Release.
        for (auto& s : ranges_) s.Dispose();
        for (const Held& h : Snapshot(diagram_->Nodes().ToVector())) Remove(h);
        for (const Held& h : Snapshot(diagram_->Prototypes().ToVector())) Remove(h);
        for (const Held& h : Snapshot(diagram_->SelectedNodes().ToVector())) Release(h);
        for (const Held& h : Snapshot(diagram_->SelectedPrototypes().ToVector())) Release(h);
        registered_.clear();
        for (auto& s : input_) s.Dispose();
    }

private:
    // Counts how many times the element is listed, because Add and Remove serve both Nodes and
    // Prototypes. If a prototype enters Nodes before it leaves Prototypes, the count goes 1, 2, 1
    // and the subscriptions stay; in the opposite order the entry is erased at 0 and made anew.
    struct Registration {
        int count = 0;
        Base::Subscription focused, cursor;
    };

    // Registration of the elements.
    void Add(const Held& h) {
        Registration& r = registered_[h.element];
        if (r.count++ == 0) {
            std::weak_ptr<Broadcast> weak = weak_from_this();
            // The handlers capture the bare pointer: a strong reference stored in the element's
            // own event would keep the element alive through itself.
            IDiagramNode* element = h.element;
            r.focused = h.Component().FocusedChanged().Subscribe(
                [weak, element](DiagramComponent&, const DiagramEventArgs&) {
                    if (auto self = weak.lock()) self->CheckFocus(Hold(element));
                });
            r.cursor = h.Component().CursorChanged().Subscribe(
                [weak, element](DiagramComponent&, const DiagramEventArgs&) {
                    if (auto self = weak.lock()) self->CheckCursor(element);
                });
        }
        // The element may have been focused before it was added, and no change event would tell of
        // that.
        CheckFocus(h);
    }

    void Remove(const Held& h) {
        auto it = registered_.find(h.element);
        if (it != registered_.end() && --it->second.count <= 0) registered_.erase(it);
        // Both checks run even if the element is still listed elsewhere; they test for themselves
        // whether it has left the diagram or the graph.
        CheckActor(h.element);
        CheckFocus(h);
    }

    void Release(const Held& h) {
        h.Component().SetFocused(false);
        h.Component().SetMouseCaptured(false);
    }

    // Keeps the focus to one element. With A focused and B gaining focus, focused_ becomes B
    // first; A then loses its focus, and the nested call for A finds B in focused_ and changes
    // nothing.
    void CheckFocus(const Held& h) {
        if (h.Component().Focused() && h.node->GraphOrNull() != nullptr) {
            if (focused_.element == h.element) return;
            Held previous = std::exchange(focused_, h);
            if (previous) previous.Component().SetFocused(false);
            return;
        }
        if (focused_.element == h.element) focused_ = {};
    }

    void CheckCursor(IDiagramNode* element) {
        if (actor_.element == element) view_->SetCursor(element->DiagramComponent().Cursor());
    }

    void CheckActor(IDiagramNode* element) {
        // An actor that merely changed collections still has a diagram and stays. For one that has
        // left, the null argument means no MouseLeave and a cursor set back to None.
        if (actor_.element == element && element->DiagramComponent().DiagramOrNull() == nullptr)
            DeactivateActor(nullptr);
    }

    // The actor.
    void DeactivateActor(const DiagramEventArgs* e) {
        if (!actor_) return;
        // The copy keeps the element alive while its handlers run. actor_ is emptied before focus
        // and capture go, so a cursor change that this sets off is no longer taken for the
        // actor's.
        Held a = actor_;
        if (inside_ && e != nullptr) a.Component().MouseLeave(*e);
        actor_ = {};
        a.Component().SetFocused(false);
        a.Component().SetMouseCaptured(false);
        if (e == nullptr || !IsHandled(e)) view_->SetCursor(DiagramCursor::None);
    }

    void ActivateActor(const DiagramMouseEventArgs& e, const Held& h) {
        if (actor_.element == h.element) return;
        if (actor_) DeactivateActor(&e);
        actor_ = h;
        if (inside_) h.Component().MouseEnter(e);
        view_->SetCursor(h.Component().Cursor());
    }

    void UpdateCursor() {
        if (actor_) view_->SetCursor(actor_.Component().Cursor());
    }

    // The view's pointer.
    void OnEntered(const PointerEvent& p) {
        if (p.Handled) return;
        const DiagramMouseEventArgs e(p, panel_->Transform());
        if (element_ != nullptr) element_->MouseEnter(e);
        // inside_ is still false on a normal entry, so an actor left from outside the view is
        // dropped without a MouseLeave it had no MouseEnter for.
        DeactivateActor(&e);
        routedBySelection_ = routedRegularly_ = false;
        inside_ = true;
    }

    void OnExited(const PointerEvent& p) {
        if (p.Handled) return;
        const DiagramMouseEventArgs e(p, panel_->Transform());
        if (element_ != nullptr) element_->MouseLeave(e);
        // This must come before inside_ turns false, or the actor would miss its MouseLeave.
        DeactivateActor(&e);
        routedBySelection_ = routedRegularly_ = false;
        inside_ = false;
    }

    void OnMoved(const PointerEvent& p) {
        if (p.Handled) return;
        const DiagramMouseEventArgs e(p, panel_->Transform());
        if (element_ != nullptr) element_->MouseMove(e);
        Route(e, [](const Held& h, const DiagramMouseEventArgs& a) { h.Component().MouseMove(a); });
    }

    void OnReleased(const PointerEvent& p) {
        if (p.Handled) return;
        const DiagramMouseEventArgs e(p, panel_->Transform());
        if (element_ != nullptr) element_->MouseUp(e);
        Route(e, [](const Held& h, const DiagramMouseEventArgs& a) { h.Component().MouseUp(a); });
    }

    void OnPressed(const PointerEvent& p) {
        if (p.Handled) return;
        const DiagramMouseEventArgs e(p, panel_->Transform());
        if (element_ != nullptr) element_->MouseDown(e);
        Route(e, [](const Held& h, const DiagramMouseEventArgs& a) { h.Component().MouseDown(a); });
        if (e.Handled()) return;
        Diagram* diagram = diagram_;
        // Clicks are raised on the press and not on the release. A ClickCount of 1 gives Click, 2
        // gives DoubleClick without a further Click, and 3 or more gives nothing beyond MouseDown.
        if (p.ClickCount == 1) {
            if (element_ != nullptr) element_->Click(e);
            Route(e, [diagram](const Held& h, const DiagramMouseEventArgs& a) {
                h.Component().Click(a);
                diagram->TriggerNodeClick(DiagramNodeEventArgs(*h.element));
            });
        } else if (p.ClickCount == 2) {
            if (element_ != nullptr) element_->DoubleClick(e);
            Route(e, [diagram](const Held& h, const DiagramMouseEventArgs& a) {
                h.Component().DoubleClick(a);
                diagram->TriggerNodeDoubleClick(DiagramNodeEventArgs(*h.element));
            });
        }
    }

    void OnKeyDown(const KeyEvent& k) {
        const DiagramKeyEventArgs e(k);
        if (element_ != nullptr) element_->KeyDown(e);
        // KeyHolder is asked after the panel element has had the key, so a change of focus or
        // capture made there already counts.
        if (Held f = KeyHolder(); !e.Handled() && f) f.Component().KeyDown(e);
    }

    void OnKeyUp(const KeyEvent& k) {
        const DiagramKeyEventArgs e(k);
        if (element_ != nullptr) element_->KeyUp(e);
        if (Held f = KeyHolder(); !e.Handled() && f) f.Component().KeyUp(e);
    }

    // The element the keys go to: the focused one, else the one that holds
    // the pointer capture (an end, a handle or a label box being dragged),
    // whose drag the keys belong to (Shift fixes a re-attached flow's end),
    // as a new node's keys are its own.  No node marks itself focused.
    Held KeyHolder() const {
        if (focused_) return focused_;
        if (actor_ && actor_.Component().MouseCaptured()) return actor_;
        for (const Held& h : Snapshot(diagram_->SelectedNodes().ToVector()))
            if (h.Component().MouseCaptured()) return h;
        return {};
    }

    // The routing of one pointer event.
    void Route(const DiagramMouseEventArgs& e, const Apply& apply) {
        // Three stages are tried in turn: selected nodes that hold the capture, wherever the
        // pointer is; selected nodes under the pointer; then all nodes under it. A stage that
        // delivered to anything shuts out the later ones, even if the event stays unhandled. So
        // with a selected node at z 1 below an unselected one at z 5, only the selected node gets
        // the event.
        routedBySelection_ = routedRegularly_ = false;
        if (!e.Handled() && diagram_->SelectedNodes().Count() > 0) {
            for (const Held& h : Snapshot(diagram_->SelectedNodes().ToVector())) {
                if (e.Handled()) break;
                if (!h.Component().MouseCaptured()) continue;
                routedBySelection_ = true;
                Deliver(e, h, apply);
            }
        }
        // Without a selection the first two stages have nothing to offer.
        if (!e.Handled() && !routedBySelection_ && diagram_->SelectedNodes().Count() > 0) {
            const auto under =
                diagram_->SelectedNodes().Intersect(e.Position(), Geometric::SelectOrder::DescendingByZ());
            for (const Held& h : Snapshot(under)) {
                if (e.Handled()) break;
                routedBySelection_ = true;
                Deliver(e, h, apply);
            }
        }
        if (!e.Handled() && !routedBySelection_) {
            const auto under =
                diagram_->Nodes().Intersect(e.Position(), Geometric::SelectOrder::DescendingByZ());
            // The topmost node comes first, and each node tried becomes the actor in turn until
            // one handles the event.
            for (const Held& h : Snapshot(under)) {
                if (e.Handled()) break;
                routedRegularly_ = true;
                Deliver(e, h, apply);
            }
        }
        // An event that the panel element has handled also arrives here with both flags false: the
        // old actor is left, and the cursor is not reset.
        if (!routedBySelection_ && !routedRegularly_) DeactivateActor(&e);
        if (!e.Handled()) view_->SetCursor(DiagramCursor::None);
    }

    void Deliver(const DiagramMouseEventArgs& e, const Held& h, const Apply& apply) {
        if (e.Handled()) return;
        ActivateActor(e, h);
        apply(h, e);
        if (e.Handled()) UpdateCursor();
    }

    IDiagramPanel* panel_;
    IDiagramInputElement* element_;
    Diagram* diagram_;
    DiagramView* view_;
    Held actor_, focused_;
    bool inside_ = false;
    bool routedBySelection_ = false;
    bool routedRegularly_ = false;
    std::unordered_map<IDiagramNode*, Registration> registered_;
    std::vector<Base::Subscription> input_, ranges_;
};

// The panel element of the toolbox: the candidate and its "Prototyping".
class ToolboxElement final : public IDiagramInputElement,
                             public std::enable_shared_from_this<ToolboxElement> {
public:
    // A set candidate_ goes with an open operation on the graph. ActivateCandidate opens it;
    // placing the node ends it, DeactivateCandidate cancels it, and a removal from outside ends it
    // in the GraphChanging handler. Any new way to drop the candidate has to close it too.
    ToolboxElement(DiagramToolbox& toolbox, IDiagramPanel& panel, IDiagramInputElement* inner)
        : toolbox_(&toolbox), panel_(&panel), diagram_(&panel.Diagram()), view_(&panel.DiagramView()),
          inner_(inner) {}

    void MouseEnter(const DiagramEventArgs& e) override {
        inside_ = true;
        ActivateCandidate(e);
        if (inner_ != nullptr) inner_->MouseEnter(e);
    }
    void MouseLeave(const DiagramEventArgs& e) override {
        inside_ = false;
        DeactivateCandidate(&e);
        if (inner_ != nullptr) inner_->MouseLeave(e);
    }

    // A factory chosen while the pointer is in the view shows its candidate
    // there at once.  The panel's press behaviours (select, move) see a
    // press before this layer does: without a candidate by then, a press on
    // a node with a drawing tool chosen started a move of that node instead
    // of the tool's connection from it.
    void FactoryChanged() {
        // The old candidate came from the previous factory, so it goes even if there is no new
        // factory or the pointer is outside; in those cases nothing takes its place yet.
        DeactivateCandidate(nullptr);
        if (!inside_ || toolbox_->Factory() == nullptr) return;
        const DiagramMouseEventArgs e(panel_->Input()->LastPointer(), panel_->Transform());
        // As a move of the pointer would: the candidate takes its place.
        Pointer(e, [](DiagramComponent& c, const DiagramMouseEventArgs& a) { c.MouseMove(a); });
    }
    void MouseMove(const DiagramMouseEventArgs& e) override {
        Pointer(e, [](DiagramComponent& c, const DiagramMouseEventArgs& a) { c.MouseMove(a); });
        if (inner_ != nullptr) inner_->MouseMove(e);
    }
    void MouseDown(const DiagramMouseEventArgs& e) override {
        Pointer(e, [this](DiagramComponent& c, const DiagramMouseEventArgs& a) {
            if (!a.Handled())
                if (const auto& graph = diagram_->Graph()) graph->SelectedNodes().Clear();
            c.MouseDown(a);
        });
        if (inner_ != nullptr) inner_->MouseDown(e);
    }
    void MouseUp(const DiagramMouseEventArgs& e) override {
        Pointer(e, [](DiagramComponent& c, const DiagramMouseEventArgs& a) { c.MouseUp(a); });
        if (!e.Handled() && e.IsRightButtonPressed()) toolbox_->SetFactory(nullptr);
        if (inner_ != nullptr) inner_->MouseUp(e);
    }
    void Click(const DiagramMouseEventArgs& e) override {
        Pointer(e, [](DiagramComponent& c, const DiagramMouseEventArgs& a) { c.Click(a); });
        if (inner_ != nullptr) inner_->Click(e);
    }
    void DoubleClick(const DiagramMouseEventArgs& e) override {
        Pointer(e, [](DiagramComponent& c, const DiagramMouseEventArgs& a) { c.DoubleClick(a); });
        if (inner_ != nullptr) inner_->DoubleClick(e);
    }
    void KeyDown(const DiagramKeyEventArgs& k) override {
        if (Held c = candidate_) {
            // Escape is withheld from the candidate on the press and acts in KeyUp. Every key
            // counts as handled while a candidate exists, so Broadcast passes none on to the key
            // holder.
            if (!k.EscapeKey()) c.Component().KeyDown(k);
            k.SetHandled(true);
        }
        if (inner_ != nullptr) inner_->KeyDown(k);
    }
    void KeyUp(const DiagramKeyEventArgs& k) override {
        if (Held c = candidate_) {
            if (k.EscapeKey())
                toolbox_->SetFactory(nullptr);
            else
                c.Component().KeyUp(k);
            k.SetHandled(true);
        }
        if (inner_ != nullptr) inner_->KeyUp(k);
    }

    void DeactivateCandidate(const DiagramEventArgs* e) {
        Held c = candidate_;
        if (!c) return;
        Graphs::Graph* graph = c.node->GraphOrNull();
        if (graph != nullptr && e != nullptr) c.Component().MouseLeave(*e);
        // The subscriptions must go before the node is removed below. Otherwise the GraphChanging
        // handler would end the operation that is to be cancelled here.
        UnregisterCandidate();
        candidate_ = {};
        // The graph is read again, because a MouseLeave handler may have taken the node out of it.
        graph = c.node->GraphOrNull();
        if (graph != nullptr) {
            // The operation is cancelled even when the removal fails.
            struct Cancel {
                Graphs::Graph* g;
                ~Cancel() { g->CancelOperation(); }
            } cancel{graph};
            graph->Prototypes().Remove(*c.node);
        }
        view_->SetCursor(DiagramCursor::None);
    }

    Base::Subscription factoryChanged;

private:
    template <class Hook>
    void Pointer(const DiagramMouseEventArgs& e, Hook hook) {
        if (!e.Handled()) {
            // The candidate is made on demand: after one is placed, the next pointer event makes
            // another if the toolbox still has a factory.
            ActivateCandidate(e);
            if (Held c = candidate_) hook(c.Component(), e);
        }
        // candidate_ is read again after the hook. If the press placed the node, it is now empty,
        // and the event stays as the component left it and can still be routed to the nodes.
        if (candidate_) e.SetHandled(true);
    }

    void ActivateCandidate(const DiagramEventArgs& e) {
        const std::shared_ptr<Graphs::Graph> graph = diagram_->Graph();
        const Graphs::NodeFactory* factory = toolbox_->Factory();
        if (graph && factory != nullptr && !candidate_) {
            Graphs::NodePtr node = factory->Create(Graphs::NodeFactory::genId());
            IDiagramNode* element = IDiagramNode::Of(*node);
            // A node with no diagram element cannot serve as a candidate. The factory is dropped,
            // so that later moves do not try it again, and no operation is open yet.
            if (element == nullptr) {
                toolbox_->SetFactory(nullptr);
                return;
            }
            candidate_ = {node, element};
            graph->BeginOperation(InteractionTexts().Text("prototyping"));
            try {
                graph->Prototypes().Add(*node);
                // The node is registered after it was added, so its own arrival in the graph does
                // not reach the GraphChanging and GraphChanged handlers.
                RegisterCandidate();
            } catch (...) {
                UnregisterCandidate();
                candidate_ = {};
                if (node->GraphOrNull() != nullptr) node->GraphOrNull()->Prototypes().Remove(*node);
                graph->CancelOperation();
                throw;
            }
            if (node->GraphOrNull() != nullptr) element->DiagramComponent().MouseEnter(e);
        }
        if (Held c = candidate_) view_->SetCursor(c.Component().Cursor());
    }

    void RegisterCandidate() {
        std::weak_ptr<ToolboxElement> weak = weak_from_this();
        Graphs::Node& node = *candidate_.node;
        candidateSubscriptions_.push_back(node.PrototypeChanged().Subscribe(
            [weak](Graphs::Node& sender, const Graphs::EventArgs&) {
                auto self = weak.lock();
                if (!self || sender.IsPrototype() || self->candidate_.node.get() != &sender) return;
                self->UnregisterCandidate();
                // placed keeps the node alive to the end of the handler. With candidate_ empty and
                // the operation ended, a FactoryChanged set off by the trigger below can neither
                // remove the placed node nor open the next candidate inside the old operation.
                Held placed = std::exchange(self->candidate_, {});
                if (Graphs::Graph* g = sender.GraphOrNull()) g->EndOperation();
                self->toolbox_->TriggerFactoryApplied();
            }));
        // Acts while the node still knows its graph; once it has left, GraphOrNull gives null and
        // the operation could not be reached through it.
        candidateSubscriptions_.push_back(node.GraphChanging().Subscribe(
            [weak](Graphs::Node& sender, const Graphs::EventArgs&) {
                auto self = weak.lock();
                if (!self || self->candidate_.node.get() != &sender) return;
                if (Graphs::Graph* g = sender.GraphOrNull()) g->EndOperation(true);
            }));
        candidateSubscriptions_.push_back(node.GraphChanged().Subscribe(
            [weak](Graphs::Node& sender, const Graphs::EventArgs&) {
                auto self = weak.lock();
                if (!self || self->candidate_.node.get() != &sender) return;
                // Only a node left without a graph counts as gone. DeactivateCandidate then finds
                // no graph, so it cancels nothing and just clears its state and the cursor; the
                // operation was ended in the handler above.
                if (sender.GraphOrNull() != nullptr) return;
                self->DeactivateCandidate(nullptr);
                if (self->toolbox_->Factory() != nullptr) self->toolbox_->TriggerFactoryApplied();
            }));
        // Route picks actors from the nodes and not from the prototypes, so Broadcast does not
        // follow the candidate's cursor and it is passed to the view here.
        candidateSubscriptions_.push_back(candidate_.Component().CursorChanged().Subscribe(
            [weak](DiagramComponent& c, const DiagramEventArgs&) {
                if (auto self = weak.lock()) self->view_->SetCursor(c.Cursor());
            }));
    }

    void UnregisterCandidate() {
        for (auto& s : candidateSubscriptions_) s.Dispose();
        candidateSubscriptions_.clear();
    }

    DiagramToolbox* toolbox_;
    IDiagramPanel* panel_;
    Diagram* diagram_;
    DiagramView* view_;
    IDiagramInputElement* inner_;
    bool inside_ = false;
    Held candidate_;
    std::vector<Base::Subscription> candidateSubscriptions_;
};

}  // namespace

Base::Subscription broadcast(IDiagramPanel& panel, IDiagramInputElement* element) {
    // The handlers hold b only weakly; the closure returned here keeps it alive. The panel and the
    // element are held by bare pointers and must outlive the subscription.
    auto b = std::make_shared<Broadcast>(panel, element);
    b->Start();
    return Base::Subscription([b] { b->Stop(); });
}

Base::Subscription broadcastWithToolbox(DiagramToolbox& toolbox, IDiagramPanel& panel,
                                        IDiagramInputElement* element) {
    auto t = std::make_shared<ToolboxElement>(toolbox, panel, element);
    std::weak_ptr<ToolboxElement> weak = t;
    t->factoryChanged = toolbox.FactoryChanged().Subscribe([weak](DiagramToolbox&) {
        if (auto self = weak.lock()) self->FactoryChanged();
    });
    auto inner = std::make_shared<Base::Subscription>(broadcast(panel, t.get()));
    return Base::Subscription([t, inner] {
        // No factory change may make a new candidate once the teardown has begun.
        t->factoryChanged.Dispose();
        // A candidate left behind would keep "Prototyping" open for good.
        struct Last {
            // The destructor disposes the broadcast after the candidate is gone, and does so even
            // if DeactivateCandidate throws.
            Base::Subscription* s;
            ~Last() { s->Dispose(); }
        } last{inner.get()};
        t->DeactivateCandidate(nullptr);
    });
}

}  // namespace Corvanta::Diagrams::Controls::DiagramBroadcasting
