/*
 * Orders parameters by the pair of priority and name, and finds and files them by bisection over
 * that pair. The subscriptions made by Follow bring an item's rename or priority change to Update,
 * which looks the item up under its old key, refiles it under the new one and raises the matching
 * event. The searches depend on the order, so an item put in by position has to fit between its
 * neighbours for later lookups to find it.
 */
#include "basis/parameters/PrioritizedParameterCollection.h"

#include <cstddef>
#include <vector>

#include "basis/base/InvalidCastException.h"
#include "basis/parameters/ParameterOrder.h"

namespace Corvanta::Parameters {

namespace {

int CompareKeys(int priorityA, const NamePath* nameA, int priorityB, const NamePath* nameB) {
    if (priorityA != priorityB) return priorityA < priorityB ? -1 : 1;
    return CompareParameterNames(nameA, nameB);
}

// Gives only the sign, without subtracting, since the difference of two distant ints could
// overflow.
int CompareNumbers(int a, int b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

}  // namespace

IPrioritizedParameter& PrioritizedParameterCollection::Prioritized(IParameter& parameter) {
    auto* p = dynamic_cast<IPrioritizedParameter*>(&parameter);
    if (!p) throw Base::InvalidCastException();
    return *p;
}

int PrioritizedParameterCollection::PriorityAt(int index) const {
    return Prioritized(*Items()[static_cast<std::size_t>(index)]).ParameterPriority();
}

int PrioritizedParameterCollection::IndexOf(const NamePathPtr& path) const {
    return SearchByName(path.get(), 0, Count() - 1);
}

// Returns the index of a match, or a negative value when the name is absent. An empty collection
// arrives as low 0 and high -1 and yields ~0, which is -1.
int PrioritizedParameterCollection::SearchByName(const NamePath* path, int low, int high) const {
    if (high < low) return ~(high + 1);
    int priority = PriorityAt(low);
    // In an ordered list equal priorities at both ends mean one priority throughout, so the names
    // between them are in order and can be bisected. With priorities 1, 1, 2, 2 the ends differ;
    // the halves 0..1 and 2..3 are then single runs.
    if (priority == PriorityAt(high)) {
        const auto& items = Items();
        return Order::Bisect(low, high, [&](int i) {
            return CompareKeys(priority, path, PriorityAt(i),
                               items[static_cast<std::size_t>(i)]->ParameterName().get());
        });
    }
    // Unequal ends imply at least two items, so mid stays below high and both halves are shorter
    // than the range, which ends the recursion. The front half is tried first, so a name filed
    // under two priorities is found in the lower one. A miss reports the back half's negative
    // result, which is no insertion point for the whole list.
    int mid = low + (high - low) / 2;
    int r = SearchByName(path, low, mid);
    return r < 0 ? SearchByName(path, mid + 1, high) : r;
}

int PrioritizedParameterCollection::IndexOf(const IParameter* parameter) const {
    auto* p = dynamic_cast<const IPrioritizedParameter*>(parameter);
    if (!p) return -1;
    return Locate(parameter, p->ParameterPriority(), parameter->ParameterName().get());
}

int PrioritizedParameterCollection::Locate(const IParameter* parameter, int priority,
                                           const NamePath* name) const {
    const auto& items = Items();
    return Order::Locate(items, parameter, [&](int i) {
        return CompareKeys(priority, name, PriorityAt(i),
                           items[static_cast<std::size_t>(i)]->ParameterName().get());
    });
}

int PrioritizedParameterCollection::PlaceOf(int priority, const NamePath* name) const {
    const auto& items = Items();
    int r = Order::Bisect(0, Count() - 1, [&](int i) {
        return CompareKeys(priority, name, PriorityAt(i),
                           items[static_cast<std::size_t>(i)]->ParameterName().get());
    });
    // A miss comes back as the complement of the insertion point; for example -3 stands for place
    // 2.
    return r >= 0 ? r : ~r;
}

void PrioritizedParameterCollection::OnParameterPriorityChanged(IParameter* parameter,
                                                                int oldPriority, int newPriority,
                                                                int oldIndex, int newIndex) {
    priorityChanged_.Raise(Sender(), IndexedParameterReprioritizeArgs(
                                         parameter, oldPriority, newPriority, oldIndex, newIndex));
}

// Both handlers call Update with one half of the key unchanged: a rename passes the current
// priority twice, a priority change passes the current name twice. Update tells the two apart by
// comparing the priorities. The handlers capture this collection, so the group must not outlive
// it.
std::vector<Base::Subscription> PrioritizedParameterCollection::Follow(
    IPrioritizedParameter& parameter) {
    std::vector<Base::Subscription> group;
    group.push_back(parameter.ParameterRenamed([this](void*, const ParameterRenameArgs& e) {
        int priority = Prioritized(*e.Parameter()).ParameterPriority();
        Update(e.Parameter(), priority, priority, e.OldName(), e.NewName());
    }));
    group.push_back(
        parameter.ParameterPriorityChanged([this](void*, const ParameterReprioritizeArgs& e) {
            NamePathPtr name = e.Parameter()->ParameterName();
            Update(e.Parameter(), e.OldPriority(), e.NewPriority(), name, name);
        }));
    return group;
}

void PrioritizedParameterCollection::Update(IParameter* parameter, int oldPriority,
                                            int newPriority, const NamePathPtr& oldName,
                                            const NamePathPtr& newName) {
    bool reprioritized = oldPriority != newPriority;
    int from = Locate(parameter, oldPriority, oldName.get());
    int to = from;
    if (from < 0) {
        // Not filed under the old key: report where it is, moving nothing.
        from = to = Locate(parameter, Prioritized(*parameter).ParameterPriority(),
                           parameter->ParameterName().get());
    } else {
        auto& items = MutableItems();
        // The sign compares the old key with the new one: going from priority 1 to 3 gives -1, as
        // the item belongs further back, and from 3 to 1 gives 1.
        int direction = reprioritized ? CompareNumbers(oldPriority, newPriority)
                                      : CompareParameterNames(oldName.get(), newName.get());
        to = Order::ResortBlock(items, from, direction, [&](int i) {
                 return CompareKeys(newPriority, newName.get(), PriorityAt(i),
                                    items[static_cast<std::size_t>(i)]->ParameterName().get());
             }).index;
    }
    // The event is raised even when the item stayed in place. If neither search found it, both
    // indexes carry the negative search result.
    if (reprioritized)
        OnParameterPriorityChanged(parameter, oldPriority, newPriority, from, to);
    else
        OnParameterRenamed(parameter, oldName, newName, from, to);
}

int PrioritizedParameterList::Add(ParameterPtr parameter) {
    // The place is not known yet, so index 0 stands in for this check, ahead of the first use of
    // the pointer; Insert checks again with the real index.
    CheckInsertion(0, parameter);
    IPrioritizedParameter& p = Prioritized(*parameter);
    int index = PlaceOf(p.ParameterPriority(), parameter->ParameterName().get());
    Insert(index, std::move(parameter));
    return index;
}

void PrioritizedParameterList::Insert(int index, ParameterPtr parameter) {
    CheckInsertion(index, parameter);
    // Subscribing comes before the pointer is moved away, and an item that is not prioritized
    // throws here while the list is still unchanged.
    auto group = Follow(Prioritized(*parameter));
    InsertItem(index, std::move(parameter), std::move(group));
}

void PrioritizedParameterList::Remove(const IParameter* parameter) {
    int index = IndexOf(parameter);
    if (index >= 0) RemoveItem(index);
}

void PrioritizedParameterList::RemoveAt(int index) {
    RemoveItem(index);
}

void PrioritizedParameterList::Clear() {
    if (Count() == 0) return;
    StartAction("Clearing the list");
    // Going backwards keeps the indexes still to be visited valid after each removal.
    for (int i = Count() - 1; i >= 0; --i) RemoveItem(i);
    CompleteAction();
}

}  // namespace Corvanta::Parameters
