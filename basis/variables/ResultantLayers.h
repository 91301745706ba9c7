#pragma once
// The principal, computable and resultant layers of the variable graph (on
// the Projected layer of basis/projection/ProjectedLayers.h), and the leaves the model uses:
// ResultantSystem, ResultantDomain, ResultantSpace, ResultantVariable and
// ResultantArgument.
//
//   Principal    the model's own items: included from birth, they refuse to
//                be included or excluded; their parts in the sub-models come
//                with the sub-model layers (Partial, Coherent and Domain,
//                with a domain's partition following), which later derive
//                from Projected beside this chain
//   Computable   the binding to the computation graph: the system makes the
//                computation system (whose collection of unused units waits
//                while the system is incomplete), a domain its computation
//                domain, a space its computation space on demand and a
//                variable its unit "(var)" when it is activated
//   Resultant    the system follows the project's sub-models; each space
//                follows the names of its name space
//
// Every leaf is made by MakeVariableItem (construct, then Initialize):
// nothing enters the computation graph or subscribes in a constructor.
#include <memory>
#include <vector>

#include "basis/base/Event.h"
#include "basis/names/NameEventArgs.h"
#include "basis/projection/ProjectedLayers.h"

namespace Corvanta::Lang::Computations {
class CompSystem;
class CompDomain;
class CompSpace;
}  // namespace Corvanta::Lang::Computations

namespace Corvanta::Variables {

// ---- Principal ---------------------------------------------------------------------

class PrincipalArgument : public ProjectedArgument {
public:
    // Its parts in the sub-models (DomainLayers.h).
    class ArgumentPart;

    ~PrincipalArgument() override;
    void OnIncluding() override;
    void OnExcluding() override;
    // Made on first use.
    ArgumentPart& Parts();
    ProjectedArgument* PartIn(const VariableDomain& domain) const override;
    // The base hook, then the parts follow.
    void OnCompleteChanged() override;

protected:
    // With its projector, before it is attached.
    explicit PrincipalArgument(Variable& variable);

private:
    std::unique_ptr<ArgumentPart> parts_;
};
class PrincipalSystem : public ProjectedSystem {
protected:
    using ProjectedSystem::ProjectedSystem;
};
class PrincipalDomain : public ProjectedDomain {
protected:
    using ProjectedDomain::ProjectedDomain;
};
class PrincipalSpace : public ProjectedSpace {
public:
    // All refuse with an invalid-operation error.
    void OnIncluding() override;
    void OnIncluded() override;
    void OnExcluding() override;
    void OnExcluded() override;
    void OnVariableIncluding(Variable& variable) override;
    void OnVariableIncluded(Variable& variable) override;
    void OnVariableExcluding(Variable& variable) override;
    void OnVariableExcluded(Variable& variable) override;
    void OnVariableRangeIncluding(const VariableRange& variables) override;
    void OnVariableRangeIncluded(const VariableRange& variables) override;
    void OnVariableRangeExcluding(const VariableRange& variables) override;
    void OnVariableRangeExcluded(const VariableRange& variables) override;

    // Its parts in the sub-models (DomainLayers.h).
    class VariableSpacePart;
    ~PrincipalSpace() override;
    VariableSpacePart& Parts();
    ProjectedSpace* PartIn(const VariableDomain& domain) const override;
    // The base hook, then the parts follow.
    void OnCompleteChanged() override;

protected:
    // With its projector, before it is added.
    PrincipalSpace(VariableGraph& graph, Names::INameSpace& key);

private:
    std::unique_ptr<VariableSpacePart> parts_;
};
class PrincipalVariable : public ProjectedVariable {
public:
    void OnIncluding() override;
    void OnIncluded() override;
    void OnExcluding() override;
    void OnExcluded() override;

    // Its parts in the sub-models (DomainLayers.h).
    class VariablePart;
    ~PrincipalVariable() override;
    VariablePart& Parts();
    ProjectedVariable* PartIn(const VariableDomain& domain) const override;
    void OnCompleteChanged() override;

protected:
    // With its projector, before it is added.
    PrincipalVariable(VariableSpace& space, Names::INamed& key);

private:
    std::unique_ptr<VariablePart> parts_;
};

// ---- Computable ---------------------------------------------------------------------

class ComputableArgument : public PrincipalArgument {
protected:
    using PrincipalArgument::PrincipalArgument;
};

class ComputableSystem : public PrincipalSystem {
public:
    ~ComputableSystem() override;
    Lang::Computations::CompSystem& CompSystem() const noexcept;
    // The main computation domain's resolution.
    bool IsResolved() const override;
    // Suspends the collection of unused units while the system is
    // incomplete, resumes it (and so collects) when it is complete again.
    void OnCompleteChanged() override;

protected:
    explicit ComputableSystem(Names::INameSystem& project);
    // The built-in units and the resolved handler.
    void Initialize() override;
    // Keeps a removed domain alive until a collection has taken the last
    // of its units: the units of its parts leave the computation graph only
    // when it collects, and they still reach the domain on their way out.
    void Retire(VariableDomainPtr domain);

private:
    std::unique_ptr<BasicSystem::SubSystem> compSystem_;
    Base::Subscription resolvedChanged_;
    // Declared after the computation system, so destroyed before it.
    std::vector<VariableDomainPtr> retired_;
};

class ComputableDomain : public PrincipalDomain {
public:
    ~ComputableDomain() override;
    Lang::Computations::CompDomain& CompDomain() const noexcept;
    // The computation domain's resolution.
    bool IsResolved() const override;

protected:
    ComputableDomain(VariableSystem& system, Names::INameDomain& key);
    void Initialize() override;

private:
    std::unique_ptr<BasicDomain::SubDomain> compDomain_;
    Base::Subscription resolvedChanged_;
};

class ComputableSpace : public PrincipalSpace {
public:
    class SubSpace;

    ~ComputableSpace() override;
    // Made on first use under the root space of the main computation domain.
    SubSpace& CompSpace();
    SubSpace* CompSpaceOrNull() const noexcept { return compSpace_.get(); }

protected:
    using PrincipalSpace::PrincipalSpace;
    void RenameCompSpace() override;

private:
    std::shared_ptr<SubSpace> compSpace_;
};

class ComputableVariable : public PrincipalVariable {
public:
    class SubSpace;

    ~ComputableVariable() override;
    // The variable unit, or null before the first activation and once the
    // collection took it.
    Lang::Computations::CompUnit* Unit() override;
    SubSpace* CompSpaceOrNull() const noexcept { return compSpace_.get(); }
    // Makes the unit once (and anew after the collection took it) and raises
    // its counter on every activation.
    void OnActivating() override;
    // Lowers the counter; the unit stays with the variable until collected.
    void OnDeactivating() override;

protected:
    using PrincipalVariable::PrincipalVariable;
    void RenameCompSpace() override;

private:
    void Watch(Lang::Computations::CompUnit& unit);
    std::shared_ptr<SubSpace> compSpace_;
    Lang::Computations::CompUnit* unit_ = nullptr;
    Base::Subscription unitRemoved_;
};

// ---- Resultant (the leaves) --------------------------------------------------------

class ResultantArgument final : public ComputableArgument {
public:
    explicit ResultantArgument(Variable& variable) : ComputableArgument(variable) {}
};

class ResultantVariable final : public ComputableVariable {
public:
    ResultantVariable(VariableSpace& space, Names::INamed& key) : ComputableVariable(space, key) {}

protected:
    VariableArgumentPtr CreateArgument(Lang::Computations::CompUnit& unit) override;
};

class ResultantSpace final : public ComputableSpace {
public:
    ResultantSpace(VariableGraph& graph, Names::INameSpace& key) : ComputableSpace(graph, key) {}

    // Follow the names of the key: subscribe, then take the present ones in
    // one range; the deactivation mirrors it.
    void OnActivating() override;
    void OnDeactivating() override;

    void SubActivate(Names::INamed& name);
    void SubActivateRange(const std::vector<Names::INamed*>& names);
    void SubDeactivate(Names::INamed& name);
    void SubDeactivateRange(const std::vector<Names::INamed*>& names);
    void SubRename(Names::INamed& name);

protected:
    VariablePtr CreateVariable(Names::INamed& item) override;

private:
    std::vector<Names::INamed*> Present() const;
    std::vector<Base::Subscription> subscriptions_;
};

// A sub-model's domain: it follows the sub-model's name partition with the
// parts of the model's items (ResultantDomain.cpp, DomainLayers.h).
class ResultantDomain final : public ComputableDomain {
public:
    // Walks the partition's names into one of the four phases below.
    class Tracer;

    ResultantDomain(VariableSystem& system, Names::INameDomain& key)
        : ComputableDomain(system, key) {}

    // The predefined units' partials, the twelve partition handlers, then
    // every included name through the including and the included phase;
    // deactivation mirrors it with the excluding and excluded phases.
    void OnActivating() override;
    void OnDeactivating() override;
    // Exclusions between their excluding and their excluded phase.
    std::int32_t PendingExclusions() const noexcept { return pendingExclusions_; }

    void PartitionNameIncluding(const Names::NameEventArgs& e);
    void PartitionNameIncluded(const Names::NameEventArgs& e);
    void PartitionSubnameIncluding(const Names::SubnameEventArgs& e);
    void PartitionSubnameIncluded(const Names::SubnameEventArgs& e);
    void PartitionSubrangeIncluding(const Names::SubnameRangeEventArgs& e);
    void PartitionSubrangeIncluded(const Names::SubnameRangeEventArgs& e);
    void PartitionNameExcluding(const Names::NameEventArgs& e);
    void PartitionNameExcluded(const Names::NameEventArgs& e);
    void PartitionSubnameExcluding(const Names::SubnameEventArgs& e);
    void PartitionSubnameExcluded(const Names::SubnameEventArgs& e);
    void PartitionSubrangeExcluding(const Names::SubnameRangeEventArgs& e);
    void PartitionSubrangeExcluded(const Names::SubnameRangeEventArgs& e);

    void SubIncluding(Names::INameSpace& nameSpace);
    void SubInclude(Names::INameSpace& nameSpace);
    void SubExcluding(Names::INameSpace& nameSpace);
    void SubExclude(Names::INameSpace& nameSpace);
    void SubIncluding(Names::INamed& name, Names::INameSpace& parent);
    void SubInclude(Names::INamed& name, Names::INameSpace& parent);
    void SubExcluding(Names::INamed& name, Names::INameSpace& parent);
    void SubExclude(Names::INamed& name, Names::INameSpace& parent);
    void SubIncludingRange(const std::vector<Names::INamed*>& names, Names::INameSpace& parent);
    void SubIncludeRange(const std::vector<Names::INamed*>& names, Names::INameSpace& parent);
    void SubExcludingRange(const std::vector<Names::INamed*>& names, Names::INameSpace& parent);
    void SubExcludeRange(const std::vector<Names::INamed*>& names, Names::INameSpace& parent);
    // The pending count down; at 0 the computation system collects.
    void DecCounter();

    void InvokeSpaceIncluding(VariableSpace& space);
    void InvokeSpaceExcluded(VariableSpace& space);
    void InvokeSpaceRangeIncluding(const VariableSpaceRange& spaces);
    void InvokeSpaceRangeIncluded(const VariableSpaceRange& spaces);
    void InvokeSpaceRangeExcluding(const VariableSpaceRange& spaces);
    void InvokeSpaceRangeExcluded(const VariableSpaceRange& spaces);
    void InvokeVariableIncluding(Variable& variable, VariableSpace& space);
    void InvokeVariableExcluded(Variable& variable, VariableSpace& space);
    void InvokeVariableRangeIncluding(const VariableRange& variables, VariableSpace& space);
    void InvokeVariableRangeIncluded(const VariableRange& variables, VariableSpace& space);
    void InvokeVariableRangeExcluding(const VariableRange& variables, VariableSpace& space);
    void InvokeVariableRangeExcluded(const VariableRange& variables, VariableSpace& space);

protected:
    // A DomainSpace for the model-level space of the name space.
    VariableSpacePtr CreateSpace(Names::INameSpace& nameSpace) override;

private:
    VariableSpace& SpaceFor(Names::INameSpace& nameSpace);
    Lang::Computations::CompSystem& CompSystemOf();
    std::vector<Base::Subscription> partition_;
    std::int32_t pendingExclusions_ = 0;
};

class ResultantSystem final : public ComputableSystem {
public:
    // Use MakeVariableItem<ResultantSystem>(project).
    explicit ResultantSystem(Names::INameSystem& project) : ComputableSystem(project) {}

    // The root space over the project (whose activation takes the whole
    // name tree), the sub-models, the project's renames.
    void OnActivating() override;
    void ActivateSubdomains();
    // The project was renamed: new names below the root space.
    void NameChanged();
    // The root space, or null before the activation.
    VariableSpacePtr RootSpace() const;

protected:
    VariableSpacePtr CreateSpace(Names::INameSpace& nameSpace) override;
    VariableDomainPtr CreateDomain(Names::INameDomain& nameDomain) override;

private:
    void DomainAdded(Names::INamed* item);
    void DomainRemoved(Names::INamed* item);
    void DomainUpdated(Names::INamed* item);
    void DomainRangeAdded(const std::vector<Names::INamed*>& items);
    void DomainRangeRemoved(const std::vector<Names::INamed*>& items);

    std::vector<Base::Subscription> subscriptions_;
};

}  // namespace Corvanta::Variables
