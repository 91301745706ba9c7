#include "diagrams/diagram/DiagramEditorModel.h"

namespace Corvanta::Diagrams::Controls {

DiagramEditorModel::DiagramEditorModel() : DiagramEditorModel(DiagramBuffer::Instance()) {}

DiagramEditorModel::DiagramEditorModel(DiagramBuffer& buffer)
    : paged_(collections_.Bounding),
      diagram_([this]() -> IDiagramPanel* { return panel_.get(); }, collections_),
      panel_(std::make_shared<DiagramPanelModel>(diagram_, content_, view_, paged_)),
      connecting_(std::make_unique<Geometric::BinaryGeometricCollection>()),
      commander_(diagram_, buffer) {
    Wire();
}

DiagramEditorModel::~DiagramEditorModel() {
    panel_->SetCommander(nullptr);
    diagram_.SetGraph(nullptr);
    own_.clear();
    watches_.clear();
}

void DiagramEditorModel::Wire() {
    panel_->SetCommander(&commander_);
    own_.push_back(paged_.PageLayoutChanged().Subscribe(
        [this](Printing::PagedBounding&) { pageLayoutChanged_.Raise(*this); }));
    auto added = [this](Controls::Diagram&, const DiagramNodeRangeEventArgs& e) { OnAdded(e); };
    auto removed = [this](Controls::Diagram&, const DiagramNodeRangeEventArgs& e) {
        OnRemoved(e);
    };
    own_.push_back(diagram_.NodeRangeAdded().Subscribe(added));
    own_.push_back(diagram_.PrototypeRangeAdded().Subscribe(added));
    own_.push_back(diagram_.NodeRangeRemoved().Subscribe(removed));
    own_.push_back(diagram_.PrototypeRangeRemoved().Subscribe(removed));
    own_.push_back(diagram_.SelectedNodeRangeAdded().Subscribe(
        [this](Controls::Diagram&, const DiagramNodeRangeEventArgs& e) {
            for (IDiagramNode* n : e.Nodes()) ShowSelection(*n);
        }));
    own_.push_back(diagram_.SelectedNodeRangeRemoved().Subscribe(
        [this](Controls::Diagram&, const DiagramNodeRangeEventArgs& e) {
            for (IDiagramNode* n : e.Nodes()) HideSelection(*n);
        }));
}

void DiagramEditorModel::OnAdded(const DiagramNodeRangeEventArgs& e) {
    watches_.reserve(watches_.size() + e.Nodes().size());
    for (IDiagramNode* n : e.Nodes()) {
        Show(*n);
        connecting_.Add(n->GeometricComponent());
        Watch& w = watches_[n];
        w.invalidated = n->DiagramComponent().Invalidated().Subscribe(
            [this, n](DiagramComponent&, const DiagramEventArgs&) { OnInvalidated(*n); });
        w.reallocated = n->GeometricComponent().Reallocated().Subscribe(
            [n](Graphs::GeometricComponent&, Graphs::AllocateEventArgs&) {
                n->DiagramComponent().Invalidate();
            });
    }
}

void DiagramEditorModel::OnRemoved(const DiagramNodeRangeEventArgs& e) {
    for (IDiagramNode* n : e.Nodes()) {
        if (auto it = watches_.find(n); it != watches_.end()) {
            it->second.invalidated.Dispose();
            it->second.reallocated.Dispose();
            watches_.erase(it);
        }
        connecting_.Remove(n->GeometricComponent());
        Hide(*n);
    }
}

void DiagramEditorModel::OnInvalidated(IDiagramNode& node) {
    Redraw(node, false);
    if (node.GraphNode().IsSelected()) Redraw(node, true);
}

// Every commit of a drag redraws every moved node, so the tag's entry is
// taken out and put back (no allocation) and its subscription object is
// reused while nobody else holds it.  The entry is absent while the old
// drawing goes and the new one is made, as with HideUnder and ShowUnder.
void DiagramEditorModel::Redraw(IDiagramNode& node, bool selection) {
    const void* key = selection ? &selectionKey_ : &showKey_;
    auto render = [&node, selection] {
        return selection ? node.DiagramComponent().RenderSelection()
                         : node.DiagramComponent().Render();
    };
    auto& tags = node.GraphNode().Tags();
    auto it = tags.find(key);
    const auto* held =
        it == tags.end() ? nullptr : std::any_cast<std::shared_ptr<Base::Subscription>>(&it->second);
    if (held == nullptr || !*held) {
        HideUnder(key, node);
        ShowUnder(key, node, render());
        return;
    }
    auto entry = tags.extract(it);  // the node handle keeps the entry where held points
    std::shared_ptr<Base::Subscription> shown = *held;
    shown->Dispose();
    const Renderable renderable = render();
    Base::Subscription drawn = renderable.Show(content_.BasicContent());
    if (shown.use_count() == 2) {  // the entry's and this one
        *shown = std::move(drawn);
        tags.insert(std::move(entry));
    } else {
        entry = {};
        tags[key] = std::make_shared<Base::Subscription>(std::move(drawn));
    }
}

void DiagramEditorModel::ShowUnder(const void* key, IDiagramNode& node,
                                   const Renderable& renderable) {
    HideUnder(key, node);
    auto shown = std::make_shared<Base::Subscription>(renderable.Show(content_.BasicContent()));
    node.GraphNode().Tags()[key] = std::move(shown);
}

void DiagramEditorModel::HideUnder(const void* key, IDiagramNode& node) {
    auto& tags = node.GraphNode().Tags();
    auto it = tags.find(key);
    if (it == tags.end()) return;
    auto shown = std::any_cast<std::shared_ptr<Base::Subscription>>(it->second);
    tags.erase(it);
    if (shown) shown->Dispose();
}

void DiagramEditorModel::Show(IDiagramNode& node) {
    ShowUnder(&showKey_, node, node.DiagramComponent().Render());
}
void DiagramEditorModel::Hide(IDiagramNode& node) { HideUnder(&showKey_, node); }
void DiagramEditorModel::ShowSelection(IDiagramNode& node) {
    ShowUnder(&selectionKey_, node, node.DiagramComponent().RenderSelection());
}
void DiagramEditorModel::HideSelection(IDiagramNode& node) { HideUnder(&selectionKey_, node); }

bool DiagramEditorModel::IsShown(IDiagramNode& node) const {
    return node.GraphNode().Tags().contains(&showKey_);
}
bool DiagramEditorModel::IsSelectionShown(IDiagramNode& node) const {
    return node.GraphNode().Tags().contains(&selectionKey_);
}

}  // namespace Corvanta::Diagrams::Controls
