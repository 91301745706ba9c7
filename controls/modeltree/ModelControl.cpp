/*
 * Mirrors a tree of name adapters as a tree of model nodes and keeps the selection and numbering
 * of the displayed tree. The navigator makes an adapter's node in Initiate or InitiateRange,
 * stores it in the adapter's context under its own address, and places it among the parent's
 * ContentNodes in Activate or ActivateRange; Deactivate takes it out and Release disposes of it.
 * The control shows the navigator's entry node under its root, and nested update counts put off
 * renumbering until the last one ends.
 */
#include "controls/modeltree/ModelControl.h"

#include <algorithm>
#include <any>

#include "controls/modeltree/ModelLines.h"

namespace Corvanta::ModelTree {

using Names::INamed;
using Names::Adapters::Adapter;
using Names::Adapters::AdapterRange;
using Names::Adapters::AdapterServer;

// ---- ModelNavigator ----

ModelNavigator::~ModelNavigator() {
    // The adapters may outlive the navigator; their contexts must not keep
    // nodes under a key that is gone.
    if (AdapterServer* server = GetAdapterServer(); server && server->IsActive() && server->Entry()) {
        std::vector<Adapter*> stack{&server->Root()};
        while (!stack.empty()) {
            Adapter* adapter = stack.back();
            stack.pop_back();
            adapter->Context().erase(this);
            for (const auto& child : adapter->Subadapters()) stack.push_back(child.get());
        }
    }
}

// A null node or a value of another type counts as not found. The result points into the adapter's
// context, so it holds only until that entry is replaced or erased; NodeOf gives a copy that
// lasts.
const ModelNodePtr* ModelNavigator::Find(Adapter& adapter) const {
    auto& context = adapter.Context();
    auto it = context.find(this);
    if (it == context.end()) return nullptr;
    auto* node = std::any_cast<ModelNodePtr>(&it->second);
    return node && *node ? node : nullptr;
}

ModelNodePtr ModelNavigator::NodeOf(Adapter& adapter) const {
    const ModelNodePtr* node = Find(adapter);
    return node ? *node : nullptr;
}

ModelNode* ModelNavigator::GetNodeByTarget(INamed* target) const {
    if (!target) return nullptr;
    Adapter* adapter = Adapter::ToAdapter(GetAdapterServer(), target);
    const ModelNodePtr* node = adapter ? Find(*adapter) : nullptr;
    return node ? node->get() : nullptr;
}

void ModelNavigator::OnEntryChanging() {
    AdapterNavigator::OnEntryChanging();
    entry_.reset();
}

void ModelNavigator::OnEntryChanged() {
    AdapterServer* server = GetAdapterServer();
    // Set before the base call, so that whatever the base sets off already finds the new entry
    // node. Without an active server and entry it stays null.
    if (server && server->IsActive() && server->Entry()) entry_ = NodeOf(server->Root());
    AdapterNavigator::OnEntryChanged();
}

ModelNodePtr ModelNavigator::Create(Adapter& adapter) {
    INamed* named = adapter.Named();
    // The object's own node comes first; a source that returns null falls through to the cases
    // below.
    if (auto* source = dynamic_cast<IModelNodeSource*>(named))
        if (ModelNodePtr node = source->GetModelNode()) return node;
    if (auto* space = dynamic_cast<Names::INameSpace*>(named))
        return Make<SectionModelNode>(static_cast<INamed*>(space), "module");
    return Make<NamedModelNode>(named);
}

void ModelNavigator::Initiate(Adapter& adapter) {
    made_.clear();
    adapter.Context()[this] = Create(adapter);
}

void ModelNavigator::InitiateRange(Adapter& parent, const AdapterRange& range) {
    // A range made again replaces what was recorded for it.
    std::erase_if(made_, [&](const MadeRange& m) { return m.Parent == &parent; });
    MadeRange made{&parent, {}};
    made.Nodes.reserve(range.size());
    for (const auto& a : range) {
        ModelNodePtr node = Create(*a);
        // The record keeps a raw pointer, read before the next line moves ownership into the
        // context.
        made.Nodes.emplace_back(a.get(), node.get());
        a->Context()[this] = std::move(node);
    }
    made_.push_back(std::move(made));
}

void ModelNavigator::Release(Adapter& adapter) {
    // The records hold raw node pointers, which could dangle once a node is released, so all of
    // them go.
    made_.clear();
    // This copy keeps the node alive after its context entry is erased, so that it can still be
    // disposed of.
    ModelNodePtr node = NodeOf(adapter);
    adapter.Context().erase(this);
    if (node) node->Dispose();
    if (node == entry_) entry_.reset();
}

void ModelNavigator::ReleaseRange(Adapter&, const AdapterRange& range) {
    for (const auto& a : range) Release(*a);
}

namespace {

// Defers the renumbering of the control of a node, if it has one, until the
// bracket closes.
class UpdateBracket {
public:
    explicit UpdateBracket(const ModelNode& node) : control_(node.GetModelControl()) {
        if (control_) control_->IncrementUpdate();
    }
    UpdateBracket(const UpdateBracket&) = delete;
    UpdateBracket& operator=(const UpdateBracket&) = delete;
    ~UpdateBracket() {
        if (control_) control_->EndUpdate();
    }

private:
    ModelControl* control_;
};

bool ByIndex(const Names::Adapters::AdapterPtr& a, const Names::Adapters::AdapterPtr& b) {
    return a->Index() < b->Index();
}

}  // namespace

// Gives both the node and its parent's collection, or neither. The collection belongs to the
// parent node, which the parent's context keeps alive.
ModelNavigator::Placed ModelNavigator::PlacedOf(Adapter& adapter) const {
    Adapter* parent = adapter.Parent();
    if (!parent) return {};
    ModelNodePtr node = NodeOf(adapter);
    ModelNodePtr parentNode = NodeOf(*parent);
    if (!node || !parentNode) return {};
    return {std::move(node), &parentNode->ContentNodes()};
}

void ModelNavigator::Activate(Adapter& adapter) {
    auto [node, nodes] = PlacedOf(adapter);
    // An index past the end is drawn in: index 5 among 3 nodes inserts at 3.
    if (node) nodes->Insert(std::clamp(adapter.Index(), 0, nodes->Count()), node);
}

void ModelNavigator::ActivateRange(Adapter& parent, const AdapterRange& range) {
    // The nodes made for this very range, if nothing has changed since.
    MadeRange made{nullptr, {}};
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
        if (it->Parent != &parent) continue;
        if (it->Nodes.size() == range.size() &&
            std::equal(range.begin(), range.end(), it->Nodes.begin(),
                       [](const Names::Adapters::AdapterPtr& a, const auto& m) { return a.get() == m.first; }))
            made = std::move(*it);
        // Erases the record that the reverse iterator stands on, matched or not, so it serves one
        // activation at most.
        made_.erase(std::next(it).base());
        break;
    }
    const ModelNodePtr* parentNode = Find(parent);
    if (!parentNode || range.empty()) return;
    ModelNodeCollection& nodes = (*parentNode)->ContentNodes();
    // Room for the whole range at once: 10 nodes with 5 to come ask for at least 15, and a larger
    // capacity stays.
    nodes.SetCapacity(std::max(nodes.Capacity(), nodes.Count() + static_cast<int>(range.size())));
    const bool ascending = std::is_sorted(range.begin(), range.end(), ByIndex);
    if (made.Parent && ascending) {
        UpdateBracket bracket(**parentNode);
        for (std::size_t i = 0; i < range.size(); ++i)
            if (ModelNode* node = made.Nodes[i].second)
                nodes.Insert(std::clamp(range[i]->Index(), 0, nodes.Count()), node->shared_from_this());
        return;
    }
    // In ascending index, so that every index is already reachable.
    const AdapterRange* ordered = &range;
    // Indexes 2, 1, 0 put into an empty collection in that order would end as 0, 2, 1, because 2
    // is drawn in to 0 and 1 then lands behind it.
    AdapterRange sorted;
    if (!ascending) {
        sorted = range;
        std::sort(sorted.begin(), sorted.end(), ByIndex);
        ordered = &sorted;
    }
    UpdateBracket bracket(**parentNode);
    for (const auto& a : *ordered)
        if (const ModelNodePtr* node = Find(*a)) nodes.Insert(std::clamp(a->Index(), 0, nodes.Count()), *node);
}

void ModelNavigator::Deactivate(Adapter& adapter) {
    auto [node, nodes] = PlacedOf(adapter);
    if (!node) return;
    // The position is looked up by node, not taken from the adapter's index, and a node that is
    // not in the collection is left alone.
    if (const int position = nodes->IndexOf(*node); position >= 0) nodes->RemoveAt(position);
}

void ModelNavigator::DeactivateRange(Adapter& parent, const AdapterRange& range) {
    ModelNodePtr parentNode = NodeOf(parent);
    if (!parentNode || range.empty()) return;
    ModelNodeCollection& nodes = parentNode->ContentNodes();
    UpdateBracket bracket(*parentNode);
    for (const auto& a : range)
        if (ModelNodePtr node = NodeOf(*a))
            if (const int position = nodes.IndexOf(*node); position >= 0) nodes.RemoveAt(position);
}

void ModelNavigator::ReIndex(Adapter& adapter, int oldIndex, int newIndex) {
    Adapter* parent = adapter.Parent();
    if (!parent) return;
    ModelNodePtr parentNode = NodeOf(*parent);
    if (!parentNode) return;
    ModelNodeCollection& nodes = parentNode->ContentNodes();
    // The node is already in the collection, so the new index must be below the count as well;
    // there is no place past the end as there is for an insert.
    if (oldIndex < 0 || oldIndex >= nodes.Count() || newIndex < 0 || newIndex >= nodes.Count()) return;
    nodes.ReIndex(oldIndex, newIndex);
}

// ---- ModelControl ----

ModelControl::ModelControl() : root_(std::make_shared<MultipleModelNode>()) {}

ModelControl::~ModelControl() {
    // Detached while root_ still exists, because the entry handlers use it. The selection's
    // subscription goes before the root loses its control, or that change could call
    // SetSelectedNode during destruction.
    if (navigator_) navigator_->SetAdapterServer(nullptr);
    selectedDetached_.Dispose();
    selected_.reset();
    if (root_) root_->SetModelControl(nullptr);
}

void ModelControl::Initialize() {
    root_->SetModelControl(this);
    navigator_ = CreateNavigator();
    entryChanging_ = navigator_->EntryChanging([this](void*) {
        if (root_->Children().Count() > 0) root_->Children().Clear();
    });
    entryChanged_ = navigator_->EntryChanged([this](void*) {
        if (const ModelNodePtr& entry = navigator_->EntryNodePtr()) root_->Children().Add(entry);
    });
}

std::unique_ptr<ModelNavigator> ModelControl::CreateNavigator() {
    return std::make_unique<ModelNavigator>();
}

void ModelControl::SetSelectedNode(ModelNode* node) {
    if (node == selected_.get()) return;
    // The move leaves selected_ null, so code called by the old node's notifications finds no
    // selection. The old node and its ancestors hear of the change before the new ones do.
    if (ModelNodePtr old = std::move(selected_)) {
        selectedDetached_.Dispose();
        if (old->IsSelected()) old->SetIsSelected(false);
        old->Invalidate();
        ModelNodeSelectionEventArgs e{old.get()};
        for (ModelNode* n = old.get(); n; n = n->Parent()) n->OnHierarchicalNodeSelectedChanged(e);
    }
    if (node) {
        selected_ = node->shared_from_this();
        // A selected node whose control changes, as when it leaves the tree, gives up the
        // selection.
        selectedDetached_ = node->ModelControlChanged().Subscribe([this](ModelNode&) { SetSelectedNode(nullptr); });
        // selected_ is already this node, so a call back into SetSelectedNode with it returns at
        // once.
        node->SetIsSelected(true);
        node->Invalidate();
        ModelNodeSelectionEventArgs e{node};
        for (ModelNode* n = node; n; n = n->Parent()) n->OnHierarchicalNodeSelectedChanged(e);
    }
    NotifyDisplayChanged();
    selectedChanged_.Raise(*this);
}

void ModelControl::EndUpdate() {
    // An end without a matching begin is ignored, so the count stays at zero or above. With two
    // brackets nested it goes 1, 2, 1, 0 and renumbers only at 0.
    if (updateCount_ <= 0) return;
    if (--updateCount_ == 0) RunRenumbering();
}

void ModelControl::RunRenumbering() {
    // A negative position means that nothing is stale, and then the run is not counted either.
    if (root_->StalePosition() < 0) return;
    ++renumberings_;
    root_->OnUpdated();
}

void ModelControl::NotifyDisplayChanged() {
    // Raised before the event, so that handlers read the new version.
    ++displayVersion_;
    displayChanged_.Raise(*this);
}

}  // namespace Corvanta::ModelTree
