/*
 * Files items first by the encoded base of their name and then by number, so that a lookup or the
 * choice of a free number concerns a single family. Register and Unregister keep the entry, the
 * count and the subscriptions to the item in step. Renames come in through those subscriptions: a
 * probe refuses a taken name, and a completed change moves the entry by Refile. A change of
 * entries drops the cached snapshot, and range and NameChanged events go out after the set's own
 * data is up to date.
 */
#include "basis/names/NameSet.h"

#include <algorithm>

#include "basis/base/Errors.h"
#include "basis/names/Culture.h"

namespace Corvanta::Names {

std::int64_t NameSet::NameSector::MaxIndex() const {
    // The map is ordered, so its last key is the largest number. An empty sector or one with only
    // negative numbers gives 0.
    if (max_ == -1) {
        max_ = items_.empty() ? -1 : std::max<std::int64_t>(items_.rbegin()->first, -1);
    }
    return max_ < 0 ? 0 : max_;
}

void NameSet::NameSector::Add(std::int64_t index, std::shared_ptr<INamed> item) {
    if (items_.count(index) != 0)
        throw Base::ArgumentException("An item with the same key has already been added.");
    // A dropped cache stays dropped. After 9 is removed from 5 and 9, adding 3 must not set the
    // maximum to 3, or the next number offered would be 4 and later 5, which is taken.
    if (max_ >= 0 && index > max_) max_ = index;
    items_.emplace(index, std::move(item));
}

void NameSet::NameSector::Remove(std::int64_t index) {
    if (index == max_) max_ = -1;
    items_.erase(index);
}

const std::shared_ptr<INamed>* NameSet::NameSector::Find(std::int64_t index) const {
    auto it = items_.find(index);
    return it == items_.end() ? nullptr : &it->second;
}

bool NameSet::FamilyOrder::operator()(const std::string& a, const std::string& b) const {
    int c = Culture::Compare(a, b);
    if (c != 0) return c < 0;
    return a < b;
}

NameSet::~NameSet() = default;

std::shared_ptr<INamed> NameSet::Find(const Name& name) const {
    auto s = sectors_.find(name.EncodedBase());
    if (s == sectors_.end()) return nullptr;
    const auto* item = s->second.Find(name.Index());
    return item ? *item : nullptr;
}

std::vector<std::shared_ptr<INamed>> NameSet::Items() const {
    return *ItemsSnapshot();
}

std::shared_ptr<const std::vector<std::shared_ptr<INamed>>> NameSet::ItemsSnapshot() const {
    if (!snapshot_) {
        auto out = std::make_shared<std::vector<std::shared_ptr<INamed>>>();
        out->reserve(count_);
        for (const auto& [key, sector] : sectors_)
            for (const auto& [index, item] : sector.Items()) out->push_back(item);
        // Later changes only drop the set's own pointer, so a caller that holds this list can
        // finish its walk over it.
        snapshot_ = std::move(out);
    }
    return snapshot_;
}

void NameSet::AddRange(const std::vector<std::shared_ptr<INamed>>& items) {
    std::vector<INamed*> range;
    range.reserve(items.size());
    // Grown once: each rehash would walk every entry of a large set again.
    subscriptions_.reserve(subscriptions_.size() + items.size());
    std::size_t done = 0;
    try {
        // On a failure, done is the index of the item that failed, and only the items before it
        // are undone. An item that was in the set before the call thus stays, while one given
        // twice in the call is taken out again.
        for (; done < items.size(); ++done) {
            if (!items[done]) throw Base::ArgumentNullException();
            Register(items[done]);
            range.push_back(items[done].get());
        }
    } catch (...) {
        // The set stays as it was before the call.
        for (std::size_t i = done; i-- > 0;) Unregister(items[i]);
        throw;
    }
    NameRangeEventArgs args(std::move(range));
    rangeAdded_.Invoke(this, args);
}

void NameSet::RemoveRange(const std::vector<std::shared_ptr<INamed>>& items) {
    std::vector<INamed*> range;
    range.reserve(items.size());
    for (const auto& item : items) {
        if (!item) continue;
        Unregister(item);
        range.push_back(item.get());
    }
    NameRangeEventArgs args(std::move(range));
    rangeRemoved_.Invoke(this, args);
}

void NameSet::Register(const std::shared_ptr<INamed>& item) {
    if (subscriptions_.count(item.get()) != 0)
        throw Base::ArgumentException("The item is in the set already.");
    Name name = item->GetName();
    auto s = sectors_.find(name.EncodedBase());
    if (s != sectors_.end() && s->second.Find(name.Index())) {
        // The number follows the largest one and fills no gaps: with 2 and 5 present the next is
        // 6. The lower bound of 2 serves a family whose largest number is 0 or less.
        std::int64_t k = std::max<std::int64_t>(s->second.MaxIndex() + 1, 2);
        Name free = Name::FromSample(name, k);
        // The set subscribes to the item only at the end, so it does not take this rename for one
        // of a filed item.
        item->SetName(free);
        // The item's own listeners may have refused the free number; filing
        // it under that number anyway would let the set and the item disagree.
        if (!(item->GetName() == free))
            throw Base::InvalidOperationException("The item refused the free name \"" +
                                                  free.Text() + "\" that the set gave it.");
        name = item->GetName();
        // Handlers run by SetName may have changed the set, and an emptied sector is erased, so
        // the earlier iterator is not used again.
        s = sectors_.find(name.EncodedBase());
    }
    if (s == sectors_.end()) s = sectors_.emplace(name.EncodedBase(), NameSector()).first;
    s->second.Add(name.Index(), item);
    snapshot_.reset();
    ++count_;
    Subscribe(item.get());
}

bool NameSet::Unregister(const std::shared_ptr<INamed>& item) {
    auto sub = subscriptions_.find(item.get());
    if (sub == subscriptions_.end()) return false;
    subscriptions_.erase(sub);
    const Name& name = item->GetName();
    auto s = sectors_.find(name.EncodedBase());
    if (s == sectors_.end()) return false;
    const auto* filed = s->second.Find(name.Index());
    if (!filed || filed->get() != item.get()) return false;
    s->second.Remove(name.Index());
    snapshot_.reset();
    --count_;
    // No empty sector is kept, so a family that comes back starts its numbering afresh.
    if (s->second.Empty()) sectors_.erase(s);
    return true;
}

void NameSet::Subscribe(INamed* item) {
    ItemSubscriptions subs;
    subs.probing = item->NameProbing([this](void*, NameProbeArgs& p) {
        if (!p.IsAccepted()) return;
        // A name that is already filed passes only when it equals the item's old name. Listeners
        // of the set are asked last, and only about a name still accepted.
        auto s = sectors_.find(p.NewName().EncodedBase());
        if (s != sectors_.end() && s->second.Find(p.NewName().Index()))
            p.SetIsAccepted(p.NewName() == p.OldName());
        if (p.IsAccepted()) OnNameProbing(p);
    });
    subs.changing =
        item->NameChanging([this](void*, const NameChangeArgs& c) { changing_.Raise(this, c); },
                           NameChangeChannel::GroupOf(this));
    subs.changed = item->NameChanged(
        [this, item](void*, const NameChangeArgs& c) {
            // Refiled first, so that a listener finds the item under its new name.
            Refile(item, c.OldName(), c.NewName());
            changed_.Raise(this, c);
        },
        NameChangeChannel::GroupOf(this));
    subscriptions_[item] = std::move(subs);
}

void NameSet::Refile(INamed* item, const Name& oldName, const Name& newName) {
    // Keeps the item alive between the two sectors, as the set may be its only owner.
    std::shared_ptr<INamed> held;
    auto s = sectors_.find(oldName.EncodedBase());
    if (s != sectors_.end()) {
        const auto* filed = s->second.Find(oldName.Index());
        if (filed && filed->get() == item) {
            held = *filed;
            s->second.Remove(oldName.Index());
            if (s->second.Empty()) sectors_.erase(s);
        }
    }
    // An item not filed under its old name leaves the set as it is.
    if (!held) return;
    snapshot_.reset();
    auto t = sectors_.find(newName.EncodedBase());
    if (t == sectors_.end()) t = sectors_.emplace(newName.EncodedBase(), NameSector()).first;
    // Add throws on a taken number; the probe handler refuses such a name beforehand.
    t->second.Add(newName.Index(), std::move(held));
}

}  // namespace Corvanta::Names
