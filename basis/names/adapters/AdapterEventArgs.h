/*
 * Handlers get these objects by reference, next to an untyped sender. The adapter is a bare
 * pointer that is not owned, so a handler that keeps it must secure its lifetime itself. Names and
 * positions are stored by value, while a range is only referred to. The probe is the one argument
 * passed non-const, which lets a handler send an answer back.
 */
#pragma once
// The arguments and handler types of the events of an adapter server.  The
// sender of every event is the server.
#include <functional>
#include <memory>
#include <vector>

#include "basis/names/Name.h"

namespace Corvanta::Names::Adapters {

// A forward declaration is enough for the pointers and the alias, and Adapter.h itself includes
// this header.
class Adapter;
using AdapterPtr = std::shared_ptr<Adapter>;
using AdapterRange = std::vector<AdapterPtr>;

class AdapterEventArgs {
public:
    explicit AdapterEventArgs(Adapter* adapter) : adapter_(adapter) {}
    virtual ~AdapterEventArgs() = default;
    Adapter* GetAdapter() const noexcept { return adapter_; }

private:
    Adapter* adapter_;
};

class AdapterRenameArgs : public AdapterEventArgs {
public:
    AdapterRenameArgs(Adapter* adapter, Name oldName, Name newName)
        : AdapterEventArgs(adapter), oldName_(std::move(oldName)), newName_(std::move(newName)) {}
    const Name& OldName() const noexcept { return oldName_; }
    const Name& NewName() const noexcept { return newName_; }

private:
    Name oldName_;
    Name newName_;
};

// The answer starts as true and stays so unless a handler sets false; each call overwrites the one
// before, so the last value stands.
class AdapterProbeArgs : public AdapterRenameArgs {
public:
    using AdapterRenameArgs::AdapterRenameArgs;
    bool IsAccepted() const noexcept { return accepted_; }
    void SetIsAccepted(bool value) noexcept { accepted_ = value; }

private:
    bool accepted_ = true;
};

class AdapterReIndexArgs : public AdapterEventArgs {
public:
    AdapterReIndexArgs(Adapter* adapter, int oldIndex, int newIndex)
        : AdapterEventArgs(adapter), oldIndex_(oldIndex), newIndex_(newIndex) {}
    int OldIndex() const noexcept { return oldIndex_; }
    int NewIndex() const noexcept { return newIndex_; }

private:
    int oldIndex_;
    int newIndex_;
};

// A range of child adapters of one parent adapter.
class AdapterRangeEventArgs {
public:
    // Stores the address of the range, not a copy: the vector must outlive this object, and a
    // handler that needs the adapters later must copy them.
    AdapterRangeEventArgs(Adapter* adapter, const AdapterRange& range)
        : adapter_(adapter), range_(&range) {}
    Adapter* GetAdapter() const noexcept { return adapter_; }
    const AdapterRange& Range() const noexcept { return *range_; }

private:
    Adapter* adapter_;
    const AdapterRange* range_;
};

using PlainHandler = std::function<void(void* sender)>;
using AdapterEventHandler = std::function<void(void* sender, const AdapterEventArgs&)>;
using AdapterRenameHandler = std::function<void(void* sender, const AdapterRenameArgs&)>;
using AdapterProbeHandler = std::function<void(void* sender, AdapterProbeArgs&)>;
using AdapterReIndexHandler = std::function<void(void* sender, const AdapterReIndexArgs&)>;
using AdapterRangeEventHandler = std::function<void(void* sender, const AdapterRangeEventArgs&)>;

}  // namespace Corvanta::Names::Adapters
