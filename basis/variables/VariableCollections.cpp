#include "basis/variables/VariableCollections.h"

#include <typeinfo>

#include "basis/variables/Variable.h"
#include "basis/variables/VariableArgument.h"
#include "basis/variables/VariableGraph.h"
#include "basis/variables/VariableItem.h"

namespace Corvanta::Variables {

void Detail::CheckRoom(std::size_t size, std::size_t index, std::size_t count) {
    if (index > size || size - index < count)
        throw Base::ArgumentException("Destination array was not long enough.");
}

// ---- VariableCollection ----------------------------------------------------

void VariableCollection::Enter(Variable& variable) {
    slot_.Put(variable.Key(), variable.shared_from_this());
    ++count_;
    ++version;
    if (integrates_) Detail::ItemAccess::SetIntegrated(variable, true);
}

void VariableCollection::Leave(Variable& variable) {
    if (slot_.Erase(variable.Key())) {
        --count_;
        ++version;
    }
    if (integrates_) Detail::ItemAccess::SetIntegrated(variable, false);
}

void VariableCollection::CallVariableAdding(Variable& variable) {
    OnVariableAdding(variable);
    Enter(variable);
}

void VariableCollection::CallVariableRemoved(Variable& variable) {
    // The variable may be held only by its item's context.
    const VariablePtr keep = variable.shared_from_this();
    Leave(variable);
    OnVariableRemoved(variable);
}

void VariableCollection::CallVariableRangeAdding(const VariableRange& variables) {
    OnVariableRangeAdding(variables);
    for (const VariablePtr& v : variables) Enter(*v);
}

void VariableCollection::CallVariableRangeRemoved(const VariableRange& variables) {
    for (const VariablePtr& v : variables) Leave(*v);
    OnVariableRangeRemoved(variables);
}

void VariableCollection::CopyTo(VariableEnumerator enumerator, std::span<VariablePtr> target,
                                std::size_t index) const {
    if (count_ <= 0) return;
    Detail::CheckRoom(target.size(), index, static_cast<std::size_t>(count_));
    while (enumerator.MoveNext()) {
        // A variable filed under the key by other means than this
        // collection's operations is not counted: never write past the room
        // that was checked.
        if (index >= target.size())
            throw Base::ArgumentException("Destination array was not long enough.");
        target[index++] = enumerator.Current();
    }
}

// ---- VariableEnumerator ------------------------------------------------------

namespace {

using Snapshot = std::shared_ptr<const std::vector<std::shared_ptr<Names::INamed>>>;

Snapshot ListOf(Names::INameSpace* space) {
    if (!space) return nullptr;
    Names::INameCollection* subnames = space->Subnames();
    return subnames ? subnames->ItemsSnapshot() : nullptr;
}

// The same list, by the allocation that it lives in: a watched list that
// is gone can never compare equal to a new one made in its place.
// A name space without a list is watched as an empty pointer.
bool SameList(const std::weak_ptr<const std::vector<std::shared_ptr<Names::INamed>>>& watched,
              const Snapshot& current) {
    if (!current) {
        const std::weak_ptr<const std::vector<std::shared_ptr<Names::INamed>>> none;
        return !watched.owner_before(none) && !none.owner_before(watched);
    }
    if (watched.expired()) return false;
    return !watched.owner_before(current) && !current.owner_before(watched);
}

// The children of a name space are mostly of one class: the answer of the
// last cross-cast, by the class it was asked of.
class SpaceTest {
public:
    bool IsNameSpace(Names::INamed& item) {
        const std::type_info& type = typeid(item);
        if (lastType_ != &type) {
            lastIsSpace_ = dynamic_cast<Names::INameSpace*>(&item) != nullptr;
            lastType_ = &type;
        }
        return lastIsSpace_;
    }

private:
    const std::type_info* lastType_ = nullptr;
    bool lastIsSpace_ = false;
};

}  // namespace

std::shared_ptr<const VariableCollection::Walk> VariableCollection::WalkFrom(
    Names::INameSpace* root, const VariableGraph* graph) const {
    if (const Walk* last = walk_.get();
        last && last->root == root && last->graph == graph && last->version == version &&
        (!graph || last->spacesVersion == graph->Spaces().Version())) {
        // In walk order: a name space is asked for its list only while the
        // lists above it are the same, so it is still held there.
        bool same = true;
        for (const auto& [space, list] : last->lists)
            if (!SameList(list, ListOf(space))) {
                same = false;
                break;
            }
        if (same) return walk_;
    }
    auto walk = std::make_shared<Walk>();
    walk->root = root;
    walk->graph = graph;
    walk->version = version;
    walk->spacesVersion = graph ? graph->Spaces().Version() : 0;
    walk->variables.reserve(static_cast<std::size_t>(count_));
    // Depth first: a stack of the lists under way, each with its next child.
    std::vector<std::pair<const std::vector<std::shared_ptr<Names::INamed>>*, std::size_t>> stack;
    // The walk holds its lists until it is done.
    std::vector<Snapshot> held;
    auto push = [&](Names::INameSpace* space) {
        if (!space) return;
        Snapshot list = ListOf(space);
        walk->lists.emplace_back(space, list);
        if (!list) return;
        stack.emplace_back(list.get(), 0);
        held.push_back(std::move(list));
    };
    SpaceTest test;
    push(root);
    while (!stack.empty()) {
        auto& [list, next] = stack.back();
        if (next == list->size()) {
            stack.pop_back();
            continue;
        }
        Names::INamed* child = (*list)[next++].get();
        if (!child) continue;
        if (test.IsNameSpace(*child)) {
            if (graph) {
                auto* space = dynamic_cast<Names::INameSpace*>(child);
                if (graph->Spaces().Item(space)) push(space);
            }
            continue;
        }
        if (const VariablePtr* v = slot_.Find(child)) walk->variables.push_back(v->get());
    }
    walk_ = walk;
    return walk;
}

VariableEnumerator::VariableEnumerator(const VariableCollection& collection,
                                       Names::INameSpace* root, const VariableGraph* descendInto)
    : vars(collection), state(collection.version),
      walk_(collection.WalkFrom(root, descendInto)) {}

bool VariableEnumerator::MoveNext() {
    CORVANTA_ASSERT(state == vars.version);
    if (next_ < walk_->variables.size()) {
        // Filed in its item's context while the version stands: alive.
        current_ = walk_->variables[next_++]->shared_from_this();
        return true;
    }
    current_.reset();
    return false;
}

// ---- VariableArgumentTable -----------------------------------------------------

void VariableArgumentTable::CallArgumentAdding(VariableArgument& argument) {
    OnArgumentAdding(argument);
    table_.Insert(&argument.GetVariable().Key(), argument.shared_from_this());
    if (integrates_) Detail::ItemAccess::SetIntegrated(argument, true);
}

void VariableArgumentTable::CallArgumentRemoved(VariableArgument& argument) {
    const VariableArgumentPtr keep = argument.shared_from_this();
    table_.Erase(&argument.GetVariable().Key());
    if (integrates_) Detail::ItemAccess::SetIntegrated(argument, false);
    OnArgumentRemoved(argument);
}

}  // namespace Corvanta::Variables
