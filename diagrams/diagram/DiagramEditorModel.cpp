#include "diagrams/diagram/DiagramEditorModel.h"

#include <cstdint>
#include <utility>

namespace Corvanta::Diagrams::Controls {

// What the editor keeps of a node under one key.
struct DiagramEditorModel::ShownBlock {
    explicit ShownBlock(DiagramEditorModel& owner) noexcept : editor(&owner) {}
    std::uint32_t handles = 0;
    Base::Subscription drawing;
    // Under the show key only: the node's two watches (Invalidated, then
    // Reallocated), ended together.
    Base::Subscription watches;
    // The editor that made the block; under the show key, when the node's
    // invalidation is watched directly, whom the watch reports to, so that
    // it reaches this block without a look-up in the node's tags.
    DiagramEditorModel* editor;
    IDiagramNode* node = nullptr;
    // Under the show key: a handle of the selection's block, once a redraw
    // has looked it up; the selection's tag holds it as long as the
    // selection is shown (a block that only this handle holds is stale).
    ShownBlock* selection = nullptr;

    ShownBlock(const ShownBlock&) = delete;
    ShownBlock& operator=(const ShownBlock&) = delete;
    ~ShownBlock() { SetSelection(nullptr); }
    void SetSelection(ShownBlock* block) noexcept {
        if (block != nullptr) ++block->handles;
        if (selection != nullptr && --selection->handles == 0) delete selection;
        selection = block;
    }
};

// A counted handle (copies share the block), small enough for std::any to
// keep in place.
class DiagramEditorModel::ShownTag {
public:
    using Block = ShownBlock;
    explicit ShownTag(Block& block) noexcept : block_(&block) { ++block_->handles; }
    ShownTag(const ShownTag& other) noexcept : block_(other.block_) { ++block_->handles; }
    ShownTag(ShownTag&& other) noexcept : block_(std::exchange(other.block_, nullptr)) {}
    ShownTag& operator=(const ShownTag&) = delete;
    ~ShownTag() {
        if (block_ != nullptr && --block_->handles == 0) delete block_;
    }
    Block& operator*() const noexcept { return *block_; }
    Block* operator->() const noexcept { return block_; }

private:
    Block* block_;
};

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
}

DiagramEditorModel::ShownBlock* DiagramEditorModel::BlockOf(IDiagramNode& node,
                                                            const void* key) {
    const DiagramComponent::EditorSlot& slot = node.DiagramComponent().editorSlot_;
    if (slot.key == key) return static_cast<ShownBlock*>(slot.block);
    auto& tags = node.GraphNode().Tags();
    const auto it = tags.find(key);
    if (it == tags.end()) return nullptr;
    const ShownTag* held = std::any_cast<ShownTag>(&it->second);
    return held == nullptr ? nullptr : &**held;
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

namespace {

// Showing a node takes long enough that the processor never reaches the next
// node's misses by itself, and the nodes of a large range lie all over
// memory: what showing reads of a node a few places ahead is asked for early
// (the node's interface, then its components, tags and id), so that those
// misses overlap the work on the nodes before it.
constexpr std::size_t IdAhead = 2;

void PrefetchAhead(const std::vector<IDiagramNode*>& nodes, std::size_t i) {
    IDiagramNode::PrefetchAhead(nodes, i);
    // A drawing names its node: the id's text (its node's line is in by now).
    if (i + IdAhead < nodes.size()) __builtin_prefetch(nodes[i + IdAhead]->GraphNode().Id().data());
}

// Connecting a node subscribes to its geometry's two events, whose handler
// blocks the diagram's own collection made a whole range ago.
void PrefetchEventsAhead(const std::vector<IDiagramNode*>& nodes, std::size_t i) {
    if (i + IdAhead >= nodes.size()) return;
    Graphs::GeometricComponent& geometry = nodes[i + IdAhead]->GeometricComponent();
    geometry.ZChanged().Prefetch();
    geometry.BoundsChanged().Prefetch();
}

}  // namespace

void DiagramEditorModel::OnAdded(const DiagramNodeRangeEventArgs& e) {
    const auto& nodes = e.Nodes();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        IDiagramNode* n = nodes[i];
        PrefetchAhead(nodes, i);
        PrefetchEventsAhead(nodes, i);
        Show(*n);
        connecting_.Add(n->GeometricComponent());
        ShownBlock* shown = BlockOf(*n, &showKey_);
        if (shown == nullptr) continue;  // a drawing that took its tag away again
        // Directly watched where no other editor shows the node (no handler
        // block in the node's events), else through the events.
        Controls::DiagramComponent& drawing = n->DiagramComponent();
        Graphs::GeometricComponent& geometry = n->GeometricComponent();
        ShownBlock& block = *shown;
        block.node = n;
        const bool invalidatedDirect =
            drawing.WatchInvalidated({&DiagramEditorModel::WatchedInvalidated, &block});
        const bool reallocatedDirect =
            geometry.WatchReallocated({&DiagramEditorModel::WatchedReallocated, &drawing});
        if (invalidatedDirect && reallocatedDirect) {
            shown->watches = Base::Subscription([&drawing, &geometry] {
                (void)drawing.WatchInvalidated({});
                (void)geometry.WatchReallocated({});
            });
            continue;
        }
        Base::Subscription invalidated =
            invalidatedDirect
                ? Base::Subscription([&drawing] { (void)drawing.WatchInvalidated({}); })
                : drawing.Invalidated().Subscribe(
                      [this, n](DiagramComponent&, const DiagramEventArgs&) { OnInvalidated(*n); });
        Base::Subscription reallocated =
            reallocatedDirect
                ? Base::Subscription([&geometry] { (void)geometry.WatchReallocated({}); })
                : geometry.Reallocated().Subscribe(
                      [n](Graphs::GeometricComponent&, Graphs::AllocateEventArgs&) {
                          n->DiagramComponent().Invalidate();
                      });
        shown->watches = Base::Subscription(
            [invalidated = std::move(invalidated), reallocated = std::move(reallocated)]() mutable {
                invalidated.Dispose();
                reallocated.Dispose();
            });
    }
}

// The block's watches end before the block goes, so it is alive here.
void DiagramEditorModel::WatchedInvalidated(void* block, Graphs::Component&) {
    ShownBlock& b = *static_cast<ShownBlock*>(block);
    b.editor->OnShownInvalidated(b);
}

void DiagramEditorModel::WatchedReallocated(void* drawing, Graphs::Component&) {
    static_cast<DiagramComponent*>(drawing)->Invalidate();
}

void DiagramEditorModel::OnRemoved(const DiagramNodeRangeEventArgs& e) {
    for (IDiagramNode* n : e.Nodes()) {
        if (ShownBlock* shown = BlockOf(*n, &showKey_)) shown->watches.Dispose();
        connecting_.Remove(n->GeometricComponent());
        Hide(*n);
    }
}

void DiagramEditorModel::OnInvalidated(IDiagramNode& node) {
    Redraw(node, false);
    if (node.GraphNode().IsSelected()) Redraw(node, true);
}

namespace {

// The node's drawing, or its selection's.
Renderable RenderOf(IDiagramNode& node, bool selection) {
    return selection ? node.DiagramComponent().RenderSelection() : node.DiagramComponent().Render();
}

}  // namespace

void DiagramEditorModel::OnShownInvalidated(ShownBlock& block) {
    const ShownTag hold(block);  // also when the node's rendering hides it
    IDiagramNode& node = *block.node;
    RedrawIn(hold, node, false);
    if (!node.GraphNode().IsSelected()) return;
    if (block.selection == nullptr || block.selection->handles < 2) {
        ShownBlock* held = BlockOf(node, &selectionKey_);
        if (held == nullptr) {
            block.SetSelection(nullptr);
            Redraw(node, true);
            return;
        }
        block.SetSelection(held);
    }
    RedrawIn(ShownTag(*block.selection), node, true);
}

void DiagramEditorModel::Redraw(IDiagramNode& node, bool selection) {
    const void* key = selection ? &selectionKey_ : &showKey_;
    if (ShownBlock* held = BlockOf(node, key)) {
        RedrawIn(ShownTag(*held), node, selection);
        return;
    }
    HideUnder(key, node);
    ShowUnder(key, node, RenderOf(node, selection));
}

// Every commit of a drag redraws every moved node: the tag's entry stays
// and its block is reused, with the watches it holds.  The handle keeps
// the block while the node renders: a node hidden meanwhile lets its new
// drawing go with the block.
void DiagramEditorModel::RedrawIn(const ShownTag& shown, IDiagramNode& node, bool selection) {
    shown->drawing.Dispose();
    const Renderable renderable = RenderOf(node, selection);
    shown->drawing = renderable.Show(content_.BasicContent());
}

void DiagramEditorModel::ShowUnder(const void* key, IDiagramNode& node,
                                   const Renderable& renderable) {
    HideUnder(key, node);
    ShownBlock& block = *new ShownBlock(*this);
    ShownTag shown(block);
    block.drawing = renderable.Show(content_.BasicContent());
    DiagramComponent::EditorSlot& slot = node.DiagramComponent().editorSlot_;
    if (key == &showKey_ && slot.key == nullptr) {
        ++block.handles;  // the slot's, given back by HideUnder
        slot = {key, &block};
        return;
    }
    node.GraphNode().Tags().insert_or_assign(key, std::move(shown));
}

void DiagramEditorModel::HideUnder(const void* key, IDiagramNode& node) {
    DiagramComponent::EditorSlot& slot = node.DiagramComponent().editorSlot_;
    if (slot.key == key) {
        const ShownTag shown(*static_cast<ShownBlock*>(slot.block));
        slot = {};
        --shown->handles;  // the slot's: the block lives on while its drawing goes
        shown->drawing.Dispose();
        return;
    }
    auto& tags = node.GraphNode().Tags();
    auto it = tags.find(key);
    if (it == tags.end()) return;
    const ShownTag* held = std::any_cast<ShownTag>(&it->second);
    if (held == nullptr) {
        tags.erase(it);
        return;
    }
    const ShownTag shown = *held;
    tags.erase(it);
    shown->drawing.Dispose();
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
    return node.DiagramComponent().editorSlot_.key == &showKey_ ||
           node.GraphNode().Tags().contains(&showKey_);
}
bool DiagramEditorModel::IsSelectionShown(IDiagramNode& node) const {
    return node.GraphNode().Tags().contains(&selectionKey_);
}

}  // namespace Corvanta::Diagrams::Controls
