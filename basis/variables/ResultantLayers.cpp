/*
 * Keeps a graph of variables in step with a tree of names and binds the variables to units of a
 * computation graph. Activation drives it: the system adds a root space over its own key, then a
 * domain for each subdomain; a space subscribes to its name collection and takes the names already
 * present; a variable obtains its unit. Later name events add, remove or rename items through the
 * same methods. Range changes in a space run inside an incomplete bracket, which holds back the
 * collection of unused units until it closes. That collection also decides when a removed domain
 * can finally go.
 */
#include "basis/variables/ResultantLayers.h"

#include "basis/variables/DomainLayers.h"

#include "basis/base/Errors.h"
#include "basis/base/InvalidCastException.h"
#include "basis/names/NameList.h"
#include "basis/names/NameSet.h"
#include "basis/variables/ComputationSpaces.h"
#include "basis/variables/VariableItem.h"
#include "lang/computations/CompSystem.h"
#include "lang/computations/spaces/Spaces.h"
#include "lang/exprs/CompExprs.h"

namespace Corvanta::Variables {

namespace {

[[noreturn]] void Refuse() {
    throw Base::InvalidOperationException();
}

// Turns a bare name into a domain key. A dynamic_cast of null yields null, so a null item and a
// name of another kind both end in the same exception, and callers can use the reference without a
// test.
Names::INameDomain& AsNameDomain(Names::INamed* item) {
    auto* domain = dynamic_cast<Names::INameDomain*>(item);
    if (!domain) throw Base::InvalidCastException();
    return *domain;
}

}  // namespace

// ---- Principal ----------------------------------------------------------------------------

PrincipalArgument::PrincipalArgument(Variable& variable) : ProjectedArgument(variable) {
    AssignProjector(std::make_shared<VariableArgumentProjector>(*this));
}

PrincipalSpace::PrincipalSpace(VariableGraph& graph, Names::INameSpace& key)
    : ProjectedSpace(graph, key) {
    AssignProjector(std::make_shared<VariableSpaceProjector>(*this));
    // The item counts as included from construction on. The flag is set directly because the
    // including hooks of this class throw.
    SetIncludedFlag(true);
}

PrincipalVariable::PrincipalVariable(VariableSpace& space, Names::INamed& key)
    : ProjectedVariable(space, key) {
    AssignProjector(std::make_shared<VariableProjector>(*this));
    SetIncludedFlag(true);
}

// The part classes are only declared in the header, and unique_ptr needs the complete type to
// delete one. The destructors therefore live here, where DomainLayers.h is included.
PrincipalArgument::~PrincipalArgument() = default;
PrincipalSpace::~PrincipalSpace() = default;
PrincipalVariable::~PrincipalVariable() = default;

PrincipalArgument::ArgumentPart& PrincipalArgument::Parts() {
    if (!parts_) parts_ = std::make_unique<ArgumentPart>(*this);
    return *parts_;
}
// Looks without creating: an argument that never needed parts answers null, and no empty holder is
// allocated for the question.
ProjectedArgument* PrincipalArgument::PartIn(const VariableDomain& domain) const {
    return parts_ ? parts_->Item(domain) : nullptr;
}
void PrincipalArgument::OnCompleteChanged() {
    ProjectedArgument::OnCompleteChanged();
    // The state is read after the base hook has run, and the parts receive that state. Without a
    // holder there is nothing to tell, and none is made for it.
    if (parts_) IsComplete() ? parts_->SetComplete() : parts_->UnsetComplete();
}

PrincipalSpace::VariableSpacePart& PrincipalSpace::Parts() {
    if (!parts_) parts_ = std::make_unique<VariableSpacePart>(*this);
    return *parts_;
}
ProjectedSpace* PrincipalSpace::PartIn(const VariableDomain& domain) const {
    return parts_ ? parts_->Item(domain) : nullptr;
}
void PrincipalSpace::OnCompleteChanged() {
    ProjectedSpace::OnCompleteChanged();
    if (parts_) IsComplete() ? parts_->SetComplete() : parts_->UnsetComplete();
}

PrincipalVariable::VariablePart& PrincipalVariable::Parts() {
    if (!parts_) parts_ = std::make_unique<VariablePart>(*this);
    return *parts_;
}
ProjectedVariable* PrincipalVariable::PartIn(const VariableDomain& domain) const {
    return parts_ ? parts_->Item(domain) : nullptr;
}
void PrincipalVariable::OnCompleteChanged() {
    ProjectedVariable::OnCompleteChanged();
    if (parts_) IsComplete() ? parts_->SetComplete() : parts_->UnsetComplete();
}

void PrincipalArgument::OnIncluding() { Refuse(); }
void PrincipalArgument::OnExcluding() { Refuse(); }

// Both the phase before and the phase after a change throw, so a call that skips the first one is
// still stopped.
void PrincipalSpace::OnIncluding() { Refuse(); }
void PrincipalSpace::OnIncluded() { Refuse(); }
void PrincipalSpace::OnExcluding() { Refuse(); }
void PrincipalSpace::OnExcluded() { Refuse(); }
void PrincipalSpace::OnVariableIncluding(Variable&) { Refuse(); }
void PrincipalSpace::OnVariableIncluded(Variable&) { Refuse(); }
void PrincipalSpace::OnVariableExcluding(Variable&) { Refuse(); }
void PrincipalSpace::OnVariableExcluded(Variable&) { Refuse(); }
void PrincipalSpace::OnVariableRangeIncluding(const VariableRange&) { Refuse(); }
void PrincipalSpace::OnVariableRangeIncluded(const VariableRange&) { Refuse(); }
void PrincipalSpace::OnVariableRangeExcluding(const VariableRange&) { Refuse(); }
void PrincipalSpace::OnVariableRangeExcluded(const VariableRange&) { Refuse(); }

void PrincipalVariable::OnIncluding() { Refuse(); }
void PrincipalVariable::OnIncluded() { Refuse(); }
void PrincipalVariable::OnExcluding() { Refuse(); }
void PrincipalVariable::OnExcluded() { Refuse(); }

// ---- Computable system and domain -----------------------------------------------------------

ComputableSystem::ComputableSystem(Names::INameSystem& project)
    : PrincipalSystem(project),
      compSystem_(std::make_unique<BasicSystem::SubSystem>(
          std::make_shared<Lang::Exprs::ExprFactory>())) {}

// The handler captures this. Ending the subscription in the body keeps it from running while the
// members are destroyed, which happens in reverse order: the retired domains first, the
// computation system after them.
ComputableSystem::~ComputableSystem() {
    resolvedChanged_.Dispose();
}

Lang::Computations::CompSystem& ComputableSystem::CompSystem() const noexcept {
    return *compSystem_;
}

bool ComputableSystem::IsResolved() const {
    return compSystem_->RootDomain().IsGraphResolved();
}

void ComputableSystem::Initialize() {
    PrincipalSystem::Initialize();
    // Subscribed before the computation system is initialised, so a change of resolution raised
    // during that call already reaches the handler.
    resolvedChanged_ = compSystem_->RootDomain().GraphResolvedChanged.Subscribe(
        [this](Lang::Computations::CompModel&, Lang::Computations::CompGraph&) {
            OnResolvedChanged();
        });
    Lang::Computations::CompSystems::Initialize(*compSystem_);
}

void ComputableSystem::OnCompleteChanged() {
    if (IsComplete()) {
        compSystem_->ResumeGC();
        // Collected.  A unit that something still uses survives the
        // collection and reaches its domain when it goes later: a removed
        // domain goes only once none of its units is left.
        std::vector<VariableDomainPtr> done;
        // For example, a retired domain with one unit still in use has a count of 1 and stays in
        // the list; the first completion after that unit has gone finds 0 and releases the domain.
        std::erase_if(retired_, [&done](VariableDomainPtr& domain) {
            if (static_cast<ComputableDomain&>(*domain).CompDomain().UnitList().Count() != 0) return false;
            // Moved out rather than destroyed on the spot: the domain destructors run when this
            // block ends, after erase_if has finished with the list, so nothing they trigger can
            // disturb it in mid-walk.
            done.push_back(std::move(domain));
            return true;
        });
    } else {
        compSystem_->SuspendGC();
    }
    PrincipalSystem::OnCompleteChanged();
}

// Null is ignored, so the sweep in OnCompleteChanged can dereference each entry. Retiring frees
// nothing by itself; the list is looked through only when the system reports completion.
void ComputableSystem::Retire(VariableDomainPtr domain) {
    if (domain) retired_.push_back(std::move(domain));
}

// The cast is unchecked: the system must be a ComputableSystem. Its computation system already
// exists by then, because its constructor makes it.
ComputableDomain::ComputableDomain(VariableSystem& system, Names::INameDomain& key)
    : PrincipalDomain(system, key),
      compDomain_(std::make_unique<BasicDomain::SubDomain>(
          static_cast<ComputableSystem&>(system).CompSystem(), *this)) {}

ComputableDomain::~ComputableDomain() {
    // As in the system, the handler captures this and must be gone before the members are.
    resolvedChanged_.Dispose();
}

Lang::Computations::CompDomain& ComputableDomain::CompDomain() const noexcept {
    return *compDomain_;
}

bool ComputableDomain::IsResolved() const {
    return compDomain_->IsGraphResolved();
}

void ComputableDomain::Initialize() {
    PrincipalDomain::Initialize();
    resolvedChanged_ = compDomain_->GraphResolvedChanged.Subscribe(
        [this](Lang::Computations::CompModel&, Lang::Computations::CompGraph&) {
            OnResolvedChanged();
        });
}

// ---- Computable space and variable ------------------------------------------------------------

ComputableSpace::~ComputableSpace() {
    // Its parameter units may wait for the collection: they see no owner.
    if (compSpace_) compSpace_->Detach();
}

// The system of the graph must be a ComputableSystem, as the cast is unchecked. The parent is the
// main domain's root space for every space, however deep its name space lies in the name tree.
ComputableSpace::SubSpace& ComputableSpace::CompSpace() {
    if (!compSpace_) {
        auto& system = static_cast<ComputableSystem&>(Graph().System());
        compSpace_ = SubSpace::Make(system.CompSystem().RootDomain().SpacePtr(), *this);
    }
    return *compSpace_;
}

void ComputableSpace::RenameCompSpace() {
    // Goes through CompSpace(), so a rename before the first use creates the computation space. A
    // variable's rename, in contrast, does nothing until its computation space exists.
    SubSpace& space = CompSpace();
    space.SetName(space.CalculateName());
}

ComputableVariable::~ComputableVariable() {
    if (compSpace_) compSpace_->Detach();
}

Lang::Computations::CompUnit* ComputableVariable::Unit() {
    return unit_;
}

// The pointer to the unit owns nothing, and the removal notice keeps it from dangling. Once it is
// null, the next OnActivating asks the same computation space for a unit and watches that one.
void ComputableVariable::Watch(Lang::Computations::CompUnit& unit) {
    unit_ = &unit;
    // The system frees a removed unit at its next collection: drop it now.
    unitRemoved_ = unit.Removed().Subscribe([this](Lang::Computations::CompUnit& removed) {
        // A notice about a unit other than the one now held must not clear the pointer.
        if (&removed != unit_) return;
        unit_ = nullptr;
        unitRemoved_.Dispose();
    });
}

void ComputableVariable::OnActivating() {
    PrincipalVariable::OnActivating();
    if (!unit_) {
        if (!compSpace_) {
            // A reference cast, so a variable placed in a space that is not a ComputableSpace
            // fails with std::bad_cast before anything is made.
            auto& space = dynamic_cast<ComputableSpace&>(Space());
            ComputableSpace::SubSpace& parent = space.CompSpace();
            // shared_from_this needs an object already owned by a shared_ptr; CompSpace() ensures
            // that by storing the parent before returning it.
            compSpace_ = std::make_shared<SubSpace>(
                std::static_pointer_cast<Lang::Computations::CompSpace>(parent.shared_from_this()),
                *this);
            compSpace_->Initialize();
        }
        Watch(compSpace_->VariableUnit());
    }
    // Every activation counts, so a reactivated variable holds its unit
    // against the collection again.
    unit_->SetCounter(unit_->Counter() + 1);
}

void ComputableVariable::OnDeactivating() {
    PrincipalVariable::OnDeactivating();
    // The unit may have been removed since the activation, hence the test. With a counter at n,
    // activating, deactivating and activating again gives n+1, n, n+1 on the same unit, provided
    // it was not collected in between.
    if (unit_) unit_->SetCounter(unit_->Counter() - 1);
}

void ComputableVariable::RenameCompSpace() {
    if (compSpace_) compSpace_->SetName(compSpace_->CalculateName());
}

// ---- Resultant --------------------------------------------------------------------------------

VariableArgumentPtr ResultantVariable::CreateArgument(Lang::Computations::CompUnit&) {
    return MakeVariableItem<ResultantArgument>(*this);
}

VariablePtr ResultantSpace::CreateVariable(Names::INamed& item) {
    return MakeVariableItem<ResultantVariable>(*this, item);
}

// Takes a snapshot of plain pointers that own nothing, so the range methods walk their own vector
// and not the live collection. A name space without subnames gives an empty one.
std::vector<Names::INamed*> ResultantSpace::Present() const {
    std::vector<Names::INamed*> names;
    Names::INameCollection* collection = Key().Subnames();
    if (!collection) return names;
    for (const auto& item : collection->Items()) names.push_back(item.get());
    return names;
}

void ResultantSpace::OnActivating() {
    ComputableSpace::OnActivating();
    Names::INameCollection* collection = Key().Subnames();
    // A list is followed name by name, a set by ranges as well. For a collection of any other kind
    // the present names are still taken at the end, but later changes are not followed.
    if (auto* list = dynamic_cast<Names::INameList*>(collection)) {
        subscriptions_.push_back(list->NameAdded(
            [this](void*, const Names::IndexedNameEventArgs& e) { SubActivate(*e.Item()); }));
        subscriptions_.push_back(list->NameRemoved(
            [this](void*, const Names::IndexedNameEventArgs& e) { SubDeactivate(*e.Item()); }));
        subscriptions_.push_back(list->NameChanged(
            [this](void*, const Names::IndexedNameChangeArgs& e) { SubRename(*e.Item()); }));
    } else if (auto* set = dynamic_cast<Names::INameSet*>(collection)) {
        subscriptions_.push_back(set->NameAdded(
            [this](void*, const Names::NameEventArgs& e) { SubActivate(*e.Named()); }));
        subscriptions_.push_back(set->NameRemoved(
            [this](void*, const Names::NameEventArgs& e) { SubDeactivate(*e.Named()); }));
        subscriptions_.push_back(set->NameChanged(
            [this](void*, const Names::NameChangeArgs& e) { SubRename(*e.Named()); }));
        subscriptions_.push_back(set->RangeAdded(
            [this](void*, const Names::NameRangeEventArgs& e) { SubActivateRange(e.Range()); }));
        subscriptions_.push_back(set->RangeRemoved(
            [this](void*, const Names::NameRangeEventArgs& e) { SubDeactivateRange(e.Range()); }));
    }
    // Comes after the subscriptions, so a name added while the range is being activated still
    // arrives as an event.
    if (collection && collection->Count() > 0) SubActivateRange(Present());
}

void ResultantSpace::OnDeactivating() {
    ComputableSpace::OnDeactivating();
    // The handlers go before the items do, so a name event raised during the removal cannot enter
    // SubDeactivate for an item already on its way out.
    subscriptions_.clear();
    Names::INameCollection* collection = Key().Subnames();
    if (collection && collection->Count() > 0) SubDeactivateRange(Present());
}

void ResultantSpace::SubActivate(Names::INamed& name) {
    // The result holds a space, a variable or neither. A space belongs to the graph, a variable to
    // this space, and a name that yields neither is passed over.
    VariableItem item = CreateItem(name);
    if (item.Space)
        Graph().AddSpace(std::move(item.Space));
    else if (item.Variable)
        AddVariable(std::move(item.Variable));
}

void ResultantSpace::SubActivateRange(const std::vector<Names::INamed*>& names) {
    // The bracket (and the suspension of the collection with it) closes on
    // every way out.
    VariableGraph::IncompleteScope incomplete(Graph().System());
    // Either range may be absent. Three names that yield one space and two variables lead to one
    // AddSpaceRange with 1 item, then one AddVariableRange with 2.
    VariableItemRange items = CreateItemRange(names);
    if (items.Spaces && !items.Spaces->empty()) Graph().AddSpaceRange(*items.Spaces);
    if (items.Variables && !items.Variables->empty()) AddVariableRange(*items.Variables);
}

void ResultantSpace::SubDeactivate(Names::INamed& name) {
    // A name without an item in the graph gives an empty result, and nothing is removed.
    VariableItem item = GetItem(name);
    if (item.Space)
        Graph().RemoveSpace(std::move(item.Space));
    else if (item.Variable)
        RemoveVariable(std::move(item.Variable));
}

void ResultantSpace::SubDeactivateRange(const std::vector<Names::INamed*>& names) {
    // Declared first and so destroyed last: the vectors below drop their references to the removed
    // items before the bracket closes and the collection may resume.
    VariableGraph::IncompleteScope incomplete(Graph().System());
    VariableItemRange items = GetItemRange(names);
    // Entries can be null for names that have no item, so they are filtered out first. A result of
    // {a, null, c} is removed as {a, c}, and one of nulls alone causes no call.
    if (items.Spaces) {
        VariableSpaceRange spaces;
        for (VariableSpacePtr& s : *items.Spaces)
            if (s) spaces.push_back(std::move(s));
        if (!spaces.empty()) Graph().RemoveSpaceRange(spaces);
    }
    if (items.Variables) {
        VariableRange variables;
        for (VariablePtr& v : *items.Variables)
            if (v) variables.push_back(std::move(v));
        if (!variables.empty()) RemoveVariableRange(variables);
    }
}

void ResultantSpace::SubRename(Names::INamed& name) {
    VariableItem item = GetItem(name);
    // Checked before the item is looked at, so a graph under another kind of system throws even
    // for a name that has no item.
    auto* system = dynamic_cast<SignedSystem*>(&Graph().System());
    if (!system) throw Base::InvalidCastException();
    if (item.Space) {
        system->OnSpaceRenamed(*item.Space);
    } else if (item.Variable) {
        // Compares addresses to learn whether this space sits directly in the system or in a graph
        // below it. The matching graph-level handler is told first; this space's own collection is
        // told in both cases.
        if (&Graph() == &Graph().System())
            system->OnVariableRenamed(*item.Variable);
        else
            Graph().Variables().OnVariableRenamed(*item.Variable);
        Variables().OnVariableRenamed(*item.Variable);
    }
}

VariableSpacePtr ResultantSystem::CreateSpace(Names::INameSpace& nameSpace) {
    return MakeVariableItem<ResultantSpace>(*this, nameSpace);
}

VariableDomainPtr ResultantSystem::CreateDomain(Names::INameDomain& nameDomain) {
    return MakeVariableItem<ResultantDomain>(*this, nameDomain);
}

VariableSpacePtr ResultantSystem::RootSpace() const {
    // Works because OnActivating adds the root space under the system's own key.
    return Spaces().Item(&Key());
}

void ResultantSystem::OnActivating() {
    ComputableSystem::OnActivating();
    // The root space comes before the subdomains because the spaces of a domain are made for
    // spaces that already exist at model level.
    AddSpace(CreateSpace(Key()));
    ActivateSubdomains();
    subscriptions_.push_back(
        Key().NameChanged([this](void*, const Names::NameChangeArgs&) { NameChanged(); }));
}

void ResultantSystem::NameChanged() {
    // A rename of the key is handled as a rename of the root space; without a root space there is
    // nothing to update.
    if (VariableSpacePtr root = RootSpace()) OnSpaceRenamed(*root);
}

void ResultantSystem::ActivateSubdomains() {
    Names::INameCollection* collection = Key().Subdomains();
    if (!collection) return;
    if (auto* list = dynamic_cast<Names::INameList*>(collection)) {
        subscriptions_.push_back(list->NameAdded(
            [this](void*, const Names::IndexedNameEventArgs& e) { DomainAdded(e.Item().get()); }));
        subscriptions_.push_back(list->NameRemoved([this](void*, const Names::IndexedNameEventArgs& e) {
            DomainRemoved(e.Item().get());
        }));
        subscriptions_.push_back(list->NameChanged([this](void*, const Names::IndexedNameChangeArgs& e) {
            DomainUpdated(e.Item().get());
        }));
    } else if (auto* set = dynamic_cast<Names::INameSet*>(collection)) {
        subscriptions_.push_back(
            set->NameAdded([this](void*, const Names::NameEventArgs& e) { DomainAdded(e.Named()); }));
        subscriptions_.push_back(set->NameRemoved(
            [this](void*, const Names::NameEventArgs& e) { DomainRemoved(e.Named()); }));
        subscriptions_.push_back(set->NameChanged(
            [this](void*, const Names::NameChangeArgs& e) { DomainUpdated(e.Named()); }));
        subscriptions_.push_back(set->RangeAdded(
            [this](void*, const Names::NameRangeEventArgs& e) { DomainRangeAdded(e.Range()); }));
        subscriptions_.push_back(set->RangeRemoved(
            [this](void*, const Names::NameRangeEventArgs& e) { DomainRangeRemoved(e.Range()); }));
    }
    // The domains already present go in as one range, once the handlers are in place.
    if (collection->Count() > 0) {
        std::vector<Names::INamed*> items;
        for (const auto& item : collection->Items()) items.push_back(item.get());
        DomainRangeAdded(items);
    }
}

void ResultantSystem::DomainAdded(Names::INamed* item) {
    AddDomain(CreateDomain(AsNameDomain(item)));
}

void ResultantSystem::DomainRemoved(Names::INamed* item) {
    // The local pointer keeps the domain alive through its removal and then passes it to the
    // retired list. Without that, the last reference could go while units of the domain still wait
    // for collection and need to reach it.
    if (VariableDomainPtr domain = Domains().Item(&AsNameDomain(item))) {
        RemoveDomain(domain);
        Retire(std::move(domain));
    }
}

void ResultantSystem::DomainUpdated(Names::INamed* item) {
    if (VariableDomainPtr domain = Domains().Item(&AsNameDomain(item)))
        Domains().OnDomainRenamed(*domain);
}

void ResultantSystem::DomainRangeAdded(const std::vector<Names::INamed*>& items) {
    std::vector<Names::INameDomain*> domains;
    domains.reserve(items.size());
    // All names are converted before any domain is created, so a name of the wrong kind throws
    // with the graph still unchanged.
    for (Names::INamed* item : items) domains.push_back(&AsNameDomain(item));
    AddDomainRange(CreateDomainRange(domains));
}

void ResultantSystem::DomainRangeRemoved(const std::vector<Names::INamed*>& items) {
    std::vector<Names::INameDomain*> domains;
    domains.reserve(items.size());
    for (Names::INamed* item : items) domains.push_back(&AsNameDomain(item));
    VariableDomainRange found;
    // Names without a domain give null and are skipped: {A, null, B} becomes {A, B}, which is
    // removed in one call and adds two entries to the retired list.
    for (VariableDomainPtr& d : GetDomainRange(domains))
        if (d) found.push_back(std::move(d));
    if (!found.empty()) {
        // The removal must precede the loop, which moves the pointers out and leaves the entries
        // of the range empty.
        RemoveDomainRange(found);
        for (VariableDomainPtr& d : found) Retire(std::move(d));
    }
}

}  // namespace Corvanta::Variables
