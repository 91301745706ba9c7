// A sub-model's domain follows the sub-model's name partition: the names it
// includes get their parts, included; the names it excludes lose the flag
// and their parts go once nothing refers to them.  Each phase brackets the
// system's completeness, and an exclusion counts as pending from its
// excluding to its excluded phase; when the last pending exclusion ends the
// computation system collects.  The brackets and the counter are restored
// on every way out of a phase.
#include <functional>

#include "basis/base/Errors.h"
#include "basis/names/NamePartition.h"
#include "basis/variables/DomainLayers.h"
#include "basis/variables/VariableGraph.h"
#include "basis/variables/VariableSystem.h"
#include "lang/computations/CompSystem.h"

namespace Corvanta::Variables {

namespace {

// Fails with InvalidOperationException both for a name that is no name space and for a null name,
// since the cast of null gives null. The reference handed back is therefore valid.
Names::INameSpace& AsNameSpace(Names::INamed* named) {
    auto* space = dynamic_cast<Names::INameSpace*>(named);
    if (!space) throw Base::InvalidOperationException();
    return *space;
}

// Runs its action when it goes, however the scope ends.
class Finally {
public:
    // Takes over the action; with copying deleted, one object alone runs it, at most once.
    explicit Finally(std::function<void()> action) : action_(std::move(action)) {}
    Finally(const Finally&) = delete;
    Finally& operator=(const Finally&) = delete;
    // A destructor is noexcept by default, so an exception from the action would end the process.
    // The actions here restore completeness and may start a collection, and noexcept(false) lets
    // their failure reach the caller when the scope ends normally.
    ~Finally() noexcept(false) {
        if (action_) action_();
    }
    // Called as the last step of an opening phase: what it opened then stays open, and the
    // matching closing phase ends it.
    void Dismiss() noexcept { action_ = nullptr; }

private:
    std::function<void()> action_;
};

// The cast is to a reference: a space that is no PartialSpace raises std::bad_cast. The domain
// needs the part class because SetIncluded is declared there.
PartialSpace& AsPart(VariableSpace& space) {
    return dynamic_cast<PartialSpace&>(space);
}
PartialVariable& AsPart(Variable& variable) {
    return dynamic_cast<PartialVariable&>(variable);
}

}  // namespace

// ---- tracers ------------------------------------------------------------------------------

// One phase of the partition's walk: a name space alone, or a range of
// names under their parent.
class ResultantDomain::Tracer final : public Names::INameTracer {
public:
    using OnSpace = void (ResultantDomain::*)(Names::INameSpace&);
    using OnRange = void (ResultantDomain::*)(const std::vector<Names::INamed*>&,
                                              Names::INameSpace&);
    // The parameter types pick the overload: SubIncluding also exists for a name with its parent,
    // and OnSpace selects the one that takes a name space alone.
    Tracer(ResultantDomain& domain, OnSpace space, OnRange range) noexcept
        : domain_(domain), space_(space), range_(range) {}
    // A name traced alone has to be a name space; AsNameSpace throws on another kind of name,
    // which breaks off the walk.
    void NameTraced(Names::NamePartition&, const Names::NameEventArgs& e) override {
        (domain_.*space_)(AsNameSpace(e.Named()));
    }
    void SubrangeTraced(Names::NamePartition&, const Names::SubnameRangeEventArgs& e) override {
        (domain_.*range_)(e.Range(), *e.NameSpace());
    }

private:
    ResultantDomain& domain_;
    OnSpace space_;
    OnRange range_;
};

// ---- creation and activation ---------------------------------------------------------------

VariableSpacePtr ResultantDomain::CreateSpace(Names::INameSpace& nameSpace) {
    // A part cannot exist without its principal: the system's space under the same key is looked
    // up first, and a missing one, or one that is no ResultantSpace, fails the assertion.
    auto principal = std::dynamic_pointer_cast<ResultantSpace>(System().Spaces().Item(&nameSpace));
    if (!principal) Base::ThrowAssertion("parent != null");
    return MakeVariableItem<DomainSpace>(*this, nameSpace, *principal);
}

void ResultantDomain::OnActivating() {
    ComputableDomain::OnActivating();
    // The computation domain is activated before the first names are traced, because including a
    // variable requests and activates its partial unit there.
    Lang::Computations::CompDomains::Activate(CompDomain());
    Names::NamePartition& partition = Key().Partition();
    using Names::NameEventArgs;
    using Names::SubnameEventArgs;
    using Names::SubnameRangeEventArgs;
    // The subscriptions are kept in partition_ so that OnDeactivating can dispose of them. Name
    // events carry a name space itself, subname events one name with its parent, subrange events
    // several names under one parent.
    partition_.push_back(partition.NameIncluding(
        [this](void*, const NameEventArgs& e) { PartitionNameIncluding(e); }));
    partition_.push_back(partition.NameIncluded(
        [this](void*, const NameEventArgs& e) { PartitionNameIncluded(e); }));
    partition_.push_back(partition.NameExcluding(
        [this](void*, const NameEventArgs& e) { PartitionNameExcluding(e); }));
    partition_.push_back(partition.NameExcluded(
        [this](void*, const NameEventArgs& e) { PartitionNameExcluded(e); }));
    partition_.push_back(partition.SubnameIncluding(
        [this](void*, const SubnameEventArgs& e) { PartitionSubnameIncluding(e); }));
    partition_.push_back(partition.SubnameIncluded(
        [this](void*, const SubnameEventArgs& e) { PartitionSubnameIncluded(e); }));
    partition_.push_back(partition.SubnameExcluding(
        [this](void*, const SubnameEventArgs& e) { PartitionSubnameExcluding(e); }));
    partition_.push_back(partition.SubnameExcluded(
        [this](void*, const SubnameEventArgs& e) { PartitionSubnameExcluded(e); }));
    partition_.push_back(partition.SubrangeIncluding(
        [this](void*, const SubnameRangeEventArgs& e) { PartitionSubrangeIncluding(e); }));
    partition_.push_back(partition.SubrangeIncluded(
        [this](void*, const SubnameRangeEventArgs& e) { PartitionSubrangeIncluded(e); }));
    partition_.push_back(partition.SubrangeExcluding(
        [this](void*, const SubnameRangeEventArgs& e) { PartitionSubrangeExcluding(e); }));
    partition_.push_back(partition.SubrangeExcluded(
        [this](void*, const SubnameRangeEventArgs& e) { PartitionSubrangeExcluded(e); }));
    // The names already in the partition are replayed through the phases that its events use. With
    // three traced entries the first walk opens three completeness brackets and the second closes
    // three, so both walks must report the same entries or the system's counter stays off balance.
    Tracer including(*this, &ResultantDomain::SubIncluding, &ResultantDomain::SubIncludingRange);
    partition.TraceIncluding(including);
    Tracer include(*this, &ResultantDomain::SubInclude, &ResultantDomain::SubIncludeRange);
    partition.TraceIncluded(include);
}

void ResultantDomain::OnDeactivating() {
    ComputableDomain::OnDeactivating();
    Lang::Computations::CompDomains::Deactivate(CompDomain());
    // The handlers go before the walks, so that a partition change from here on does not run a
    // phase a second time for a name being excluded below.
    for (auto& subscription : partition_) subscription.Dispose();
    partition_.clear();
    Names::NamePartition& partition = Key().Partition();
    // The names are still in the partition, so the walks used for inclusion serve here with the
    // excluding phases. Three entries raise the pending count from 0 to 3 in the first walk and
    // bring it back to 0 in the second: one collection at the end, not three.
    Tracer excluding(*this, &ResultantDomain::SubExcluding, &ResultantDomain::SubExcludingRange);
    partition.TraceIncluding(excluding);
    Tracer exclude(*this, &ResultantDomain::SubExclude, &ResultantDomain::SubExcludeRange);
    partition.TraceIncluded(exclude);
}

// ---- the partition's handlers -----------------------------------------------------------------

void ResultantDomain::PartitionNameIncluding(const Names::NameEventArgs& e) {
    SubIncluding(AsNameSpace(e.Named()));
}
void ResultantDomain::PartitionNameIncluded(const Names::NameEventArgs& e) {
    SubInclude(AsNameSpace(e.Named()));
}
// The name under the parent may stand for a space or a variable; the phase finds out which from
// the item the parent space returns.
void ResultantDomain::PartitionSubnameIncluding(const Names::SubnameEventArgs& e) {
    SubIncluding(*e.Named(), *e.NameSpace());
}
void ResultantDomain::PartitionSubnameIncluded(const Names::SubnameEventArgs& e) {
    SubInclude(*e.Named(), *e.NameSpace());
}
void ResultantDomain::PartitionSubrangeIncluding(const Names::SubnameRangeEventArgs& e) {
    SubIncludingRange(e.Range(), *e.NameSpace());
}
void ResultantDomain::PartitionSubrangeIncluded(const Names::SubnameRangeEventArgs& e) {
    SubIncludeRange(e.Range(), *e.NameSpace());
}
void ResultantDomain::PartitionNameExcluding(const Names::NameEventArgs& e) {
    SubExcluding(AsNameSpace(e.Named()));
}
void ResultantDomain::PartitionNameExcluded(const Names::NameEventArgs& e) {
    SubExclude(AsNameSpace(e.Named()));
}
void ResultantDomain::PartitionSubnameExcluding(const Names::SubnameEventArgs& e) {
    SubExcluding(*e.Named(), *e.NameSpace());
}
void ResultantDomain::PartitionSubnameExcluded(const Names::SubnameEventArgs& e) {
    SubExclude(*e.Named(), *e.NameSpace());
}
void ResultantDomain::PartitionSubrangeExcluding(const Names::SubnameRangeEventArgs& e) {
    SubExcludingRange(e.Range(), *e.NameSpace());
}
void ResultantDomain::PartitionSubrangeExcluded(const Names::SubnameRangeEventArgs& e) {
    SubExcludeRange(e.Range(), *e.NameSpace());
}

// ---- the phases -----------------------------------------------------------------------------------

VariableSpace& ResultantDomain::SpaceFor(Names::INameSpace& nameSpace) {
    // A space that already has its part here, whether allocated or not, is used as it is.
    if (VariableSpacePtr space = Spaces().Item(&nameSpace)) return *space;
    // A name inside a space the partition does not include itself: the
    // space's part is made unallocated and goes with its last variable.
    auto principal = std::dynamic_pointer_cast<PrincipalSpace>(System().Spaces().Item(&nameSpace));
    // Besides a missing space this catches one that is no PrincipalSpace, which has no part
    // collection to resolve from.
    if (!principal) Base::ThrowAssertion("parent != null");
    return principal->Parts().Resolve(*this);
}

// The domain's hook runs before the space's, and the flag is set last: both hooks still see the
// part as not included, and a hook that throws leaves the flag unset.
void ResultantDomain::InvokeSpaceIncluding(VariableSpace& space) {
    OnSpaceIncluding(space);
    space.OnIncluding();
    AsPart(space).SetIncluded(true);
}

void ResultantDomain::InvokeSpaceExcluded(VariableSpace& space) {
    // Deallocation may drop the domain's hold on the space; this reference keeps it alive until
    // the method returns and also forms the range of one passed below.
    const VariableSpacePtr keep = space.shared_from_this();
    // The reverse of including: the flag goes first, so the hooks see the part as already out, and
    // the space is told before the domain.
    AsPart(space).SetIncluded(false);
    space.OnExcluded();
    OnSpaceExcluded(space);
    DeallocateSpaceRange({keep});
}

// Every hook of the range runs before the first flag is set. For spaces A and B the order is
// domain, A's hook, B's hook, A's flag, B's flag, so B's hook does not find A included already.
void ResultantDomain::InvokeSpaceRangeIncluding(const VariableSpaceRange& spaces) {
    OnSpaceRangeIncluding(spaces);
    for (const auto& s : spaces) s->OnIncluding();
    for (const auto& s : spaces) AsPart(*s).SetIncluded(true);
}

void ResultantDomain::InvokeSpaceRangeIncluded(const VariableSpaceRange& spaces) {
    for (const auto& s : spaces) s->OnIncluded();
    OnSpaceRangeIncluded(spaces);
}

void ResultantDomain::InvokeSpaceRangeExcluding(const VariableSpaceRange& spaces) {
    OnSpaceRangeExcluding(spaces);
    for (const auto& s : spaces) s->OnExcluding();
}

// All flags are cleared before the first hook, so no space of the range sees another still
// included. Deallocation waits for the last hook, since it can drop the parts.
void ResultantDomain::InvokeSpaceRangeExcluded(const VariableSpaceRange& spaces) {
    for (const auto& s : spaces) AsPart(*s).SetIncluded(false);
    for (const auto& s : spaces) s->OnExcluded();
    OnSpaceRangeExcluded(spaces);
    DeallocateSpaceRange(spaces);
}

// The space's hook comes first: a coherent space requests the variable's partial unit there and
// starts its activation, before the variable's own hook and its flag.
void ResultantDomain::InvokeVariableIncluding(Variable& variable, VariableSpace& space) {
    space.OnVariableIncluding(variable);
    variable.OnIncluding();
    AsPart(variable).SetIncluded(true);
}

void ResultantDomain::InvokeVariableExcluded(Variable& variable, VariableSpace& space) {
    // Holds the variable through its deallocation, which may release the last other reference to
    // it.
    const VariablePtr keep = variable.shared_from_this();
    AsPart(variable).SetIncluded(false);
    variable.OnExcluded();
    // The space's hook, where a coherent space deactivates the partial unit, has to run before the
    // deallocation below, while the part is still in its space.
    space.OnVariableExcluded(variable);
    space.DeallocateVariableRange({keep});
}

void ResultantDomain::InvokeVariableRangeIncluding(const VariableRange& variables,
                                                   VariableSpace& space) {
    space.OnVariableRangeIncluding(variables);
    for (const auto& v : variables) v->OnIncluding();
    for (const auto& v : variables) AsPart(*v).SetIncluded(true);
}

void ResultantDomain::InvokeVariableRangeIncluded(const VariableRange& variables,
                                                  VariableSpace& space) {
    // In a completed phase the variables are told first and their space last, the opposite of the
    // including phase; the space's hook thus finds each variable already notified.
    for (const auto& v : variables) v->OnIncluded();
    space.OnVariableRangeIncluded(variables);
}

void ResultantDomain::InvokeVariableRangeExcluding(const VariableRange& variables,
                                                   VariableSpace& space) {
    space.OnVariableRangeExcluding(variables);
    for (const auto& v : variables) v->OnExcluding();
}

void ResultantDomain::InvokeVariableRangeExcluded(const VariableRange& variables,
                                                  VariableSpace& space) {
    for (const auto& v : variables) AsPart(*v).SetIncluded(false);
    for (const auto& v : variables) v->OnExcluded();
    space.OnVariableRangeExcluded(variables);
    space.DeallocateVariableRange(variables);
}

void ResultantDomain::DecCounter() {
    // Each call has to match one earlier increment. With two exclusions pending the first call
    // goes from 2 to 1 and does nothing; the second reaches 0 and collects once for both.
    if (--pendingExclusions_ == 0) CompSystemOf().ForceGC();
}

Lang::Computations::CompSystem& ResultantDomain::CompSystemOf() {
    // The cast is unchecked: it relies on the system of this domain being a ComputableSystem.
    return static_cast<ComputableSystem&>(System()).CompSystem();
}

// An including or excluding phase opens the system's bracket (and, for an
// exclusion, the pending count) for its included or excluded phase to close;
// a phase that fails closes what it opened.
void ResultantDomain::SubIncluding(Names::INameSpace& nameSpace) {
    System().UnsetComplete();
    // Set up only after UnsetComplete has returned, so a failure of that call itself is not
    // answered with a SetComplete that has no counterpart.
    Finally undo([this] { System().SetComplete(); });
    VariableSpacePtr space = AllocateSpace(nameSpace);
    InvokeSpaceIncluding(*space);
    undo.Dismiss();
}

void ResultantDomain::SubInclude(Names::INameSpace& nameSpace) {
    // Comes before the lookup, so the bracket opened by SubIncluding closes even when the space is
    // not found or a hook throws.
    Finally close([this] { System().SetComplete(); });
    if (VariableSpacePtr space = Spaces().Item(&nameSpace)) {
        space->OnIncluded();
        OnSpaceIncluded(*space);
    }
}

void ResultantDomain::SubExcluding(Names::INameSpace& nameSpace) {
    // Counted even if the space turns out to have no part here, because SubExclude counts down
    // regardless.
    ++pendingExclusions_;
    System().UnsetComplete();
    // Completeness is restored before the count goes down, so a collection started by DecCounter
    // runs after this bracket has closed.
    Finally undo([this] {
        System().SetComplete();
        DecCounter();
    });
    if (VariableSpacePtr space = Spaces().Item(&nameSpace)) {
        OnSpaceExcluding(*space);
        space->OnExcluding();
    }
    undo.Dismiss();
}

void ResultantDomain::SubExclude(Names::INameSpace& nameSpace) {
    Finally close([this] {
        System().SetComplete();
        DecCounter();
    });
    if (VariableSpacePtr space = Spaces().Item(&nameSpace)) InvokeSpaceExcluded(*space);
}

void ResultantDomain::SubIncluding(Names::INamed& name, Names::INameSpace& parent) {
    System().UnsetComplete();
    Finally undo([this] { System().SetComplete(); });
    // May make an unallocated part for the parent. That happens inside the bracket, so the system
    // is already incomplete when the part appears.
    VariableSpace& space = SpaceFor(parent);
    VariableItem item = space.AllocateItem(name);
    // The item holds a space or a variable. With neither, nothing is included, yet the bracket
    // stays open for SubInclude to close.
    if (item.Space)
        InvokeSpaceIncluding(*item.Space);
    else if (item.Variable)
        InvokeVariableIncluding(*item.Variable, space);
    undo.Dismiss();
}

void ResultantDomain::SubInclude(Names::INamed& name, Names::INameSpace& parent) {
    Finally close([this] { System().SetComplete(); });
    // Looks the parent up without making it, unlike SpaceFor: a closing phase works only on what
    // its opening phase left.
    VariableSpacePtr space = Spaces().Item(&parent);
    if (!space) return;
    VariableItem item = space->GetItem(name);
    if (item.Space) {
        item.Space->OnIncluded();
        OnSpaceIncluded(*item.Space);
    } else if (item.Variable) {
        item.Variable->OnIncluded();
        space->OnVariableIncluded(*item.Variable);
    }
}

void ResultantDomain::SubExcluding(Names::INamed& name, Names::INameSpace& parent) {
    ++pendingExclusions_;
    System().UnsetComplete();
    Finally undo([this] {
        System().SetComplete();
        DecCounter();
    });
    // A missing parent or item skips the hooks only; the count and the bracket remain for
    // SubExclude to end.
    if (VariableSpacePtr space = Spaces().Item(&parent)) {
        VariableItem item = space->GetItem(name);
        if (item.Space) {
            OnSpaceExcluding(*item.Space);
            item.Space->OnExcluding();
        } else if (item.Variable) {
            space->OnVariableExcluding(*item.Variable);
            item.Variable->OnExcluding();
        }
    }
    undo.Dismiss();
}

void ResultantDomain::SubExclude(Names::INamed& name, Names::INameSpace& parent) {
    // Declared first and so destroyed last: the item and the space pointer below let go of their
    // references before DecCounter can start a collection.
    Finally close([this] {
        System().SetComplete();
        DecCounter();
    });
    // The shared pointer also keeps the parent alive: excluding its last variable can drop a space
    // that is unallocated and unreferenced, while InvokeVariableExcluded is still using it.
    VariableSpacePtr space = Spaces().Item(&parent);
    if (!space) return;
    VariableItem item = space->GetItem(name);
    if (item.Space)
        InvokeSpaceExcluded(*item.Space);
    else if (item.Variable)
        InvokeVariableExcluded(*item.Variable, *space);
}

void ResultantDomain::SubIncludingRange(const std::vector<Names::INamed*>& names,
                                        Names::INameSpace& parent) {
    // One bracket covers the whole range: a hundred names make the system incomplete once, not a
    // hundred times, and SubIncludeRange closes it once.
    System().UnsetComplete();
    Finally undo([this] { System().SetComplete(); });
    VariableSpace& space = SpaceFor(parent);
    VariableItemRange items = space.AllocateItemRange(names);
    // A range may mix spaces and variables. They are split into two groups, each run through its
    // own hooks, with the spaces ahead of the variables in all four range phases.
    if (items.Spaces) InvokeSpaceRangeIncluding(*items.Spaces);
    if (items.Variables) InvokeVariableRangeIncluding(*items.Variables, space);
    undo.Dismiss();
}

void ResultantDomain::SubIncludeRange(const std::vector<Names::INamed*>& names,
                                      Names::INameSpace& parent) {
    Finally close([this] { System().SetComplete(); });
    VariableSpacePtr space = Spaces().Item(&parent);
    if (!space) return;
    VariableItemRange items = space->GetItemRange(names);
    if (items.Spaces) InvokeSpaceRangeIncluded(*items.Spaces);
    if (items.Variables) InvokeVariableRangeIncluded(*items.Variables, *space);
}

void ResultantDomain::SubExcludingRange(const std::vector<Names::INamed*>& names,
                                        Names::INameSpace& parent) {
    // The range counts as one pending exclusion whatever its length, matching the single
    // DecCounter in SubExcludeRange.
    ++pendingExclusions_;
    System().UnsetComplete();
    Finally undo([this] {
        System().SetComplete();
        DecCounter();
    });
    if (VariableSpacePtr space = Spaces().Item(&parent)) {
        VariableItemRange items = space->GetItemRange(names);
        if (items.Spaces) InvokeSpaceRangeExcluding(*items.Spaces);
        if (items.Variables) InvokeVariableRangeExcluding(*items.Variables, *space);
    }
    undo.Dismiss();
}

void ResultantDomain::SubExcludeRange(const std::vector<Names::INamed*>& names,
                                      Names::INameSpace& parent) {
    // As for a single name, the items found below are released before this runs, so the collection
    // comes after the range has let go of its parts.
    Finally close([this] {
        System().SetComplete();
        DecCounter();
    });
    VariableSpacePtr space = Spaces().Item(&parent);
    if (!space) return;
    VariableItemRange items = space->GetItemRange(names);
    if (items.Spaces) InvokeSpaceRangeExcluded(*items.Spaces);
    if (items.Variables) InvokeVariableRangeExcluded(*items.Variables, *space);
}

}  // namespace Corvanta::Variables
