/*
 * Carries what listeners of name events need to know: the item or range concerned, with its names,
 * positions or name space. Two roots exist, one for a single item and one for a range, and the
 * derived classes add fields to them. Handlers get the arguments by const reference, except for
 * the probes, through which a listener sends its verdict back to the sender. Apart from the
 * indexed arguments, which share ownership of their item, the classes hold plain pointers and keep
 * nothing alive.
 */
#pragma once
// The arguments and handler types of every name event.  Senders are passed
// untyped: an item raises its own renames, a list or a set re-raises them.
#include <functional>
#include <memory>
#include <vector>

#include "basis/names/Name.h"

namespace Corvanta::Names {

// Declared rather than included, because INamed.h includes this header; the classes here only
// store and pass on the pointers.
class INamed;
class INameSpace;

class NameEventArgs {
public:
    explicit NameEventArgs(INamed* named) : named_(named) {}
    virtual ~NameEventArgs() = default;
    INamed* Named() const noexcept { return named_; }

private:
    // Not owned: whoever keeps the arguments beyond the event must see to the item's lifetime.
    INamed* named_;
};

class NameChangeArgs : public NameEventArgs {
public:
    NameChangeArgs(INamed* named, Name oldName, Name newName)
        : NameEventArgs(named), oldName_(std::move(oldName)), newName_(std::move(newName)) {}
    const Name& OldName() const noexcept { return oldName_; }
    const Name& NewName() const noexcept { return newName_; }

private:
    // Copies, so the old name can still be read after the item has overwritten its own.
    Name oldName_;
    Name newName_;
};

class NameProbeArgs : public NameChangeArgs {
public:
    using NameChangeArgs::NameChangeArgs;
    bool IsAccepted() const noexcept { return accepted_; }
    // The last write wins, so a handler that must respect an earlier refusal checks IsAccepted
    // first, as the name list does.
    void SetIsAccepted(bool value) noexcept { accepted_ = value; }

private:
    bool accepted_ = true;
};

// Raised by name lists, which own their items: Item() keeps the item alive
// for whoever stores the arguments (the undo actions of a logged list).
class IndexedNameEventArgs : public NameEventArgs {
public:
    // The base is initialised before item_, so item.get() is read before the pointer is moved
    // away.
    IndexedNameEventArgs(std::shared_ptr<INamed> item, int index)
        : NameEventArgs(item.get()), item_(std::move(item)), index_(index) {}
    const std::shared_ptr<INamed>& Item() const noexcept { return item_; }
    int Index() const noexcept { return index_; }

private:
    std::shared_ptr<INamed> item_;
    int index_;
};

// A rename as the holding list reports it. It does not derive from NameChangeArgs, so handlers of
// an item's own renames cannot take it.
class IndexedNameChangeArgs : public IndexedNameEventArgs {
public:
    IndexedNameChangeArgs(std::shared_ptr<INamed> item, int index, Name oldName, Name newName)
        : IndexedNameEventArgs(std::move(item), index),
          oldName_(std::move(oldName)),
          newName_(std::move(newName)) {}
    const Name& OldName() const noexcept { return oldName_; }
    const Name& NewName() const noexcept { return newName_; }

private:
    Name oldName_;
    Name newName_;
};

class IndexedNameProbeArgs : public IndexedNameChangeArgs {
public:
    using IndexedNameChangeArgs::IndexedNameChangeArgs;
    bool IsAccepted() const noexcept { return accepted_; }
    void SetIsAccepted(bool value) noexcept { accepted_ = value; }

private:
    bool accepted_ = true;
};

// The name list sends this once the move is done, so NewIndex is where the item stands now and the
// items between the two positions have shifted by one.
class IndexedNameMoveArgs : public NameEventArgs {
public:
    IndexedNameMoveArgs(INamed* named, int oldIndex, int newIndex)
        : NameEventArgs(named), oldIndex_(oldIndex), newIndex_(newIndex) {}
    int OldIndex() const noexcept { return oldIndex_; }
    int NewIndex() const noexcept { return newIndex_; }

private:
    int oldIndex_;
    int newIndex_;
};

// The vector belongs to the arguments, the items in it do not.
class NameRangeEventArgs {
public:
    explicit NameRangeEventArgs(std::vector<INamed*> range) : range_(std::move(range)) {}
    virtual ~NameRangeEventArgs() = default;
    const std::vector<INamed*>& Range() const noexcept { return range_; }

private:
    std::vector<INamed*> range_;
};

class SubnameEventArgs : public NameEventArgs {
public:
    SubnameEventArgs(INamed* named, INameSpace* nameSpace)
        : NameEventArgs(named), nameSpace_(nameSpace) {}
    INameSpace* NameSpace() const noexcept { return nameSpace_; }

private:
    INameSpace* nameSpace_;
};

class SubnameRangeEventArgs : public NameRangeEventArgs {
public:
    SubnameRangeEventArgs(std::vector<INamed*> range, INameSpace* nameSpace)
        : NameRangeEventArgs(std::move(range)), nameSpace_(nameSpace) {}
    INameSpace* NameSpace() const noexcept { return nameSpace_; }

private:
    INameSpace* nameSpace_;
};

using NameEventHandler = std::function<void(void* sender, const NameEventArgs&)>;
using NameChangeHandler = std::function<void(void* sender, const NameChangeArgs&)>;
using NameProbeHandler = std::function<void(void* sender, NameProbeArgs&)>;
using IndexedNameEventHandler = std::function<void(void* sender, const IndexedNameEventArgs&)>;
using IndexedNameChangeHandler = std::function<void(void* sender, const IndexedNameChangeArgs&)>;
using IndexedNameProbeHandler = std::function<void(void* sender, IndexedNameProbeArgs&)>;
using IndexedNameMoveHandler = std::function<void(void* sender, const IndexedNameMoveArgs&)>;
using NameRangeEventHandler = std::function<void(void* sender, const NameRangeEventArgs&)>;
using SubnameEventHandler = std::function<void(void* sender, const SubnameEventArgs&)>;
using SubnameRangeEventHandler = std::function<void(void* sender, const SubnameRangeEventArgs&)>;

}  // namespace Corvanta::Names
