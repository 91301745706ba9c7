#include "diagrams/diagram/DiagramCommander.h"

#include <iostream>

#include "basis/actions/ActionLogger.h"
#include "basis/base/Convert.h"
#include "basis/base/Errors.h"
#include "diagrams/diagram/DiagramPanelModel.h"
#include "diagrams/graph/DeletingManager.h"
#include "diagrams/operation/OperationInterfaces.h"

namespace Corvanta::Diagrams::Controls {

namespace {

Graphs::NodeRange Shared(const std::vector<Graphs::Node*>& nodes) {
    Graphs::NodeRange out;
    out.reserve(nodes.size());
    for (Graphs::Node* n : nodes) out.push_back(n->shared_from_this());
    return out;
}

// The undo log of a graph and the register that leads to it; none when the
// graph logs to no action logger.
std::pair<Actions::ActionLogger*, std::shared_ptr<Operations::IOperationActionRegister>> UndoLog(
    Graphs::Graph* graph) {
    if (graph == nullptr) return {};
    auto owner = graph->OperationActionRegister();
    if (owner == nullptr) return {};
    auto* log = dynamic_cast<Actions::ActionLogger*>(&graph->RootLogger());
    if (log == nullptr) return {};
    return {log, std::move(owner)};
}

}  // namespace

DiagramCommander::DiagramCommander(Controls::Diagram& diagram)
    : DiagramCommander(diagram, DiagramBuffer::Instance()) {}

DiagramCommander::DiagramCommander(Controls::Diagram& diagram, DiagramBuffer& buffer)
    : diagram_(&diagram),
      buffer_(&buffer),
      cut_(canCut_, [this] { CutSelection(); }),
      copy_(canCopy_, [this] { CopySelection(); }),
      paste_(canPaste_, [this] { PasteBuffer(); }),
      delete_(canDelete_, [this] { DeleteSelection(); }),
      selectAll_(canSelectAll_, [this] { SelectAllNodes(); }) {
    diagramSubscription_ = diagram.GraphChanged().Subscribe(
        [this](Controls::Diagram&, const DiagramEventArgs&) { FollowGraph(); });
    // The clipboard is shared: a copy made in another editor enables paste
    // here too.
    auto clipboardChanged = [this](Graphs::Graph&, const Graphs::NodeRangeEventArgs&) {
        UpdatePasteFlag();
    };
    bufferSubscriptions_[0] = buffer.Graph().NodeRangeAdded().Subscribe(clipboardChanged);
    bufferSubscriptions_[1] = buffer.Graph().NodeRangeRemoved().Subscribe(clipboardChanged);
    FollowGraph();
    UpdatePasteFlag();
}

DiagramCommander::~DiagramCommander() { Dispose(); }

void DiagramCommander::Dispose() {
    diagramSubscription_.Dispose();
    for (auto& s : bufferSubscriptions_) s.Dispose();
    graphSubscriptions_.clear();
    // A commander that goes blocked must not leave the project's history
    // suspended for good.
    try {
        ReleaseHistory();
    } catch (const std::exception& e) {
        std::cerr << "DiagramCommander: " << e.what() << "\n";
    }
}

void DiagramCommander::HoldHistory() {
    auto [log, owner] = UndoLog(diagram_->Graph().get());
    if (log == nullptr) return;
    log->SuspendRedo();
    try {
        log->SuspendUndo();
    } catch (...) {
        log->ResumeRedo();
        throw;
    }
    heldLog_ = log;
    heldOwner_ = owner;
}

void DiagramCommander::ReleaseHistory() {
    Actions::ActionLogger* log = std::exchange(heldLog_, nullptr);
    const auto owner = std::exchange(heldOwner_, {}).lock();
    // Gone with its project: nothing is left to resume.
    if (log == nullptr || owner == nullptr) return;
    log->ResumeRedo();
    log->ResumeUndo();
}

void DiagramCommander::FollowGraph() {
    // The block holds back the history of the graph shown now.
    if (BlocksEdit() && UndoLog(diagram_->Graph().get()).first != heldLog_) {
        ReleaseHistory();
        HoldHistory();
    }
    graphSubscriptions_.clear();
    if (Graphs::Graph* graph = diagram_->Graph().get()) {
        auto on = [this](Graphs::Graph::RangeEvent& event) {
            graphSubscriptions_.push_back(event.Subscribe(
                [this](Graphs::Graph&, const Graphs::NodeRangeEventArgs&) {
                    UpdateSelectionFlags();
                }));
        };
        on(graph->SelectedNodeRangeAdded());
        on(graph->SelectedNodeRangeRemoved());
        on(graph->NodeRangeAdded());
        on(graph->NodeRangeRemoved());
    }
    UpdateSelectionFlags();
}

void DiagramCommander::Set(bool& flag, bool value, const DiagramCommand& command) {
    if (flag == value) return;
    flag = value;
    command.Changed();
}

void DiagramCommander::UpdateSelectionFlags() {
    // Without a shown graph the operations would fail: the flags go off.
    Graphs::Graph* graph = diagram_->Graph().get();
    const bool editable = graph != nullptr && !BlocksEdit();
    const std::size_t selected = editable ? graph->SelectedNodes().Count() : 0;
    const bool any = editable && selected > 0;
    Set(canCut_, any, cut_);
    Set(canCopy_, any, copy_);
    Set(canDelete_, any, delete_);
    Set(canSelectAll_, editable && selected < graph->Nodes().Count(), selectAll_);
}

void DiagramCommander::UpdatePasteFlag() {
    Set(canPaste_, !BlocksEdit() && buffer_->Graph().Nodes().Count() > 0, paste_);
}

void DiagramCommander::Update() {
    UpdateSelectionFlags();
    UpdatePasteFlag();
}

void DiagramCommander::SuspendEdit() {
    ++suspension_;
    Update();
    if (suspension_ != 1) return;
    HoldHistory();
    blocksEditChanged_.Raise(*this);
}

EditSuspension::EditSuspension(DiagramCommander& commander)
    : commander_(&commander), life_(commander.Life()) {
    commander.SuspendEdit();
}

EditSuspension& EditSuspension::operator=(EditSuspension&& other) noexcept {
    if (this != &other) {
        Release();
        commander_ = std::exchange(other.commander_, nullptr);
        life_ = std::move(other.life_);
    }
    return *this;
}

void EditSuspension::Release() noexcept {
    DiagramCommander* commander = std::exchange(commander_, nullptr);
    if (commander == nullptr || life_.expired()) return;
    try {
        commander->ResumeEdit();
    } catch (const std::exception& e) {
        std::cerr << "EditSuspension: " << e.what() << "\n";
    }
}

void DiagramCommander::ResumeEdit() {
    if (suspension_ == 0) {
        // A count below zero would block editing for good.
        std::cerr << "DiagramCommander.ResumeEdit without a matching SuspendEdit; ignored\n";
        return;
    }
    --suspension_;
    Update();
    if (suspension_ != 0) return;
    ReleaseHistory();
    blocksEditChanged_.Raise(*this);
}

Graphs::Graph& DiagramCommander::ShownGraph() const {
    Graphs::Graph* graph = diagram_->Graph().get();
    if (graph == nullptr) throw Base::InvalidOperationException("Unset graph");
    return *graph;
}

void DiagramCommander::CopyToBuffer(Graphs::Graph& graph) {
    auto [copies, relations] =
        Graphs::CopyingManager::Copy(graph, graph.SelectedNodes().ToVector(),
                                     [](const Graphs::Node& n) { return n.IsSelected(); });
    Graphs::Graph& target = buffer_->Graph();
    const auto old = target.Nodes().ToVector();
    if (!old.empty()) target.Nodes().RemoveGraph(Shared(old));
    if (!copies.empty()) target.Nodes().AddGraph(copies, relations);
}

void DiagramCommander::CutSelection() {
    Graphs::Graph& graph = ShownGraph();
    CopyToBuffer(graph);
    graph.SelectedNodes().Delete();
    UpdatePasteFlag();
}

void DiagramCommander::CopySelection() {
    Graphs::Graph& graph = ShownGraph();
    CopyToBuffer(graph);
    UpdatePasteFlag();
}

Geometric::Point DiagramCommander::PasteOffset(Geometric::Point c, const Geometric::Rect& b) {
    const double dx = Base::RoundHalfEven((c.X - (b.X + b.Width / 2)) / 5) * 5;
    const double dy = Base::RoundHalfEven((c.Y - (b.Y + b.Height / 2)) / 5) * 5;
    // +0, never -0.
    return {dx + 0.0, dy + 0.0};
}

void DiagramCommander::MoveNodes(const Graphs::NodeRange& nodes, Geometric::Point offset) {
    std::vector<Geometric::IMovingTarget*> movers;
    for (const auto& n : nodes)
        if (IDiagramNode* d = IDiagramNode::Of(*n))
            if (auto* movable = dynamic_cast<Geometric::IMovable*>(&d->GeometricComponent()))
                movers.push_back(&movable->Mover());
    using Geometric::MovingPhase;
    for (auto* m : movers) m->SetPhase(MovingPhase::Init());
    for (auto* m : movers) {
        const Geometric::Point at = m->Location();
        m->SetLocation({at.X + offset.X, at.Y + offset.Y});
    }
    for (MovingPhase phase : {MovingPhase::Prepare(), MovingPhase::Update(), MovingPhase::Commit(),
                              MovingPhase::Zero()})
        for (auto* m : movers) m->SetPhase(phase);
}

void DiagramCommander::PasteBuffer() {
    Graphs::Graph& graph = ShownGraph();
    Graphs::Graph& source = buffer_->Graph();
    auto [copies, relations] = Graphs::CopyingManager::Copy(source, source.Nodes().ToVector(),
                                                            [](const Graphs::Node&) { return true; });
    if (copies.empty()) return;
    if (IDiagramPanel* panel = diagram_->DiagramPanelOrNull()) {
        const Geometric::Point offset = PasteOffset(
            panel->VisibleDiagramCenter(), buffer_->Diagram().DiagramBounding().Bounds());
        if (offset.X != 0 || offset.Y != 0) MoveNodes(copies, offset);
    }
    graph.Nodes().AddGraph(copies, relations);
    graph.SelectedNodes().Clear();
    graph.SelectedNodes().AddRange(copies);
}

void DiagramCommander::DeleteSelection() { ShownGraph().SelectedNodes().Delete(); }

void DiagramCommander::SelectAllNodes() { ShownGraph().Nodes().Select(); }

}  // namespace Corvanta::Diagrams::Controls
