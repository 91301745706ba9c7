#pragma once
// The projected layer of the variable graph (on the Defined layer of
// VariableLayers.h; the Principal layer of ResultantLayers.h and the parts of
// the sub-models derive it).  Every item holds its projector (a space,
// variable or argument the projector of its principal item; a graph the
// system's) and relays what happens inside what is projected to the
// projectors and the projections:
//
//   - an item's own state, when the item is projected, to its projector;
//   - the system's membership hooks, whatever is projected, to the system's
//     projections (added, removed), and, while the system is projected, they
//     point the space projectors at their spaces;
//   - a domain's membership and inclusion hooks, while it is projected, to
//     the system's projections (enabled, disabled, included, excluded), and
//     they point the space projectors at the parts;
//   - a graph's state hooks for its items, while it is projected, to the
//     system's projections; a space's hooks for its variables and arguments
//     to the space projector's projections (a principal space lists
//     projectors added and removed, a projected part those enabled and
//     disabled), and they point the variable and argument projectors.
//
// In every relay the events named with -ing come before the layer below
// runs, those named with -ed and the state events after it; range relays run
// in passes (every store, then every projected-item change, then every
// EnabledChanged).  Nothing else points a projector, but the switch of the
// projected domain (ProjectionPatches.h).
//
// A principal item's parts come with the sub-model layers, which override
// PartIn; until then no domain holds a part, so a projected domain leaves
// every projector below the system disabled.
#include <memory>

#include "basis/projection/VariableProjectors.h"
#include "basis/variables/VariableLayers.h"

namespace Corvanta::Variables {

// What the system projector reads of the graph it projects.
class IProjectedGraph {
public:
    // The system's projector (a domain's is its system's).
    virtual VariableSystemProjector& Projector() const = 0;
    // The computation graph's resolution (the computable layer's).
    virtual bool IsResolved() const = 0;
    virtual bool IsDefined() const = 0;
    // The system while no domain is projected; a domain while it is the
    // projected one.
    virtual bool IsProjected() const = 0;

protected:
    ~IProjectedGraph() = default;
};

namespace Detail {

// The relays that the system and the domain share: their own state, and the
// state of their items; the generation counting of single variables.
template <class G>
class ProjectedGraph : public G, public IProjectedGraph {
public:
    bool IsDefined() const override { return G::IsDefined(); }

    void OnResolvedChanged() override;
    void OnDefinedChanged() override;
    void OnReferencedChanged() override;
    void OnCompleteChanged() override;
    void OnDegeneratedChanged() override;

    void OnSpaceResolvedChanged(VariableSpace& space) override;
    void OnSpaceDefinedChanged(VariableSpace& space) override;
    void OnSpaceReferencedChanged(VariableSpace& space) override;
    void OnSpaceCompleteChanged(VariableSpace& space) override;
    void OnSpaceDegeneratedChanged(VariableSpace& space) override;
    void OnVariableResolvedChanged(Variable& variable) override;
    void OnVariableDefinedChanged(Variable& variable) override;
    void OnVariableConnectedChanged(Variable& variable) override;
    void OnVariableReferencedChanged(Variable& variable) override;
    void OnVariableCompleteChanged(Variable& variable) override;
    void OnArgumentCompleteChanged(VariableArgument& argument) override;

    void OnVariableAdded(Variable& variable) override;
    void OnVariableRemoved(Variable& variable) override;

protected:
    using G::G;
};

}  // namespace Detail

class ProjectedArgument : public DefinedArgument {
public:
    VariableArgumentProjector& Projector() const;
    const std::shared_ptr<VariableArgumentProjector>& ProjectorPtr() const noexcept {
        return projector_;
    }
    // The principal argument itself (its projector's own); else a part.
    bool IsPrincipal() const noexcept;
    bool IsProjected() const noexcept;
    // A principal argument's part in the domain, or null (the sub-model
    // layers' lookup; none until they come).
    virtual ProjectedArgument* PartIn(const VariableDomain& domain) const;

    void OnCompleteChanged() override;
    void OnIncluded() override;
    void OnExcluded() override;

protected:
    using DefinedArgument::DefinedArgument;
    // Once, before the argument is attached: a principal argument's new
    // projector, a part's its principal's.
    void AssignProjector(std::shared_ptr<VariableArgumentProjector> projector);

private:
    std::shared_ptr<VariableArgumentProjector> projector_;
};

class ProjectedSystem : public Detail::ProjectedGraph<DefinedSystem> {
public:
    ~ProjectedSystem() override;
    VariableSystemProjector& Projector() const override { return *projector_; }
    bool IsProjected() const override;

    void OnSpaceAdding(VariableSpace& space) override;
    void OnSpaceAdded(VariableSpace& space) override;
    void OnSpaceRemoving(VariableSpace& space) override;
    void OnSpaceRemoved(VariableSpace& space) override;
    void OnSpaceRangeAdding(const VariableSpaceRange& spaces) override;
    void OnSpaceRangeAdded(const VariableSpaceRange& spaces) override;
    void OnSpaceRangeRemoving(const VariableSpaceRange& spaces) override;
    void OnSpaceRangeRemoved(const VariableSpaceRange& spaces) override;

    void OnVariableAdding(Variable& variable) override;
    void OnVariableAdded(Variable& variable) override;
    void OnVariableRemoving(Variable& variable) override;
    void OnVariableRemoved(Variable& variable) override;
    void OnVariableRangeAdding(const VariableRange& variables) override;
    void OnVariableRangeAdded(const VariableRange& variables) override;
    void OnVariableRangeRemoving(const VariableRange& variables) override;
    void OnVariableRangeRemoved(const VariableRange& variables) override;

    void OnArgumentAdding(VariableArgument& argument) override;
    void OnArgumentAdded(VariableArgument& argument) override;
    void OnArgumentRemoving(VariableArgument& argument) override;
    void OnArgumentRemoved(VariableArgument& argument) override;

    // A projector without a projected item reports its principal item's
    // completeness: with a domain projected, such an item's change is the
    // projector's own.
    void OnSpaceCompleteChanged(VariableSpace& space) override;
    void OnVariableCompleteChanged(Variable& variable) override;
    void OnArgumentCompleteChanged(VariableArgument& argument) override;

    // The projected domain leaving the system switches to the whole model.
    void OnDomainRemoved(VariableDomain& domain) override;
    void OnDomainRangeRemoved(const VariableDomainRange& domains) override;

protected:
    // Makes the system projector.
    explicit ProjectedSystem(Names::INameSystem& project);

private:
    std::unique_ptr<VariableSystemProjector> projector_;
};

class ProjectedDomain : public Detail::ProjectedGraph<DefinedDomain> {
public:
    VariableSystemProjector& Projector() const override { return projector_; }
    bool IsProjected() const override;

    void OnSpaceAdding(VariableSpace& space) override;
    void OnSpaceAdded(VariableSpace& space) override;
    void OnSpaceRemoving(VariableSpace& space) override;
    void OnSpaceRemoved(VariableSpace& space) override;
    void OnSpaceRangeAdding(const VariableSpaceRange& spaces) override;
    void OnSpaceRangeAdded(const VariableSpaceRange& spaces) override;
    void OnSpaceRangeRemoving(const VariableSpaceRange& spaces) override;
    void OnSpaceRangeRemoved(const VariableSpaceRange& spaces) override;
    void OnSpaceIncluding(VariableSpace& space) override;
    void OnSpaceIncluded(VariableSpace& space) override;
    void OnSpaceExcluding(VariableSpace& space) override;
    void OnSpaceExcluded(VariableSpace& space) override;
    void OnSpaceRangeIncluding(const VariableSpaceRange& spaces) override;
    void OnSpaceRangeIncluded(const VariableSpaceRange& spaces) override;
    void OnSpaceRangeExcluding(const VariableSpaceRange& spaces) override;
    void OnSpaceRangeExcluded(const VariableSpaceRange& spaces) override;

    void OnVariableAdding(Variable& variable) override;
    void OnVariableAdded(Variable& variable) override;
    void OnVariableRemoving(Variable& variable) override;
    void OnVariableRemoved(Variable& variable) override;
    void OnVariableRangeAdding(const VariableRange& variables) override;
    void OnVariableRangeAdded(const VariableRange& variables) override;
    void OnVariableRangeRemoving(const VariableRange& variables) override;
    void OnVariableRangeRemoved(const VariableRange& variables) override;
    void OnVariableIncluding(Variable& variable) override;
    void OnVariableIncluded(Variable& variable) override;
    void OnVariableExcluding(Variable& variable) override;
    void OnVariableExcluded(Variable& variable) override;
    void OnVariableRangeIncluding(const VariableRange& variables) override;
    void OnVariableRangeIncluded(const VariableRange& variables) override;
    void OnVariableRangeExcluding(const VariableRange& variables) override;
    void OnVariableRangeExcluded(const VariableRange& variables) override;

    void OnArgumentAdding(VariableArgument& argument) override;
    void OnArgumentAdded(VariableArgument& argument) override;
    void OnArgumentRemoving(VariableArgument& argument) override;
    void OnArgumentRemoved(VariableArgument& argument) override;
    void OnArgumentIncluding(VariableArgument& argument) override;
    void OnArgumentIncluded(VariableArgument& argument) override;
    void OnArgumentExcluding(VariableArgument& argument) override;
    void OnArgumentExcluded(VariableArgument& argument) override;

protected:
    // Shares the system's projector.
    ProjectedDomain(VariableSystem& system, Names::INameDomain& key);

private:
    VariableSystemProjector& projector_;
};

class ProjectedSpace : public DefinedSpace {
public:
    VariableSpaceProjector& Projector() const;
    const std::shared_ptr<VariableSpaceProjector>& ProjectorPtr() const noexcept {
        return projector_;
    }
    bool IsPrincipal() const noexcept;
    bool IsProjected() const noexcept;
    // A principal space's part in the domain, or null.
    virtual ProjectedSpace* PartIn(const VariableDomain& domain) const;

    void OnResolvedChanged() override;
    void OnDefinedChanged() override;
    void OnReferencedChanged() override;
    void OnCompleteChanged() override;
    void OnDegeneratedChanged() override;
    void OnIncluded() override;
    void OnExcluded() override;

    void OnVariableAdding(Variable& variable) override;
    void OnVariableAdded(Variable& variable) override;
    void OnVariableRemoving(Variable& variable) override;
    void OnVariableRemoved(Variable& variable) override;
    void OnVariableRangeAdding(const VariableRange& variables) override;
    void OnVariableRangeAdded(const VariableRange& variables) override;
    void OnVariableRangeRemoving(const VariableRange& variables) override;
    void OnVariableRangeRemoved(const VariableRange& variables) override;
    void OnVariableIncluding(Variable& variable) override;
    void OnVariableIncluded(Variable& variable) override;
    void OnVariableExcluding(Variable& variable) override;
    void OnVariableExcluded(Variable& variable) override;
    void OnVariableRangeIncluding(const VariableRange& variables) override;
    void OnVariableRangeIncluded(const VariableRange& variables) override;
    void OnVariableRangeExcluding(const VariableRange& variables) override;
    void OnVariableRangeExcluded(const VariableRange& variables) override;
    void OnVariableResolvedChanged(Variable& variable) override;
    void OnVariableDefinedChanged(Variable& variable) override;
    void OnVariableConnectedChanged(Variable& variable) override;
    void OnVariableReferencedChanged(Variable& variable) override;
    void OnVariableCompleteChanged(Variable& variable) override;

    void OnArgumentCompleteChanged(VariableArgument& argument) override;
    void OnArgumentAdding(VariableArgument& argument) override;
    void OnArgumentAdded(VariableArgument& argument) override;
    void OnArgumentRemoving(VariableArgument& argument) override;
    void OnArgumentRemoved(VariableArgument& argument) override;
    void OnArgumentIncluding(VariableArgument& argument) override;
    void OnArgumentIncluded(VariableArgument& argument) override;
    void OnArgumentExcluding(VariableArgument& argument) override;
    void OnArgumentExcluded(VariableArgument& argument) override;

protected:
    using DefinedSpace::DefinedSpace;
    // Once, before the space is added: a principal space's new projector, a
    // part's its principal's.
    void AssignProjector(std::shared_ptr<VariableSpaceProjector> projector);

private:
    std::shared_ptr<VariableSpaceProjector> projector_;
};

class ProjectedVariable : public DefinedVariable {
public:
    VariableProjector& Projector() override;
    VariableProjector& Projector() const;
    const std::shared_ptr<VariableProjector>& ProjectorPtr() const noexcept { return projector_; }
    bool IsPrincipal() const noexcept;
    bool IsProjected() const noexcept;
    // A principal variable's part in the domain, or null.
    virtual ProjectedVariable* PartIn(const VariableDomain& domain) const;

    void OnResolvedChanged() override;
    void OnDefinedChanged() override;
    void OnConnectedChanged() override;
    void OnReferencedChanged() override;
    void OnCompleteChanged() override;
    void OnIncluded() override;
    void OnExcluded() override;

    void OnArgumentAdding(VariableArgument& argument) override;
    void OnArgumentRemoved(VariableArgument& argument) override;

protected:
    using DefinedVariable::DefinedVariable;
    // Once, before the variable is added.
    void AssignProjector(std::shared_ptr<VariableProjector> projector);

private:
    std::shared_ptr<VariableProjector> projector_;
};

}  // namespace Corvanta::Variables
