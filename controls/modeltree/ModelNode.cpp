#include "controls/modeltree/ModelNode.h"

#include <algorithm>
#include <utility>

#include "basis/base/Errors.h"
#include "controls/modeltree/ModelControl.h"

namespace Corvanta::ModelTree {

namespace {

[[noreturn]] void OutOfRange() {
    throw Base::ArgumentOutOfRangeException(
        "Index was out of range. Must be non-negative and less than the size of the collection.");
}

[[noreturn]] void NoChildren() {
    throw Base::ArgumentException("A one-line node has no children.");
}

[[noreturn]] void NoInsertion() {
    throw Base::NotSupportedException("A one-line node takes no children.");
}

// A walk over a subtree holds plain pointers: copying a shared pointer per
// node costs an atomic operation on a line that, in a large tree, is not in
// the caches yet, and such operations do not overlap.  A node that a hook
// removes from its parent meanwhile is kept here until the outermost walk
// ends, so that no pointer on a walk's stack dangles.
struct WalkKeeper {
    int depth = 0;
    std::vector<ModelNodePtr> kept;
};

WalkKeeper& Keeper() {
    thread_local WalkKeeper keeper;
    return keeper;
}

class WalkScope {
public:
    WalkScope() { ++Keeper().depth; }
    WalkScope(const WalkScope&) = delete;
    WalkScope& operator=(const WalkScope&) = delete;
    ~WalkScope() {
        WalkKeeper& keeper = Keeper();
        if (--keeper.depth > 0 || keeper.kept.empty()) return;
        // Released only now, and outside the keeper: a node's destructor
        // may start a walk of its own.
        std::vector<ModelNodePtr> released = std::move(keeper.kept);
        keeper.kept.clear();
    }
};

// A node removed while a walk may still hold it.
void KeepWhileWalking(ModelNodePtr& node) {
    WalkKeeper& keeper = Keeper();
    if (keeper.depth > 0) keeper.kept.push_back(std::move(node));
}

}  // namespace

// ---- ModelNodeCollection ----

void ModelNodeCollection::SetCapacity(int capacity) {
    if (capacity <= Capacity()) return;
    order_.reserve(static_cast<std::size_t>(capacity));
    slots_.reserve(static_cast<std::size_t>(capacity));
}

void ModelNodeCollection::CopyTo(std::vector<ModelNodePtr>& target) const {
    target.insert(target.end(), begin(), end());
}

int ModelNodeCollection::AcquireSlot(ModelNodePtr node) {
    if (free_ >= 0) {
        const int slot = free_;
        Slot& s = slots_[static_cast<std::size_t>(slot)];
        free_ = s.Index;
        s = Slot{std::move(node), -1, false};
        return slot;
    }
    // Grown as the positions grow, so that a reserved capacity serves both.
    if (slots_.size() == slots_.capacity()) slots_.reserve(std::max(order_.capacity(), 2 * slots_.size()));
    slots_.push_back(Slot{std::move(node), -1, false});
    return static_cast<int>(slots_.size() - 1);
}

void ModelNodeCollection::ReleaseSlot(int slot) noexcept {
    Slot& s = slots_[static_cast<std::size_t>(slot)];
    s.Node.reset();
    s.Index = free_;
    s.Stale = false;
    free_ = slot;
}

// ---- ModelNode ----

void ModelNode::SetModelControl(ModelControl* control) {
    if (control == control_) return;
    // Parents first; a child is visited only while it still hangs below the
    // node it was found under, since a hook may rebuild its own children.
    const ModelNodePtr self = shared_from_this();
    const WalkScope scope;
    std::vector<std::pair<ModelNode*, MultipleModelNode*>> stack;
    stack.emplace_back(this, nullptr);
    while (!stack.empty()) {
        const auto [node, from] = stack.back();
        stack.pop_back();
        if (from && (node->parent_ != from || from->control_ != control)) continue;
        if (node->control_ != control) {
            node->OnModelControlChanging();
            node->control_ = control;
            node->OnModelControlChanged();
        }
        if (MultipleModelNode* multiple = node->AsMultiple()) {
            const auto children = multiple->Children().Items();
            for (auto it = children.rbegin(); it != children.rend(); ++it) stack.emplace_back(it->get(), multiple);
        }
    }
}

void ModelNode::NotifyDisplayChanged() const {
    if (control_) control_->NotifyDisplayChanged();
}

// ---- SingleModelNode ----

const ModelNodePtr& SingleModelNode::SubCollection::Item(int) const { NoChildren(); }
int SingleModelNode::SubCollection::Add(ModelNodePtr) { NoInsertion(); }
void SingleModelNode::SubCollection::Insert(int, ModelNodePtr) { NoInsertion(); }
void SingleModelNode::SubCollection::RemoveAt(int) { NoChildren(); }
void SingleModelNode::SubCollection::ReIndex(int, int) { NoChildren(); }

ModelNodeCollection& SingleModelNode::ContentNodes() {
    // One empty collection serves every line.
    static SubCollection shared;
    return shared;
}

// ---- MultipleModelNode::SubCollection ----

int MultipleModelNode::SubCollection::IndexOf(const ModelNode& node) const {
    if (node.parent_ != &owner_) return -1;
    // A child's slot names it here: the positions are searched for the
    // number, without reading any child.
    const int slot = node.place_;
    const int cached = slots_[static_cast<std::size_t>(slot)].Index;
    if (cached >= 0 && cached < Count() && order_[static_cast<std::size_t>(cached)] == slot) return cached;
    const auto found = std::find(order_.begin(), order_.end(), slot);
    return found == order_.end() ? -1 : static_cast<int>(found - order_.begin());
}

const ModelNodePtr& MultipleModelNode::SubCollection::Item(int position) const {
    if (position < 0 || position >= Count()) OutOfRange();
    return slots_[static_cast<std::size_t>(order_[static_cast<std::size_t>(position)])].Node;
}

int MultipleModelNode::SubCollection::Add(ModelNodePtr node) {
    const int position = Count();
    Insert(position, std::move(node));
    return position;
}

void MultipleModelNode::SubCollection::Insert(int position, ModelNodePtr node) {
    if (!node) throw Base::ArgumentNullException("Value cannot be null. (Parameter 'node')");
    if (position < 0 || position > Count()) OutOfRange();
    ModelNode& added = *node;
    const int slot = AcquireSlot(std::move(node));
    try {
        order_.insert(order_.begin() + position, slot);
    } catch (...) {
        ReleaseSlot(slot);
        throw;
    }
    owner_.OnNodeAdded(added, position);
}

void MultipleModelNode::SubCollection::RemoveAt(int position) {
    if (position < 0 || position >= Count()) OutOfRange();
    const int slot = order_[static_cast<std::size_t>(position)];
    ModelNodePtr node = std::move(slots_[static_cast<std::size_t>(slot)].Node);
    order_.erase(order_.begin() + position);
    // The slot stays the node's until it has left: its hooks may still ask
    // for its Index.
    owner_.OnNodeRemoved(*node, position);
    ReleaseSlot(slot);
    KeepWhileWalking(node);
}

void MultipleModelNode::SubCollection::Clear() {
    owner_.BeginUpdate();
    // From the end, so that no remaining child moves.
    for (int i = Count() - 1; i >= 0; --i) RemoveAt(i);
    owner_.EndUpdate();
}

void MultipleModelNode::SubCollection::ReIndex(int from, int to) {
    if (from < 0 || from >= Count() || to < 0 || to >= Count()) OutOfRange();
    if (from == to) return;
    const int slot = order_[static_cast<std::size_t>(from)];
    const ModelNodePtr node = slots_[static_cast<std::size_t>(slot)].Node;
    if (from < to)
        std::move(order_.begin() + from + 1, order_.begin() + to + 1, order_.begin() + from);
    else
        std::move_backward(order_.begin() + to, order_.begin() + from, order_.begin() + from + 1);
    order_[static_cast<std::size_t>(to)] = slot;
    slots_[static_cast<std::size_t>(slot)].Index = to;
    owner_.BeginUpdate();
    owner_.OnNodeReIndexed(*node, from, to);
    owner_.EndUpdate();
}

// ---- MultipleModelNode ----

MultipleModelNode::MultipleModelNode(int capacity) : children_(*this) {
    multiple_ = true;
    children_.SetCapacity(capacity);
}

void MultipleModelNode::TakeChildren(std::vector<ModelNodePtr>& into) {
    for (const int slot : children_.order_) {
        ModelNodeCollection::Slot& s = children_.slots_[static_cast<std::size_t>(slot)];
        // The child keeps the Index it had, since its slot goes away.
        if (s.Node->parent_ == this) {
            s.Node->parent_ = nullptr;
            s.Node->place_ = s.Index;
        }
        into.push_back(std::move(s.Node));
    }
    children_.order_.clear();
    children_.slots_.clear();
    children_.free_ = -1;
}

MultipleModelNode::~MultipleModelNode() {
    if (children_.order_.empty()) return;
    // Children that only this subtree holds are taken apart level by level
    // here, instead of each destructor destroying its own children.
    std::vector<ModelNodePtr> pending;
    pending.reserve(children_.order_.size());
    TakeChildren(pending);
    while (!pending.empty()) {
        ModelNodePtr node = std::move(pending.back());
        pending.pop_back();
        if (node.use_count() == 1)
            if (MultipleModelNode* multiple = node->AsMultiple(); multiple && !multiple->children_.order_.empty())
                multiple->TakeChildren(pending);
    }
}

void MultipleModelNode::BeginUpdate() {
    if (ModelControl* control = GetModelControl()) control->IncrementUpdate();
}

void MultipleModelNode::EndUpdate() {
    if (ModelControl* control = GetModelControl()) control->EndUpdate();
}

void MultipleModelNode::SetForeground(Argb brush) {
    foreground_ = brush;
    for (const auto& child : children_) child->SetForeground(brush);
}

void MultipleModelNode::OnNodeAdded(ModelNode& node, int position) {
    const int slot = children_.order_[static_cast<std::size_t>(position)];
    ModelNodeCollection::Slot& placed = children_.slots_[static_cast<std::size_t>(slot)];
    placed.Index = position;
    const MultipleModelNode* multiple = node.AsMultiple();
    placed.Stale = multiple && multiple->stale_ >= 0;
    node.place_ = slot;
    node.parent_ = this;
    // A body rebuilt inside a gray block stays gray.
    if (foreground_) node.SetForeground(*foreground_);
    node.SetModelControl(GetModelControl());
    if (node.IsSelected() && GetModelControl()) GetModelControl()->SetSelectedNode(&node);
    // A node added last moves no sibling and already has its position, so
    // nothing turns stale unless the node brings stale positions of its own:
    // a tree built by appending is never walked again to renumber it.
    if (position + 1 < children_.Count() || (multiple && multiple->stale_ >= 0)) UpdateIndex(position);
    NotifyDisplayChanged();
}

void MultipleModelNode::OnNodeRemoved(ModelNode& node, int position) {
    // Detached while it still knows its parent, so that a selection inside
    // it unshades the blocks around it.
    node.SetModelControl(nullptr);
    node.parent_ = nullptr;
    node.place_ = -1;
    UpdateIndex(position);
    NotifyDisplayChanged();
}

void MultipleModelNode::OnNodeReIndexed(ModelNode&, int from, int to) {
    UpdateIndex(from);
    UpdateIndex(to);
    NotifyDisplayChanged();
}

void MultipleModelNode::UpdateIndex(int position) {
    // Up the ancestors with a loop: a node that turns stale records its own
    // position as stale in its parent.
    MultipleModelNode* node = this;
    int at = position;
    while (node) {
        if (node->stale_ >= 0) {
            node->stale_ = std::min(node->stale_, at);
            break;
        }
        node->stale_ = at;
        MultipleModelNode* parent = node->parent_;
        if (!parent) break;
        at = parent->children_.IndexOf(*node);
        if (at < 0) break;
        parent->children_.slots_[static_cast<std::size_t>(node->place_)].Stale = true;
        node = parent;
    }
    CheckUpdate();
}

void MultipleModelNode::CheckUpdate() {
    ModelControl* control = GetModelControl();
    if (control && control->UpdateCount() == 0) control->RunRenumbering();
}

void MultipleModelNode::OnUpdated() {
    // Only the stale part of each level, with an explicit stack.
    std::vector<MultipleModelNode*> stack{this};
    while (!stack.empty()) {
        MultipleModelNode* node = stack.back();
        stack.pop_back();
        const int from = std::exchange(node->stale_, -1);
        if (from < 0) continue;
        // Reads the positions and writes the slots, and no child: a line has
        // nothing to renumber, and a child with stale positions of its own
        // is marked in its slot.
        const std::vector<int>& order = node->children_.order_;
        ModelNodeCollection::Slot* slots = node->children_.slots_.data();
        for (std::size_t i = static_cast<std::size_t>(from); i < order.size(); ++i) {
            ModelNodeCollection::Slot& slot = slots[order[i]];
            slot.Index = static_cast<int>(i);
            if (slot.Stale) {
                slot.Stale = false;
                stack.push_back(static_cast<MultipleModelNode*>(slot.Node.get()));
            }
        }
    }
}

void MultipleModelNode::OnHierarchicalNodeSelectedChanged(const ModelNodeSelectionEventArgs& e) {
    if (!HasHighlighting()) return;
    std::optional<Argb> background;
    if (e.Node && e.Node->IsSelected()) background = ModelNodeBrushes::SelectionBrush;
    if (background == background_) return;
    background_ = background;
    NotifyDisplayChanged();
}

}  // namespace Corvanta::ModelTree
