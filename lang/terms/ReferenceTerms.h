#pragma once
// The properties of a mutable reference: "ref(r)", its current value, and
// "Ref.changed(r)", the signal raised on each assignment.  Like the resource
// statistics, the top-level form dispatches by the unit's space: inside a
// transact space to the block form, read when the block runs; nested below
// one to an error term; elsewhere to the dynamics form, a hidden variable
// "(reference-comp-N)" (its initial form "(reference-comp-init-N)", one
// counter from 0) or "(reference-comp-changed-N)".
#include <cstdint>
#include <string>

#include "lang/computations/types/CompType.h"
#include "lang/terms/CompTerm.h"

namespace Corvanta::Lang::Terms {

enum class ReferenceForm : std::int32_t { TopLevel, Dynamics, Block, InitialValueBlock };

// The type of what a reference of the type holds: the discrete integer,
// double or statistics type of its item; the error type otherwise.
Computations::Types::CompTypePtr ReferenceElementType(const Computations::Types::CompType* type);

// The top-level and the dynamics forms of both properties.
class ReferencePropertyTerm final : public PrecompiledTerm {
public:
    // `changed` chooses Ref.changed; the form is TopLevel or Dynamics.
    ReferencePropertyTerm(Key, bool changed, ReferenceForm form, CompTermPtr reference);
    TermKind Kind() const noexcept override { return TermKind::ReferenceProperty; }
    bool Changed() const noexcept { return changed_; }
    ReferenceForm Form() const noexcept { return form_; }
    const CompTermPtr& Reference() const noexcept { return reference_; }
    // "ReferenceComputationValueTerm", "ReferenceComputationChangedDynamicsTerm".
    std::string ClassName() const;
    std::string ToString() const override;
    CompTermPtr GetInitial(CompUnit& unit) const override;
    CompTermPtr GetResolvent(CompUnit& unit) const override;
    static std::int64_t PeekNextNumber(bool changed) noexcept;

private:
    CompTermPtr Dispatch(CompUnit& unit, bool initial) const;
    bool changed_;
    ReferenceForm form_;
    CompTermPtr reference_;
};

// ref(r) inside a block, or its initial value "init(ref(r))".
class ReferenceValueBlockTerm final : public ComputationTerm {
public:
    ReferenceValueBlockTerm(Key, bool initial, CompTermPtr reference)
        : initial_(initial), reference_(std::move(reference)) {}
    TermKind Kind() const noexcept override { return TermKind::ReferencePropertyBlock; }
    bool IsInitialValue() const noexcept { return initial_; }
    const CompTermPtr& Reference() const noexcept { return reference_; }
    std::string ToString() const override;
    CompTermPtr GetInitial(CompUnit& unit) const override;
    CompTermPtr GetResolvent(CompUnit& unit) const override;
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;

protected:
    Generators::CompEvaluatorPtr MakeEvaluator(
        const Generators::CodeExpressionList* index) const override;

private:
    bool initial_;
    CompTermPtr reference_;
};

// Ref.changed(r) inside a block.
class ReferenceChangedBlockTerm final : public ComputationTerm {
public:
    ReferenceChangedBlockTerm(Key, CompTermPtr reference) : reference_(std::move(reference)) {}
    TermKind Kind() const noexcept override { return TermKind::ReferencePropertyBlock; }
    const CompTermPtr& Reference() const noexcept { return reference_; }
    std::string ToString() const override { return "Ref.changed(" + TextOf(reference_) + ")"; }
    CompTermPtr GetInitial(CompUnit& unit) const override;
    CompTermPtr GetResolvent(CompUnit& unit) const override;
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;

protected:
    Generators::CompEvaluatorPtr MakeEvaluator(
        const Generators::CodeExpressionList* index) const override;

private:
    CompTermPtr reference_;
};

}  // namespace Corvanta::Lang::Terms
