#pragma once
// The parts of the model's items in a sub-model: the Partial, Coherent and
// Domain layers, which derive the Projected layer beside the Principal
// chain, and the part collections of the principal items.
//
//   Partial    a part knows its domain and its principal, shares its key,
//              name and projector, and enters and leaves its principal's
//              part collection with its activation
//   Coherent   the computation counterparts in the sub-model's computation
//              domain: a space's coherent space (parameter units made on
//              request, one per request) and a variable's unit "(part)", the
//              partial unit of its principal's unit; including a variable
//              activates that partial unit, excluding it deactivates it
//   Domain     the leaves DomainSpace, DomainVariable, DomainArgument: made
//              by the domain and its spaces, dropped when neither allocated
//              nor referenced
//
// A domain follows its sub-model's partition (ResultantDomain,
// ResultantLayers.h).
//
// A part shares the ownership of its principal.  A principal goes from its
// graph on paths the part does not see (a deleted node: the last reading
// unit lets go of it before the partition drops the part; an argument
// replaced before the part's own argument leaves), and the part still leaves
// its principal's collection after that: so a part never outlives the
// principal it points to (nor, for a variable, the part space it is in).
// The principal's collection holds its parts
// plainly; they are owned by their domains, which keeps the ownership
// acyclic.
#include <memory>
#include <string_view>

#include "basis/variables/ComputationSpaces.h"
#include "basis/variables/PartCollections.h"
#include "basis/variables/ResultantLayers.h"

namespace Corvanta::Variables {

class DomainSpace;
class DomainVariable;
class DomainArgument;

// ---- the principals' part collections ------------------------------------------------

class PrincipalSpace::VariableSpacePart : public Detail::PartTable<VariableSpace, VariableSpaceEventArgs> {
public:
    explicit VariableSpacePart(PrincipalSpace& owner) noexcept : owner_(owner) {}
    PrincipalSpace& Owner() const noexcept { return owner_; }
    Event& SpaceAdding() noexcept { return adding_; }
    Event& SpaceAdded() noexcept { return added_; }
    Event& SpaceRemoving() noexcept { return removing_; }
    Event& SpaceRemoved() noexcept { return removed_; }
    DomainSpace* Item(const VariableDomain& domain) const;
    // The part of the domain, made and added to it when missing.
    DomainSpace& Resolve(ResultantDomain& domain);

private:
    PrincipalSpace& owner_;
};

class PrincipalVariable::VariablePart : public Detail::PartTable<Variable, VariableEventArgs> {
public:
    explicit VariablePart(PrincipalVariable& owner) noexcept : owner_(owner) {}
    PrincipalVariable& Owner() const noexcept { return owner_; }
    Event& VariableAdding() noexcept { return adding_; }
    Event& VariableAdded() noexcept { return added_; }
    Event& VariableRemoving() noexcept { return removing_; }
    Event& VariableRemoved() noexcept { return removed_; }
    DomainVariable* Item(const VariableDomain& domain) const;
    // The part of the domain, made (with the part of its space) and added
    // when missing: active, neither allocated nor included.
    DomainVariable& Resolve(ResultantDomain& domain);

private:
    PrincipalVariable& owner_;
};

class PrincipalArgument::ArgumentPart : public Detail::PartTable<VariableArgument, VariableArgumentEventArgs> {
public:
    explicit ArgumentPart(PrincipalArgument& owner) noexcept : owner_(owner) {}
    PrincipalArgument& Owner() const noexcept { return owner_; }
    Event& ArgumentAdding() noexcept { return adding_; }
    Event& ArgumentAdded() noexcept { return added_; }
    Event& ArgumentRemoving() noexcept { return removing_; }
    Event& ArgumentRemoved() noexcept { return removed_; }
    DomainArgument* Item(const VariableDomain& domain) const;

private:
    PrincipalArgument& owner_;
};

// ---- Partial ---------------------------------------------------------------------------

class PartialArgument : public ProjectedArgument {
public:
    ResultantDomain& Domain() const noexcept { return domain_; }
    ResultantArgument& Principal() const noexcept { return *principal_; }
    // Into and out of the principal's collection.
    void OnActivating() override;
    void OnActivated() override;
    void OnDeactivated() override;

protected:
    PartialArgument(Variable& variable, ResultantDomain& domain, ResultantArgument& principal);

private:
    ResultantDomain& domain_;
    const std::shared_ptr<ResultantArgument> principal_;
};

class PartialSpace : public ProjectedSpace {
public:
    ResultantDomain& Domain() const noexcept { return domain_; }
    ResultantSpace& Principal() const noexcept { return *principal_; }
    void SetIncluded(bool value) noexcept { SetIncludedFlag(value); }
    void OnActivating() override;
    void OnActivated() override;
    void OnDeactivating() override;
    void OnDeactivated() override;

protected:
    PartialSpace(ResultantDomain& domain, Names::INameSpace& key, ResultantSpace& principal);

private:
    ResultantDomain& domain_;
    const std::shared_ptr<ResultantSpace> principal_;
};

class PartialVariable : public ProjectedVariable {
public:
    ResultantDomain& Domain() const noexcept { return domain_; }
    ResultantVariable& Principal() const noexcept { return *principal_; }
    void SetIncluded(bool value) noexcept { SetIncludedFlag(value); }
    void OnActivating() override;
    void OnActivated() override;
    void OnDeactivating() override;
    // The dependencies' deactivation, then out of the collection.
    void OnDeactivated() override;

protected:
    PartialVariable(VariableSpace& space, Names::INamed& key, ResultantVariable& principal);

private:
    ResultantDomain& domain_;
    const std::shared_ptr<ResultantVariable> principal_;
    // Its part space: a part that a unit still holds may outlive its place
    // in the space, and its notifications still reach the space.
    const std::shared_ptr<VariableSpace> home_;
};

// ---- Coherent --------------------------------------------------------------------------

class CoherentArgument : public PartialArgument {
protected:
    using PartialArgument::PartialArgument;
};

class CoherentSpace : public PartialSpace {
public:
    class SubSpace;

    ~CoherentSpace() override;
    // Made on first use under the root space of the domain's computation
    // domain.
    SubSpace& CompSpace();
    SubSpace* CompSpaceOrNull() const noexcept { return compSpace_.get(); }

    // The projected hook, then the partial unit's step for each variable.
    void OnVariableIncluding(Variable& variable) override;
    void OnVariableIncluded(Variable& variable) override;
    void OnVariableExcluding(Variable& variable) override;
    void OnVariableExcluded(Variable& variable) override;
    void OnVariableRangeIncluding(const VariableRange& variables) override;
    void OnVariableRangeIncluded(const VariableRange& variables) override;
    void OnVariableRangeExcluding(const VariableRange& variables) override;
    void OnVariableRangeExcluded(const VariableRange& variables) override;

    // The partial unit of the principal variable's unit in the domain's
    // computation domain: requested and activating, activated; found and
    // deactivating, deactivated.
    void PreActivate(Variable& variable);
    void Activate(Variable& variable);
    void PreDeactivate(Variable& variable);
    void Deactivate(Variable& variable);

protected:
    using PartialSpace::PartialSpace;

private:
    std::shared_ptr<SubSpace> compSpace_;
};

class CoherentVariable : public PartialVariable {
public:
    class SubSpace;

    ~CoherentVariable() override;
    // The coherent unit "(part)", made on first use.
    Lang::Computations::CompUnit* Unit() override;
    SubSpace* CompSpaceOrNull() const noexcept { return compSpace_.get(); }

protected:
    using PartialVariable::PartialVariable;

private:
    std::shared_ptr<SubSpace> compSpace_;
};

// ---- Domain (the leaves) -------------------------------------------------------------------

class DomainArgument final : public CoherentArgument {
public:
    DomainArgument(Variable& variable, ResultantDomain& domain, ResultantArgument& principal)
        : CoherentArgument(variable, domain, principal) {}
};

class DomainSpace final : public CoherentSpace {
public:
    // Resolved from birth (it holds no units until asked).
    DomainSpace(ResultantDomain& domain, Names::INameSpace& key, ResultantSpace& principal);
    // Dropped from its domain once unreferenced, unallocated and empty.
    void OnReferencedChanged() override;

protected:
    VariablePtr CreateVariable(Names::INamed& item) override;
};

class DomainVariable final : public CoherentVariable {
public:
    DomainVariable(VariableSpace& space, Names::INamed& key, ResultantVariable& principal)
        : CoherentVariable(space, key, principal) {}
    // Dropped once unreferenced and unallocated, and its space with it when
    // that is then unreferenced, unallocated and empty.
    void OnReferencedChanged() override;

protected:
    VariableArgumentPtr CreateArgument(Lang::Computations::CompUnit& unit) override;
};

// ---- the computation spaces and units of parts ------------------------------------------------

// The parameter units of a part space: one new unit for every request of
// the principal's parameter units (there is no table).
class CoherentSpace::SubSpace final : public ResolventSpace::SubSpace {
public:
    class Unit;
    class UnitMap;

    SubSpace(std::shared_ptr<LC::CompSpace> parent, VariableSpace& owner);
    ~SubSpace() override;
    static std::shared_ptr<SubSpace> Make(std::shared_ptr<LC::CompSpace> parent, VariableSpace& owner);
    LC::CompUnitMap& Units() override;

private:
    std::unique_ptr<UnitMap> map_;
};

// Follows the principal parameter unit it is the partial of: its variable's
// part in this domain.
class CoherentSpace::SubSpace::Unit final : public ReferentSpace::SubSpace::Unit {
public:
    Unit(std::shared_ptr<LC::CompSpace> space, Names::NamePathPtr path)
        : ReferentSpace::SubSpace::Unit(std::move(space), std::move(path)) {}

protected:
    void OnNotification(const LC::UnitNotice& notice) override;
};

// Resolve makes a unit; every other member fails with the not-supported
// error "The requested feature is not supported due to an optimization
// applied".
class CoherentSpace::SubSpace::UnitMap final : public LC::CompUnitMap {
public:
    explicit UnitMap(CoherentSpace::SubSpace& space) noexcept : space_(space) {}
    std::int32_t Count() const override;
    LC::CompUnit* Item(std::string_view name) const override;
    LC::CompUnit* Resolve(std::string_view name) override;
    LC::CompUnit* Allocate(std::string_view name) override;
    std::unique_ptr<LC::CompUnitEnumerator> GetSubEnumerator() const override;
    LC::CompSpace& Owner() const override { return space_; }

private:
    CoherentSpace::SubSpace& space_;
};

class CoherentVariable::SubSpace final : public DefinedVariable::SubSpace {
public:
    class Unit;
    class UnitMap;

    SubSpace(std::shared_ptr<LC::CompSpace> parent, Variable& owner);
    ~SubSpace() override;
    LC::CompUnitMap& Units() override;
    // The unit "(part)", made and entered into the graph on the first request.
    Unit& VariableUnit();
    Unit* VariableUnitOrNull() const noexcept { return unit_; }

private:
    friend class Unit;
    Unit* unit_ = nullptr;
    std::unique_ptr<UnitMap> map_;
};

class CoherentVariable::SubSpace::Unit final : public DefinedVariable::SubSpace::Unit {
public:
    explicit Unit(std::shared_ptr<CoherentVariable::SubSpace> space);
    // The text of the variable's name path.
    std::optional<std::string> OwnEncodedName() const override;
    void Remove() override;
};

// Count 0, nothing found; the rest fails with the not-supported error of an
// optimization.
class CoherentVariable::SubSpace::UnitMap final : public LC::CompUnitMap {
public:
    explicit UnitMap(CoherentVariable::SubSpace& space) noexcept : space_(space) {}
    std::int32_t Count() const override { return 0; }
    LC::CompUnit* Item(std::string_view) const override { return nullptr; }
    LC::CompUnit* Resolve(std::string_view name) override;
    LC::CompUnit* Allocate(std::string_view name) override;
    std::unique_ptr<LC::CompUnitEnumerator> GetSubEnumerator() const override;
    LC::CompSpace& Owner() const override { return space_; }

private:
    CoherentVariable::SubSpace& space_;
};

}  // namespace Corvanta::Variables
