/*
 * Ties each graph's simulation to the graph's activation and passes its state on, first to the
 * shared projector and then to the graph's own events. The system mirrors its source of names as
 * domains: Activate subscribes to the source and builds a domain per name, later name events add
 * or remove domains, and Deactivate undoes both. A domain's simulation goes through preparation,
 * activation flag and accounting on the way in, and through the reverse on the way out.
 * Processing, running and inconsistent marks are gathered from every activated graph, while the
 * projected events come from the shown graph alone.
 */
#include "basis/results/ResultGraph.h"

#include "basis/base/InvalidCastException.h"
#include "basis/names/NameList.h"
#include "basis/names/NameSet.h"
#include "basis/results/ResultSimulation.h"
#include "basis/results/ResultSystemProjector.h"
#include "basis/variables/VariableSystem.h"
#include "basis/variables/VariableTranslator.h"

namespace Corvanta::Results {

// ---- graphs ---------------------------------------------------------------------

ResultGraph::~ResultGraph() = default;

// Sets one mark on the projector for each condition the simulation meets at this moment. The
// change handlers below keep the marks in step while the graph is activated, so AccountOut can
// withdraw them from the state it finds then. A simulation with an idle process and consistent
// data sets the processing mark alone.
void ResultGraph::AccountIn(const ResultSimulation& s) {
    ResultSystemProjector& p = Projector();
    if (s.Process()) p.SetProcessing();
    if (s.IsRunning()) p.SetRunning();
    if (!s.IsConsistent()) p.SetInconsistent();
}

// The reverse order of AccountIn.
void ResultGraph::AccountOut(const ResultSimulation& s) {
    ResultSystemProjector& p = Projector();
    if (!s.IsConsistent()) p.UnsetInconsistent();
    if (s.IsRunning()) p.UnsetRunning();
    if (s.Process()) p.UnsetProcessing();
}

// Needs a simulation, as it does not test for none; both callers do. The simulation's OnActivating
// must have run already, so that the state accounted here is the prepared one.
void ResultGraph::ActivateSimulation() {
    AccountIn(*simulation_);
    simulation_->SetActivated(true);
}

void ResultGraph::OnActivated() {
    if (simulation_) ActivateSimulation();
}

// OnDeactivating runs first, while the simulation still counts as activated, and AccountOut last,
// so the marks withdrawn match the state that OnDeactivating leaves behind. The local pointer
// keeps the simulation alive should a handler replace it meanwhile.
void ResultGraph::DeactivatingStep() {
    if (!simulation_) return;
    const auto keep = simulation_;
    keep->OnDeactivating();
    keep->SetActivated(false);
    AccountOut(*keep);
}

// The second half of deactivation: a running process is stopped before it is released, and a
// simulation without a process is left as it is.
void ResultGraph::SimulationDeactivatedStep() {
    if (!simulation_ || !simulation_->Process()) return;
    const auto keep = simulation_;
    if (keep->Process()->IsRunning()) keep->Process()->Stop();
    keep->ReleaseProcess();
}

// Setting the current simulation again raises nothing. The old one is held to the end of the
// method because the event data carry bare pointers, which the last SimulationChanged still hands
// out.
void ResultGraph::SetSimulation(std::shared_ptr<ResultSimulation> simulation) {
    if (simulation == simulation_) return;
    const std::shared_ptr<ResultSimulation> old = simulation_;
    const ResultSimulationChangeArgs args{old.get(), simulation.get()};
    SimulationChanging_.Raise(args);
    if (IsProjected()) Projector().OnProjectedSimulationChanging(args);
    if (old && old->IsActivated()) {
        DeactivatingStep();
        SimulationDeactivatedStep();
    }
    // The event data took their pointer to the new simulation before this move, so they stay
    // usable although the parameter is now empty.
    simulation_ = std::move(simulation);
    // A graph that is not activated just stores the simulation; OnActivated picks it up later,
    // once the owner has called its OnActivating.
    if (simulation_ && activated_) {
        simulation_->OnActivating();
        ActivateSimulation();
    }
    if (IsProjected()) Projector().OnProjectedSimulationChanged(args);
    // Both checks read the new simulation, so they follow the swap, and they precede
    // SimulationChanged so that its handlers find the graph's flags up to date.
    RecheckValid();
    RecheckConsistent();
    SimulationChanged_.Raise(args);
}

// A graph without a simulation is not valid, though by RecheckConsistent it is consistent.
// Replacing a valid, consistent simulation by none therefore raises ValidChanged but not
// ConsistentChanged.
void ResultGraph::RecheckValid() {
    const bool now = simulation_ && simulation_->IsValid();
    if (now == valid_) return;
    // Stored before the event, so handlers read the new value and a recheck from inside one ends
    // at the comparison above.
    valid_ = now;
    OnValidChanged();
}

void ResultGraph::RecheckConsistent() {
    const bool now = !simulation_ || simulation_->IsConsistent();
    if (now == consistent_) return;
    consistent_ = now;
    OnConsistentChanged();
}

void ResultGraph::OnValidChanged() {
    ValidChanged_.Raise(*this);
}
void ResultGraph::OnConsistentChanged() {
    ConsistentChanged_.Raise(*this);
}

// Simulation state: the projector (when this graph is shown) before the
// graph's own event.
void ResultGraph::OnSimulationReadyChanged(ResultSimulation& s) {
    if (IsProjected()) Projector().ProjectedSimulationReadyChanged().Raise({s});
    SimulationReadyChanged_.Raise({s});
}
void ResultGraph::OnSimulationComplexChanged(ResultSimulation& s) {
    if (IsProjected()) Projector().ProjectedSimulationComplexChanged().Raise({s});
    SimulationComplexChanged_.Raise({s});
}
void ResultGraph::OnSimulationSuspendedChanged(ResultSimulation& s) {
    if (IsProjected()) Projector().ProjectedSimulationSuspendedChanged().Raise({s});
    SimulationSuspendedChanged_.Raise({s});
}
void ResultGraph::OnSimulationCompleteChanged(ResultSimulation& s) {
    if (IsProjected()) Projector().ProjectedSimulationCompleteChanged().Raise({s});
    SimulationCompleteChanged_.Raise({s});
}
void ResultGraph::OnSimulationRunningChanged(ResultSimulation& s) {
    if (IsProjected()) Projector().ProjectedSimulationRunningChanged().Raise({s});
    // The running mark follows every activated graph, shown or not, unlike the projected event
    // above. Before activation nothing is marked, since AccountIn will read the state then.
    if (activated_) {
        if (s.IsRunning())
            Projector().SetRunning();
        else
            Projector().UnsetRunning();
    }
    SimulationRunningChanged_.Raise({s});
}
void ResultGraph::OnSimulationValidChanged(ResultSimulation& s) {
    if (IsProjected()) Projector().ProjectedSimulationValidChanged().Raise({s});
    // Updates the graph's own flag first, so ValidChanged comes before SimulationValidChanged and
    // handlers of the latter see both in agreement.
    RecheckValid();
    SimulationValidChanged_.Raise({s});
}
void ResultGraph::OnSimulationConsistentChanged(ResultSimulation& s) {
    if (IsProjected()) Projector().ProjectedSimulationConsistentChanged().Raise({s});
    RecheckConsistent();
    // The mark stands for inconsistency, so becoming consistent withdraws it.
    if (activated_) {
        if (s.IsConsistent())
            Projector().UnsetInconsistent();
        else
            Projector().SetInconsistent();
    }
    SimulationConsistentChanged_.Raise({s});
}

void ResultGraph::OnSimulationProcessChanging(const ResultProcessChangeArgs& e) {
    if (IsProjected()) Projector().OnProjectedProcessChanging(e);
}
// The processing mark moves only between none and some: from none to A it is set, from A to none
// withdrawn, and from A to B neither branch applies. The mark is settled before the projector
// hears of the change.
void ResultGraph::OnSimulationProcessChanged(const ResultProcessChangeArgs& e) {
    if (activated_) {
        if (!e.Old && e.New) Projector().SetProcessing();
        if (e.Old && !e.New) Projector().UnsetProcessing();
    }
    if (IsProjected()) Projector().OnProjectedProcessChanged(e);
}
void ResultGraph::OnSimulationProcessRunningChanged(const ResultProcessEventArgs& e) {
    if (IsProjected()) Projector().ProjectedProcessRunningChanged().Raise(e);
}
void ResultGraph::OnSimulationProcessCompleteChanged(const ResultProcessEventArgs& e) {
    if (IsProjected()) Projector().ProjectedProcessCompleteChanged().Raise(e);
}
void ResultGraph::OnSimulationProcessValidChanged(const ResultProcessEventArgs& e) {
    if (IsProjected()) Projector().ProjectedProcessValidChanged().Raise(e);
}
// Errors of every graph reach the projector, shown or not.
void ResultGraph::OnSimulationProcessError(const ResultErrorEventArgs& e) {
    Projector().ProcessError().Raise(e);
}
void ResultGraph::OnSimulationTaskStarted(const ResultTaskEventArgs& e) {
    if (IsProjected()) Projector().ProjectedTaskStarted().Raise(e);
}
void ResultGraph::OnSimulationTaskTerminated(const ResultTaskEventArgs& e) {
    if (IsProjected()) Projector().ProjectedTaskTerminated().Raise(e);
}
void ResultGraph::OnSimulationStorageInitialized(const ResultStorageEventArgs& e) {
    if (IsProjected()) Projector().ProjectedStorageInitialized().Raise(e);
}

// ---- domains --------------------------------------------------------------------------

ResultSystemProjector& ResultDomain::Projector() const {
    return system_.Projector();
}
// Compares identity with the projected domain; the system counts as shown when that domain is
// null, so one graph at a time passes this test.
bool ResultDomain::IsProjected() const {
    return system_.Projector().ProjectedDomain() == this;
}
// The graph's own event comes first. The collection hears of it only while the domain is included,
// which begins after Register and ends after Unregister.
void ResultDomain::OnValidChanged() {
    ResultGraph::OnValidChanged();
    if (IsIncluded()) system_.Domains().DomainValidChanged().Raise({*this});
}
void ResultDomain::OnConsistentChanged() {
    ResultGraph::OnConsistentChanged();
    if (IsIncluded()) system_.Domains().DomainConsistentChanged().Raise({*this});
}

// ---- the domain collection ---------------------------------------------------------------

namespace {

// A null item fails the cast too and throws like an item of another kind.
Names::INameDomain& AsNameDomain(Names::INamed* item) {
    auto* domain = dynamic_cast<Names::INameDomain*>(item);
    if (!domain) throw Base::InvalidCastException();
    return *domain;
}

}  // namespace

// Gives null for a null key, which lets the enumerator pass on the result of a failed cast
// unchecked.
ResultDomainPtr ResultSystem::SubDomainCollection::Item(const Names::INameDomain* key) const {
    if (!key) return nullptr;
    return slot_.Get(const_cast<Names::INameDomain*>(key));
}

// The domain must already be owned by a shared pointer, or shared_from_this throws. The count
// rises without a look at the slot, so a key must not be registered again before it is
// unregistered. The new version invalidates enumerators under way.
void ResultSystem::SubDomainCollection::Register(ResultDomain& domain) {
    slot_.Put(domain.Key(), domain.shared_from_this());
    ++count_;
    ++version;
}

// Lowers the count unconditionally, so the domain must be registered.
void ResultSystem::SubDomainCollection::Unregister(ResultDomain& domain) {
    slot_.Erase(domain.Key());
    --count_;
    ++version;
}

// Room for the whole collection is checked before anything is written. With three domains and
// index 2, entries 2 to 4 are filled, in the order of the source.
void ResultSystem::SubDomainCollection::CopyTo(std::span<ResultDomainPtr> target,
                                               std::size_t index) const {
    Variables::Detail::CheckRoom(target.size(), index, static_cast<std::size_t>(count_));
    auto e = GetEnumerator();
    while (e.MoveNext()) target[index++] = e.Current();
}

// Remembers the collection's version for MoveNext to compare. Without a source the names stay
// empty and the first step ends the walk.
ResultSystem::SubDomainCollection::SubDomainEnumerator::SubDomainEnumerator(
    const SubDomainCollection& collection)
    : domains(collection), state(collection.version) {
    if (Names::INameCollection* source = collection.system_.Source()) names_ = source->Items();
}

// Walks the names in source order and skips those that are no domains or have no registered one.
// With names a, b, c and domains for a and c, the second step passes over b and yields c, and the
// third clears the current item and returns false. Registering or unregistering during the walk
// fails the assertion at the next step.
bool ResultSystem::SubDomainCollection::SubDomainEnumerator::MoveNext() {
    CORVANTA_ASSERT(state == domains.version);
    while (next_ < names_.size()) {
        auto* key = dynamic_cast<Names::INameDomain*>(names_[next_++].get());
        if (ResultDomainPtr d = domains.Item(key)) {
            current_ = std::move(d);
            return true;
        }
    }
    current_ = nullptr;
    return false;
}

// ---- the system ---------------------------------------------------------------------------

ResultSystem::ResultSystem(Variables::VariableTranslator& translator)
    : translator_(translator), domains_(*this),
      projector_(std::make_unique<ResultSystemProjector>(*this)) {
    // The system belongs to no collection that could include it, so it is included from the start.
    SetIncludedFlag(true);
}

ResultSystem::~ResultSystem() {
    // The name handlers capture this system, so they go before any member is torn down.
    agents_.clear();
}

bool ResultSystem::IsProjected() const {
    return projector_->ProjectedDomain() == nullptr;
}

// May be null, which callers treat as a model without sub-models.
Names::INameCollection* ResultSystem::Source() const {
    return translator_.System().Key().Subdomains();
}

// Throws on an item that is not a domain, where the enumerator would skip it.
std::vector<Names::INameDomain*> ResultSystem::SourceDomains() const {
    std::vector<Names::INameDomain*> keys;
    if (Names::INameCollection* source = Source())
        for (const auto& item : source->Items()) keys.push_back(&AsNameDomain(item.get()));
    return keys;
}

// Lists report single names; sets report ranges too, which are then handled as one batch. A source
// of neither kind gets no subscription. The agents are kept so that clearing them ends the
// subscriptions.
void ResultSystem::Subscribe(Names::INameCollection& source) {
    using namespace Names;
    if (auto* list = dynamic_cast<INameList*>(&source)) {
        agents_.push_back(list->NameAdded(
            [this](void*, const IndexedNameEventArgs& e) { DomainAdded(e.Item().get()); },
            IndexedNamePostEventChannel::Group::Agent));
        agents_.push_back(list->NameRemoved(
            [this](void*, const IndexedNameEventArgs& e) { DomainRemoved(e.Item().get()); },
            IndexedNamePreEventChannel::Group::Agent));
    } else if (auto* set = dynamic_cast<INameSet*>(&source)) {
        agents_.push_back(set->NameAdded(
            [this](void*, const NameEventArgs& e) { DomainAdded(e.Named()); },
            NamePostEventChannel::Group::Agent));
        agents_.push_back(set->NameRemoved(
            [this](void*, const NameEventArgs& e) { DomainRemoved(e.Named()); },
            NamePreEventChannel::Group::Agent));
        agents_.push_back(set->RangeAdded(
            [this](void*, const NameRangeEventArgs& e) { DomainRangeAdded(e.Range()); },
            NameRangePostEventChannel::Group::Agent));
        agents_.push_back(set->RangeRemoved(
            [this](void*, const NameRangeEventArgs& e) { DomainRangeRemoved(e.Range()); },
            NameRangePreEventChannel::Group::Agent));
    }
}

// The system's simulation is prepared first, but the system is flagged and accounted last, when
// its existing sub-models are already active. A second call does nothing.
void ResultSystem::Activate() {
    if (IsActivated()) return;
    if (Simulation()) Simulation()->OnActivating();
    if (Names::INameCollection* source = Source()) {
        Subscribe(*source);
        if (source->Count() > 0) AddDomainRange(CreateDomainRange(SourceDomains()));
    }
    SetActivatedFlag(true);
    OnActivated();
}

// The domains are found through the names still in the source, so the source must be intact when
// this runs.
void ResultSystem::Deactivate() {
    if (!IsActivated()) return;
    DeactivatingStep();
    // Ends the subscriptions before the domains go, so a name change made by a handler during the
    // removal cannot add a domain again.
    agents_.clear();
    if (Names::INameCollection* source = Source(); source && source->Count() > 0)
        RemoveDomainRange(GetDomainRange(SourceDomains()));
    // The flag falls after the marks were withdrawn and before the process stops, so the handlers
    // that test activation leave the marks alone during the stop.
    SetActivatedFlag(false);
    SimulationDeactivatedStep();
}

ResultDomainRange ResultSystem::CreateDomainRange(const std::vector<Names::INameDomain*>& keys) {
    ResultDomainRange result;
    result.reserve(keys.size());
    for (Names::INameDomain* key : keys) result.push_back(CreateDomain(*key));
    return result;
}

// Keeps the positions of the keys, with null where no domain is registered. Three keys with an
// unknown second one give a first domain, null and a third; RemoveDomainRange drops the null.
ResultDomainRange ResultSystem::GetDomainRange(const std::vector<Names::INameDomain*>& keys) const {
    ResultDomainRange result;
    result.reserve(keys.size());
    for (Names::INameDomain* key : keys) result.push_back(domains_.Item(key));
    return result;
}

void ResultSystem::DomainAdded(Names::INamed* item) {
    AddDomain(CreateDomain(AsNameDomain(item)));
}
// A name without a registered domain is ignored, but an item that is not a domain throws.
void ResultSystem::DomainRemoved(Names::INamed* item) {
    if (ResultDomainPtr d = domains_.Item(&AsNameDomain(item))) RemoveDomain(std::move(d));
}
// Every item is cast before any domain is created, so a wrong item throws with the collection
// unchanged. An empty range raises no events.
void ResultSystem::DomainRangeAdded(const std::vector<Names::INamed*>& items) {
    std::vector<Names::INameDomain*> keys;
    for (Names::INamed* item : items) keys.push_back(&AsNameDomain(item));
    if (!keys.empty()) AddDomainRange(CreateDomainRange(keys));
}
void ResultSystem::DomainRangeRemoved(const std::vector<Names::INamed*>& items) {
    std::vector<Names::INameDomain*> keys;
    for (Names::INamed* item : items) keys.push_back(&AsNameDomain(item));
    if (!keys.empty()) RemoveDomainRange(GetDomainRange(keys));
}

// Needs a domain, as null is not filtered here. It is registered before its simulation starts and
// flagged before OnActivated, so handlers of DomainAdded find it in the collection and active.
void ResultSystem::AddDomain(ResultDomainPtr domain) {
    domains_.DomainAdding().Raise({*domain});
    domains_.Register(*domain);
    domain->SetIncludedFlag(true);
    if (domain->Simulation()) domain->Simulation()->OnActivating();
    domain->SetActivatedFlag(true);
    domain->OnActivated();
    domains_.DomainAdded().Raise({*domain});
}

// Works phase by phase, not domain by domain: all are registered before the first simulation is
// prepared, and all are flagged before any is accounted. For a, null, b the events carry a and b,
// and the count rises by two.
void ResultSystem::AddDomainRange(const ResultDomainRange& range) {
    ResultDomainRange domains;
    for (const ResultDomainPtr& d : range)
        if (d) domains.push_back(d);
    if (domains.empty()) return;
    domains_.DomainRangeAdding().Raise({domains});
    for (const ResultDomainPtr& d : domains) {
        domains_.Register(*d);
        d->SetIncludedFlag(true);
    }
    for (const ResultDomainPtr& d : domains)
        if (d->Simulation()) d->Simulation()->OnActivating();
    for (const ResultDomainPtr& d : domains) d->SetActivatedFlag(true);
    for (const ResultDomainPtr& d : domains) d->OnActivated();
    domains_.DomainRangeAdded().Raise({domains});
}

void ResultSystem::DeactivatedStep(ResultDomain& domain) {
    // The shown sub-model leaves: the projector shows the system.
    if (projector_->ProjectedDomain() == &domain) projector_->SetProjectedDomain(nullptr);
    // The projector has left this domain by now, so stopping and releasing the process raises no
    // projected events for it.
    domain.SimulationDeactivatedStep();
}

// Taken by value, so the domain outlives its entry in the collection and is still there for
// DomainRemoved.
void ResultSystem::RemoveDomain(ResultDomainPtr domain) {
    domains_.DomainRemoving().Raise({*domain});
    domain->DeactivatingStep();
    domain->SetActivatedFlag(false);
    DeactivatedStep(*domain);
    domains_.Unregister(*domain);
    domain->SetIncludedFlag(false);
    domains_.DomainRemoved().Raise({*domain});
}

// The filtered list holds the domains until the last event. Each phase covers all of them before
// the next begins, so every simulation is deactivated before any process is stopped.
void ResultSystem::RemoveDomainRange(const ResultDomainRange& range) {
    ResultDomainRange domains;
    for (const ResultDomainPtr& d : range)
        if (d) domains.push_back(d);
    if (domains.empty()) return;
    domains_.DomainRangeRemoving().Raise({domains});
    for (const ResultDomainPtr& d : domains) d->DeactivatingStep();
    for (const ResultDomainPtr& d : domains) d->SetActivatedFlag(false);
    for (const ResultDomainPtr& d : domains) DeactivatedStep(*d);
    // The domains stay registered until all processes are released, so lookups from handlers of
    // the earlier phases still find them.
    for (const ResultDomainPtr& d : domains) {
        domains_.Unregister(*d);
        d->SetIncludedFlag(false);
    }
    domains_.DomainRangeRemoved().Raise({domains});
}

}  // namespace Corvanta::Results
