/*
 * Keeps the item array and the subscriptions to its items in step, and raises the events after the
 * array has changed. An insertion checks its arguments, files the subscriptions, files the item
 * and then announces it; a removal checks, unsubscribes, erases and then announces. The groups of
 * subscriptions are matched to items by object identity, not by position, so moving an item leaves
 * them alone.
 */
#include "basis/parameters/ParameterCollectionCore.h"

#include <algorithm>
#include <cstddef>

#include "basis/base/Errors.h"

namespace Corvanta::Parameters {

// Two nulls compare equal and a null comes before any name, so unnamed items have a definite place
// too. Negative means that a comes first.
int CompareParameterNames(const NamePath* a, const NamePath* b) {
    if (!a) return b ? -1 : 0;
    if (!b) return 1;
    return a->CompareTo(*b);
}

void ItemSubscriptions::Add(const IParameter* item, Base::Subscription subscription) {
    Group& group = groups_.emplace_back();
    group.item = item;
    group.first = std::move(subscription);
}

// An empty group still files an entry, so that RemoveOne finds one for each copy of the item. Of
// three subscriptions s0, s1, s2, the first goes to Group::first and s1, s2 stay in rest, in that
// order.
void ItemSubscriptions::Add(const IParameter* item, std::vector<Base::Subscription> group) {
    if (group.empty()) {
        Add(item, Base::Subscription());
        return;
    }
    Base::Subscription first = std::move(group.front());
    group.erase(group.begin());
    Add(item, std::move(first));
    groups_.back().rest = std::move(group);
}

void ItemSubscriptions::RemoveOne(const IParameter* item) {
    // From the back: an item taken out is most often one filed lately.
    for (std::size_t i = groups_.size(); i-- > 0;) {
        // Compares addresses only; the search ends at the first match, so other copies of the item
        // keep their subscriptions.
        if (groups_[i].item != item) continue;
        // Left only once the array is whole again.
        Group dropped = std::move(groups_[i]);
        groups_.erase(groups_.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

ParameterCollectionCore::~ParameterCollectionCore() = default;

const ParameterPtr& ParameterCollectionCore::At(int index) const {
    CheckPosition(index);
    return items_[static_cast<std::size_t>(index)];
}

void ParameterCollectionCore::CopyTo(std::span<ParameterPtr> array, int index) const {
    // With nothing to copy, the index and the array are not looked at.
    if (items_.empty()) return;
    if (index < 0) throw Base::ArgumentOutOfRangeException();
    // Two items at index 3 need an array of at least five; one of four is refused before anything
    // is written.
    if (array.size() < static_cast<std::size_t>(index) + items_.size())
        throw Base::ArgumentException(
            "Destination array was not long enough. Check destIndex and length, and the "
            "array's lower bounds.");
    std::copy(items_.begin(), items_.end(), array.begin() + index);
}

std::string ParameterCollectionCore::ToString() const {
    std::string text;
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (i > 0) text += ", ";
        text += NamePath::ToString(items_[i]->ParameterName().get());
    }
    return text;
}

void ParameterCollectionCore::OnParameterAdded(const ParameterPtr& parameter, int index) {
    added_.Raise(Sender(), IndexedParameterEventArgs(parameter, index));
}

void ParameterCollectionCore::OnParameterRemoved(const ParameterPtr& parameter, int index) {
    removed_.Raise(Sender(), IndexedParameterEventArgs(parameter, index));
}

void ParameterCollectionCore::OnParameterRenamed(IParameter* parameter, const NamePathPtr& oldName,
                                                 const NamePathPtr& newName, int oldIndex,
                                                 int newIndex) {
    renamed_.Raise(Sender(),
                   IndexedParameterRenameArgs(parameter, oldName, newName, oldIndex, newIndex));
}

void ParameterCollectionCore::CheckInsertion(int index, const ParameterPtr& parameter) const {
    if (!parameter) throw Base::ArgumentNullException();
    if (index < 0 || index > Count()) throw Base::ArgumentOutOfRangeException();
}

void ParameterCollectionCore::CheckPosition(int index) const {
    // Unlike CheckInsertion this refuses Count itself, where no item stands.
    if (index < 0 || index >= Count()) throw Base::ArgumentOutOfRangeException();
}

void ParameterCollectionCore::InsertItem(int index, ParameterPtr parameter,
                                         std::vector<Base::Subscription> group) {
    CheckInsertion(index, parameter);
    // The address is read before parameter is moved from. The group is filed before the item is
    // announced, so a handler that removes the item at once finds a group to drop.
    subscriptions_.Add(parameter.get(), std::move(group));
    FileItem(index, std::move(parameter));
}

void ParameterCollectionCore::InsertItem(int index, ParameterPtr parameter, Base::Subscription subscription) {
    CheckInsertion(index, parameter);
    subscriptions_.Add(parameter.get(), std::move(subscription));
    FileItem(index, std::move(parameter));
}

void ParameterCollectionCore::FileItem(int index, ParameterPtr parameter) {
    // The first insertion makes room for eight items, so a short list does not reallocate as it
    // grows.
    if (items_.capacity() == 0) items_.reserve(8);
    // Inserts a copy, because the event below still needs parameter.
    items_.insert(items_.begin() + index, parameter);
    OnParameterAdded(parameter, index);
}

void ParameterCollectionCore::RemoveItem(int index) {
    CheckPosition(index);
    // Holds the item past the erase, which destroys its slot, so that the event can still pass it
    // on.
    ParameterPtr parameter = items_[static_cast<std::size_t>(index)];
    subscriptions_.RemoveOne(parameter.get());
    items_.erase(items_.begin() + index);
    OnParameterRemoved(parameter, index);
}

// Rotates only the stretch between the two positions. From A B C D, moving 0 to 2 gives B C A D,
// and moving 3 to 1 gives A D B C. Raises no event; ParameterList::Move does that itself.
void ParameterCollectionCore::MoveItem(int oldIndex, int newIndex) {
    auto first = items_.begin();
    if (oldIndex < newIndex)
        std::rotate(first + oldIndex, first + oldIndex + 1, first + newIndex + 1);
    else
        std::rotate(first + newIndex, first + oldIndex, first + oldIndex + 1);
}

}  // namespace Corvanta::Parameters
