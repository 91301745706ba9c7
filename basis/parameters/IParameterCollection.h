#pragma once
// The contracts of observable parameter collections.  A collection owns its
// items (shared, since undo actions and editable copies keep them too),
// follows their renames and reports every insertion, removal, rename and
// move with the item's index.  The same parameter object may occupy several
// adjacent positions; everything that looks for a parameter object compares
// by identity.
//
// Searches that fail answer the bitwise complement of a position (~index):
// -1 for an empty plain collection, the complement of the insertion point
// for the ordered ones.
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "basis/base/Event.h"
#include "basis/parameters/IParameter.h"

namespace Corvanta::Parameters {

using ParameterPtr = std::shared_ptr<IParameter>;

class IParameterCollection {
public:
    virtual ~IParameterCollection() = default;

    virtual int Count() const = 0;
    // A position outside the collection fails with an argument-out-of-range
    // error.
    virtual const ParameterPtr& At(int index) const = 0;
    // The items in the collection's order.
    virtual const std::vector<ParameterPtr>& Items() const = 0;
    // Copies the items into array from position index on; an array that is
    // too small fails with an argument error.
    virtual void CopyTo(std::span<ParameterPtr> array, int index) const = 0;

    // A position whose item is named path, else a complement (see above).
    virtual int IndexOf(const NamePathPtr& path) const = 0;
    // A position holding that very object, else a negative value.
    virtual int IndexOf(const IParameter* parameter) const = 0;

    // The names in item order joined by ", " (a null name gives "").
    virtual std::string ToString() const = 0;

    virtual Base::Subscription ParameterAdded(IndexedParameterEventHandler handler) = 0;
    virtual Base::Subscription ParameterRemoved(IndexedParameterEventHandler handler) = 0;
    virtual Base::Subscription ParameterRenamed(IndexedParameterRenameHandler handler) = 0;

    auto begin() const { return Items().begin(); }
    auto end() const { return Items().end(); }
};

// A collection whose order the user chooses.
class IParameterList : public virtual IParameterCollection {
public:
    virtual void Insert(int index, ParameterPtr parameter) = 0;
    // Takes the item at oldIndex out and puts it at newIndex; the items in
    // between close up.
    virtual void Move(int oldIndex, int newIndex) = 0;
    virtual void RemoveAt(int index) = 0;
    virtual Base::Subscription ParameterMoved(IndexedParameterMoveHandler handler) = 0;
};

// A collection ordered by priority first.
class IPrioritizedParameterCollection : public virtual IParameterCollection {
public:
    virtual Base::Subscription ParameterPriorityChanged(
        IndexedParameterReprioritizeHandler handler) = 0;
};

}  // namespace Corvanta::Parameters
