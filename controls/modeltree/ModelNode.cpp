#include "controls/modeltree/ModelNode.h"

#include <algorithm>
#include <new>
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

// ---- NodeArena ----

NodeArena* NodeArena::Create(std::size_t bytes) {
    static_assert(sizeof(NodeArena) % alignof(void*) == 0);
    bytes = std::min(bytes, MaxBytes);
    void* raw = ::operator new(sizeof(NodeArena) + bytes);
    return ::new (raw) NodeArena(static_cast<std::uint16_t>(bytes));
}

void* NodeArena::Take(std::size_t bytes, std::size_t align) noexcept {
    ++refs_;
    return Carve(bytes, align);
}

void* NodeArena::Carve(std::size_t bytes, std::size_t align) noexcept {
    // Aligned in memory, not only within the arena.
    const auto base = reinterpret_cast<std::uintptr_t>(Begin());
    const std::size_t at = ((base + used_ + align - 1) & ~(std::uintptr_t(align) - 1)) - base;
    if (at + bytes > size_) return nullptr;
    used_ = static_cast<std::uint16_t>(at + bytes);
    return Begin() + at;
}

void NodeArena::Release() noexcept {
    if (--refs_ != 0) return;
    this->~NodeArena();
    ::operator delete(static_cast<void*>(this));
}

// ---- ModelNodeCollection ----

ModelNodeCollection::~ModelNodeCollection() { Release(); }

void ModelNodeCollection::SetCapacity(int capacity) {
    if (capacity > capacity_) Grow(capacity);
}

void ModelNodeCollection::CopyTo(std::vector<ModelNodePtr>& target) const {
    target.insert(target.end(), begin(), end());
}

void ModelNodeCollection::Grow(int capacity) {
    static_assert(alignof(Slot) >= alignof(int));
    const std::size_t n = static_cast<std::size_t>(capacity);
    void* block = ::operator new(n * (sizeof(Slot) + sizeof(int)));
    auto* slots = static_cast<Slot*>(block);
    auto* order = reinterpret_cast<int*>(slots + n);
    for (int i = 0; i < slotCount_; ++i) {
        new (slots + i) Slot(std::move(slots_[i]));
        slots_[i].~Slot();
    }
    std::copy(order_, order_ + count_, order);
    if (!borrowed_) ::operator delete(slots_);
    borrowed_ = false;
    slots_ = slots;
    order_ = order;
    capacity_ = capacity;
}

void ModelNodeCollection::Reserve() {
    if (count_ == capacity_) Grow(std::max(1, 2 * capacity_));
}

int ModelNodeCollection::AcquireSlot(ModelNodePtr node) noexcept {
    if (free_ >= 0) {
        const int slot = free_;
        Slot& s = slots_[slot];
        free_ = s.Index;
        s.Node = std::move(node);
        s.Index = -1;
        s.Stale = false;
        return slot;
    }
    new (slots_ + slotCount_) Slot{std::move(node), -1, false};
    return slotCount_++;
}

void ModelNodeCollection::ReleaseSlot(int slot) noexcept {
    Slot& s = slots_[slot];
    s.Node.reset();
    s.Index = free_;
    s.Stale = false;
    free_ = slot;
}

void ModelNodeCollection::Release() noexcept {
    for (int i = 0; i < slotCount_; ++i) slots_[i].~Slot();
    if (!borrowed_) ::operator delete(slots_);
    borrowed_ = false;
    slots_ = nullptr;
    order_ = nullptr;
    count_ = slotCount_ = capacity_ = 0;
    free_ = -1;
}

void ModelNodeCollection::UseStorage(void* block, int capacity) noexcept {
    slots_ = static_cast<Slot*>(block);
    order_ = reinterpret_cast<int*>(slots_ + capacity);
    capacity_ = capacity;
    borrowed_ = true;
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
    const int cached = slots_[slot].Index;
    if (cached >= 0 && cached < count_ && order_[cached] == slot) return cached;
    const int* found = std::find(order_, order_ + count_, slot);
    return found == order_ + count_ ? -1 : static_cast<int>(found - order_);
}

const ModelNodePtr& MultipleModelNode::SubCollection::Item(int position) const {
    if (position < 0 || position >= Count()) OutOfRange();
    return slots_[order_[position]].Node;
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
    Reserve();
    const int slot = AcquireSlot(std::move(node));
    std::copy_backward(order_ + position, order_ + count_, order_ + count_ + 1);
    order_[position] = slot;
    ++count_;
    owner_.OnNodeAdded(added, position);
}

void MultipleModelNode::SubCollection::RemoveAt(int position) {
    if (position < 0 || position >= Count()) OutOfRange();
    const int slot = order_[position];
    ModelNodePtr node = std::move(slots_[slot].Node);
    std::copy(order_ + position + 1, order_ + count_, order_ + position);
    --count_;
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
    const int slot = order_[from];
    const ModelNodePtr node = slots_[slot].Node;
    if (from < to)
        std::copy(order_ + from + 1, order_ + to + 1, order_ + from);
    else
        std::copy_backward(order_ + to, order_ + from, order_ + from + 1);
    order_[to] = slot;
    slots_[slot].Index = to;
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
    for (int i = 0; i < children_.count_; ++i) {
        ModelNodeCollection::Slot& s = children_.slots_[children_.order_[i]];
        // The child keeps the Index it had, since its slot goes away.
        if (s.Node->parent_ == this) {
            s.Node->parent_ = nullptr;
            s.Node->place_ = s.Index;
        }
        into.push_back(std::move(s.Node));
    }
    children_.Release();
}

MultipleModelNode::~MultipleModelNode() {
    if (children_.count_ == 0) return;
    // Children that only this subtree holds are taken apart level by level
    // here, instead of each destructor destroying its own children.
    std::vector<ModelNodePtr> pending;
    pending.reserve(static_cast<std::size_t>(children_.count_));
    TakeChildren(pending);
    while (!pending.empty()) {
        ModelNodePtr node = std::move(pending.back());
        pending.pop_back();
        if (node.use_count() == 1)
            if (MultipleModelNode* multiple = node->AsMultiple(); multiple && multiple->children_.count_ > 0)
                multiple->TakeChildren(pending);
    }
}

void MultipleModelNode::PlaceChildren(NodeArena* arena, int capacity) {
    if (children_.HasList()) return;
    if (void* block = arena ? arena->Carve(ModelNodeCollection::StorageBytes(capacity), alignof(ModelNodeCollection::Slot))
                            : nullptr)
        children_.UseStorage(block, capacity);
    else
        children_.SetCapacity(capacity);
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
    const int slot = children_.order_[position];
    ModelNodeCollection::Slot& placed = children_.slots_[slot];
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
        parent->children_.slots_[node->place_].Stale = true;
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
        const int* order = node->children_.order_;
        ModelNodeCollection::Slot* slots = node->children_.slots_;
        for (int i = from, n = node->children_.count_; i < n; ++i) {
            ModelNodeCollection::Slot& slot = slots[order[i]];
            slot.Index = i;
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
