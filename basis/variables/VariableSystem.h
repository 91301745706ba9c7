#pragma once
// The variable graph of a whole model, keyed by the project (the name
// system), with the collection of its domains (one per sub-model).
//
// Every domain operation holds the system incomplete while it runs (one
// bracket for a range), so the system's complete notification runs at most
// twice per operation: at its start and at its end.  The bracket closes on
// every way out, an error included; what was done before the error stays.
#include <memory>
#include <span>
#include <vector>

#include "basis/names/INamed.h"
#include "basis/variables/VariableGraph.h"

namespace Corvanta::Variables {

class VariableSystem : public VariableGraph {
public:
    // The domains of the system, by their name domains.
    class VariableDomainInteg {
    public:
        explicit VariableDomainInteg(VariableSystem& owner) noexcept : owner_(owner) {}
        VariableDomainInteg(const VariableDomainInteg&) = delete;
        VariableDomainInteg& operator=(const VariableDomainInteg&) = delete;

        VariableSystem& Owner() const noexcept { return owner_; }
        std::size_t Count() const noexcept { return table_.Count(); }
        // The domain of that name domain, or null.
        VariableDomainPtr Item(const Names::INameDomain* key) const { return table_.Find(key); }
        auto begin() const noexcept { return table_.begin(); }
        auto end() const noexcept { return table_.end(); }
        void CopyTo(std::span<VariableDomainPtr> target, std::size_t index) const {
            table_.CopyTo(target, index);
        }

        // Raises DomainAdding, registers the domain, sets its integrated flag.
        void CallDomainAdding(VariableDomain& domain);
        // Unregisters the domain, clears the flag, raises DomainRemoved.
        void CallDomainRemoved(VariableDomain& domain);
        // Raises DomainRangeAdding once, then registers each domain.
        void CallDomainRangeAdding(const VariableDomainRange& domains);
        // Unregisters each domain, then raises DomainRangeRemoved once.
        void CallDomainRangeRemoved(const VariableDomainRange& domains);

        CORVANTA_VARIABLES_EVENT(DomainAdding, VariableDomainEventArgs, VariableDomain&)
        CORVANTA_VARIABLES_EVENT(DomainAdded, VariableDomainEventArgs, VariableDomain&)
        CORVANTA_VARIABLES_EVENT(DomainRemoving, VariableDomainEventArgs, VariableDomain&)
        CORVANTA_VARIABLES_EVENT(DomainRemoved, VariableDomainEventArgs, VariableDomain&)
        CORVANTA_VARIABLES_EVENT(DomainRangeAdding, VariableDomainRangeEventArgs,
                                 const VariableDomainRange&)
        CORVANTA_VARIABLES_EVENT(DomainRangeAdded, VariableDomainRangeEventArgs,
                                 const VariableDomainRange&)
        CORVANTA_VARIABLES_EVENT(DomainRangeRemoving, VariableDomainRangeEventArgs,
                                 const VariableDomainRange&)
        CORVANTA_VARIABLES_EVENT(DomainRangeRemoved, VariableDomainRangeEventArgs,
                                 const VariableDomainRange&)
        CORVANTA_VARIABLES_EVENT(DomainResolvedChanged, VariableDomainEventArgs, VariableDomain&)
        CORVANTA_VARIABLES_EVENT(DomainDefinedChanged, VariableDomainEventArgs, VariableDomain&)
        CORVANTA_VARIABLES_EVENT(DomainReferencedChanged, VariableDomainEventArgs, VariableDomain&)
        CORVANTA_VARIABLES_EVENT(DomainCompleteChanged, VariableDomainEventArgs, VariableDomain&)
        CORVANTA_VARIABLES_EVENT(DomainDegeneratedChanged, VariableDomainEventArgs, VariableDomain&)
        CORVANTA_VARIABLES_EVENT(DomainRenamed, VariableDomainEventArgs, VariableDomain&)

    private:
        void Enter(VariableDomain& domain);
        void Leave(VariableDomain& domain);

        VariableSystem& owner_;
        Detail::KeyedTable<Names::INameDomain, VariableDomain> table_;
    };

    ~VariableSystem() override;

    // The project.
    Names::INameSystem& Key() const noexcept { return key_; }
    VariableSystem& System() noexcept override { return *this; }
    VariableDomainInteg& Domains() noexcept { return domains_; }
    const VariableDomainInteg& Domains() const noexcept { return domains_; }

    // Once only (later calls do nothing): the activating hook, the active
    // flag, ActiveChanged.
    void Activate();

    // One new domain per name domain, in order; nothing is added.
    VariableDomainRange CreateDomainRange(const std::vector<Names::INameDomain*>& nameDomains);
    // The registered domain of each name domain, in order (null for none).
    VariableDomainRange GetDomainRange(const std::vector<Names::INameDomain*>& nameDomains) const;

    // Adding: DomainAdding with the registration, the domain's activating
    // hook, its active flag, its ActiveChanged, the added hook (DomainAdded).
    void AddDomain(VariableDomainPtr domain);
    // Removing: DomainRemoving, the deactivating hook, the flag cleared,
    // ActiveChanged, the removed hook (which unregisters it).
    void RemoveDomain(VariableDomainPtr domain);
    // The same steps, each over every domain before the next.
    void AddDomainRange(const VariableDomainRange& domains);
    void RemoveDomainRange(const VariableDomainRange& domains);

    // ---- hooks: domains --------------------------------------------------
    // Raises DomainAdded.
    virtual void OnDomainAdded(VariableDomain& domain);
    // Raises DomainRangeAdded.
    virtual void OnDomainRangeAdded(const VariableDomainRange& domains);
    // Unregisters the domain and raises DomainRemoved (CallDomainRemoved).
    virtual void OnDomainRemoved(VariableDomain& domain);
    // Unregisters the domains and raises DomainRangeRemoved.
    virtual void OnDomainRangeRemoved(const VariableDomainRange& domains);

protected:
    explicit VariableSystem(Names::INameSystem& key);

    // A new domain of the system for the name domain (the leaves' creation
    // hook); nothing is added.
    virtual VariableDomainPtr CreateDomain(Names::INameDomain& nameDomain) = 0;

private:
    Names::INameSystem& key_;
    VariableDomainInteg domains_;
};

}  // namespace Corvanta::Variables
