#pragma once
// The sorted parameter collection and list: items in ascending order of
// their names (CompareParameterNames: null first, then the strict order of
// name paths, a proper prefix before its extensions).  Equal names may occur
// and stand next to each other.  A rename moves the item to its new place
// and is reported with its old and new index.  The parameter lists of
// equations and variables derive the list; the consistency check reads it.
#include "basis/parameters/ParameterCollectionCore.h"

namespace Corvanta::Parameters {

class ParameterSortedCollection : public ParameterCollectionCore {
public:
    // By bisection: a position whose item's name compares equal, else the
    // complement of the insertion point.
    int IndexOf(const NamePathPtr& path) const override;
    // The position of that object, searched under its current name; a
    // negative value when it is not there.
    int IndexOf(const IParameter* parameter) const override;

protected:
    // After a rename moved an item next to one of the same name: the
    // renamed item, that item and their positions.  Nothing here.
    virtual void OnParameterConflicted(IParameter* parameter, IParameter* conflicting, int index,
                                       int conflictingIndex);
    // The position of the object filed under name (see Order::Locate).
    int Locate(const IParameter* parameter, const NamePath* name) const;
    // The subscription by which the collection re-sorts an item on rename.
    Base::Subscription FollowRenames(IParameter* parameter);

private:
    void Resort(IParameter* parameter, const NamePathPtr& oldName, const NamePathPtr& newName);
};

class ParameterSortedList : public ParameterSortedCollection {
public:
    // Files the item at its place, in front of the items of an equal name
    // that the bisection meets; returns the position.
    int Add(ParameterPtr parameter);
    // Inserts where told, without looking at the order.
    void Insert(int index, ParameterPtr parameter);
    // Nothing when the object is not filed under its current name.
    void Remove(const IParameter* parameter);
    void RemoveAt(int index);
    // Removes from the last item to the first.
    void Clear();
};

}  // namespace Corvanta::Parameters
