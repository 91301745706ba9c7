#pragma once
// The computation spaces and units that stand for the model in the
// language's computation graph, nested in the layers that add them
// (VariableLayers.h, ResultantLayers.h).  Two chains of spaces:
//
//   a model-level space's computation space, named "<space>.(section)",
//   holds its parameter units, one per name that an equation of the space
//   refers to:  CompSpace > BasicSpace::SubSpace > DependentSpace::SubSpace
//   > ReferentSpace::SubSpace > SignedSpace::SubSpace >
//   ResolventSpace::SubSpace > ComputableSpace::SubSpace;
//
//   a model variable's computation space, a child of its space's and named
//   by the variable key's canonical name, holds the variable unit "(var)"
//   and the hidden units of its expression:  CompSpace >
//   BasicVariable::SubSpace > DependentVariable::SubSpace >
//   SignedVariable::SubSpace > ResolventVariable::SubSpace >
//   DefinedVariable::SubSpace > ComputableVariable::SubSpace.
//
// Parameter units: CompSpace::Unit > BasicSpace::SubSpace::Unit >
// DependentSpace::SubSpace::Unit > ReferentSpace::SubSpace::Unit >
// ComputableSpace::SubSpace::Unit (with its UnitReference, a name reference
// that follows the unit's name).  Variable units: CompSpace::Unit >
// BasicVariable::SubSpace::Unit > ParametricVariable::SubSpaceUnit >
// DefinedVariable::SubSpace::Unit > ComputableVariable::SubSpace::Unit.
// The Dependent classes pass through here; the dependencies fill them.
//
// The computation system owns the units; a unit holds its space, a space its
// parent.  A space points back to its owner item without owning it, and the
// owner detaches itself when it goes, since units (and so their spaces) may
// wait in the system for its next collection.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "basis/names/NamePath.h"
#include "basis/names/NameReference.h"
#include "basis/variables/ResultantLayers.h"
#include "basis/variables/VariableTag.h"
#include "lang/computations/CompSystem.h"
#include "lang/computations/spaces/CompSpace.h"

namespace Corvanta::Variables {

namespace LC = Lang::Computations;

// ---- systems and domains ---------------------------------------------------------

class BasicSystem::SubSystem : public LC::CompSystem {
public:
    using LC::CompSystem::CompSystem;
};

class BasicDomain::SubDomain : public LC::CompDomain {
public:
    // A sub-model's domain under the system's root domain.
    SubDomain(LC::CompSystem& system, VariableDomain& owner);
    VariableDomain& Owner() const noexcept { return owner_; }
    // The variable domain for VariableDomainTag::Instance(), else null.
    const void* GetTag(const void* key) const noexcept;
    // The variable domain of a sub-model's computation domain; null for the
    // root domain and for other domains.
    static VariableDomain* VariableDomainOf(LC::CompDomain* domain) noexcept;

private:
    VariableDomain& owner_;
};

// ---- a space's computation space ---------------------------------------------------

class BasicSpace::SubSpace : public LC::CompSpace {
public:
    class Unit;
    VariableSpace* Owner() const noexcept { return owner_; }
    // The owner goes: the space stays for its units but reports nothing.
    void Detach() noexcept { owner_ = nullptr; }

protected:
    SubSpace(std::shared_ptr<LC::CompSpace> parent, VariableSpace& owner);

private:
    VariableSpace* owner_;
};

// Hands every link of a unit to a parameter unit of the space (or to a
// hidden child of one) to that parameter unit (VariableDependencies.cpp).
class DependentSpace::SubSpace : public BasicSpace::SubSpace {
public:
    class Unit;

    void OnUnitLinkAdded(LC::CompUnit& input, LC::CompUnit& unit) override;
    void OnUnitLinkRemoved(LC::CompUnit& input, LC::CompUnit& unit) override;

protected:
    using BasicSpace::SubSpace::SubSpace;
};

class ReferentSpace::SubSpace : public DependentSpace::SubSpace {
public:
    class Unit;

protected:
    using DependentSpace::SubSpace::SubSpace;
};

class SignedSpace::SubSpace : public ReferentSpace::SubSpace {
public:
    std::string Name() const override { return name_; }
    // The owner's name text followed by ".(section)".
    std::string CalculateName() const;
    // CallNameChanging, the text, CallNameChanged; nothing for the same text.
    void SetName(std::string text);

protected:
    SubSpace(std::shared_ptr<LC::CompSpace> parent, VariableSpace& owner);

private:
    std::string name_;
};

// Counts the units in the space and below it, and how many are resolved
// (traced or branched); the owner's resolved flag follows.
class ResolventSpace::SubSpace : public SignedSpace::SubSpace {
public:
    std::int32_t TotalCount() const noexcept { return totalCount_; }
    std::int32_t ResolvedCount() const noexcept { return resolvedCount_; }

    void OnUnitCreated(LC::CompUnit& unit) override;
    void OnUnitRemoved(LC::CompUnit& unit) override;
    void OnUnitTraced(LC::CompUnit& unit) override;
    void OnUnitUntraced(LC::CompUnit& unit) override;
    void OnUnitBranched(LC::CompUnit& unit) override;
    void OnUnitUnbranched(LC::CompUnit& unit) override;

protected:
    using SignedSpace::SubSpace::SubSpace;

private:
    void SetResolved(bool value);
    std::int32_t totalCount_ = 0;
    std::int32_t resolvedCount_ = 0;
};

class ComputableSpace::SubSpace final : public ResolventSpace::SubSpace {
public:
    class Unit;
    class UnitMap;

    // Use Make: the map reaches the space through shared_from_this.
    SubSpace(std::shared_ptr<LC::CompSpace> parent, VariableSpace& owner);
    static std::shared_ptr<SubSpace> Make(std::shared_ptr<LC::CompSpace> parent,
                                          VariableSpace& owner);

    LC::CompUnitMap& Units() override;
    // The name space from which the units' names are resolved.
    Names::INamed& NameScope() const noexcept { return scope_; }
    std::int32_t RegisteredCount() const noexcept { return registeredCount_; }

    // The first unit registered under the path (with `standardOnly`, the
    // first in the standard state), or null.
    Unit* GetDictItem(const Names::NamePath* path, bool standardOnly) const;
    void DictAdd(const Names::NamePath* path, Unit& unit);
    void DictRemove(const Names::NamePath* path, Unit& unit);
    // A new parameter unit for the path, entered into the graph.
    Unit* CreateParameterUnit(Names::NamePathPtr path);
    // The units of the table, set by set.
    std::vector<LC::CompUnit*> TableUnits() const;

private:
    Names::INamed& scope_;
    // By path text; each set in the order of registration.
    std::map<std::string, std::vector<Unit*>, std::less<>> table_;
    std::unique_ptr<UnitMap> map_;
    std::int32_t registeredCount_ = 0;
};

// ---- parameter units ------------------------------------------------------------------

class BasicSpace::SubSpace::Unit : public LC::CompSpace::Unit {
public:
    std::string Name() const override { return nameText_; }
    const void* GetTag(const void* key) const override;

    const Names::NamePathPtr& ParameterName() const noexcept { return parameterName_; }
    Names::INamed* ParameterTarget() const noexcept { return target_; }
    const VariablePtr& GetVariable() const noexcept { return variable_; }
    Variables::ParameterState State() const noexcept { return state_; }
    // The space whose computation space holds the unit (null once it went).
    VariableSpace* OwnerSpace() const noexcept;

    void SetVariable(VariablePtr variable);
    void SetParameterName(Names::NamePathPtr path);
    void SetParameterTarget(Names::INamed* target);

protected:
    Unit(std::shared_ptr<LC::CompSpace> space, Names::NamePathPtr path);

    void OnNotification(const LC::UnitNotice& notice) override;
    // After the base notification of the unit's creation (removal).
    virtual void OnCreated() {}
    virtual void OnRemoved() {}
    virtual void OnParameterNameChanging() {}
    virtual void OnParameterNameChanged(const std::string& /*text*/) {}
    virtual void OnVariableChanging() {}
    virtual void OnVariableChanged() {}
    void SetState(Variables::ParameterState state);
    // Clears the variable and the target (the name denotes nothing).
    void ClearBinding();

private:
    Names::NamePathPtr parameterName_;
    std::string nameText_;
    Names::INamed* target_ = nullptr;
    VariablePtr variable_;
    Variables::ParameterState state_ = Variables::ParameterState::Standard;
};

// Credits the unit's links to the variables whose units read it: an input
// of the bound variable, or a phantom of the unit's name when the name
// denotes no variable.  A new binding or name moves every credit.
class DependentSpace::SubSpace::Unit : public BasicSpace::SubSpace::Unit {
public:
    // The variable when it is a model variable (or a part), else null.
    Variable* BoundVariable() const noexcept { return bound_; }

    void ProcessOutputAdded(LC::CompUnit& input, LC::CompUnit& dependent);
    void ProcessOutputRemoved(LC::CompUnit& input, LC::CompUnit& dependent);
    void PerformOutputAdded(LC::CompUnit& input, LC::CompUnit& dependent, DependentVariable& reader);
    void PerformOutputRemoved(LC::CompUnit& input, LC::CompUnit& dependent,
                              DependentVariable& reader);
    void PerformAllAdded();
    void PerformAllRemoved();
    void CheckVariable();

protected:
    using BasicSpace::SubSpace::Unit::Unit;
    void OnParameterNameChanging() override;
    void OnParameterNameChanged(const std::string& text) override;
    void OnVariableChanging() override;
    void OnVariableChanged() override;

private:
    Variable* bound_ = nullptr;
};

// A created unit references its variable and its space.
class ReferentSpace::SubSpace::Unit : public DependentSpace::SubSpace::Unit {
protected:
    using DependentSpace::SubSpace::Unit::Unit;
    void OnCreated() override;
    void OnRemoved() override;
    void OnVariableChanging() override;
    void OnVariableChanged() override;
    bool IsLive() const noexcept { return live_; }

private:
    bool live_ = false;
};

class ComputableSpace::SubSpace::Unit final : public ReferentSpace::SubSpace::Unit {
public:
    class UnitReference;

    // Use SubSpace::CreateParameterUnit.
    Unit(std::shared_ptr<LC::CompSpace> space, Names::NamePathPtr path);
    ~Unit() override;
    UnitReference& Reference() const noexcept { return *reference_; }
    // A term expression over the resolved expression's term; null without
    // one; the initial form is an invalid-operation error.
    LC::CompExprPtr GetPartialExpr(bool initial) const override;

protected:
    // A new parameter unit of the owner space's part in the sub-model.
    LC::CompUnit* GetPartial(LC::CompDomain& domain) override;
    void OnCreated() override;
    void OnRemoved() override;
    void OnParameterNameChanging() override;
    void OnParameterNameChanged(const std::string& text) override;

private:
    friend class UnitReference;
    ComputableSpace::SubSpace& Table() const;
    std::unique_ptr<UnitReference> reference_;
};

// Follows the unit's name: a rename of its target or of a parent rewrites
// the path (and so the unit's name); the target's variable gives the unit
// its expression.
class ComputableSpace::SubSpace::Unit::UnitReference final : public Names::NameReference {
public:
    UnitReference(Names::INamed& scope, Unit& unit) : NameReference(&scope), unit_(unit) {}
    bool IsActive() const noexcept { return active_; }
    void SetActive(bool value) noexcept { active_ = value; }
    // The name system's calls around a rename that is about to re-bind the
    // reference: the unit's state is 1 meanwhile, then standard again.
    void SimulateReactivation() override;
    void SimulateInactivation(Names::INamed* item) override;

protected:
    void OnPathChanged() override;
    void OnTargetChanged() override;

private:
    Unit& unit_;
    bool active_ = false;
};

class ComputableSpace::SubSpace::UnitMap final : public LC::CompUnitMap {
public:
    explicit UnitMap(ComputableSpace::SubSpace& space) noexcept : space_(space) {}
    std::int32_t Count() const override;
    LC::CompUnit* Item(std::string_view name) const override;
    LC::CompUnit* Resolve(std::string_view name) override;
    // "Unit <path> is already allocated" when the table holds the path.
    LC::CompUnit* Allocate(std::string_view name) override;
    std::unique_ptr<LC::CompUnitEnumerator> GetSubEnumerator() const override;
    LC::CompSpace& Owner() const override { return space_; }

private:
    LC::CompUnitMap* Parent() const;
    ComputableSpace::SubSpace& space_;
};

// ---- a variable's computation space ---------------------------------------------------

class BasicVariable::SubSpace : public LC::CompSpace {
public:
    class Unit;
    Variable* Owner() const noexcept { return owner_; }
    void Detach() noexcept { owner_ = nullptr; }

protected:
    SubSpace(std::shared_ptr<LC::CompSpace> parent, Variable& owner);

private:
    Variable* owner_;
};

class DependentVariable::SubSpace : public BasicVariable::SubSpace {
protected:
    using BasicVariable::SubSpace::SubSpace;
};

class SignedVariable::SubSpace : public DependentVariable::SubSpace {
public:
    std::string Name() const override { return name_; }
    // The canonical text of the variable key's name.
    std::string CalculateName() const;
    void SetName(std::string text);

protected:
    SubSpace(std::shared_ptr<LC::CompSpace> parent, Variable& owner);

private:
    std::string name_;
};

// Counts the units in the space and below it, in total and per period; the
// owner's resolved flags and its period defined flags follow.
class ResolventVariable::SubSpace : public SignedVariable::SubSpace {
public:
    std::int32_t TotalCount() const noexcept { return totalCount_; }
    std::int32_t ResolvedCount() const noexcept { return resolvedCount_; }
    // The period of the timing level of the unit's space.
    static VariablePeriod GetUnitPeriod(LC::CompUnit& unit);

    void OnUnitCreated(LC::CompUnit& unit) override;
    void OnUnitRemoved(LC::CompUnit& unit) override;
    void OnUnitTraced(LC::CompUnit& unit) override;
    void OnUnitUntraced(LC::CompUnit& unit) override;
    void OnUnitBranched(LC::CompUnit& unit) override;
    void OnUnitUnbranched(LC::CompUnit& unit) override;

protected:
    using SignedVariable::SubSpace::SubSpace;

private:
    ResolventVariable* Target() const noexcept;
    void Up(LC::CompUnit& unit);
    void Down(LC::CompUnit& unit);

    std::array<std::int32_t, 4> periodTotal_{};
    std::array<std::int32_t, 4> periodResolved_{};
    std::int32_t totalCount_ = 0;
    std::int32_t resolvedCount_ = 0;
};

class DefinedVariable::SubSpace : public ResolventVariable::SubSpace {
public:
    class Unit;

protected:
    using ResolventVariable::SubSpace::SubSpace;
};

class ComputableVariable::SubSpace final : public DefinedVariable::SubSpace,
                                           public LC::IResultSpace {
public:
    class Unit;
    class UnitMap;

    SubSpace(std::shared_ptr<LC::CompSpace> parent, Variable& owner);
    ~SubSpace() override;
    LC::CompUnitMap& Units() override;
    // The variable unit "(var)", made and entered into the graph on the
    // first request (and again after the collection took it).
    Unit& VariableUnit();
    Unit* VariableUnitOrNull() const noexcept { return unit_; }
    // True while the variable unit is in the computation graph.
    bool HasUnit() const noexcept { return unitFlag_; }

private:
    friend class Unit;
    Unit* unit_ = nullptr;
    std::unique_ptr<UnitMap> map_;
    bool unitFlag_ = false;
};

class ComputableVariable::SubSpace::UnitMap final : public LC::CompUnitMap {
public:
    explicit UnitMap(ComputableVariable::SubSpace& space) noexcept : space_(space) {}
    // The space map's names: a variable's equation sees the names of its space.
    std::int32_t Count() const override;
    LC::CompUnit* Item(std::string_view name) const override;
    LC::CompUnit* Resolve(std::string_view name) override;
    // Not supported.
    LC::CompUnit* Allocate(std::string_view name) override;
    std::unique_ptr<LC::CompUnitEnumerator> GetSubEnumerator() const override;
    LC::CompSpace& Owner() const override { return space_; }

private:
    LC::CompUnitMap& Parent() const;
    ComputableVariable::SubSpace& space_;
};

// ---- variable units ------------------------------------------------------------------------

class BasicVariable::SubSpace::Unit : public LC::CompSpace::Unit {
public:
    // The variable, or null once it went.
    Variable* GetVariable() const noexcept;

protected:
    Unit(std::shared_ptr<LC::CompSpace> space, std::string name)
        : LC::CompSpace::Unit(std::move(space), std::move(name)) {}
};

// The variable's argument follows the unit's parameter.
class ParametricVariable::SubSpaceUnit : public BasicVariable::SubSpace::Unit {
protected:
    using BasicVariable::SubSpace::Unit::Unit;
    void OnNotification(const LC::UnitNotice& notice) override;
};

// The variable is defined while the unit has an expression.
class DefinedVariable::SubSpace::Unit : public ParametricVariable::SubSpaceUnit {
protected:
    using ParametricVariable::SubSpaceUnit::SubSpaceUnit;
    void OnNotification(const LC::UnitNotice& notice) override;
};

class ComputableVariable::SubSpace::Unit final : public DefinedVariable::SubSpace::Unit {
public:
    explicit Unit(std::shared_ptr<ComputableVariable::SubSpace> space);
    // The text of the variable's name path.
    std::optional<std::string> OwnEncodedName() const override;
    void Create() override;
    void Remove() override;
    LC::CompExprPtr GetPartialExpr(bool direct) const override;

protected:
    // The coherent unit of the variable's part in the sub-model.
    LC::CompUnit* GetPartial(LC::CompDomain& domain) override;

private:
    ComputableVariable::SubSpace& Home() const;
};

}  // namespace Corvanta::Variables
