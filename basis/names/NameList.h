#pragma once
// An observable ordered list of named items whose names are unique within
// it.  The list takes part in its items' renames (it refuses a name that
// another of its items has) and re-announces them with the item's position.
#include <memory>
#include <unordered_map>
#include <vector>

#include "basis/base/Event.h"
#include "basis/names/INamed.h"
#include "basis/names/NameChannels.h"

namespace Corvanta::Names {

class INameList : public INameCollection {
public:
    virtual Base::Subscription NameAdded(IndexedNameEventHandler handler,
                                         IndexedNamePostEventChannel::Group group =
                                             IndexedNamePostEventChannel::Group::Ordinary) = 0;
    virtual Base::Subscription NameRemoved(
        IndexedNameEventHandler handler,
        IndexedNamePreEventChannel::Group group = IndexedNamePreEventChannel::Group::Ordinary) = 0;
    virtual Base::Subscription NameMoved(IndexedNameMoveHandler handler) = 0;
    virtual Base::Subscription NameProbing(IndexedNameProbeHandler handler) = 0;
    virtual Base::Subscription NameChanging(IndexedNameChangeHandler handler) = 0;
    virtual Base::Subscription NameChanged(IndexedNameChangeHandler handler) = 0;
};

class NameList : public INameList {
public:
    NameList() = default;
    NameList(const NameList&) = delete;
    NameList& operator=(const NameList&) = delete;
    ~NameList() override;

    std::size_t Count() const override { return items_.size(); }
    std::shared_ptr<INamed> Find(const Name& name) const override;
    std::vector<std::shared_ptr<INamed>> Items() const override { return items_; }
    // Kept until the next change, which drops it.
    std::shared_ptr<const std::vector<std::shared_ptr<INamed>>> ItemsSnapshot() const override;
    auto begin() const noexcept { return items_.begin(); }
    auto end() const noexcept { return items_.end(); }

    // A position outside the list fails with an argument-out-of-range error.
    const std::shared_ptr<INamed>& At(int index) const;
    // Replaces the item at the position (removal, then insertion, each
    // announced); a name that another item of the list has is refused.
    void Set(int index, std::shared_ptr<INamed> item);

    int IndexOf(const Name& name) const;
    int IndexOf(const INamed* item) const;
    bool Contains(const INamed* item) const { return IndexOf(item) >= 0; }

    // A name that is in the list already fails with an argument error.
    int Add(std::shared_ptr<INamed> item);
    void Insert(int index, std::shared_ptr<INamed> item);
    // Nothing for an item that is not in the list.
    void Remove(const INamed* item);
    void RemoveAt(int index);
    // Removes from the last item to the first, each announced.
    void Clear();
    // Moves one item; the others close up.  Bad positions fail with an
    // argument error.
    void Move(int from, int to);

    // Goes when the list goes: what outlives the list (an undo action) holds
    // it weakly and does nothing once it has expired.
    std::weak_ptr<const void> Life() const noexcept { return life_; }

    Base::Subscription NameAdded(IndexedNameEventHandler handler,
                                 IndexedNamePostEventChannel::Group group =
                                     IndexedNamePostEventChannel::Group::Ordinary) override {
        return added_.Subscribe(std::move(handler), group);
    }
    Base::Subscription NameRemoved(IndexedNameEventHandler handler,
                                   IndexedNamePreEventChannel::Group group =
                                       IndexedNamePreEventChannel::Group::Ordinary) override {
        return removed_.Subscribe(std::move(handler), group);
    }
    Base::Subscription NameMoved(IndexedNameMoveHandler h) override {
        return moved_.Subscribe(std::move(h));
    }
    Base::Subscription NameProbing(IndexedNameProbeHandler h) override {
        return probing_.Subscribe(std::move(h));
    }
    Base::Subscription NameChanging(IndexedNameChangeHandler h) override {
        return changing_.Subscribe(std::move(h));
    }
    Base::Subscription NameChanged(IndexedNameChangeHandler h) override {
        return changed_.Subscribe(std::move(h));
    }

protected:
    // Appends without looking for the name among the items, then announces
    // the item as Add does: for readers that check their names themselves.
    int AddUnchecked(std::shared_ptr<INamed> item);

    // The sender of a list's events is the list itself (NameList*).
    virtual std::unique_ptr<IndexedNameEventArgs> GetNameEventArgs(std::shared_ptr<INamed> item,
                                                                   int index);
    virtual std::unique_ptr<IndexedNameChangeArgs> GetNameChangeArgs(std::shared_ptr<INamed> item,
                                                                     int index, const Name& oldName,
                                                                     const Name& newName);
    virtual std::unique_ptr<IndexedNameProbeArgs> GetNameProbeArgs(std::shared_ptr<INamed> item,
                                                                   int index, const Name& oldName,
                                                                   const Name& newName);
    virtual std::unique_ptr<IndexedNameMoveArgs> GetNameMoveArgs(INamed* item, int oldIndex,
                                                                 int newIndex);
    // Runs before an item joins the list; a list that refuses the item
    // throws, and then nothing has changed.
    virtual void OnNameAdding(const INamed& item) { (void)item; }
    virtual void OnClearing() {}
    virtual void OnCleared() {}
    virtual void OnNameProbing(IndexedNameProbeArgs& e) { probing_.Raise(this, e); }
    virtual void OnNameChanging(const IndexedNameChangeArgs& e) { changing_.Raise(this, e); }
    virtual void OnNameChanged(const IndexedNameChangeArgs& e) { changed_.Raise(this, e); }
    virtual void OnNameMoved(const IndexedNameMoveArgs& e) { moved_.Raise(this, e); }
    // Subscribes the list to the item's renames, then announces it.
    virtual void OnNameAdded(const IndexedNameEventArgs& e);
    // Unsubscribes the list from the item, then announces it.
    virtual void OnNameRemoved(const IndexedNameEventArgs& e);

private:
    struct ItemSubscriptions {
        Base::Subscription probing, changing, changed;
    };
    void CheckUnique(const Name& name, int except) const;
    void CheckPosition(int index, int last) const;
    void Announce(const std::shared_ptr<INamed>& item, int index);

    std::vector<std::shared_ptr<INamed>> items_;
    mutable std::shared_ptr<const std::vector<std::shared_ptr<INamed>>> snapshot_;
    std::shared_ptr<const void> life_ = std::make_shared<int>(0);
    Base::Event<void*, IndexedNameProbeArgs&> probing_;
    Base::Event<void*, const IndexedNameChangeArgs&> changing_;
    Base::Event<void*, const IndexedNameChangeArgs&> changed_;
    Base::Event<void*, const IndexedNameMoveArgs&> moved_;
    IndexedNamePostEventChannel added_;
    IndexedNamePreEventChannel removed_;
    // Declared last: the list leaves its items' events before it goes.
    std::unordered_map<const INamed*, ItemSubscriptions> subscriptions_;
};

}  // namespace Corvanta::Names
