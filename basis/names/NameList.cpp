/*
 * Keeps items in order in a vector and tells listeners of each addition, removal, move and rename.
 * Adding an item also subscribes the list to the item's rename events, which it passes on with the
 * item's position; removing it ends that. Through the probe the list also refuses a rename to a
 * name that another of its items bears. Each change to the vector resets the cached snapshot
 * before the event goes out, so listeners never get an outdated one.
 */
#include "basis/names/NameList.h"

#include "basis/base/Errors.h"

namespace Corvanta::Names {

NameList::~NameList() = default;

std::shared_ptr<INamed> NameList::Find(const Name& name) const {
    int i = IndexOf(name);
    return i < 0 ? nullptr : items_[static_cast<std::size_t>(i)];
}

const std::shared_ptr<INamed>& NameList::At(int index) const {
    CheckPosition(index, static_cast<int>(items_.size()) - 1);
    return items_[static_cast<std::size_t>(index)];
}

int NameList::IndexOf(const Name& name) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i]->GetName() == name) return static_cast<int>(i);
    return -1;
}

int NameList::IndexOf(const INamed* item) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (items_[i].get() == item) return static_cast<int>(i);
    return -1;
}

// The position in except is left out of the check; -1 leaves out none.
void NameList::CheckUnique(const Name& name, int except) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (static_cast<int>(i) != except && items_[i]->GetName() == name)
            throw Base::ArgumentException();
}

// The bound last is inclusive: size - 1 to reach an existing item, size to insert. In an empty
// list the first form refuses every index.
void NameList::CheckPosition(int index, int last) const {
    if (index < 0 || index > last) throw Base::ArgumentOutOfRangeException();
}

void NameList::Announce(const std::shared_ptr<INamed>& item, int index) {
    auto args = GetNameEventArgs(item, index);
    OnNameAdded(*args);
}

int NameList::Add(std::shared_ptr<INamed> item) {
    if (!item) throw Base::ArgumentNullException();
    CheckUnique(item->GetName(), -1);
    return AddUnchecked(std::move(item));
}

std::shared_ptr<const std::vector<std::shared_ptr<INamed>>> NameList::ItemsSnapshot() const {
    // Built on first demand and later dropped, not altered, so a walk that holds it keeps its old
    // view. A rename leaves it in place, since it holds the items and not their names.
    if (!snapshot_) snapshot_ = std::make_shared<const std::vector<std::shared_ptr<INamed>>>(items_);
    return snapshot_;
}

// The caller answers for the uniqueness of the name; Find returns the first match only.
int NameList::AddUnchecked(std::shared_ptr<INamed> item) {
    if (!item) throw Base::ArgumentNullException();
    // Called while the list is still unchanged, so an exception from here leaves it as it was.
    OnNameAdding(*item);
    items_.push_back(item);
    snapshot_.reset();
    int index = static_cast<int>(items_.size()) - 1;
    Announce(item, index);
    return index;
}

void NameList::Insert(int index, std::shared_ptr<INamed> item) {
    if (!item) throw Base::ArgumentNullException();
    CheckPosition(index, static_cast<int>(items_.size()));
    CheckUnique(item->GetName(), -1);
    OnNameAdding(*item);
    items_.insert(items_.begin() + index, item);
    snapshot_.reset();
    Announce(item, index);
}

// Listeners see a replacement as a removal followed by an addition at the same index.
void NameList::Set(int index, std::shared_ptr<INamed> item) {
    if (!item) throw Base::ArgumentNullException();
    CheckPosition(index, static_cast<int>(items_.size()) - 1);
    if (items_[static_cast<std::size_t>(index)] == item) return;
    // Done before the removal, so that a duplicate name fails with the list intact. The item being
    // replaced is left out, so the new one may bear its name.
    CheckUnique(item->GetName(), index);
    RemoveAt(index);
    Insert(index, std::move(item));
}

// An item that is not in the list is ignored without an error or an event.
void NameList::Remove(const INamed* item) {
    int index = IndexOf(item);
    if (index >= 0) RemoveAt(index);
}

void NameList::RemoveAt(int index) {
    CheckPosition(index, static_cast<int>(items_.size()) - 1);
    // Held here so that the item outlives its slot in the vector and is still there for the
    // removal event.
    std::shared_ptr<INamed> item = std::move(items_[static_cast<std::size_t>(index)]);
    items_.erase(items_.begin() + index);
    snapshot_.reset();
    auto args = GetNameEventArgs(item, index);
    OnNameRemoved(*args);
}

void NameList::Clear() {
    if (items_.empty()) return;
    OnClearing();
    // Goes from the end, so no removal shifts the items still to come. Each item gets its own
    // removal event with the index it had.
    for (int i = static_cast<int>(items_.size()) - 1; i >= 0; --i) RemoveAt(i);
    OnCleared();
}

void NameList::Move(int from, int to) {
    if (from == to) return;
    const int count = static_cast<int>(items_.size());
    if (from > to) {
        // Since from is greater than to, these two tests bound both indexes; the other branch does
        // the same in mirror image.
        if (!(from < count && to >= 0)) throw Base::ArgumentException();
        auto item = std::move(items_[static_cast<std::size_t>(from)]);
        // With A, B, C, D and a move from 3 to 1, C and then B step up one place and D lands at 1:
        // A, D, B, C.
        for (int i = from; i > to; --i)
            items_[static_cast<std::size_t>(i)] =
                std::move(items_[static_cast<std::size_t>(i - 1)]);
        items_[static_cast<std::size_t>(to)] = std::move(item);
    } else {
        if (!(from >= 0 && to < count)) throw Base::ArgumentException();
        auto item = std::move(items_[static_cast<std::size_t>(from)]);
        for (int i = from; i < to; ++i)
            items_[static_cast<std::size_t>(i)] =
                std::move(items_[static_cast<std::size_t>(i + 1)]);
        items_[static_cast<std::size_t>(to)] = std::move(item);
    }
    snapshot_.reset();
    auto args = GetNameMoveArgs(items_[static_cast<std::size_t>(to)].get(), from, to);
    OnNameMoved(*args);
}

std::unique_ptr<IndexedNameEventArgs> NameList::GetNameEventArgs(std::shared_ptr<INamed> item,
                                                                 int index) {
    return std::make_unique<IndexedNameEventArgs>(std::move(item), index);
}

std::unique_ptr<IndexedNameChangeArgs> NameList::GetNameChangeArgs(std::shared_ptr<INamed> item,
                                                                   int index, const Name& oldName,
                                                                   const Name& newName) {
    return std::make_unique<IndexedNameChangeArgs>(std::move(item), index, oldName, newName);
}

std::unique_ptr<IndexedNameProbeArgs> NameList::GetNameProbeArgs(std::shared_ptr<INamed> item,
                                                                 int index, const Name& oldName,
                                                                 const Name& newName) {
    return std::make_unique<IndexedNameProbeArgs>(std::move(item), index, oldName, newName);
}

std::unique_ptr<IndexedNameMoveArgs> NameList::GetNameMoveArgs(INamed* item, int oldIndex,
                                                               int newIndex) {
    return std::make_unique<IndexedNameMoveArgs>(item, oldIndex, newIndex);
}

void NameList::OnNameAdded(const IndexedNameEventArgs& e) {
    INamed* item = e.Named();
    ItemSubscriptions subs;
    // Another item of the list with the new name refuses the rename without
    // asking the list's listeners.
    subs.probing = item->NameProbing([this, item](void*, NameProbeArgs& p) {
        // A refusal by an earlier handler stands, and the list's own listeners are not asked.
        if (!p.IsAccepted()) return;
        // During the probe the item still bears its old name, so a match for a different new name
        // is another item. An unchanged name is let through first, as it would find the item
        // itself.
        if (p.NewName() == p.OldName() || IndexOf(p.NewName()) < 0) {
            int index = IndexOf(item);
            if (index < 0) return;
            auto args = GetNameProbeArgs(items_[static_cast<std::size_t>(index)], index,
                                         p.OldName(), p.NewName());
            OnNameProbing(*args);
            p.SetIsAccepted(args->IsAccepted());
        } else {
            p.SetIsAccepted(false);
        }
    });
    subs.changing = item->NameChanging(
        [this, item](void*, const NameChangeArgs& c) {
            // Looked up at each event, because positions shift after the item was added, and by
            // identity, because the name is what changes.
            int index = IndexOf(item);
            if (index < 0) return;
            auto args = GetNameChangeArgs(items_[static_cast<std::size_t>(index)], index,
                                          c.OldName(), c.NewName());
            OnNameChanging(*args);
        },
        NameChangeChannel::GroupOf(this));
    subs.changed = item->NameChanged(
        [this, item](void*, const NameChangeArgs& c) {
            int index = IndexOf(item);
            if (index < 0) return;
            auto args = GetNameChangeArgs(items_[static_cast<std::size_t>(index)], index,
                                          c.OldName(), c.NewName());
            OnNameChanged(*args);
        },
        NameChangeChannel::GroupOf(this));
    // Stored before the listeners are told, so a listener that renames the new item at once
    // already meets the check for duplicates.
    subscriptions_[item] = std::move(subs);
    added_.Invoke(this, e);
}

void NameList::OnNameRemoved(const IndexedNameEventArgs& e) {
    // Dropped before the listeners are told, so a rename made by one of them no longer runs
    // through this list.
    subscriptions_.erase(e.Named());
    removed_.Invoke(this, e);
}

}  // namespace Corvanta::Names
