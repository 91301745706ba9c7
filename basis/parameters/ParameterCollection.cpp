/*
 * Searches by walking the items from the front, and turns edits of the list into calls of the
 * inherited InsertItem, MoveItem and RemoveItem, which do the work on the array. Arguments are
 * checked before anything changes. Adding and removing are announced by those inherited methods,
 * while a move is announced here.
 */
#include "basis/parameters/ParameterCollection.h"

#include <cstddef>
#include <vector>

namespace Corvanta::Parameters {

int ParameterCollection::IndexOf(const NamePathPtr& path) const {
    const auto& items = Items();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (NamePath::Equals(items[i]->ParameterName().get(), path.get())) return static_cast<int>(i);
    // Negative for a miss: with three items ~3 is -4, and ~ applied again gives 3, the place to
    // append.
    return ~Count();
}

int ParameterCollection::IndexOf(const IParameter* parameter) const {
    const auto& items = Items();
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].get() == parameter) return static_cast<int>(i);
    return ~Count();
}

Base::Subscription ParameterCollection::FollowRenames(IParameter* parameter) {
    return parameter->ParameterRenamed([this](void*, const ParameterRenameArgs& e) {
        // Looked up when the rename arrives, as edits since the subscription may have shifted the
        // item.
        int index = IndexOf(e.Parameter());
        OnParameterRenamed(e.Parameter(), e.OldName(), e.NewName(), index, index);
    });
}

int ParameterList::Add(ParameterPtr parameter) {
    int index = Count();
    Insert(index, std::move(parameter));
    return index;
}

void ParameterList::Insert(int index, ParameterPtr parameter) {
    CheckInsertion(index, parameter);
    CheckItem(parameter);
    Base::Subscription renames = FollowRenames(parameter.get());
    InsertItem(index, std::move(parameter), std::move(renames));
}

void ParameterList::Move(int oldIndex, int newIndex) {
    if (oldIndex == newIndex) return;
    CheckPosition(oldIndex);
    CheckPosition(newIndex);
    // A copy, since At returns a reference to the slot, which holds another item after the move.
    ParameterPtr parameter = At(oldIndex);
    MoveItem(oldIndex, newIndex);
    OnParameterMoved(parameter, oldIndex, newIndex);
}

void ParameterList::RemoveAt(int index) {
    RemoveItem(index);
}

void ParameterList::Clear() {
    if (Count() == 0) return;
    StartAction("Clearing the list");
    // Going backwards, a removal shifts none of the items still to go.
    for (int i = Count() - 1; i >= 0; --i) RemoveAt(i);
    CompleteAction();
}

void ParameterList::OnParameterMoved(const ParameterPtr& parameter, int oldIndex, int newIndex) {
    moved_.Raise(Sender(), IndexedParameterMoveArgs(parameter, oldIndex, newIndex));
}

}  // namespace Corvanta::Parameters
