/*
 * Creates, finds, allocates and removes the variables of one space, and relays every life-cycle
 * and state event between the space's own collections and the graph. Whether a key is a name space
 * decides the path of an item: spaces are handled by the graph, variables by this space. Adding
 * and removing bracket the variable's own activation hooks between a hook before and a hook after,
 * and the layers add their work by overriding these. The counters run a changed hook only when a
 * step reports a change; that hook raises the space's event and, while the space is integrated,
 * tells the graph.
 */
#include "basis/variables/VariableSpace.h"

#include "basis/variables/Counters.h"
#include "basis/variables/Variable.h"
#include "basis/variables/VariableArgument.h"
#include "basis/variables/VariableGraph.h"

namespace Corvanta::Variables {

namespace {

// Null for a plain named item, which then counts as a variable.
Names::INameSpace* AsNameSpace(Names::INamed& item) {
    return dynamic_cast<Names::INameSpace*>(&item);
}

// The list comes into being with its first item, so a range without items of one kind leaves that
// optional unset rather than holding an empty list.
template <class T>
void Append(std::optional<std::vector<T>>& list, T item) {
    if (!list) list.emplace();
    list->push_back(std::move(item));
}

}  // namespace

VariableEnumerator VariableSpace::VariableInteg::GetEnumerator() const {
    return VariableEnumerator(*this, &owner_.Key(), nullptr);
}

VariableSpace::VariableSpace(VariableGraph& graph, Names::INameSpace& key)
    : graph_(graph), key_(key), variables_(*this), arguments_(*this) {}

VariableSpace::~VariableSpace() = default;

void VariableSpace::IncReference() {
    // The step changes the counter in any case; its result only decides whether the hook runs.
    if (Detail::StepUp(referenceCount_)) {
        // Holds the space through the hook, since a handler may drop its last other owner. If no
        // shared pointer owns the space, keep is null and holds nothing.
        const auto keep = weak_from_this().lock();
        OnReferencedChanged();
    }
}
void VariableSpace::DecReference() {
    if (Detail::StepDown(referenceCount_)) {
        const auto keep = weak_from_this().lock();
        OnReferencedChanged();
    }
}
// The counter holds the reasons for being incomplete, so this call steps it up and SetComplete
// steps it down. The calls must pair: after two of these, one SetComplete is not enough.
void VariableSpace::UnsetComplete() {
    if (Detail::StepUp(incompleteCount_)) {
        const auto keep = weak_from_this().lock();
        OnCompleteChanged();
    }
}
void VariableSpace::SetComplete() {
    if (Detail::StepDown(incompleteCount_)) {
        const auto keep = weak_from_this().lock();
        OnCompleteChanged();
    }
}
void VariableSpace::IncGeneration() {
    IncGeneration(1);
}
void VariableSpace::IncGeneration(std::int64_t count) {
    // The whole count goes in as one step, so a range of 5 variables runs the hook at most once,
    // not up to five times.
    if (Detail::Grow(generationCount_, count)) {
        const auto keep = weak_from_this().lock();
        OnDegeneratedChanged();
    }
}
void VariableSpace::DecGeneration() {
    if (Detail::StepDown(generationCount_)) {
        const auto keep = weak_from_this().lock();
        OnDegeneratedChanged();
    }
}
void VariableSpace::DecGeneration(std::int64_t count) {
    if (Detail::Shrink(generationCount_, count)) {
        const auto keep = weak_from_this().lock();
        OnDegeneratedChanged();
    }
}

// ---- items -------------------------------------------------------------------

VariableItem VariableSpace::CreateItem(Names::INamed& item) {
    // The new item is only built here. It is neither filed nor activated, which is left to the
    // caller.
    if (Names::INameSpace* nameSpace = AsNameSpace(item))
        return VariableItem{Detail::ItemAccess::CreateSpace(graph_, *nameSpace), nullptr};
    return VariableItem{nullptr, CreateVariable(item)};
}

VariableItem VariableSpace::GetItem(Names::INamed& item) const {
    // Spaces are looked up in the whole graph, but variables only in this space, so a variable of
    // another space is not found.
    if (Names::INameSpace* nameSpace = AsNameSpace(item))
        return VariableItem{graph_.Spaces().Item(nameSpace), nullptr};
    return VariableItem{nullptr, variables_.Item(&item)};
}

VariableItem VariableSpace::AllocateItem(Names::INamed& item) {
    if (Names::INameSpace* nameSpace = AsNameSpace(item))
        return VariableItem{graph_.AllocateSpace(*nameSpace), nullptr};
    if (VariablePtr found = variables_.Item(&item)) {
        // A variable that is already here just gets the flag; no adding or activation hook runs
        // again.
        Detail::ItemAccess::SetAllocated(*found, true);
        return VariableItem{nullptr, found};
    }
    VariablePtr variable = CreateVariable(item);
    // Set before AddVariable, so the adding and activation hooks already see the variable as
    // allocated.
    Detail::ItemAccess::SetAllocated(*variable, true);
    AddVariable(variable);
    return VariableItem{nullptr, variable};
}

VariableItemRange VariableSpace::CreateItemRange(const std::vector<Names::INamed*>& items) {
    VariableItemRange result;
    for (Names::INamed* item : items) {
        VariableItem made = CreateItem(*item);
        if (made.Space)
            Append(result.Spaces, std::move(made.Space));
        else
            Append(result.Variables, std::move(made.Variable));
    }
    return result;
}

VariableItemRange VariableSpace::GetItemRange(const std::vector<Names::INamed*>& items) const {
    VariableItemRange result;
    for (Names::INamed* item : items) {
        VariableItem found = GetItem(*item);
        // The key decides here, not the result: a space that was not found is null and would
        // otherwise be filed among the variables. Misses stay in the lists as null entries, so
        // three variable keys with one unknown give three entries, one of them null.
        if (AsNameSpace(*item))
            Append(result.Spaces, std::move(found.Space));
        else
            Append(result.Variables, std::move(found.Variable));
    }
    return result;
}

VariableItemRange VariableSpace::AllocateItemRange(const std::vector<Names::INamed*>& items) {
    VariableItemRange result;
    VariableRange newVariables;
    VariableSpaceRange newSpaces;
    for (Names::INamed* item : items) {
        if (Names::INameSpace* nameSpace = AsNameSpace(*item)) {
            // Only items not found are created and put in the new lists, while the result takes
            // both kinds. With one variable present and one new, the result holds two and
            // newVariables one.
            VariableSpacePtr space = graph_.Spaces().Item(nameSpace);
            if (!space) {
                space = Detail::ItemAccess::CreateSpace(graph_, *nameSpace);
                newSpaces.push_back(space);
            }
            Detail::ItemAccess::SetAllocated(*space, true);
            Append(result.Spaces, std::move(space));
        } else {
            VariablePtr variable = variables_.Item(item);
            if (!variable) {
                variable = CreateVariable(*item);
                newVariables.push_back(variable);
            }
            Detail::ItemAccess::SetAllocated(*variable, true);
            Append(result.Variables, std::move(variable));
        }
    }
    // The new items are added after the loop, so their hooks run once per range, variables before
    // spaces. An empty range runs no hooks at all.
    if (!newVariables.empty()) AddVariableRange(newVariables);
    if (!newSpaces.empty()) graph_.AddSpaceRange(newSpaces);
    return result;
}

// ---- variable life cycle -------------------------------------------------------

void VariableSpace::AddVariable(VariablePtr variable) {
    // This hook files the variable in the collection, so it can already be found there while it
    // activates. It is still inactive in OnActivating and active in OnActivated.
    OnVariableAdding(*variable);
    variable->OnActivating();
    Detail::ItemAccess::SetActive(*variable, true);
    variable->OnActivated();
    OnVariableAdded(*variable);
}

void VariableSpace::AddVariableRange(const VariableRange& variables) {
    OnVariableRangeAdding(variables);
    // Each stage finishes for the whole range before the next begins. For two variables, both are
    // flagged active before the first OnActivated runs, so that hook can count on its neighbours
    // in the range being active.
    for (const VariablePtr& v : variables) v->OnActivating();
    for (const VariablePtr& v : variables) Detail::ItemAccess::SetActive(*v, true);
    for (const VariablePtr& v : variables) v->OnActivated();
    OnVariableRangeAdded(variables);
}

// Taken by value: this pointer keeps the variable alive after OnVariableRemoved takes it out of
// the collection, where its last other owner may have been.
void VariableSpace::RemoveVariable(VariablePtr variable) {
    OnVariableRemoving(*variable);
    variable->OnDeactivating();
    Detail::ItemAccess::SetActive(*variable, false);
    variable->OnDeactivated();
    OnVariableRemoved(*variable);
}

void VariableSpace::RemoveVariableRange(const VariableRange& variables) {
    OnVariableRangeRemoving(variables);
    for (const VariablePtr& v : variables) v->OnDeactivating();
    for (const VariablePtr& v : variables) Detail::ItemAccess::SetActive(*v, false);
    // By now every variable of the range is inactive, yet all are still filed; the removed hook
    // below takes them out.
    for (const VariablePtr& v : variables) v->OnDeactivated();
    OnVariableRangeRemoved(variables);
}

void VariableSpace::DeallocateVariableRange(const VariableRange& variables) {
    VariableRange unreferenced;
    for (const VariablePtr& v : variables) {
        Detail::ItemAccess::SetAllocated(*v, false);
        // Losing the allocation removes only variables that nothing references. With reference
        // counts 0, 2 and 0, the first and third go, while the second stays active without its
        // allocated flag.
        if (v->ReferenceCount() == 0) unreferenced.push_back(v);
    }
    if (!unreferenced.empty()) RemoveVariableRange(unreferenced);
}

// ---- base hooks --------------------------------------------------------------

void VariableSpace::OnActivated() {
    // One event serves both directions, so a handler must ask the space which way it changed. The
    // same goes for includedChanged_.
    activeChanged_.Raise(*this);
}
void VariableSpace::OnDeactivated() {
    activeChanged_.Raise(*this);
}
void VariableSpace::OnIncluded() {
    includedChanged_.Raise(*this);
}
void VariableSpace::OnExcluded() {
    includedChanged_.Raise(*this);
}
void VariableSpace::OnNameChanged() {
    nameChanged_.Raise(*this);
}

void VariableSpace::OnResolvedChanged() {
    resolvedChanged_.Raise(*this);
    // The space's own listeners hear first. The graph hears only while integrated_ is set, so a
    // change outside that time does not reach it through this hook.
    if (integrated_) graph_.OnSpaceResolvedChanged(*this);
}
void VariableSpace::OnDefinedChanged() {
    definedChanged_.Raise(*this);
    if (integrated_) graph_.OnSpaceDefinedChanged(*this);
}
void VariableSpace::OnReferencedChanged() {
    referencedChanged_.Raise(*this);
    if (integrated_) graph_.OnSpaceReferencedChanged(*this);
}
void VariableSpace::OnCompleteChanged() {
    completeChanged_.Raise(*this);
    if (integrated_) graph_.OnSpaceCompleteChanged(*this);
}
void VariableSpace::OnDegeneratedChanged() {
    degeneratedChanged_.Raise(*this);
    if (integrated_) graph_.OnSpaceDegeneratedChanged(*this);
}

// State hooks: the graph first, then the space's collection.
void VariableSpace::OnVariableResolvedChanged(Variable& v) {
    // Unlike the space's own state hooks, these do not test integrated_: a variable's change is
    // passed to the graph in any case.
    graph_.OnVariableResolvedChanged(v);
    variables_.OnVariableResolvedChanged(v);
}
void VariableSpace::OnVariableDefinedChanged(Variable& v) {
    graph_.OnVariableDefinedChanged(v);
    variables_.OnVariableDefinedChanged(v);
}
void VariableSpace::OnVariableConnectedChanged(Variable& v) {
    graph_.OnVariableConnectedChanged(v);
    variables_.OnVariableConnectedChanged(v);
}
void VariableSpace::OnVariableReferencedChanged(Variable& v) {
    graph_.OnVariableReferencedChanged(v);
    variables_.OnVariableReferencedChanged(v);
}
void VariableSpace::OnVariableCompleteChanged(Variable& v) {
    graph_.OnVariableCompleteChanged(v);
    variables_.OnVariableCompleteChanged(v);
}

// Membership: -ing hooks tell the space's collection first, -ed hooks the
// graph first; the collection files its variables in the adding hooks and
// takes them out in the removed hooks.
void VariableSpace::OnVariableAdding(Variable& v) {
    // Because filing comes first, the graph's adding hook can already find the variable in its
    // space.
    variables_.CallVariableAdding(v);
    graph_.OnVariableAdding(v);
}
void VariableSpace::OnVariableAdded(Variable& v) {
    graph_.OnVariableAdded(v);
    variables_.OnVariableAdded(v);
}
void VariableSpace::OnVariableRemoving(Variable& v) {
    variables_.OnVariableRemoving(v);
    graph_.OnVariableRemoving(v);
}
void VariableSpace::OnVariableRemoved(Variable& v) {
    // The graph goes first so that its hook still finds the variable filed; swapping the two lines
    // would take that away.
    graph_.OnVariableRemoved(v);
    variables_.CallVariableRemoved(v);
}
void VariableSpace::OnVariableRangeAdding(const VariableRange& r) {
    // The same order as for a single variable, with one call for the range. The single hooks are
    // not run for its members, so a layer that counts must override both forms.
    variables_.CallVariableRangeAdding(r);
    graph_.OnVariableRangeAdding(r);
}
void VariableSpace::OnVariableRangeAdded(const VariableRange& r) {
    graph_.OnVariableRangeAdded(r);
    variables_.OnVariableRangeAdded(r);
}
void VariableSpace::OnVariableRangeRemoving(const VariableRange& r) {
    variables_.OnVariableRangeRemoving(r);
    graph_.OnVariableRangeRemoving(r);
}
void VariableSpace::OnVariableRangeRemoved(const VariableRange& r) {
    graph_.OnVariableRangeRemoved(r);
    variables_.CallVariableRangeRemoved(r);
}
void VariableSpace::OnVariableIncluding(Variable& v) {
    // Including and excluding leave the membership alone, so the collection gets its plain On
    // hooks here; the Call forms appear only where variables are filed or taken out.
    variables_.OnVariableIncluding(v);
    graph_.OnVariableIncluding(v);
}
void VariableSpace::OnVariableIncluded(Variable& v) {
    graph_.OnVariableIncluded(v);
    variables_.OnVariableIncluded(v);
}
void VariableSpace::OnVariableExcluding(Variable& v) {
    variables_.OnVariableExcluding(v);
    graph_.OnVariableExcluding(v);
}
void VariableSpace::OnVariableExcluded(Variable& v) {
    graph_.OnVariableExcluded(v);
    variables_.OnVariableExcluded(v);
}
void VariableSpace::OnVariableRangeIncluding(const VariableRange& r) {
    variables_.OnVariableRangeIncluding(r);
    graph_.OnVariableRangeIncluding(r);
}
void VariableSpace::OnVariableRangeIncluded(const VariableRange& r) {
    graph_.OnVariableRangeIncluded(r);
    variables_.OnVariableRangeIncluded(r);
}
void VariableSpace::OnVariableRangeExcluding(const VariableRange& r) {
    variables_.OnVariableRangeExcluding(r);
    graph_.OnVariableRangeExcluding(r);
}
void VariableSpace::OnVariableRangeExcluded(const VariableRange& r) {
    graph_.OnVariableRangeExcluded(r);
    variables_.OnVariableRangeExcluded(r);
}

void VariableSpace::OnArgumentCompleteChanged(VariableArgument& a) {
    graph_.OnArgumentCompleteChanged(a);
    arguments_.OnArgumentCompleteChanged(a);
}
void VariableSpace::OnArgumentAdding(VariableArgument& a) {
    // Arguments follow the order of the variables: filed before the graph hears of the adding, and
    // taken out after it has heard of the removal.
    arguments_.CallArgumentAdding(a);
    graph_.OnArgumentAdding(a);
}
void VariableSpace::OnArgumentAdded(VariableArgument& a) {
    graph_.OnArgumentAdded(a);
    arguments_.OnArgumentAdded(a);
}
void VariableSpace::OnArgumentRemoving(VariableArgument& a) {
    arguments_.OnArgumentRemoving(a);
    graph_.OnArgumentRemoving(a);
}
void VariableSpace::OnArgumentRemoved(VariableArgument& a) {
    graph_.OnArgumentRemoved(a);
    arguments_.CallArgumentRemoved(a);
}
void VariableSpace::OnArgumentIncluding(VariableArgument& a) {
    arguments_.OnArgumentIncluding(a);
    graph_.OnArgumentIncluding(a);
}
void VariableSpace::OnArgumentIncluded(VariableArgument& a) {
    graph_.OnArgumentIncluded(a);
    arguments_.OnArgumentIncluded(a);
}
void VariableSpace::OnArgumentExcluding(VariableArgument& a) {
    arguments_.OnArgumentExcluding(a);
    graph_.OnArgumentExcluding(a);
}
void VariableSpace::OnArgumentExcluded(VariableArgument& a) {
    // The collection is the outer end of each pair: it hears of the excluding first and of the
    // excluded last, with the graph's two calls in between.
    graph_.OnArgumentExcluded(a);
    arguments_.OnArgumentExcluded(a);
}

}  // namespace Corvanta::Variables
