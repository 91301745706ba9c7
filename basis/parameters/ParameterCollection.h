#pragma once
// The plain parameter collection and list: items in the order of insertion,
// moved only when told.  The reference parameter lists derive the list.
#include <string>

#include "basis/parameters/ParameterCollectionCore.h"

namespace Corvanta::Parameters {

class ParameterCollection : public ParameterCollectionCore {
public:
    // The first position whose item's name equals path (equality, not the
    // order), else ~Count.
    int IndexOf(const NamePathPtr& path) const override;
    // The first position holding that very object, else ~Count.
    int IndexOf(const IParameter* parameter) const override;

protected:
    // The subscription by which the collection follows an item's renames: a
    // plain collection reports them with the item's first position as both
    // the old and the new index.
    Base::Subscription FollowRenames(IParameter* parameter);
};

class ParameterList : public ParameterCollection, public virtual IParameterList {
public:
    // Appends; returns the position, which is the old Count.
    int Add(ParameterPtr parameter);
    void Insert(int index, ParameterPtr parameter) override;
    // Nothing when the positions are equal.
    void Move(int oldIndex, int newIndex) override;
    void RemoveAt(int index) override;
    // Removes from the last item to the first between StartAction("Clearing
    // the list") and CompleteAction; nothing at all when empty.
    void Clear();

    Base::Subscription ParameterMoved(IndexedParameterMoveHandler h) override {
        return moved_.Subscribe(std::move(h));
    }

protected:
    // Bracket one group of edits; nothing here, an undo group in the
    // logging lists.
    virtual void StartAction(const std::string& text) { (void)text; }
    virtual void CompleteAction() {}
    // Raises ParameterMoved.
    virtual void OnParameterMoved(const ParameterPtr& parameter, int oldIndex, int newIndex);
    // Called before an item is filed by Add or Insert, so that a list that
    // takes only one kind of item refuses the others before anything
    // changes (or is logged).  Accepts everything here.
    virtual void CheckItem(const ParameterPtr& parameter) const { (void)parameter; }

private:
    Base::Event<void*, const IndexedParameterMoveArgs&> moved_;
};

}  // namespace Corvanta::Parameters
