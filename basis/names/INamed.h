#pragma once
// The contracts of named items and of the name spaces that hold them.
#include <any>
#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "basis/base/Event.h"
#include "basis/names/Name.h"
#include "basis/names/NameChannels.h"
#include "basis/names/NameEventArgs.h"

namespace Corvanta::Names {

// Per-item state that other components keep on an item, keyed by the
// object that owns the state.
using NameContext = std::unordered_map<const void*, std::any>;

class INameSpace;
class NamePartition;

class INamed {
public:
    virtual ~INamed() = default;

    virtual NameContext& Context() = 0;
    virtual const Name& GetName() const = 0;
    // Renames the item through the probe, changing and changed protocol.
    virtual void SetName(const Name& name) = 0;
    // The space that holds the item, or null at the top.
    virtual INameSpace* NameSpace() const = 0;

    // Raised before a rename; a handler may refuse it.
    virtual Base::Subscription NameProbing(NameProbeHandler handler) = 0;
    // Raised before and after a rename; the group places the handler (see
    // NameChangeChannel::GroupOf).
    virtual Base::Subscription NameChanging(
        NameChangeHandler handler,
        NameChangeChannel::Group group = NameChangeChannel::Group::Other) = 0;
    virtual Base::Subscription NameChanged(
        NameChangeHandler handler,
        NameChangeChannel::Group group = NameChangeChannel::Group::Other) = 0;
    // Raised when the item moved to another name space.
    virtual Base::Subscription NameSpaceChanged(NameEventHandler handler) = 0;
};

// The named items that a name space holds: a name list or a name set.
class INameCollection {
public:
    virtual ~INameCollection() = default;
    virtual std::size_t Count() const = 0;
    // The item of that name, or null.
    virtual std::shared_ptr<INamed> Find(const Name& name) const = 0;
    // The items in the collection's order.
    virtual std::vector<std::shared_ptr<INamed>> Items() const = 0;
    // The same items as a list that stays as it is for as long as it is
    // held: a walk holds it instead of copying the items.  A collection that
    // keeps one hands out the same list until it changes, so an unchanged
    // list also says that the collection did not change.
    virtual std::shared_ptr<const std::vector<std::shared_ptr<INamed>>> ItemsSnapshot() const {
        return std::make_shared<const std::vector<std::shared_ptr<INamed>>>(Items());
    }
};

class INameSpace : public virtual INamed {
public:
    virtual INameCollection* Subnames() = 0;
};

// A sub-model of the name tree: a named part of it.
class INameDomain : public virtual INamed {
public:
    // The partition that says which names of the tree the sub-model takes.
    virtual NamePartition& Partition() const = 0;
};

// The top of a model's name tree.
class INameSystem : public virtual INameSpace {
public:
    // The sub-models of the system (each an INameDomain) in a name list or a
    // name set; null for a system without sub-models.
    virtual INameCollection* Subdomains() { return nullptr; }
};

class INameProvider {
public:
    virtual ~INameProvider() = default;
    virtual Name GetName() const = 0;
};

}  // namespace Corvanta::Names
