/*
 * Keeps parameters in name order by bisection and restores that order when one is renamed. Add
 * looks up the place and Insert files the item along with a subscription from FollowRenames; its
 * handler calls Resort, which finds the item under its old name, shifts it and reports both
 * positions. The searches rely on the order, which Insert leaves to its caller.
 */
#include "basis/parameters/ParameterSortedCollection.h"

#include <cstddef>
#include <vector>

#include "basis/parameters/ParameterOrder.h"

namespace Corvanta::Parameters {

namespace {

const NamePath* NameAt(const std::vector<ParameterPtr>& items, int i) {
    return items[static_cast<std::size_t>(i)]->ParameterName().get();
}

}  // namespace

int ParameterSortedCollection::IndexOf(const NamePathPtr& path) const {
    const auto& items = Items();
    return Order::Bisect(0, Count() - 1, [&](int i) {
        return CompareParameterNames(path.get(), NameAt(items, i));
    });
}

int ParameterSortedCollection::IndexOf(const IParameter* parameter) const {
    // There is no name to search under; ~0 is -1, a miss.
    if (!parameter) return ~0;
    return Locate(parameter, parameter->ParameterName().get());
}

// The name is passed separately because, during a rename, the item still stands where its old name
// put it.
int ParameterSortedCollection::Locate(const IParameter* parameter, const NamePath* name) const {
    const auto& items = Items();
    return Order::Locate(items, parameter,
                         [&](int i) { return CompareParameterNames(name, NameAt(items, i)); });
}

void ParameterSortedCollection::OnParameterConflicted(IParameter*, IParameter*, int, int) {}

Base::Subscription ParameterSortedCollection::FollowRenames(IParameter* parameter) {
    return parameter->ParameterRenamed([this](void*, const ParameterRenameArgs& e) {
        Resort(e.Parameter(), e.OldName(), e.NewName());
    });
}

void ParameterSortedCollection::Resort(IParameter* parameter, const NamePathPtr& oldName,
                                       const NamePathPtr& newName) {
    int at = Locate(parameter, oldName.get());
    if (at < 0) {
        // Not filed under the old name: report where it is, moving nothing.
        int here = Locate(parameter, parameter->ParameterName().get());
        // The position is negative when the current name does not lead to the item either.
        OnParameterRenamed(parameter, oldName, newName, here, here);
        return;
    }
    auto& items = MutableItems();
    // Negative when the new name is greater, which sends the item towards the end. In B D F,
    // renaming B to E passes D and stops before F, so the event reports 0 and 1.
    int direction = CompareParameterNames(oldName.get(), newName.get());
    Order::Resorted r = Order::ResortBlock(items, at, direction, [&](int i) {
        return CompareParameterNames(newName.get(), NameAt(items, i));
    });
    OnParameterRenamed(parameter, oldName, newName, at, r.index);
    // Handlers of the rename event may have removed items, so the position is tested against Count
    // again before At, which would throw.
    if (r.conflict >= 0 && r.conflict < Count())
        OnParameterConflicted(parameter, At(r.conflict).get(), r.index, r.conflict);
}

int ParameterSortedList::Add(ParameterPtr parameter) {
    // Position 0 is valid in any list, so this only refuses a null before its name is read.
    CheckInsertion(0, parameter);
    int r = IndexOf(parameter->ParameterName());
    // Adding B to A C gives r = -2, hence index 1; adding C gives r = 1, and the new item goes in
    // front of the old C.
    int index = r >= 0 ? r : ~r;
    Insert(index, std::move(parameter));
    return index;
}

void ParameterSortedList::Insert(int index, ParameterPtr parameter) {
    // InsertItem checks again, but FollowRenames dereferences the parameter before that.
    CheckInsertion(index, parameter);
    Base::Subscription renames = FollowRenames(parameter.get());
    InsertItem(index, std::move(parameter), std::move(renames));
}

void ParameterSortedList::Remove(const IParameter* parameter) {
    // Finds one position, so other copies of the object stay in the list.
    int index = IndexOf(parameter);
    if (index >= 0) RemoveItem(index);
}

void ParameterSortedList::RemoveAt(int index) {
    RemoveItem(index);
}

void ParameterSortedList::Clear() {
    for (int i = Count() - 1; i >= 0; --i) RemoveItem(i);
}

}  // namespace Corvanta::Parameters
