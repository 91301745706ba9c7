/*
 * Resolves, types, translates and generates code for the value of a mutable reference and for its
 * change signal. A top-level term picks a form by the unit's space and passes the request on at
 * once. The dynamics form goes through the same Dispatch again and installs an expression in a
 * hidden "(value)" unit, while the block forms resolve their operand and stay terms. Those block
 * terms then offer two routes to a result, a translation bound onto that of the reference and an
 * evaluator that builds code from the reference's evaluator. The two counters that number the
 * hidden spaces are shared by all terms.
 */
#include "lang/terms/ReferenceTerms.h"

#include <atomic>

#include "basis/base/Errors.h"
#include "basis/base/NumberText.h"
#include "lang/computations/CompUnit.h"
#include "lang/computations/spaces/Spaces.h"
#include "lang/computations/types/DerivedTypes.h"
#include "lang/exprs/CompExprs.h"
#include "lang/exprs/ReferenceExprs.h"
#include "lang/generators/ResourceStatGenerators.h"
#include "lang/terms/CoreTerms.h"
#include "lang/terms/EntityTerms.h"
#include "simulation/Simulation.Zelmora/ComputationBuilders.h"
#include "translation/builtins/EntityCreationBuiltins.h"
#include "translation/builtins/ResourceStatsBuiltins.h"

namespace Corvanta::Lang::Terms {

namespace G = Generators;
namespace SC = Generators::ScalarConvert;
namespace TO = Translations::TranslationOptionModule;
namespace Types = Computations::Types;
using Computations::CompDimension;
using Computations::CompLevel;
using Types::CompType;

namespace {

// The dynamics forms count from 0; the value's initial form shares the
// value's counter.
std::atomic<std::int64_t> valueCounter{0};
// Separate from the value counter, so creating change signals does not shift the numbers of value
// spaces.
std::atomic<std::int64_t> changedCounter{0};

// Guards the block terms, which can be resolved directly without passing through Dispatch. The
// assertion carries the text of the condition that failed.
void RequireTransact(CompUnit& unit) {
    if (!unit.Space()->IsTransactSpace()) Base::ThrowAssertion("unit.Space.IsTransactSpace");
}

// The prefix brings the opening bracket and the closing one is added here: "(reference-comp-" with
// number 4 names the space "(reference-comp-4)". The new unit is made an input of the requesting
// unit before it has an expression; setting that, and the level where needed, is left to the
// caller.
CompUnit& NewValue(CompUnit& unit, const char* prefix, std::atomic<std::int64_t>& counter) {
    const std::int64_t n = Detail::Next(counter);
    auto space = std::make_shared<Computations::DependentSpace>(unit.SpacePtr(),
                                                                prefix + Base::FormatInt(n) + ")");
    CompUnit& value = *space->HiddenUnits().Allocate("(value)");
    unit.Inputs().Add(value);
    return value;
}

// A missing operand yields a null type instead of a crash, so the signal of an incomplete term can
// still be asked for.
const CompType* TypeOf(const CompTermPtr& t) {
    return t ? t->GetSignal().Type.get() : nullptr;
}

// Anything but a reference type gives the error signal. Otherwise the result is a signal type
// whatever the reference holds, unlike the value, whose type depends on the item.
CompSignal ChangedSignal(const CompTermPtr& reference) {
    if (!CompType::IsReferenceComputation(TypeOf(reference))) return CompSignal::Error();
    return CompSignal(CompType::DictionarySignal(), CompDimension::Undefined());
}

// A missing term throws here, before any evaluator is built. The index list, when present, is
// passed on to the reference's evaluator.
G::CompEvaluatorPtr EvaluatorOf(const CompTermPtr& t, const G::CodeExpressionList* index) {
    if (!t) throw Base::InvalidOperationException();
    return index ? t->GetEvaluator(*index) : t->GetEvaluator();
}

// The value, converted to the scalar kind asked, or itself as statistics.
class ValueEvaluator final : public virtual G::ScalarEvaluator,
                             public G::IntegerSamplingStatsEvaluator,
                             public G::DoubleSamplingStatsEvaluator,
                             public G::IntegerTimingStatsEvaluator,
                             public G::DoubleTimingStatsEvaluator {
public:
    // The cast is made once, on construction, so the methods below can use the reference evaluator
    // directly.
    ValueEvaluator(bool initial, G::CompEvaluatorPtr reference)
        : initial_(initial), reference_(G::Cast<G::ReferenceComputationEvaluator>(reference)) {}
    G::CodeExpressionPtr EvaluateDouble() const override { return SC::ToDouble(Value()); }
    G::CodeExpressionPtr EvaluateInteger() const override { return SC::ToInteger(Value()); }
    G::CodeExpressionPtr EvaluateBoolean() const override { return SC::ToBoolean(Value()); }
    // Statistics have no conversion: the four methods return the same code, and the interface used
    // by the caller says which kind it stands for.
    G::CodeExpressionPtr EvaluateIntegerSamplingStats() const override { return Value(); }
    G::CodeExpressionPtr EvaluateDoubleSamplingStats() const override { return Value(); }
    G::CodeExpressionPtr EvaluateIntegerTimingStats() const override { return Value(); }
    G::CodeExpressionPtr EvaluateDoubleTimingStats() const override { return Value(); }

private:
    // The initial value needs no time point. The current value is read through the reference at
    // the block's point, in code that is built anew on each call.
    G::CodeExpressionPtr Value() const {
        if (initial_) return reference_->EvaluateReferenceComputationInitialValue();
        return G::ReferenceCode::Read(reference_->EvaluateReferenceComputationRef(),
                                      G::ResourceStatCode::BlockPoint());
    }
    bool initial_;
    std::shared_ptr<const G::ReferenceComputationEvaluator> reference_;
};

// Generates only the signal; unlike the value, it reads nothing at a block point.
class ChangedEvaluator final : public G::SignalEvaluator {
public:
    explicit ChangedEvaluator(G::CompEvaluatorPtr reference)
        : reference_(G::Cast<G::ReferenceComputationEvaluator>(reference)) {}
    G::CodeExpressionPtr EvaluateSignal() const override {
        return G::ReferenceCode::Changed(reference_->EvaluateReferenceComputationRef());
    }

private:
    std::shared_ptr<const G::ReferenceComputationEvaluator> reference_;
};

}  // namespace

// A null type or one that is not a reference leaves v null and falls through to the error type.
Types::CompTypePtr ReferenceElementType(const CompType* type) {
    const auto* r = dynamic_cast<const Types::ReferenceComputationType*>(type);
    const CompType* v = r ? r->Value().get() : nullptr;
    // Integer must be tested before scalar, whose branch answers with a double: an integer item
    // caught there would lose its integer type.
    if (CompType::IsInteger(v)) return CompType::DiscreteInteger();
    if (CompType::IsScalar(v)) return CompType::DiscreteDouble();
    if (CompType::IsIntegerSamplingStats(v)) return CompType::DiscreteIntegerSamplingStats();
    if (CompType::IsDoubleSamplingStats(v)) return CompType::DiscreteDoubleSamplingStats();
    if (CompType::IsIntegerTimingStats(v)) return CompType::DiscreteIntegerTimingStats();
    if (CompType::IsDoubleTimingStats(v)) return CompType::DiscreteDoubleTimingStats();
    return Types::InstructionType::Error();
}

// ---- the top-level and dynamics forms ----------------------------------------------------

ReferencePropertyTerm::ReferencePropertyTerm(Key, bool changed, ReferenceForm form,
                                             CompTermPtr reference)
    : changed_(changed), form_(form), reference_(std::move(reference)) {
    // Block and InitialValueBlock have term classes of their own, so Dispatch has only two forms
    // to handle.
    if (form != ReferenceForm::TopLevel && form != ReferenceForm::Dynamics)
        throw Base::ArgumentException("The block forms compute themselves");
}

// Property and form combine: a changed term in the dynamics form gives
// "ReferenceComputationChanged" + "DynamicsTerm".
std::string ReferencePropertyTerm::ClassName() const {
    std::string name = changed_ ? "ReferenceComputationChanged" : "ReferenceComputationValue";
    return name + (form_ == ReferenceForm::Dynamics ? "DynamicsTerm" : "Term");
}

// Both forms print alike; only ClassName tells a top-level term from a dynamics one.
std::string ReferencePropertyTerm::ToString() const {
    return (changed_ ? "Ref.changed(" : "ref(") + TextOf(reference_) + ")";
}

// Works in two steps. A top-level term builds the fitting form and forwards the request to it;
// when that is the dynamics form, this method runs a second time, now past the first branch, and
// creates the hidden unit.
CompTermPtr ReferencePropertyTerm::Dispatch(CompUnit& unit, bool initial) const {
    const Computations::CompSpace* space = unit.Space();
    if (form_ == ReferenceForm::TopLevel) {
        CompTermPtr form;
        if (space->IsTransactSpace()) {
            if (changed_)
                form = New<ReferenceChangedBlockTerm>(reference_);
            else
                form = New<ReferenceValueBlockTerm>(false, reference_);
        } else if (space->IsNestedTransactSubSpace()) {
            return New<ErrorMessageTerm>(
                changed_ ? "The Ref.changed function cannot be nested within block computation"
                         : "The ref function cannot be nested within block computation");
        } else {
            form = New<ReferencePropertyTerm>(changed_, ReferenceForm::Dynamics, reference_);
        }
        // The new form gets the same kind of request, so an initial value asked at the top level
        // stays an initial value below.
        return initial ? form->GetInitial(unit) : form->GetResolvent(unit);
    }
    // A dynamics term built directly could reach a transact space without the choice above, so the
    // rule is checked again here.
    if (space->IsTransactSpace() && !space->IsNestedTransactSubSpace())
        Base::ThrowAssertion(
            "!unit.Space.IsTransactSpace || unit.Space.IsNestedTransactSubSpace()");
    if (changed_) {
        // Nothing has changed at the start, so the initial signal is empty; no hidden unit is made
        // and no number is used.
        if (initial) return EventTerm::Make(EventKind::EmptySignal)->GetInitial(unit);
        CompUnit& value = NewValue(unit, "(reference-comp-changed-", changedCounter);
        value.SetRawExpr(
            Exprs::CompExpr::New<Exprs::ReferenceChangedDynamicsExpr>(nullptr, reference_));
        return New<ReferenceTerm>(&value);
    }
    // The initial value draws from the same counter as the ordinary one, so the two kinds share
    // one run of numbers and differ by the "init-" in the name.
    if (initial) {
        CompUnit& value = NewValue(unit, "(reference-comp-init-", valueCounter);
        auto inner =
            Exprs::CompExpr::New<Exprs::ReferenceValueDynamicsExpr>(nullptr, true, reference_);
        // The expression refers to the unit's own initial twin and carries the inner expression,
        // built with the initial flag set, along with it.
        value.SetRawExpr(
            Exprs::CompExpr::New<Exprs::ReferenceExpr>(value.Initial(), std::move(inner)));
        return New<ReferenceTerm>(&value);
    }
    CompUnit& value = NewValue(unit, "(reference-comp-", valueCounter);
    // Only the ordinary value sets its level here; the initial and changed branches leave the
    // level of the new unit untouched.
    value.SetLevel(CompLevel::Iterant);
    value.SetRawExpr(
        Exprs::CompExpr::New<Exprs::ReferenceValueDynamicsExpr>(nullptr, false, reference_));
    return New<ReferenceTerm>(&value);
}

CompTermPtr ReferencePropertyTerm::GetInitial(CompUnit& unit) const {
    return Dispatch(unit, true);
}
CompTermPtr ReferencePropertyTerm::GetResolvent(CompUnit& unit) const {
    return Dispatch(unit, false);
}

// Reads the counter without advancing it, so asking does not alter later names.
std::int64_t ReferencePropertyTerm::PeekNextNumber(bool changed) noexcept {
    return changed ? changedCounter.load() : valueCounter.load();
}

// ---- the block forms -------------------------------------------------------------------------

std::string ReferenceValueBlockTerm::ToString() const {
    if (initial_) return "init(ref(" + TextOf(reference_) + "))";
    return "ref(" + TextOf(reference_) + ")";
}
// Sets the initial flag and takes the operand's initial form too. A missing reference stays null
// and is reported only by translation or code generation.
CompTermPtr ReferenceValueBlockTerm::GetInitial(CompUnit& unit) const {
    RequireTransact(unit);
    return New<ReferenceValueBlockTerm>(true, reference_ ? reference_->GetInitial(unit) : nullptr);
}
// Keeps the flag, so resolving "init(ref(r))" again gives an initial value and not the current
// one.
CompTermPtr ReferenceValueBlockTerm::GetResolvent(CompUnit& unit) const {
    RequireTransact(unit);
    CompTermPtr resolved = reference_ ? reference_->GetResolvent(unit) : nullptr;
    return New<ReferenceValueBlockTerm>(initial_, std::move(resolved));
}
// A wrong operand shows up as the error type inside the signal; nothing is thrown.
CompSignal ReferenceValueBlockTerm::GetSignal() const {
    return CompSignal(ReferenceElementType(TypeOf(reference_)), CompDimension::Undefined());
}
TranslationSim ReferenceValueBlockTerm::GetTranslation(const TranslationLookup& map) const {
    using Simulation::Zelmora::SimulationWorkflow::simulation;
    if (!reference_) throw Base::InvalidOperationException();
    // Copied to a local so that the lambda holds the flag itself and not a pointer to this term,
    // which may be gone when the bound step runs.
    const bool initial = initial_;
    return simulation.Bind(reference_->GetTranslation(map), [initial](TranslationOption o) {
        return TranslationSim::From(initial ? TO::ReferenceComputationInitialValue(o)
                                            : TO::ReferenceComputationValueBlockExpression(o));
    });
}
Generators::CompEvaluatorPtr ReferenceValueBlockTerm::MakeEvaluator(
    const Generators::CodeExpressionList* index) const {
    return std::make_shared<ValueEvaluator>(initial_, EvaluatorOf(reference_, index));
}

// The reference is not resolved, as an empty signal does not depend on it; the space is still
// checked first.
CompTermPtr ReferenceChangedBlockTerm::GetInitial(CompUnit& unit) const {
    RequireTransact(unit);
    return EventTerm::Make(EventKind::EmptySignal)->GetInitial(unit);
}
// Returns a new term around the resolved operand and leaves this one unchanged, so it can be
// resolved again for another unit.
CompTermPtr ReferenceChangedBlockTerm::GetResolvent(CompUnit& unit) const {
    RequireTransact(unit);
    return New<ReferenceChangedBlockTerm>(reference_ ? reference_->GetResolvent(unit) : nullptr);
}
CompSignal ReferenceChangedBlockTerm::GetSignal() const {
    return ChangedSignal(reference_);
}
TranslationSim ReferenceChangedBlockTerm::GetTranslation(const TranslationLookup& map) const {
    using Simulation::Zelmora::SimulationWorkflow::simulation;
    if (!reference_) throw Base::InvalidOperationException();
    // The reference is translated first and its option feeds the block expression. The lambda
    // captures nothing, so it does not depend on this term.
    return simulation.Bind(reference_->GetTranslation(map), [](TranslationOption o) {
        return TranslationSim::From(TO::ReferenceComputationChangedBlockExpression(o));
    });
}
// EvaluatorOf rejects a missing reference, matching the check in GetTranslation, so both routes
// fail with the same exception type.
Generators::CompEvaluatorPtr ReferenceChangedBlockTerm::MakeEvaluator(
    const Generators::CodeExpressionList* index) const {
    return std::make_shared<ChangedEvaluator>(EvaluatorOf(reference_, index));
}

}  // namespace Corvanta::Lang::Terms
