#pragma once
// Parameters: the names by which equations, flows and result charts refer to
// other model items.  A parameter is a name path together with the item that
// the path currently denotes (its target).  This header holds the parameter
// contracts and the arguments and handler types of every parameter event;
// the collections are in IParameterCollection.h.
//
// Senders are passed untyped, as in the name layer: a parameter raises its
// own events with itself (IParameter*) as sender, a collection re-raises
// them with itself (IParameterCollection*) as sender.
#include <functional>
#include <memory>

#include "basis/base/Event.h"
#include "basis/names/INamed.h"
#include "basis/names/NamePath.h"

namespace Corvanta::Parameters {

using Names::INamed;
using Names::NamePath;
using Names::NamePathPtr;

// Per-parameter state that other components keep on a parameter, keyed by
// an object of their own (compared by identity).
using ParameterContext = Names::NameContext;

class IParameter;

class ParameterEventArgs {
public:
    explicit ParameterEventArgs(IParameter* parameter) : parameter_(parameter) {}
    virtual ~ParameterEventArgs() = default;
    IParameter* Parameter() const noexcept { return parameter_; }

private:
    IParameter* parameter_;
};

class ParameterRenameArgs : public ParameterEventArgs {
public:
    ParameterRenameArgs(IParameter* parameter, NamePathPtr oldName, NamePathPtr newName)
        : ParameterEventArgs(parameter), oldName_(std::move(oldName)), newName_(std::move(newName)) {}
    const NamePathPtr& OldName() const noexcept { return oldName_; }
    const NamePathPtr& NewName() const noexcept { return newName_; }

private:
    NamePathPtr oldName_;
    NamePathPtr newName_;
};

class ParameterReTargetArgs : public ParameterEventArgs {
public:
    ParameterReTargetArgs(IParameter* parameter, INamed* oldTarget, INamed* newTarget)
        : ParameterEventArgs(parameter), oldTarget_(oldTarget), newTarget_(newTarget) {}
    INamed* OldTarget() const noexcept { return oldTarget_; }
    INamed* NewTarget() const noexcept { return newTarget_; }

private:
    INamed* oldTarget_;
    INamed* newTarget_;
};

class ParameterReprioritizeArgs : public ParameterEventArgs {
public:
    ParameterReprioritizeArgs(IParameter* parameter, int oldPriority, int newPriority)
        : ParameterEventArgs(parameter), oldPriority_(oldPriority), newPriority_(newPriority) {}
    int OldPriority() const noexcept { return oldPriority_; }
    int NewPriority() const noexcept { return newPriority_; }

private:
    int oldPriority_;
    int newPriority_;
};

// The entry of a reference parameter (or list) changed: the name space in
// which its paths are resolved.
class ParameterEntryChangeArgs {
public:
    ParameterEntryChangeArgs(INamed* oldEntry, INamed* newEntry)
        : oldEntry_(oldEntry), newEntry_(newEntry) {}
    INamed* OldEntry() const noexcept { return oldEntry_; }
    INamed* NewEntry() const noexcept { return newEntry_; }

private:
    INamed* oldEntry_;
    INamed* newEntry_;
};

// Raised by collections, which own their items: Item() keeps the parameter
// alive for whoever stores the arguments (the undo actions of a logged list).
class IndexedParameterEventArgs : public ParameterEventArgs {
public:
    IndexedParameterEventArgs(std::shared_ptr<IParameter> item, int index)
        : ParameterEventArgs(item.get()), item_(std::move(item)), index_(index) {}
    const std::shared_ptr<IParameter>& Item() const noexcept { return item_; }
    int Index() const noexcept { return index_; }

private:
    std::shared_ptr<IParameter> item_;
    int index_;
};

class IndexedParameterMoveArgs : public ParameterEventArgs {
public:
    IndexedParameterMoveArgs(std::shared_ptr<IParameter> item, int oldIndex, int newIndex)
        : ParameterEventArgs(item.get()),
          item_(std::move(item)),
          oldIndex_(oldIndex),
          newIndex_(newIndex) {}
    const std::shared_ptr<IParameter>& Item() const noexcept { return item_; }
    int OldIndex() const noexcept { return oldIndex_; }
    int NewIndex() const noexcept { return newIndex_; }

private:
    std::shared_ptr<IParameter> item_;
    int oldIndex_;
    int newIndex_;
};

class IndexedParameterRenameArgs : public ParameterEventArgs {
public:
    IndexedParameterRenameArgs(IParameter* parameter, NamePathPtr oldName, NamePathPtr newName,
                               int oldIndex, int newIndex)
        : ParameterEventArgs(parameter),
          oldName_(std::move(oldName)),
          newName_(std::move(newName)),
          oldIndex_(oldIndex),
          newIndex_(newIndex) {}
    const NamePathPtr& OldName() const noexcept { return oldName_; }
    const NamePathPtr& NewName() const noexcept { return newName_; }
    int OldIndex() const noexcept { return oldIndex_; }
    int NewIndex() const noexcept { return newIndex_; }

private:
    NamePathPtr oldName_;
    NamePathPtr newName_;
    int oldIndex_;
    int newIndex_;
};

class IndexedParameterReprioritizeArgs : public ParameterEventArgs {
public:
    IndexedParameterReprioritizeArgs(IParameter* parameter, int oldPriority, int newPriority,
                                     int oldIndex, int newIndex)
        : ParameterEventArgs(parameter),
          oldPriority_(oldPriority),
          newPriority_(newPriority),
          oldIndex_(oldIndex),
          newIndex_(newIndex) {}
    int OldPriority() const noexcept { return oldPriority_; }
    int NewPriority() const noexcept { return newPriority_; }
    int OldIndex() const noexcept { return oldIndex_; }
    int NewIndex() const noexcept { return newIndex_; }

private:
    int oldPriority_;
    int newPriority_;
    int oldIndex_;
    int newIndex_;
};

using ParameterEventHandler = std::function<void(void* sender, const ParameterEventArgs&)>;
using ParameterRenameHandler = std::function<void(void* sender, const ParameterRenameArgs&)>;
using ParameterReTargetHandler = std::function<void(void* sender, const ParameterReTargetArgs&)>;
using ParameterReprioritizeHandler =
    std::function<void(void* sender, const ParameterReprioritizeArgs&)>;
using ParameterEntryChangeHandler =
    std::function<void(void* sender, const ParameterEntryChangeArgs&)>;
using IndexedParameterEventHandler =
    std::function<void(void* sender, const IndexedParameterEventArgs&)>;
using IndexedParameterMoveHandler =
    std::function<void(void* sender, const IndexedParameterMoveArgs&)>;
using IndexedParameterRenameHandler =
    std::function<void(void* sender, const IndexedParameterRenameArgs&)>;
using IndexedParameterReprioritizeHandler =
    std::function<void(void* sender, const IndexedParameterReprioritizeArgs&)>;

// The interfaces derive virtually, so that one class may offer several of
// them (a flow parameter is prioritized and more); a collection finds the
// kind of an item with dynamic_cast.
class IParameter {
public:
    virtual ~IParameter() = default;

    // Made by the parameter on first access.
    virtual ParameterContext& Context() = 0;
    // May be null.
    virtual NamePathPtr ParameterName() const = 0;
    // The item that the name denotes, or null.  Not owned.
    virtual INamed* ParameterTarget() const = 0;
    // Raised after the name changed.
    virtual Base::Subscription ParameterRenamed(ParameterRenameHandler handler) = 0;
    // Raised after the target changed.
    virtual Base::Subscription ParameterReTargeted(ParameterReTargetHandler handler) = 0;
};

// A parameter of an equation; an implicit one is introduced by the equation
// itself and is never declared.
class IFunctionalParameter : public virtual IParameter {
public:
    virtual bool IsImplicit() const = 0;
};

// A parameter with a priority, by which prioritized collections order their
// items before the names.  Raises ParameterPriorityChanged after a change.
class IPrioritizedParameter : public virtual IParameter {
public:
    virtual int ParameterPriority() const = 0;
    virtual Base::Subscription ParameterPriorityChanged(ParameterReprioritizeHandler handler) = 0;
};

// A parameter that stands for an item found elsewhere (by a reference).
class IProxyParameter : public virtual IParameter {};

// A parameter whose target is found by resolving its name in its entry.
class IReferenceParameter : public virtual IProxyParameter {
public:
    // The name space in which the name is resolved, or null.
    virtual INamed* ParameterEntry() const = 0;
    virtual void SetParameterEntry(INamed* entry) = 0;
};

// Null sorts before every path and equals only null; otherwise the strict
// order of NamePath::CompareTo, in which a proper prefix comes first.
int CompareParameterNames(const NamePath* a, const NamePath* b);

}  // namespace Corvanta::Parameters
