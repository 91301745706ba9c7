#pragma once
// The switch of the projected domain as one batched update over the whole
// tree of projectors, in four phases:
//
//   Init           capture, for every projector, its old and new projected
//                  item, which of its states differ between the two, and
//                  which projectors become enabled, disabled, included or
//                  excluded; nothing changes yet;
//   BeginUpdate    the projections' range events named with -ing;
//   PerformUpdate  store the new projected items (the system projector's
//                  domain first), each with its projected-item event;
//   EndUpdate      from the leaves to the root: the state events of the
//                  states that really differ, then the range events named
//                  with -ed; the system projector's own state events last.
//
// A view hears one range event per list and projection, and a state event
// only for a state that differs between the old and the new item.  Patches
// live for one switch; the only entry point is
// VariableSystemProjector::SetProjectedDomain.
#include <optional>
#include <vector>

#include "basis/projection/VariableProjectors.h"

namespace Corvanta::Variables {

class VariableArgumentProjectorPatch {
public:
    VariableArgumentProjectorPatch(VariableArgumentProjector& projector,
                                   Variables::ProjectedDomain* domain) noexcept
        : projector_(projector), domain_(domain) {}
    void Init();
    void PerformUpdate();
    // The projector's own events of the states that differ.
    void EndUpdate(VariableSystemProjector& system, VariableSpaceProjector& space);

    Variables::ProjectedArgument* OldItem() const noexcept { return old_; }
    Variables::ProjectedArgument* NewItem() const noexcept { return new_; }

private:
    VariableArgumentProjector& projector_;
    Variables::ProjectedDomain* domain_;
    Variables::ProjectedArgument* old_ = nullptr;
    Variables::ProjectedArgument* new_ = nullptr;
    bool enabledChanged_ = false, includedChanged_ = false, completeChanged_ = false;
};

class VariableProjectorPatch {
public:
    VariableProjectorPatch(VariableProjector& projector, Variables::ProjectedDomain* domain) noexcept
        : projector_(projector), domain_(domain) {}
    void Init();
    void PerformUpdate();
    void EndUpdate(VariableSystemProjector& system, VariableSpaceProjector& space);

    Variables::ProjectedVariable* OldItem() const noexcept { return old_; }
    Variables::ProjectedVariable* NewItem() const noexcept { return new_; }

private:
    VariableProjector& projector_;
    Variables::ProjectedDomain* domain_;
    Variables::ProjectedVariable* old_ = nullptr;
    Variables::ProjectedVariable* new_ = nullptr;
    bool enabledChanged_ = false, includedChanged_ = false, resolvedChanged_ = false,
         definedChanged_ = false, connectedChanged_ = false, referencedChanged_ = false,
         completeChanged_ = false;
};

// The lists of a projection patch, each absent until its first item.
template <class Range>
struct ProjectionLists {
    std::optional<Range> Enabled, Disabled, Included, Excluded;

    // The list with the item appended, made empty first when absent.
    static Range& Add(std::optional<Range>& list, typename Range::value_type item) {
        if (!list) list.emplace();
        list->push_back(std::move(item));
        return *list;
    }
    // Sorts a projector's old and new item into the lists.
    template <class Item>
    void Classify(Item* oldItem, Item* newItem);
};

class VariableArgumentProjectionPatch {
public:
    VariableArgumentProjectionPatch(VariableSpaceProjector& owner,
                                    Variables::ProjectedDomain* domain) noexcept
        : owner_(owner), domain_(domain) {}
    void Init();
    void BeginUpdate(VariableSystemProjector& system);
    void PerformUpdate();
    void EndUpdate(VariableSystemProjector& system);

private:
    VariableSpaceProjector& owner_;
    Variables::ProjectedDomain* domain_;
    std::vector<VariableArgumentProjectorPatch> patches_;
    ProjectionLists<VariableArgumentRange> lists_;
};

class VariableProjectionPatch {
public:
    VariableProjectionPatch(VariableSpaceProjector& owner, Variables::ProjectedDomain* domain) noexcept
        : owner_(owner), domain_(domain) {}
    void Init();
    void BeginUpdate(VariableSystemProjector& system);
    void PerformUpdate();
    void EndUpdate(VariableSystemProjector& system);

private:
    VariableSpaceProjector& owner_;
    Variables::ProjectedDomain* domain_;
    std::vector<VariableProjectorPatch> patches_;
    ProjectionLists<VariableRange> lists_;
};

class VariableSpaceProjectorPatch {
public:
    VariableSpaceProjectorPatch(VariableSpaceProjector& projector,
                                Variables::ProjectedDomain* domain) noexcept
        : projector_(projector), domain_(domain), variables_(projector, domain),
          arguments_(projector, domain) {}
    void Init();
    void BeginUpdate(VariableSystemProjector& system);
    void PerformUpdate();
    void EndUpdate(VariableSystemProjector& system);

    Variables::ProjectedSpace* OldItem() const noexcept { return old_; }
    Variables::ProjectedSpace* NewItem() const noexcept { return new_; }

private:
    VariableSpaceProjector& projector_;
    Variables::ProjectedDomain* domain_;
    Variables::ProjectedSpace* old_ = nullptr;
    Variables::ProjectedSpace* new_ = nullptr;
    VariableProjectionPatch variables_;
    VariableArgumentProjectionPatch arguments_;
    bool enabledChanged_ = false, includedChanged_ = false, resolvedChanged_ = false,
         definedChanged_ = false, referencedChanged_ = false, completeChanged_ = false,
         degeneratedChanged_ = false;
};

class VariableSpaceProjectionPatch {
public:
    VariableSpaceProjectionPatch(VariableSystemProjector& owner,
                                 Variables::ProjectedDomain* domain) noexcept
        : owner_(owner), domain_(domain) {}
    void Init();
    void BeginUpdate();
    void PerformUpdate();
    void EndUpdate();

private:
    VariableSystemProjector& owner_;
    Variables::ProjectedDomain* domain_;
    std::vector<VariableSpaceProjectorPatch> patches_;
    ProjectionLists<VariableSpaceRange> lists_;
};

class VariableSystemProjectorPatch {
public:
    VariableSystemProjectorPatch(VariableSystemProjector& projector,
                                 Variables::ProjectedDomain* domain) noexcept
        : projector_(projector), domain_(domain), spaces_(projector, domain) {}
    void Init();
    // The space projection's -ing range events.
    void BeginUpdate();
    void PerformUpdate();
    void EndUpdate();

private:
    VariableSystemProjector& projector_;
    Variables::ProjectedDomain* domain_;
    VariableSpaceProjectionPatch spaces_;
    bool resolvedChanged_ = false, definedChanged_ = false, referencedChanged_ = false,
         completeChanged_ = false, degeneratedChanged_ = false;
};

}  // namespace Corvanta::Variables
