#pragma once
// The class layers of the variable graph from Basic to Defined.  Every item
// kind (argument, domain, space, system, variable) is a chain of layers, one
// concern each; a layer's hook override calls the layer below first, then
// adds its work.  The chain (the leaves are in ResultantLayers.h):
//
//   Basic        the binding to the language's computation graph (the
//                nested computation spaces and units, ComputationSpaces.h)
//   Parametric   an argument holds its unit's parameter
//   Dependent    pass-through here: the dependencies between variables
//   Referent     reference counts of spaces and graphs
//   Generated    variable counts of spaces and graphs (degenerated at 0)
//   Signed       names: a space's and a variable's name path, renames
//   Resolvent    resolution flags, kept by the computation spaces' counts
//   Defined      definition: a variable while its unit has an expression, a
//                space or graph while all its items are defined
//   Projected    the projectors (basis/projection/ProjectedLayers.h)
//   Principal, Computable, Resultant (ResultantLayers.h)
//
// The system and the domain share their graph layers: each is a template
// over the layer below (Detail::ReferentGraph<DependentSystem> is the body
// of ReferentSystem), instantiated for both chains in VariableLayers.cpp.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "basis/names/NamePath.h"
#include "basis/variables/Variable.h"
#include "basis/variables/VariableArgument.h"
#include "basis/variables/VariableDomain.h"
#include "basis/variables/VariableSpace.h"
#include "basis/variables/VariableSystem.h"
#include "lang/computations/CompParameter.h"

namespace Corvanta::Variables {

// ---- Basic --------------------------------------------------------------------

class BasicArgument : public VariableArgument {
protected:
    using VariableArgument::VariableArgument;
};

class BasicSystem : public VariableSystem {
public:
    class SubSystem;

protected:
    using VariableSystem::VariableSystem;
};

class BasicDomain : public VariableDomain {
public:
    class SubDomain;

protected:
    using VariableDomain::VariableDomain;
};

class BasicSpace : public VariableSpace {
public:
    class SubSpace;

protected:
    using VariableSpace::VariableSpace;
};

class BasicVariable : public Variable {
public:
    class SubSpace;

protected:
    using Variable::Variable;
};

// ---- Parametric ------------------------------------------------------------------

class ParametricArgument : public BasicArgument {
public:
    // The parameter of the variable's unit when the argument was made; none
    // when the variable has no unit.
    const std::optional<Lang::Computations::CompParameter>& Parameter() const noexcept {
        return parameter_;
    }

protected:
    explicit ParametricArgument(Variable& variable);

private:
    std::optional<Lang::Computations::CompParameter> parameter_;
};

class ParametricSystem : public BasicSystem {
protected:
    using BasicSystem::BasicSystem;
};
class ParametricDomain : public BasicDomain {
protected:
    using BasicDomain::BasicDomain;
};
class ParametricSpace : public BasicSpace {
protected:
    using BasicSpace::BasicSpace;
};
class ParametricVariable : public BasicVariable {
public:
    // The variable unit's layer that follows the unit's parameter (the
    // nested SubSpace is BasicVariable's, so the unit has a name of its own).
    class SubSpaceUnit;

protected:
    using BasicVariable::BasicVariable;
};

// ---- Dependent (pass-through: the dependencies come with their own layer) ----------

class DependentArgument : public ParametricArgument {
protected:
    using ParametricArgument::ParametricArgument;
};
class DependentSystem : public ParametricSystem {
protected:
    using ParametricSystem::ParametricSystem;
};
class DependentDomain : public ParametricDomain {
protected:
    using ParametricDomain::ParametricDomain;
};
class DependentSpace : public ParametricSpace {
public:
    class SubSpace;

protected:
    using ParametricSpace::ParametricSpace;
};
// Which variables a variable's equation reads (its inputs) and which read
// it (its outputs), per pair of periods (the period an input is read in, the
// period of the unit that reads it), and the phantom inputs of names that
// denote nothing, which disconnect the variable (VariableDependencies.h).
class DependentVariable : public ParametricVariable {
public:
    class SubSpace;
    class SubData;
    class SubCollection;
    class SubInput;
    class SubOutput;

    ~DependentVariable() override;

    // Periods 0, 1, 2 at the indexes 1, 2, 0 of the 3 by 3 tables; period 3
    // and any other value are an argument error.
    static std::int32_t GetInputPeriodIndex(VariablePeriod period);
    static std::int32_t GetOutputPeriodIndex(VariablePeriod period);
    // The four-entry form: period 3 at index 3.
    static std::int32_t GetPeriodIndex(VariablePeriod period);
    // The model variable (or part) whose computation space holds the unit,
    // or null.
    static DependentVariable* For(Lang::Computations::CompUnit& unit);

    // Indexes outside 0 to 2 are an index error.
    void AddInputRef(std::int32_t input, std::int32_t output, Variable& variable);
    void RemoveInputRef(std::int32_t input, std::int32_t output, Variable& variable);
    void AddPhantomRef(std::int32_t input, std::int32_t output, const Names::NamePathPtr& path);
    void RemovePhantomRef(std::int32_t input, std::int32_t output, const Names::NamePathPtr& path);
    void IncDisconnection();
    void DecDisconnection();

    bool IsConnected() const override { return disconnection_ == 0; }
    std::int32_t DisconnectionCount() const noexcept { return disconnection_; }
    // Until the first deactivation.
    bool TracksPhantoms() const noexcept { return tracksPhantoms_; }
    // Made on first use.
    SubCollection& Inputs(std::int32_t input, std::int32_t output);
    SubCollection& Outputs(std::int32_t input, std::int32_t output);
    const SubInput& Input() const noexcept { return *inputView_; }
    const SubOutput& Output() const noexcept { return *outputView_; }
    // The number of unit links behind a reference (0 for none).
    std::int32_t InputRefCount(std::int32_t input, std::int32_t output,
                               const Variable& variable) const;
    std::int32_t PhantomRefCount(std::int32_t input, std::int32_t output,
                                 const Names::NamePathPtr& path) const;

    // The base hook; at the first deactivation the phantoms go.
    void OnDeactivated() override;

protected:
    // A variable bound to a node starts incomplete until the node binds it.
    DependentVariable(VariableSpace& space, Names::INamed& key);

private:
    struct Tables;
    Tables& GetTables();
    std::unique_ptr<Tables> tables_;
    std::unique_ptr<SubInput> inputView_;
    std::unique_ptr<SubOutput> outputView_;
    std::int32_t disconnection_ = 0;
    bool tracksPhantoms_ = true;
};

// ---- Referent: a space counts its referenced variables (and, through its
// parameter units, the references to itself); a graph its referenced spaces ----

namespace Detail {
template <class G>
class ReferentGraph : public G {
public:
    void OnSpaceAdding(VariableSpace& space) override;
    void OnSpaceRemoved(VariableSpace& space) override;
    void OnSpaceRangeAdding(const VariableSpaceRange& spaces) override;
    void OnSpaceRangeRemoved(const VariableSpaceRange& spaces) override;
    void OnSpaceReferencedChanged(VariableSpace& space) override;

protected:
    using G::G;
};
}  // namespace Detail

class ReferentArgument : public DependentArgument {
protected:
    using DependentArgument::DependentArgument;
};
class ReferentSystem : public Detail::ReferentGraph<DependentSystem> {
protected:
    using Detail::ReferentGraph<DependentSystem>::ReferentGraph;
};
class ReferentDomain : public Detail::ReferentGraph<DependentDomain> {
protected:
    using Detail::ReferentGraph<DependentDomain>::ReferentGraph;
};
class ReferentSpace : public DependentSpace {
public:
    class SubSpace;

    void OnVariableAdding(Variable& variable) override;
    void OnVariableRemoved(Variable& variable) override;
    void OnVariableRangeAdding(const VariableRange& variables) override;
    void OnVariableRangeRemoved(const VariableRange& variables) override;
    void OnVariableReferencedChanged(Variable& variable) override;

protected:
    using DependentSpace::DependentSpace;
};
class ReferentVariable : public DependentVariable {
protected:
    using DependentVariable::DependentVariable;
};

// ---- Generated: variable counts of ranges (single ones: the Projected layer) ----

namespace Detail {
template <class G>
class GeneratedGraph : public G {
public:
    void OnVariableRangeAdded(const VariableRange& variables) override;
    void OnVariableRangeRemoved(const VariableRange& variables) override;

protected:
    using G::G;
};
}  // namespace Detail

class GeneratedArgument : public ReferentArgument {
protected:
    using ReferentArgument::ReferentArgument;
};
class GeneratedSystem : public Detail::GeneratedGraph<ReferentSystem> {
protected:
    using Detail::GeneratedGraph<ReferentSystem>::GeneratedGraph;
};
class GeneratedDomain : public Detail::GeneratedGraph<ReferentDomain> {
protected:
    using Detail::GeneratedGraph<ReferentDomain>::GeneratedGraph;
};
class GeneratedSpace : public ReferentSpace {
public:
    void OnVariableRangeAdded(const VariableRange& variables) override;
    void OnVariableRangeRemoved(const VariableRange& variables) override;

protected:
    using ReferentSpace::ReferentSpace;
};
class GeneratedVariable : public ReferentVariable {
protected:
    using ReferentVariable::ReferentVariable;
};

// ---- Signed: names ----------------------------------------------------------------

class SignedArgument : public GeneratedArgument {
protected:
    using GeneratedArgument::GeneratedArgument;
};

class SignedSpace : public GeneratedSpace {
public:
    class SubSpace;

    Names::NamePathPtr GetName() const override { return name_; }
    // Null for the root space (the key is the project); else the name of the
    // graph's space for the key's parent followed by the key's name.
    static Names::NamePathPtr CalculateName(const VariableSpace& space);
    // Renames a model-level space and everything beneath it (nothing for
    // null); each item raises NameChanged only when its name changed.
    static void PropagateName(VariableSpace* space);

protected:
    SignedSpace(VariableGraph& graph, Names::INameSpace& key);
    // Renames the space's computation space to its calculated text (the
    // computable layer's).
    virtual void RenameCompSpace() {}

private:
    Names::NamePathPtr name_;
};

class SignedVariable : public GeneratedVariable {
public:
    class SubSpace;

    Names::NamePathPtr GetName() const override { return name_; }
    // The space's name followed by the key's name.
    static Names::NamePathPtr CalculateName(const Variable& variable);
    static void PropagateName(Variable* variable);

protected:
    SignedVariable(VariableSpace& space, Names::INamed& key);
    virtual void RenameCompSpace() {}

private:
    Names::NamePathPtr name_;
};

namespace Detail {
template <class G>
class SignedGraph : public G {
protected:
    using G::G;
};
}  // namespace Detail

class SignedSystem : public Detail::SignedGraph<GeneratedSystem> {
public:
    // SpaceRenamed of the space collection, then the space's new names down
    // the tree.
    void OnSpaceRenamed(VariableSpace& space);
    // VariableRenamed of the variable collection, then the variable's name.
    void OnVariableRenamed(Variable& variable);

protected:
    using Detail::SignedGraph<GeneratedSystem>::SignedGraph;
};
class SignedDomain : public Detail::SignedGraph<GeneratedDomain> {
protected:
    using Detail::SignedGraph<GeneratedDomain>::SignedGraph;
};

// ---- Resolvent: flags kept by the computation spaces' unit counts ------------------

class ResolventArgument : public SignedArgument {
protected:
    using SignedArgument::SignedArgument;
};
class ResolventSystem : public SignedSystem {
protected:
    using SignedSystem::SignedSystem;
};
class ResolventDomain : public SignedDomain {
protected:
    using SignedDomain::SignedDomain;
};

class ResolventSpace : public SignedSpace {
public:
    class SubSpace;

    bool IsResolved() const noexcept { return resolved_; }
    // Runs OnResolvedChanged when the flag changes.
    void SetResolved(bool value);

protected:
    using SignedSpace::SignedSpace;

private:
    bool resolved_ = true;
};

class ResolventVariable : public SignedVariable {
public:
    class SubSpace;

    bool IsResolved() const noexcept { return resolved_; }
    // By period (0 to 3); another period is an argument error.
    bool IsPeriodResolved(VariablePeriod period) const;
    bool IsPeriodDefined(VariablePeriod period) const;
    void SetResolved(bool value);
    // The flag at the period's index; OnPeriod...Changed gets the period.
    void SetPeriodResolved(VariablePeriod period, std::int32_t index, bool value);
    void SetPeriodDefined(VariablePeriod period, std::int32_t index, bool value);

protected:
    using SignedVariable::SignedVariable;

private:
    std::array<bool, 4> periodResolved_{true, true, true, true};
    std::array<bool, 4> periodDefined_{false, false, false, false};
    bool resolved_ = true;
};

// ---- Defined ------------------------------------------------------------------------

class DefinedArgument : public ResolventArgument {
protected:
    using ResolventArgument::ResolventArgument;
};

class DefinedVariable : public ResolventVariable {
public:
    class SubSpace;

    bool IsDefined() const noexcept { return defined_; }
    // Runs OnDefinedChanged when the flag changes.
    void SetDefined(bool value);
    // A model variable (or part) whose flag is set; never another variable.
    static bool IsDefined(const Variable& variable);

protected:
    using ResolventVariable::ResolventVariable;

private:
    bool defined_ = false;
};

class DefinedSpace : public ResolventSpace {
public:
    std::int32_t TotalCount() const noexcept { return totalCount_; }
    std::int32_t DefinedCount() const noexcept { return definedCount_; }
    bool IsDefined() const noexcept { return definedCount_ == totalCount_; }
    static bool IsDefined(const VariableSpace& space);

    void OnVariableAdding(Variable& variable) override;
    void OnVariableRemoved(Variable& variable) override;
    void OnVariableRangeAdding(const VariableRange& variables) override;
    void OnVariableRangeRemoved(const VariableRange& variables) override;
    void OnVariableDefinedChanged(Variable& variable) override;

protected:
    using ResolventSpace::ResolventSpace;

private:
    void CountIn(const Variable& variable);
    void CountOut(const Variable& variable);

    std::int32_t totalCount_ = 0;
    std::int32_t definedCount_ = 0;
};

namespace Detail {
// The spaces of a graph and how many of them are defined.
template <class G>
class DefinedGraph : public G {
public:
    std::int32_t TotalCount() const noexcept { return totalCount_; }
    std::int32_t DefinedCount() const noexcept { return definedCount_; }
    bool IsDefined() const noexcept { return definedCount_ == totalCount_; }

    void OnSpaceAdding(VariableSpace& space) override;
    void OnSpaceRemoved(VariableSpace& space) override;
    void OnSpaceRangeAdding(const VariableSpaceRange& spaces) override;
    void OnSpaceRangeRemoved(const VariableSpaceRange& spaces) override;
    void OnSpaceDefinedChanged(VariableSpace& space) override;

protected:
    using G::G;

private:
    void CountIn(const VariableSpace& space);
    void CountOut(const VariableSpace& space);

    std::int32_t totalCount_ = 0;
    std::int32_t definedCount_ = 0;
};
}  // namespace Detail

class DefinedSystem : public Detail::DefinedGraph<ResolventSystem> {
protected:
    using Detail::DefinedGraph<ResolventSystem>::DefinedGraph;
};
class DefinedDomain : public Detail::DefinedGraph<ResolventDomain> {
protected:
    using Detail::DefinedGraph<ResolventDomain>::DefinedGraph;
};

}  // namespace Corvanta::Variables
