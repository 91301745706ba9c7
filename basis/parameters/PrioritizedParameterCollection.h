#pragma once
// The prioritized parameter collection and list: items in ascending order
// of their priority and, within one priority, of their names (as in the
// sorted collection).  A change of an item's priority or name moves it to
// its new place and is reported with its old and new index, as a priority
// change or as a rename.  Every item must be an IPrioritizedParameter: any
// other one makes the operation that meets it fail with an invalid-cast
// error.  The inflow and outflow lists of stocks derive the list.
#include <string>

#include "basis/parameters/ParameterCollectionCore.h"

namespace Corvanta::Parameters {

class PrioritizedParameterCollection : public ParameterCollectionCore,
                                       public virtual IPrioritizedParameterCollection {
public:
    // Searches by name alone over a list ordered by priority first: each
    // run of one priority is bisected, the others split in halves.
    int IndexOf(const NamePathPtr& path) const override;
    // -1 for null or an item that is not prioritized; otherwise the
    // position of that object searched under its priority and name.
    int IndexOf(const IParameter* parameter) const override;

    Base::Subscription ParameterPriorityChanged(IndexedParameterReprioritizeHandler h) override {
        return priorityChanged_.Subscribe(std::move(h));
    }

    // The item as a prioritized parameter; an invalid-cast error otherwise.
    static IPrioritizedParameter& Prioritized(IParameter& parameter);

protected:
    // Raises ParameterPriorityChanged.
    virtual void OnParameterPriorityChanged(IParameter* parameter, int oldPriority,
                                            int newPriority, int oldIndex, int newIndex);
    int Locate(const IParameter* parameter, int priority, const NamePath* name) const;
    // The insertion point for that key, in front of the equal keys that the
    // bisection meets.
    int PlaceOf(int priority, const NamePath* name) const;
    // The subscriptions by which the collection follows an item's renames
    // and priority changes.
    std::vector<Base::Subscription> Follow(IPrioritizedParameter& parameter);

private:
    int PriorityAt(int index) const;
    int SearchByName(const NamePath* path, int low, int high) const;
    void Update(IParameter* parameter, int oldPriority, int newPriority,
                const NamePathPtr& oldName, const NamePathPtr& newName);

    Base::Event<void*, const IndexedParameterReprioritizeArgs&> priorityChanged_;
};

class PrioritizedParameterList : public PrioritizedParameterCollection {
public:
    // Files the item at its place; returns the position.
    int Add(ParameterPtr parameter);
    // Inserts where told, without looking at the order.
    void Insert(int index, ParameterPtr parameter);
    // Nothing when the object is not filed under its current key.
    void Remove(const IParameter* parameter);
    void RemoveAt(int index);
    // Removes from the last item to the first between StartAction("Clearing
    // the list") and CompleteAction; nothing at all when empty.
    void Clear();

protected:
    virtual void StartAction(const std::string& text) { (void)text; }
    virtual void CompleteAction() {}
};

}  // namespace Corvanta::Parameters
