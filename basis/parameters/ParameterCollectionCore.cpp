#include "basis/parameters/ParameterCollectionCore.h"

#include <algorithm>
#include <cstddef>

#include "basis/base/Errors.h"

namespace Corvanta::Parameters {

int CompareParameterNames(const NamePath* a, const NamePath* b) {
    if (!a) return b ? -1 : 0;
    if (!b) return 1;
    return a->CompareTo(*b);
}

void ItemSubscriptions::Add(const IParameter* item, std::vector<Base::Subscription> group) {
    groups_.emplace(item, std::move(group));
}

void ItemSubscriptions::RemoveOne(const IParameter* item) {
    auto at = groups_.find(item);
    if (at != groups_.end()) groups_.erase(at);
}

ParameterCollectionCore::~ParameterCollectionCore() = default;

const ParameterPtr& ParameterCollectionCore::At(int index) const {
    CheckPosition(index);
    return items_[static_cast<std::size_t>(index)];
}

void ParameterCollectionCore::CopyTo(std::span<ParameterPtr> array, int index) const {
    if (items_.empty()) return;
    if (index < 0) throw Base::ArgumentOutOfRangeException();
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
    if (index < 0 || index >= Count()) throw Base::ArgumentOutOfRangeException();
}

void ParameterCollectionCore::InsertItem(int index, ParameterPtr parameter,
                                         std::vector<Base::Subscription> group) {
    CheckInsertion(index, parameter);
    if (items_.capacity() == 0) items_.reserve(8);
    subscriptions_.Add(parameter.get(), std::move(group));
    items_.insert(items_.begin() + index, parameter);
    OnParameterAdded(parameter, index);
}

void ParameterCollectionCore::RemoveItem(int index) {
    CheckPosition(index);
    ParameterPtr parameter = items_[static_cast<std::size_t>(index)];
    subscriptions_.RemoveOne(parameter.get());
    items_.erase(items_.begin() + index);
    OnParameterRemoved(parameter, index);
}

void ParameterCollectionCore::MoveItem(int oldIndex, int newIndex) {
    auto first = items_.begin();
    if (oldIndex < newIndex)
        std::rotate(first + oldIndex, first + oldIndex + 1, first + newIndex + 1);
    else
        std::rotate(first + newIndex, first + oldIndex, first + oldIndex + 1);
}

}  // namespace Corvanta::Parameters
