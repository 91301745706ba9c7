#pragma once
// What the three families of parameter collections (plain, sorted,
// prioritized) share: the items, the added, removed and renamed events with
// their overridable notifications, and the subscriptions to the items.  Not
// a collection of its own; the families derive it.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "basis/base/Event.h"
#include "basis/parameters/IParameterCollection.h"

namespace Corvanta::Parameters {

// The subscriptions that a collection holds on its items: one group per
// position an item occupies, so that an item is subscribed exactly while it
// is in the collection, once for every copy.  The groups lie in one array
// and a group of one subscription needs no block of its own: most lists hold
// a few items, each followed by one subscription, and a hash map spent a
// node, a bucket array and a vector on every item of every variable.
class ItemSubscriptions {
public:
    void Add(const IParameter* item, Base::Subscription subscription);
    void Add(const IParameter* item, std::vector<Base::Subscription> group);
    // Drops one group of the item (nothing when it has none).
    void RemoveOne(const IParameter* item);
    void Clear() { groups_.clear(); }

private:
    struct Group {
        const IParameter* item = nullptr;
        // Declared before the first, so that a group is left in its order.
        std::vector<Base::Subscription> rest;
        Base::Subscription first;
    };
    std::vector<Group> groups_;
};

class ParameterCollectionCore : public virtual IParameterCollection {
public:
    ParameterCollectionCore() = default;
    ParameterCollectionCore(const ParameterCollectionCore&) = delete;
    ParameterCollectionCore& operator=(const ParameterCollectionCore&) = delete;
    ~ParameterCollectionCore() override;

    int Count() const override { return static_cast<int>(items_.size()); }
    const ParameterPtr& At(int index) const override;
    const std::vector<ParameterPtr>& Items() const override { return items_; }
    void CopyTo(std::span<ParameterPtr> array, int index) const override;
    std::string ToString() const override;

    Base::Subscription ParameterAdded(IndexedParameterEventHandler h) override {
        return added_.Subscribe(std::move(h));
    }
    Base::Subscription ParameterRemoved(IndexedParameterEventHandler h) override {
        return removed_.Subscribe(std::move(h));
    }
    Base::Subscription ParameterRenamed(IndexedParameterRenameHandler h) override {
        return renamed_.Subscribe(std::move(h));
    }

protected:
    // Each raises its event with the collection (IParameterCollection*) as
    // sender, and nothing else.
    virtual void OnParameterAdded(const ParameterPtr& parameter, int index);
    virtual void OnParameterRemoved(const ParameterPtr& parameter, int index);
    virtual void OnParameterRenamed(IParameter* parameter, const NamePathPtr& oldName,
                                    const NamePathPtr& newName, int oldIndex, int newIndex);

    // A null parameter fails with an argument-null error, a position outside
    // 0..Count with an argument-out-of-range error; nothing is changed.
    void CheckInsertion(int index, const ParameterPtr& parameter) const;
    void CheckPosition(int index) const;
    // Files the item with its subscriptions and announces it.
    void InsertItem(int index, ParameterPtr parameter, std::vector<Base::Subscription> group);
    void InsertItem(int index, ParameterPtr parameter, Base::Subscription subscription);
    // Unsubscribes one copy of the item, takes it out and announces it.
    void RemoveItem(int index);
    // Moves one item; the others close up.  Positions must be valid.
    void MoveItem(int oldIndex, int newIndex);
    std::vector<ParameterPtr>& MutableItems() noexcept { return items_; }
    void* Sender() noexcept { return static_cast<IParameterCollection*>(this); }

private:
    void FileItem(int index, ParameterPtr parameter);

    std::vector<ParameterPtr> items_;
    Base::Event<void*, const IndexedParameterEventArgs&> added_;
    Base::Event<void*, const IndexedParameterEventArgs&> removed_;
    Base::Event<void*, const IndexedParameterRenameArgs&> renamed_;
    // Declared last: the collection leaves its items' events first.
    ItemSubscriptions subscriptions_;
};

}  // namespace Corvanta::Parameters
