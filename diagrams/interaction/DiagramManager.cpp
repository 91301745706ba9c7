#include "diagrams/interaction/DiagramManager.h"

#include <exception>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "basis/base/Guarded.h"
#include "diagrams/graph/Graph.h"
#include "diagrams/interaction/ContentPointer.h"
#include "diagrams/rendering/Renderer.h"
#include "diagrams/interaction/InteractionTexts.h"

namespace Corvanta::Diagrams::Controls::DiagramManager {
namespace {

using Geometric::Rect;
using Geometric::SelectOrder;

bool IsLeftPress(const PointerEvent& e) { return !e.Handled && e.IsLeftPressed(); }

// The behaviour's handler for every kept press.
template <class F>
Base::Subscription OnPress(IDiagramPanel& panel, F f) {
    return panel.Input()->PointerPressed().Subscribe([f](const PointerEvent& e) {
        if (IsLeftPress(e)) f(e);
    });
}

Graphs::NodeRange Strong(const std::vector<IDiagramNode*>& elements, bool unselectedOnly) {
    Graphs::NodeRange out;
    out.reserve(elements.size());
    for (IDiagramNode* e : elements) {
        Graphs::Node& n = e->GraphNode();
        if (unselectedOnly && n.IsSelected()) continue;
        out.push_back(n.shared_from_this());
    }
    return out;
}

// The release of the left button, and what breaks a gesture off.
Observable<PointerEvent> LeftRelease(const InputSource& pointer) {
    return Where(pointer.PointerReleased(), [](const PointerEvent& e) {
        return (static_cast<std::uint8_t>(e.ChangedButton) & 1u) != 0;
    });
}

Observable<PointerEvent> Cancel(const std::shared_ptr<InputSource>& pointer) {
    auto escape = Where(TunneledKeyDown(*pointer),
                        [](const KeyEvent& k) { return k.Key == Key::Escape; });
    std::weak_ptr<InputSource> weak = pointer;
    auto asPointer = Observable<PointerEvent>([escape, weak](Observer<PointerEvent> o) {
        auto next = o.OnNext;
        return escape.Subscribe([next, weak](const KeyEvent&) {
            auto p = weak.lock();
            if (next && p) next(p->LastPointer());
        });
    });
    return Merge(PointerCancel(*pointer), asPointer);
}

// The walks over the moved nodes take long enough per node that the
// processor never reaches the next node's misses by itself, and the nodes of
// a large selection lie all over memory: what a walk reads of a node a few
// places ahead is asked for early (the node, then its components and tags;
// a moving target, then its event).
constexpr std::size_t NodeAhead = 8;
constexpr std::size_t PartsAhead = 4;

bool ResizingMode(IDiagramNode& element) {
    const DiagramComponent& c = element.DiagramComponent();
    return c.IsResizing() || c.IsConnected() || c.IsConnecting();
}

// One move of the selection, from the press to its end.
class Move : public std::enable_shared_from_this<Move> {
public:
    Move(IDiagramPanel& panel, std::shared_ptr<Graphs::Graph> graph) : panel_(&panel), graph_(std::move(graph)) {}
    Move(const Move&) = delete;
    Move& operator=(const Move&) = delete;
    // A move dropped unfinished (its pointer went with the behaviour) rolls
    // back rather than leave "Moving" open.  What ending it throws is
    // reported: nothing leaves a destructor.
    ~Move() noexcept {
        if (!open_) return;
        RollBack();
        Base::Guarded([this] { Close(); });
    }

    void Start(std::vector<Graphs::NodePtr> nodes, std::vector<Geometric::IMovable*> movers,
               std::vector<IDiagramNode*> parts, std::vector<Renderable> renderables,
               Geometric::Point start, Rect bounds, const std::shared_ptr<InputSource>& pointer) {
        nodes_ = std::move(nodes);
        movers_ = std::move(movers);
        parts_ = std::move(parts);
        targets_.reserve(movers_.size());
        for (auto* m : movers_) targets_.push_back(&m->Mover());
        start_ = last_ = start;
        bounds_ = bounds;
        graph_->BeginOperation(InteractionTexts().Text("moving"));
        open_ = true;
        try {
            Pass(Geometric::MovingPhase::Init());
            std::weak_ptr<Move> weak = weak_from_this();
            auto self = shared_from_this();  // the renderer's callbacks keep the move
            Renderer::moveSelection(
                std::move(renderables), panel_->DiagramContent().Canvas(), start, pointer,
                LeftRelease(*pointer), Cancel(pointer),
                [self](double dx, double dy) { self->OnMove(dx, dy); },
                [self] { self->Finish(true); }, [self] { self->Finish(false); });
        } catch (...) {
            Abandon();
            throw;
        }
    }

private:
    void OnMove(double dx, double dy) {
        const Geometric::Point p{start_.X + dx, start_.Y + dy};
        const Geometric::Point delta{p.X - last_.X, p.Y - last_.Y};
        last_ = p;
        for (std::size_t i = 0; i < targets_.size(); ++i) {
            PrefetchTarget(i);
            Geometric::IMovingTarget& t = *targets_[i];
            const Geometric::Point at = t.Location();
            t.SetLocation({at.X + delta.X, at.Y + delta.Y});
        }
        panel_->Diagram().DiagramBounding().SetAdditionalBounds(
            {bounds_.X + dx, bounds_.Y + dy, bounds_.Width, bounds_.Height});
    }

    // Completion runs the four passes, cancellation rolls back; either way
    // the operation is closed and the additional bounds are cleared, also
    // when a pass throws (the movers are then rolled back).
    void Finish(bool complete) {
        if (!open_) return;
        try {
            const Geometric::MovingPhase passes[] = {
                Geometric::MovingPhase::Prepare(), Geometric::MovingPhase::Update(),
                Geometric::MovingPhase::Commit(), Geometric::MovingPhase::Zero()};
            const Geometric::MovingPhase back[] = {Geometric::MovingPhase::Rollback(),
                                                   Geometric::MovingPhase::Zero()};
            if (complete)
                for (auto phase : passes) Pass(phase);
            else
                for (auto phase : back) Pass(phase);
        } catch (...) {
            Abandon();
            throw;
        }
        Close();
    }

    void Pass(Geometric::MovingPhase phase) {
        const std::size_t n = targets_.size();
        const bool commit = phase.IsCommit();
        for (std::size_t i = 0; i < n; ++i) {
            PrefetchTargets(i);
            // A node's commit reallocates and redraws it: its parts too.
            if (commit) {
                IDiagramNode::PrefetchAhead(parts_, i);
                if (i + 2 < n) {
                    Graphs::GeometricComponent& g = parts_[i + 2]->GeometricComponent();
                    g.Allocated().Prefetch();
                    g.BoundsChanged().Prefetch();
                    g.Reallocated().Prefetch();
                }
            }
            targets_[i]->SetPhase(phase);
        }
    }

    // A pointer step reads the target; a phase change also raises its event.
    void PrefetchTarget(std::size_t i) const noexcept {
        if (i + NodeAhead < targets_.size())
            Geometric::PrefetchLines(targets_[i + NodeAhead], 0, 128);
    }
    void PrefetchTargets(std::size_t i) const noexcept {
        PrefetchTarget(i);
        if (i + PartsAhead < targets_.size()) targets_[i + PartsAhead]->PhaseChanged().Prefetch();
    }

    void RollBack() noexcept {
        for (auto phase : {Geometric::MovingPhase::Rollback(), Geometric::MovingPhase::Zero()})
            for (auto* m : movers_) {
                try {
                    m->Mover().SetPhase(phase);
                } catch (...) {
                }
            }
    }

    // On the way out of a failure, which goes on: what the close adds is dropped.
    void Abandon() noexcept {
        RollBack();
        try {
            Close();
        } catch (...) {
        }
    }

    // Both steps run whatever the other does; the first failure goes on
    // after them.  Nothing here runs from a destructor that could throw.
    void Close() {
        if (!open_) return;
        open_ = false;
        std::exception_ptr failure;
        try {
            panel_->Diagram().DiagramBounding().SetAdditionalBounds(Rect::Empty());
        } catch (...) {
            failure = std::current_exception();
        }
        try {
            graph_->EndOperation();
        } catch (...) {
            if (!failure) failure = std::current_exception();
        }
        if (failure) std::rethrow_exception(failure);
    }

    IDiagramPanel* panel_;
    std::shared_ptr<Graphs::Graph> graph_;
    std::vector<Graphs::NodePtr> nodes_;  // the movers' nodes, kept for the move
    std::vector<Geometric::IMovable*> movers_;
    std::vector<Geometric::IMovingTarget*> targets_;
    std::vector<IDiagramNode*> parts_;
    Geometric::Point start_, last_;
    Rect bounds_;
    bool open_ = false;
};

}  // namespace

bool isMovable(Graphs::Node& node) {
    IDiagramNode* d = IDiagramNode::Of(node);
    return d != nullptr && dynamic_cast<Geometric::IMovable*>(&d->GeometricComponent()) != nullptr;
}

bool isMovableToo(Graphs::Node& node) {
    for (const Graphs::Relation& r : node.Relations()) {
        if (!r.Source->IsSelected() || !r.Target->IsSelected()) return false;
        if (r.Source == &node && !isMovable(*r.Target)) return false;
        if (r.Target == &node && !isMovable(*r.Source)) return false;
    }
    return true;
}

Base::Subscription makeClickable(IDiagramPanel& panel) {
    return OnPress(panel, [&panel](const PointerEvent& p) {
        const DiagramMouseEventArgs e(p, panel.Transform());
        const std::shared_ptr<Graphs::Graph> graph = panel.Diagram().Graph();
        if (!graph) return;
        const auto under = panel.Diagram().Nodes().Intersect(e.Position(), SelectOrder::DescendingByZ());
        if (under.empty()) return;
        const Graphs::NodePtr n = under.front()->GraphNode().shared_from_this();
        if (e.IsShiftPressed()) {
            n->SetIsSelected(!n->IsSelected());
        } else if (!n->IsSelected()) {
            graph->SelectedNodes().Clear();
            graph->SelectedPrototypes().Clear();
            n->SetIsSelected(true);
        }
    });
}

Base::Subscription makeUnclickable(IDiagramPanel& panel) {
    return OnPress(panel, [&panel](const PointerEvent& p) {
        if (p.IsShiftPressed()) return;
        const DiagramMouseEventArgs e(p, panel.Transform());
        const std::shared_ptr<Graphs::Graph> graph = panel.Diagram().Graph();
        if (!panel.Diagram().Nodes().Intersect(e.Position(), SelectOrder::AscendingByZ()).empty() || !graph)
            return;
        graph->SelectedNodes().Clear();
        graph->SelectedPrototypes().Clear();
    });
}

Base::Subscription makeSelectable(IDiagramPanel& panel) {
    auto pointer = std::make_shared<ContentPointer>(panel);
    return OnPress(panel, [&panel, pointer](const PointerEvent& p) {
        Diagram& diagram = panel.Diagram();
        if (diagram.Prototypes().Count() > 0) return;
        const DiagramMouseEventArgs e(p, panel.Transform());
        if (!diagram.Nodes().Intersect(e.Position(), SelectOrder::AscendingByZ()).empty()) return;
        const std::shared_ptr<InputSource>& source = pointer->Source();
        Renderer::showSelectionFrame(
            panel.DiagramContent().Canvas(), pointer->Map(p).Position, source, LeftRelease(*source),
            Cancel(source),
            [&diagram, pointer](const Rect& frame) {
                Graphs::NodeRange nodes =
                    Strong(diagram.Nodes().Intersect(frame, SelectOrder::AscendingByZ()), true);
                Graphs::NodeRange prototypes =
                    Strong(diagram.Prototypes().Intersect(frame, SelectOrder::AscendingByZ()), true);
                const std::shared_ptr<Graphs::Graph> graph = diagram.Graph();
                if (!graph) return;
                graph->SelectedNodes().AddRange(nodes);
                graph->SelectedPrototypes().AddRange(prototypes);
            },
            [] {});
    });
}

Base::Subscription makeMovable(IDiagramPanel& panel) {
    auto pointer = std::make_shared<ContentPointer>(panel);
    return OnPress(panel, [&panel, pointer](const PointerEvent& p) {
        if (p.IsShiftPressed()) return;
        Diagram& diagram = panel.Diagram();
        // A press while a toolbox candidate is shown is the tool's (it may
        // start a connection from the selected node under it), not a move.
        if (diagram.Prototypes().Count() > 0) return;
        const std::shared_ptr<Graphs::Graph> graph = diagram.Graph();
        if (!graph) return;
        // The diagram's selected nodes are the graph's that are diagram nodes.
        const std::vector<Graphs::Node*> selected = graph->SelectedNodes().ToVector();
        std::vector<Graphs::NodePtr> nodes;
        std::vector<Geometric::IMovable*> movers;
        std::vector<IDiagramNode*> parts;
        std::vector<Renderable> renderables;
        Rect bounds = Rect::Empty();
        std::vector<IDiagramNode*> shown;
        shown.reserve(selected.size());
        for (std::size_t i = 0; i < selected.size(); ++i) {
            if (i + NodeAhead < selected.size())
                Geometric::PrefetchLines(selected[i + NodeAhead], 0, 128);
            IDiagramNode* d = IDiagramNode::Of(*selected[i]);
            if (d == nullptr) continue;
            if (ResizingMode(*d)) return;
            shown.push_back(d);
        }
        for (std::size_t i = 0; i < shown.size(); ++i) {
            IDiagramNode::PrefetchAhead(shown, i);
            IDiagramNode* d = shown[i];
            Graphs::Node& n = d->GraphNode();
            auto* m = dynamic_cast<Geometric::IMovable*>(&d->GeometricComponent());
            if (m == nullptr && !isMovableToo(n)) continue;
            nodes.push_back(n.shared_from_this());
            if (m != nullptr) {
                movers.push_back(m);
                parts.push_back(d);
            }
            renderables.push_back(d->DiagramComponent().Render());
            const Rect b = d->GeometricComponent().Bounds();
            bounds = bounds.Width == 0 && bounds.Height == 0 ? b : bounds.Union(b);
        }
        if (nodes.empty()) return;
        auto move = std::make_shared<Move>(panel, graph);
        move->Start(std::move(nodes), std::move(movers), std::move(parts), std::move(renderables),
                    pointer->Map(p).Position, bounds, pointer->Source());
    });
}

}  // namespace Corvanta::Diagrams::Controls::DiagramManager
