#include "basis/variables/VariableCollections.h"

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

VariableEnumerator::VariableEnumerator(const VariableCollection& collection,
                                       Names::INameSpace* root, const VariableGraph* descendInto)
    : vars(collection), state(collection.version), graph_(descendInto) {
    stack_.reserve(10);
    Push(root);
}

void VariableEnumerator::Push(Names::INameSpace* space) {
    if (!space) return;
    Names::INameCollection* subnames = space->Subnames();
    if (!subnames) return;
    stack_.push_back(Frame{subnames->Items(), 0});
}

bool VariableEnumerator::MoveNext() {
    CORVANTA_ASSERT(state == vars.version);
    while (!stack_.empty()) {
        Frame& top = stack_.back();
        if (top.next == top.items.size()) {
            stack_.pop_back();
            continue;
        }
        // The frame's list holds the child: no count of its own per step.
        Names::INamed* child = top.items[top.next++].get();
        if (auto* space = dynamic_cast<Names::INameSpace*>(child)) {
            if (graph_ && graph_->Spaces().Item(space)) Push(space);
            continue;
        }
        if (VariablePtr v = vars.Item(child)) {
            current_ = std::move(v);
            return true;
        }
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
