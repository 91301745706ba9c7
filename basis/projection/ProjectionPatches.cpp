/*
 * Moves a system's projectors from what they project now to the items of another domain, or to the
 * principal items when the domain is null. The patches nest like the projectors: the system patch
 * drives the space patches, and each of those drives the patches of its variables and arguments.
 * The phases depend on their order: Init compares old and new state while nothing has moved,
 * BeginUpdate raises the opening range events, PerformUpdate stores the new items, and EndUpdate
 * raises the state changes and the closing events. Init must come first, because the later phases
 * act on the items, flags and lists it leaves behind.
 */
#include "basis/projection/ProjectionPatches.h"

#include "basis/projection/ProjectedLayers.h"

namespace Corvanta::Variables {

using Access = Detail::ProjectorAccess;

namespace {

// Callers dereference the result, so they test the domain for null first.
const VariableDomain* AsDomain(const Variables::ProjectedDomain* domain) noexcept {
    return domain;
}

// These overloads turn an item of the projected layer into the base pointer that the lists hold;
// the item's type picks the overload, which lets one Classify serve spaces, variables and
// arguments.
VariableSpace* HoldItem(Variables::ProjectedSpace* item) {
    return item;
}
Variable* HoldItem(Variables::ProjectedVariable* item) {
    return item;
}
VariableArgument* HoldItem(Variables::ProjectedArgument* item) {
    return item;
}

// The opening events of a switch: each range to every projection given, in
// that order.
template <class Lists, class... Projections>
void RaiseOpening(const Lists& l, Projections&... ps) {
    // A kind without a list raises nothing. The comma fold runs left to right, so all the given
    // projections hear one kind before the next kind starts.
    if (l.Enabled) (ps.OnProjectorRangeEnabling(*l.Enabled), ...);
    if (l.Disabled) (ps.OnProjectorRangeDisabling(*l.Disabled), ...);
    if (l.Included) (ps.OnProjectorRangeIncluding(*l.Included), ...);
    if (l.Excluded) (ps.OnProjectorRangeExcluding(*l.Excluded), ...);
}

// The closing events, the kinds in the reverse order of the opening ones.
template <class Lists, class... Projections>
void RaiseClosing(const Lists& l, Projections&... ps) {
    // Callers also pass the projections in the opposite order to the opening, so opening and
    // closing nest like brackets: own, all on the way in and all, own on the way out.
    if (l.Excluded) (ps.OnProjectorRangeExcluded(*l.Excluded), ...);
    if (l.Included) (ps.OnProjectorRangeIncluded(*l.Included), ...);
    if (l.Disabled) (ps.OnProjectorRangeDisabled(*l.Disabled), ...);
    if (l.Enabled) (ps.OnProjectorRangeEnabled(*l.Enabled), ...);
}

}  // namespace

template <class Range>
template <class Item>
void ProjectionLists<Range>::Classify(Item* oldItem, Item* newItem) {
    // Compares presence first, then inclusion, where a missing item counts as not included. Going
    // from null to an included part enters both Enabled and Included; going from an included part
    // to null enters Disabled and Excluded with the old item, as there is no new one. Two
    // different items with equal inclusion enter no list, and so do two nulls.
    if (!oldItem && newItem) Add(Enabled, HoldItem(newItem));
    if (oldItem && !newItem) Add(Disabled, HoldItem(oldItem));
    const bool oldIncluded = oldItem && oldItem->IsIncluded();
    const bool newIncluded = newItem && newItem->IsIncluded();
    if (newIncluded && !oldIncluded) Add(Included, HoldItem(newItem));
    if (oldIncluded && !newIncluded) Add(Excluded, HoldItem(oldItem));
}

// ---- argument projectors ---------------------------------------------------------------

void VariableArgumentProjectorPatch::Init() {
    // Must run before PerformUpdate, which overwrites the item read here as the old one.
    old_ = projector_.ProjectedArgument();
    // Without a domain the target is the principal argument itself; with one it is the part there,
    // which may be null and then leaves the projector without an item.
    new_ = domain_ ? projector_.Argument().PartIn(*AsDomain(domain_)) : &projector_.Argument();
    // StateOf is asked about both items, null included, so the flags compare what the projector
    // reports before and after the switch rather than the items themselves. Two different items
    // with equal state set no flag.
    const auto was = projector_.StateOf(old_);
    const auto will = projector_.StateOf(new_);
    enabledChanged_ = was.Enabled != will.Enabled;
    includedChanged_ = was.Included != will.Included;
    completeChanged_ = was.Complete != will.Complete;
}

void VariableArgumentProjectorPatch::PerformUpdate() {
    // Moving between two domains that both lack a part compares null with null, so nothing is
    // stored or raised. A different item in the same state is still stored and announced, though
    // EndUpdate then has no state change to report.
    if (new_ == old_) return;
    Access::Store(projector_, new_);
    projector_.ProjectedArgumentChanged().Raise(projector_);
}

void VariableArgumentProjectorPatch::EndUpdate(VariableSystemProjector& system,
                                               VariableSpaceProjector& space) {
    if (completeChanged_) {
        projector_.CompleteChanged().Raise(projector_);
        system.ArgumentProjectors().OnProjectorCompleteChanged(projector_);
        space.ArgumentProjectors().OnProjectorCompleteChanged(projector_);
    }
    // Inclusion and enabling are raised on the projector alone; the projections learn of them
    // through the range events built from the lists.
    if (includedChanged_) projector_.IncludedChanged().Raise(projector_);
    if (enabledChanged_) projector_.EnabledChanged().Raise(projector_);
}

// ---- variable projectors ---------------------------------------------------------------

void VariableProjectorPatch::Init() {
    old_ = projector_.ProjectedVariable();
    // Null has two meanings here: a null domain selects the principal variable, while a null from
    // PartIn means that the domain holds no part of it.
    new_ = domain_ ? projector_.GetVariable().PartIn(*AsDomain(domain_)) : &projector_.GetVariable();
    const auto was = projector_.StateOf(old_);
    const auto will = projector_.StateOf(new_);
    enabledChanged_ = was.Enabled != will.Enabled;
    includedChanged_ = was.Included != will.Included;
    resolvedChanged_ = was.Resolved != will.Resolved;
    definedChanged_ = was.Defined != will.Defined;
    connectedChanged_ = was.Connected != will.Connected;
    referencedChanged_ = was.Referenced != will.Referenced;
    completeChanged_ = was.Complete != will.Complete;
}

void VariableProjectorPatch::PerformUpdate() {
    if (new_ == old_) return;
    Access::Store(projector_, new_);
    projector_.ProjectedVariableChanged().Raise(projector_);
}

void VariableProjectorPatch::EndUpdate(VariableSystemProjector& system,
                                       VariableSpaceProjector& space) {
    VariableProjection& all = system.VariableProjectors();
    VariableProjection& own = space.VariableProjectors();
    // The states are raised in the reverse of the order in which Init compares them, ending with
    // resolved, then inclusion and enabling. For each state the projector's own event comes first,
    // then the system's projection, then the space's.
    if (completeChanged_) {
        projector_.CompleteChanged().Raise(projector_);
        all.OnProjectorCompleteChanged(projector_);
        own.OnProjectorCompleteChanged(projector_);
    }
    if (referencedChanged_) {
        projector_.ReferencedChanged().Raise(projector_);
        all.OnProjectorReferencedChanged(projector_);
        own.OnProjectorReferencedChanged(projector_);
    }
    if (connectedChanged_) {
        projector_.ConnectedChanged().Raise(projector_);
        all.OnProjectorConnectedChanged(projector_);
        own.OnProjectorConnectedChanged(projector_);
    }
    if (definedChanged_) {
        projector_.DefinedChanged().Raise(projector_);
        all.OnProjectorDefinedChanged(projector_);
        own.OnProjectorDefinedChanged(projector_);
    }
    if (resolvedChanged_) {
        projector_.ResolvedChanged().Raise(projector_);
        all.OnProjectorResolvedChanged(projector_);
        own.OnProjectorResolvedChanged(projector_);
    }
    if (includedChanged_) projector_.IncludedChanged().Raise(projector_);
    if (enabledChanged_) projector_.EnabledChanged().Raise(projector_);
}

// ---- the projections of a space projector ------------------------------------------------

void VariableArgumentProjectionPatch::Init() {
    // Fixes the set of projectors for the whole switch: the later phases walk patches_, not the
    // projection. Reserving first keeps the patches from being moved as the list grows.
    patches_.reserve(owner_.ArgumentProjectors().Count());
    for (VariableArgumentProjector& p : owner_.ArgumentProjectors()) {
        patches_.emplace_back(p, domain_);
        patches_.back().Init();
        // Classify needs the old and new items, which exist only once the patch's Init has run.
        lists_.Classify(patches_.back().OldItem(), patches_.back().NewItem());
    }
}

void VariableArgumentProjectionPatch::BeginUpdate(VariableSystemProjector& system) {
    VariableArgumentProjection& own = owner_.ArgumentProjectors();
    VariableArgumentProjection& all = system.ArgumentProjectors();
    // For each kind the variables' projectors come first, through a static call that is given just
    // the range, then the space's projection, then the system's. That call is no method of a
    // projection, so RaiseOpening cannot carry it.
    if (lists_.Enabled) {
        VariableProjector::CallArgumentProjectorRangeEnabling(*lists_.Enabled);
        own.OnProjectorRangeEnabling(*lists_.Enabled);
        all.OnProjectorRangeEnabling(*lists_.Enabled);
    }
    if (lists_.Disabled) {
        VariableProjector::CallArgumentProjectorRangeDisabling(*lists_.Disabled);
        own.OnProjectorRangeDisabling(*lists_.Disabled);
        all.OnProjectorRangeDisabling(*lists_.Disabled);
    }
    if (lists_.Included) {
        VariableProjector::CallArgumentProjectorRangeIncluding(*lists_.Included);
        own.OnProjectorRangeIncluding(*lists_.Included);
        all.OnProjectorRangeIncluding(*lists_.Included);
    }
    if (lists_.Excluded) {
        VariableProjector::CallArgumentProjectorRangeExcluding(*lists_.Excluded);
        own.OnProjectorRangeExcluding(*lists_.Excluded);
        all.OnProjectorRangeExcluding(*lists_.Excluded);
    }
}

void VariableArgumentProjectionPatch::PerformUpdate() {
    for (VariableArgumentProjectorPatch& p : patches_) p.PerformUpdate();
}

void VariableArgumentProjectionPatch::EndUpdate(VariableSystemProjector& system) {
    // State changes of single projectors go out before the closing ranges, when all the stores are
    // done. The ranges then run backwards, both in kind and in receiver: system, space, variables'
    // projectors.
    for (VariableArgumentProjectorPatch& p : patches_) p.EndUpdate(system, owner_);
    VariableArgumentProjection& own = owner_.ArgumentProjectors();
    VariableArgumentProjection& all = system.ArgumentProjectors();
    if (lists_.Excluded) {
        all.OnProjectorRangeExcluded(*lists_.Excluded);
        own.OnProjectorRangeExcluded(*lists_.Excluded);
        VariableProjector::CallArgumentProjectorRangeExcluded(*lists_.Excluded);
    }
    if (lists_.Included) {
        all.OnProjectorRangeIncluded(*lists_.Included);
        own.OnProjectorRangeIncluded(*lists_.Included);
        VariableProjector::CallArgumentProjectorRangeIncluded(*lists_.Included);
    }
    if (lists_.Disabled) {
        all.OnProjectorRangeDisabled(*lists_.Disabled);
        own.OnProjectorRangeDisabled(*lists_.Disabled);
        VariableProjector::CallArgumentProjectorRangeDisabled(*lists_.Disabled);
    }
    if (lists_.Enabled) {
        all.OnProjectorRangeEnabled(*lists_.Enabled);
        own.OnProjectorRangeEnabled(*lists_.Enabled);
        VariableProjector::CallArgumentProjectorRangeEnabled(*lists_.Enabled);
    }
}

void VariableProjectionPatch::Init() {
    patches_.reserve(owner_.VariableProjectors().Count());
    for (VariableProjector& p : owner_.VariableProjectors()) {
        patches_.emplace_back(p, domain_);
        patches_.back().Init();
        lists_.Classify(patches_.back().OldItem(), patches_.back().NewItem());
    }
}

void VariableProjectionPatch::BeginUpdate(VariableSystemProjector& system) {
    VariableProjection& own = owner_.VariableProjectors();
    VariableProjection& all = system.VariableProjectors();
    // The space's projection hears the opening before the system's; EndUpdate swaps the two.
    RaiseOpening(lists_, own, all);
}

void VariableProjectionPatch::PerformUpdate() {
    for (VariableProjectorPatch& p : patches_) p.PerformUpdate();
}

void VariableProjectionPatch::EndUpdate(VariableSystemProjector& system) {
    for (VariableProjectorPatch& p : patches_) p.EndUpdate(system, owner_);
    VariableProjection& own = owner_.VariableProjectors();
    VariableProjection& all = system.VariableProjectors();
    RaiseClosing(lists_, all, own);
}

// ---- space projectors --------------------------------------------------------------------------

void VariableSpaceProjectorPatch::Init() {
    old_ = projector_.ProjectedSpace();
    new_ = domain_ ? projector_.Space().PartIn(*AsDomain(domain_)) : &projector_.Space();
    const auto was = projector_.StateOf(old_);
    const auto will = projector_.StateOf(new_);
    enabledChanged_ = was.Enabled != will.Enabled;
    includedChanged_ = was.Included != will.Included;
    resolvedChanged_ = was.Resolved != will.Resolved;
    definedChanged_ = was.Defined != will.Defined;
    referencedChanged_ = was.Referenced != will.Referenced;
    completeChanged_ = was.Complete != will.Complete;
    degeneratedChanged_ = was.Degenerated != will.Degenerated;
    // The inner patches compare now, before any store, so their old items are still those of the
    // graph being left.
    variables_.Init();
    arguments_.Init();
}

void VariableSpaceProjectorPatch::BeginUpdate(VariableSystemProjector& system) {
    variables_.BeginUpdate(system);
    arguments_.BeginUpdate(system);
}

void VariableSpaceProjectorPatch::PerformUpdate() {
    // The space is stored and announced before its contents move, so a handler of
    // ProjectedSpaceChanged still finds this space's variable and argument projectors on their old
    // items. The contents are updated even when the space item stays the same, since each of them
    // decides for itself.
    if (new_ != old_) {
        Access::Store(projector_, new_);
        projector_.ProjectedSpaceChanged().Raise(projector_);
    }
    variables_.PerformUpdate();
    arguments_.PerformUpdate();
}

void VariableSpaceProjectorPatch::EndUpdate(VariableSystemProjector& system) {
    // The contents finish before the space reports its own changes, so a handler of the space's
    // state events finds its variables and arguments already switched and announced.
    variables_.EndUpdate(system);
    arguments_.EndUpdate(system);
    VariableSpaceProjection& all = system.SpaceProjectors();
    if (degeneratedChanged_) {
        projector_.DegeneratedChanged().Raise(projector_);
        all.OnProjectorDegeneratedChanged(projector_);
    }
    if (completeChanged_) {
        projector_.CompleteChanged().Raise(projector_);
        all.OnProjectorCompleteChanged(projector_);
    }
    if (referencedChanged_) {
        projector_.ReferencedChanged().Raise(projector_);
        all.OnProjectorReferencedChanged(projector_);
    }
    if (definedChanged_) {
        projector_.DefinedChanged().Raise(projector_);
        all.OnProjectorDefinedChanged(projector_);
    }
    if (resolvedChanged_) {
        projector_.ResolvedChanged().Raise(projector_);
        all.OnProjectorResolvedChanged(projector_);
    }
    if (includedChanged_) projector_.IncludedChanged().Raise(projector_);
    if (enabledChanged_) projector_.EnabledChanged().Raise(projector_);
}

// ---- the space projection ------------------------------------------------------------------------

void VariableSpaceProjectionPatch::Init() {
    patches_.reserve(owner_.SpaceProjectors().Count());
    for (VariableSpaceProjector& p : owner_.SpaceProjectors()) {
        patches_.emplace_back(p, domain_);
        patches_.back().Init();
        lists_.Classify(patches_.back().OldItem(), patches_.back().NewItem());
    }
}

void VariableSpaceProjectionPatch::BeginUpdate() {
    VariableSpaceProjection& all = owner_.SpaceProjectors();
    // Spaces open before their contents and close after them. For a space and its variable that
    // both become enabled, the order is space enabling, variable enabling, the stores, variable
    // enabled, space enabled.
    RaiseOpening(lists_, all);
    for (VariableSpaceProjectorPatch& p : patches_) p.BeginUpdate(owner_);
}

void VariableSpaceProjectionPatch::PerformUpdate() {
    // Starts after every space patch has raised its opening events, so no projector moves while
    // openings are still going out.
    for (VariableSpaceProjectorPatch& p : patches_) p.PerformUpdate();
}

void VariableSpaceProjectionPatch::EndUpdate() {
    for (VariableSpaceProjectorPatch& p : patches_) p.EndUpdate(owner_);
    VariableSpaceProjection& all = owner_.SpaceProjectors();
    RaiseClosing(lists_, all);
}

// ---- the system projector --------------------------------------------------------------------------

namespace {

const IProjectedGraph& GraphState(VariableSystemProjector& projector,
                                  Variables::ProjectedDomain* domain) {
    if (domain) return *domain;
    // Without a domain the system itself is the graph. The cast is to a reference, so a system
    // that does not implement IProjectedGraph throws std::bad_cast instead of yielding null.
    return dynamic_cast<const IProjectedGraph&>(projector.System());
}

}  // namespace

void VariableSystemProjectorPatch::Init() {
    // Resolved and defined are read through IProjectedGraph, the other three states through
    // VariableGraph, hence two views of each graph. A null current domain stands for the whole
    // system, just as a null domain_ does for the target.
    const IProjectedGraph& was = GraphState(projector_, Access::Domain(projector_));
    const IProjectedGraph& will = GraphState(projector_, domain_);
    const VariableGraph& oldGraph = projector_.ProjectedGraph();
    const VariableGraph& newGraph =
        domain_ ? static_cast<const VariableGraph&>(*domain_) : projector_.System();
    resolvedChanged_ = was.IsResolved() != will.IsResolved();
    definedChanged_ = was.IsDefined() != will.IsDefined();
    referencedChanged_ = oldGraph.IsReferenced() != newGraph.IsReferenced();
    completeChanged_ = oldGraph.IsComplete() != newGraph.IsComplete();
    degeneratedChanged_ = oldGraph.IsDegenerated() != newGraph.IsDegenerated();
    spaces_.Init();
}

void VariableSystemProjectorPatch::BeginUpdate() {
    spaces_.BeginUpdate();
}

void VariableSystemProjectorPatch::PerformUpdate() {
    // The domain is stored first, so a handler of ProjectedDomainChanged sees the new domain while
    // the space projectors still hold their old items. With an unchanged domain the event is
    // skipped, but the spaces still run.
    if (domain_ != Access::Domain(projector_)) {
        Access::Store(projector_, domain_);
        projector_.ProjectedDomainChanged().Raise(projector_);
    }
    spaces_.PerformUpdate();
}

void VariableSystemProjectorPatch::EndUpdate() {
    spaces_.EndUpdate();
    // The system's own states come last, after everything below it has reported, and
    // ResolvedChanged closes the whole switch.
    if (degeneratedChanged_) projector_.DegeneratedChanged().Raise(projector_);
    if (completeChanged_) projector_.CompleteChanged().Raise(projector_);
    if (referencedChanged_) projector_.ReferencedChanged().Raise(projector_);
    if (definedChanged_) projector_.DefinedChanged().Raise(projector_);
    if (resolvedChanged_) projector_.ResolvedChanged().Raise(projector_);
}

}  // namespace Corvanta::Variables
