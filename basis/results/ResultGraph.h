#pragma once
// The result graphs: the ResultSystem for the whole model and one
// ResultDomain per sub-model, each with at most one simulation.  A graph
// copies its simulation's valid and consistent flags, relays its
// simulation's changes to the system's projector while it is the projected
// graph (the projector event before the graph's own), and keeps the
// projector's running, processing and inconsistent counters while it is
// activated.  These are bases: the shell derives the graphs whose activated
// hook gives a fresh graph its simulation.
//
// The system follows the project's sub-models (the variable system's name
// domains): activated, it registers one domain per sub-model, and its add
// and remove agents follow the name channels in the agents' position (after
// the ordinary listeners of an addition, before them for a removal), so the
// variable domain of a sub-model exists whenever its result domain does.
// It reads nothing of the project before it is activated: the project
// makes its solution while it is itself being made.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "basis/base/Event.h"
#include "basis/names/INamed.h"
#include "basis/results/ResultEventArgs.h"
#include "basis/variables/VariableCollections.h"

namespace Corvanta::Variables {
class VariableTranslator;
}

namespace Corvanta::Results {

class ResultGraph {
public:
    ResultGraph(const ResultGraph&) = delete;
    ResultGraph& operator=(const ResultGraph&) = delete;
    virtual ~ResultGraph();

    const std::shared_ptr<ResultSimulation>& Simulation() const noexcept { return simulation_; }
    // Replaces the simulation; the current one does nothing.
    void SetSimulation(std::shared_ptr<ResultSimulation> simulation);

    // A domain while registered in its system; the system always.
    bool IsIncluded() const noexcept { return included_; }
    bool IsActivated() const noexcept { return activated_; }
    // The simulation's flags (false and true without one).
    bool IsValid() const noexcept { return valid_; }
    bool IsConsistent() const noexcept { return consistent_; }

    virtual ResultSystemProjector& Projector() const = 0;
    // The projector shows this graph.
    virtual bool IsProjected() const = 0;

    // From the simulation, while it is activated.
    void OnSimulationReadyChanged(ResultSimulation& simulation);
    void OnSimulationComplexChanged(ResultSimulation& simulation);
    void OnSimulationRunningChanged(ResultSimulation& simulation);
    void OnSimulationSuspendedChanged(ResultSimulation& simulation);
    void OnSimulationCompleteChanged(ResultSimulation& simulation);
    void OnSimulationValidChanged(ResultSimulation& simulation);
    void OnSimulationConsistentChanged(ResultSimulation& simulation);
    void OnSimulationProcessChanging(const ResultProcessChangeArgs& e);
    void OnSimulationProcessChanged(const ResultProcessChangeArgs& e);
    void OnSimulationProcessRunningChanged(const ResultProcessEventArgs& e);
    void OnSimulationProcessCompleteChanged(const ResultProcessEventArgs& e);
    void OnSimulationProcessValidChanged(const ResultProcessEventArgs& e);
    void OnSimulationProcessError(const ResultErrorEventArgs& e);
    void OnSimulationTaskStarted(const ResultTaskEventArgs& e);
    void OnSimulationTaskTerminated(const ResultTaskEventArgs& e);
    void OnSimulationStorageInitialized(const ResultStorageEventArgs& e);

    CORVANTA_RESULT_EVENT(ValidChanged, ResultGraph&)
    CORVANTA_RESULT_EVENT(ConsistentChanged, ResultGraph&)
    CORVANTA_RESULT_EVENT(SimulationChanging, const ResultSimulationChangeArgs&)
    CORVANTA_RESULT_EVENT(SimulationChanged, const ResultSimulationChangeArgs&)
    CORVANTA_RESULT_EVENT(SimulationReadyChanged, const ResultSimulationEventArgs&)
    CORVANTA_RESULT_EVENT(SimulationComplexChanged, const ResultSimulationEventArgs&)
    CORVANTA_RESULT_EVENT(SimulationRunningChanged, const ResultSimulationEventArgs&)
    CORVANTA_RESULT_EVENT(SimulationSuspendedChanged, const ResultSimulationEventArgs&)
    CORVANTA_RESULT_EVENT(SimulationCompleteChanged, const ResultSimulationEventArgs&)
    CORVANTA_RESULT_EVENT(SimulationValidChanged, const ResultSimulationEventArgs&)
    CORVANTA_RESULT_EVENT(SimulationConsistentChanged, const ResultSimulationEventArgs&)

protected:
    ResultGraph() = default;

    // The activated hook.  The base accounts the simulation in the
    // projector and activates it with its process; the shell's override
    // runs the base, then gives a graph without a simulation its own.
    virtual void OnActivated();
    // Before the activated flag is cleared: the simulation's deactivating
    // hook, its flag, and its accounting taken out.
    void DeactivatingStep();
    // After: a running process is stopped and the process released.
    void SimulationDeactivatedStep();
    void SetActivatedFlag(bool value) noexcept { activated_ = value; }
    void SetIncludedFlag(bool value) noexcept { included_ = value; }
    // The flag changed: raise the graph's event (a domain also its
    // collection's).
    virtual void OnValidChanged();
    virtual void OnConsistentChanged();

private:
    friend class ResultSystem;

    void RecheckValid();
    void RecheckConsistent();
    void AccountIn(const ResultSimulation& simulation);
    void AccountOut(const ResultSimulation& simulation);
    void ActivateSimulation();

    std::shared_ptr<ResultSimulation> simulation_;
    bool included_ = false;
    bool activated_ = false;
    bool valid_ = false;
    bool consistent_ = true;
};

class ResultDomain : public ResultGraph, public std::enable_shared_from_this<ResultDomain> {
public:
    // A domain of the system for the sub-model; nothing is registered.
    ResultDomain(ResultSystem& system, Names::INameDomain& key) noexcept
        : system_(system), key_(key) {}

    ResultSystem& System() const noexcept { return system_; }
    // The sub-model's name domain, the key of its variable domain too.
    Names::INameDomain& Key() const noexcept { return key_; }
    ResultSystemProjector& Projector() const override;
    bool IsProjected() const override;

protected:
    void OnValidChanged() override;
    void OnConsistentChanged() override;

private:
    ResultSystem& system_;
    Names::INameDomain& key_;
};

class ResultSystem : public ResultGraph {
public:
    // The registered domains, each in its name domain's property bag under
    // the collection's private key.
    class SubDomainCollection {
    public:
        // The source's name domains in source order, yielding those with a
        // registered domain.  A step after the collection changed fails
        // "state == domains.version".
        class SubDomainEnumerator {
        public:
            explicit SubDomainEnumerator(const SubDomainCollection& collection);
            bool MoveNext();
            const ResultDomainPtr& Current() const noexcept { return current_; }

        private:
            const SubDomainCollection& domains;
            std::int64_t state;
            std::vector<std::shared_ptr<Names::INamed>> names_;
            std::size_t next_ = 0;
            ResultDomainPtr current_;
        };

        explicit SubDomainCollection(ResultSystem& system) noexcept : system_(system) {}
        SubDomainCollection(const SubDomainCollection&) = delete;
        SubDomainCollection& operator=(const SubDomainCollection&) = delete;

        ResultSystem& System() const noexcept { return system_; }
        std::int32_t Count() const noexcept { return count_; }
        std::int64_t Version() const noexcept { return version; }
        // The registered domain of the name domain, or null (also for null).
        ResultDomainPtr Item(const Names::INameDomain* key) const;
        SubDomainEnumerator GetEnumerator() const { return SubDomainEnumerator(*this); }
        // Writes the domains from index on; a target without room fails with
        // an argument error before anything is stored.
        void CopyTo(std::span<ResultDomainPtr> target, std::size_t index) const;

        CORVANTA_RESULT_EVENT(DomainAdding, const ResultDomainEventArgs&)
        CORVANTA_RESULT_EVENT(DomainAdded, const ResultDomainEventArgs&)
        CORVANTA_RESULT_EVENT(DomainRemoving, const ResultDomainEventArgs&)
        CORVANTA_RESULT_EVENT(DomainRemoved, const ResultDomainEventArgs&)
        CORVANTA_RESULT_EVENT(DomainRangeAdding, const ResultDomainRangeEventArgs&)
        CORVANTA_RESULT_EVENT(DomainRangeAdded, const ResultDomainRangeEventArgs&)
        CORVANTA_RESULT_EVENT(DomainRangeRemoving, const ResultDomainRangeEventArgs&)
        CORVANTA_RESULT_EVENT(DomainRangeRemoved, const ResultDomainRangeEventArgs&)
        CORVANTA_RESULT_EVENT(DomainValidChanged, const ResultDomainEventArgs&)
        CORVANTA_RESULT_EVENT(DomainConsistentChanged, const ResultDomainEventArgs&)

    private:
        friend class ResultSystem;
        void Register(ResultDomain& domain);
        void Unregister(ResultDomain& domain);

        ResultSystem& system_;
        Variables::Detail::ContextSlot<ResultDomain> slot_;
        std::int64_t version = 0;
        std::int32_t count_ = 0;
    };

    // Over the translator of the variable system; reads nothing of the
    // project yet.
    explicit ResultSystem(Variables::VariableTranslator& translator);
    ~ResultSystem() override;

    Variables::VariableTranslator& Translator() const noexcept { return translator_; }
    SubDomainCollection& Domains() noexcept { return domains_; }
    const SubDomainCollection& Domains() const noexcept { return domains_; }
    ResultSystemProjector& Projector() const override { return *projector_; }
    bool IsProjected() const override;

    // Once (later calls do nothing): the simulation's activating hook, the
    // subscriptions to the sub-models, one domain per sub-model in one
    // range, the activated flag, the activated hook.
    void Activate();
    // The mirror: the deactivating step, the subscriptions and the domains
    // dropped, the flag cleared, every process released.  Nothing when
    // inactive.
    void Deactivate();

    // New domains for the name domains (none registered); empty for none.
    ResultDomainRange CreateDomainRange(const std::vector<Names::INameDomain*>& keys);
    // The registered domains of the name domains, null for unknown ones.
    ResultDomainRange GetDomainRange(const std::vector<Names::INameDomain*>& keys) const;
    void AddDomain(ResultDomainPtr domain);
    void RemoveDomain(ResultDomainPtr domain);
    // Each step over every domain before the next; nulls are passed over.
    void AddDomainRange(const ResultDomainRange& domains);
    void RemoveDomainRange(const ResultDomainRange& domains);

protected:
    // The shell's domain for a sub-model.
    virtual ResultDomainPtr CreateDomain(Names::INameDomain& key) = 0;

private:
    Names::INameCollection* Source() const;
    std::vector<Names::INameDomain*> SourceDomains() const;
    void Subscribe(Names::INameCollection& source);
    void DomainAdded(Names::INamed* item);
    void DomainRemoved(Names::INamed* item);
    void DomainRangeAdded(const std::vector<Names::INamed*>& items);
    void DomainRangeRemoved(const std::vector<Names::INamed*>& items);
    void DeactivatedStep(ResultDomain& domain);

    Variables::VariableTranslator& translator_;
    SubDomainCollection domains_;
    std::unique_ptr<ResultSystemProjector> projector_;
    std::vector<Base::Subscription> agents_;
};

}  // namespace Corvanta::Results
