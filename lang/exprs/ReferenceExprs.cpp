/*
 * Turns the value of a reference, and the signal that it was assigned, into expressions bound to a
 * hidden unit. Each has two outputs: a translation, which binds the reference's translation and
 * applies an option-layer operation, and generated C# code. The value is kept in a field, which
 * the declarator creates, the initiator fills with the initial value and the iterator refreshes in
 * phase 0; its evaluator only reads that field, so the generated steps must run in that order. The
 * change signal has no field and wraps the reference's own evaluator. For an indexed unit the
 * field is an array and the same assignments go inside a loop.
 */
#include "lang/exprs/ReferenceExprs.h"

#include "basis/base/Errors.h"
#include "lang/computations/CompUnit.h"
#include "lang/computations/types/DerivedTypes.h"
#include "lang/exprs/EntityExprs.h"
#include "lang/generators/GenUnit.h"
#include "lang/generators/ResourceStatGenerators.h"
#include "lang/generators/ScalarGenerator.h"
#include "lang/terms/CoreTerms.h"
#include "lang/terms/ReferenceTerms.h"
#include "simulation/Simulation.Zelmora/ComputationBuilders.h"
#include "translation/builtins/EntityCreationBuiltins.h"
#include "translation/builtins/ResourceStatsBuiltins.h"
#include "translation/builtins/TranslationOptionModule.h"

namespace Corvanta::Lang::Exprs {

namespace G = Generators;
namespace SC = Generators::ScalarConvert;
namespace TO = Translations::TranslationOptionModule;
namespace Types = Computations::Types;
using Computations::CompDimension;
using CSharp::CodeAccess;
using CSharp::CodeStatement;
using CSharp::CodeTypeMember;
using CSharp::CodeTypeReference;
using Simulation::Zelmora::SimulationWorkflow::simulation;
using Terms::CompTerm;
using Translations::TranslationOption;
using Types::CompType;

namespace {

// A null term is passed on as a null type instead of being dereferenced, so callers need no check
// of their own.
const CompType* TypeOf(const CompTermPtr& t) {
    return t ? t->GetSignal().Type.get() : nullptr;
}

// The generated type of the variable; InvalidOperationException for a
// reference of no known item.
CodeTypeReference ElementTypeReference(const CompType* type) {
    // The cast gives null both for a null type and for a type that is not a reference, and the
    // item is then null too.
    const auto* r = dynamic_cast<const Types::ReferenceComputationType*>(type);
    const CompType* v = r ? r->Value().get() : nullptr;
    // The integer test comes before the scalar one, so an integer item gets an Int32 field even if
    // the scalar test would accept it as well.
    if (CompType::IsInteger(v)) return CodeTypeReference::Int32();
    if (CompType::IsScalar(v)) return CodeTypeReference::Double();
    // The statistics types are generic over their item: integer timing statistics become
    // Simulation.Zelmora.TimingStats with the single type argument Int32.
    auto stats = [](const char* name, CodeTypeReference item) {
        return CodeTypeReference(std::string("Simulation.Zelmora.") + name, {std::move(item)});
    };
    if (CompType::IsIntegerSamplingStats(v))
        return stats("SamplingStats", CodeTypeReference::Int32());
    if (CompType::IsDoubleSamplingStats(v))
        return stats("SamplingStats", CodeTypeReference::Double());
    if (CompType::IsIntegerTimingStats(v)) return stats("TimingStats", CodeTypeReference::Int32());
    if (CompType::IsDoubleTimingStats(v)) return stats("TimingStats", CodeTypeReference::Double());
    throw Base::InvalidOperationException();
}

// Serves both as the target of assignments and as the code of a read. For an indexed unit it is
// the element at the current loop variables, so it has meaning only inside a loop that declares
// them.
CodeExpressionPtr FieldOf(const CompUnit& unit) {
    const G::CompUnitView view(unit);
    auto field = G::ScalarGenerator::GetField(view);
    if (const auto* index = view.Index()) return index->ApplyIndex(index->EvaluateIndex(), field);
    return field;
}

// Evaluates the term at the same loop variables that FieldOf uses, so each element of the field is
// filled from the reference of the same index.
G::CompEvaluatorPtr EvaluatorIn(const CompTermPtr& term, const CompUnit& unit) {
    if (!term) throw Base::InvalidOperationException();
    const auto* index = G::CompUnitView(unit).Index();
    return index ? term->GetEvaluator(index->EvaluateIndex()) : term->GetEvaluator();
}

// One evaluator covers all item types, because the field already has the type chosen by
// ElementTypeReference. Scalar requests are converted from that field, while statistics requests
// return it unchanged and unchecked. The unit is held by a plain pointer and must outlive the
// evaluator.
class VariableEvaluator final : public virtual G::ScalarEvaluator,
                                public G::IntegerSamplingStatsEvaluator,
                                public G::DoubleSamplingStatsEvaluator,
                                public G::IntegerTimingStatsEvaluator,
                                public G::DoubleTimingStatsEvaluator {
public:
    explicit VariableEvaluator(const CompUnit* unit) : unit_(unit) {
        // The name of the field comes from the unit, so an expression without one has nothing to
        // read.
        CORVANTA_ASSERT(unit != nullptr);
    }
    CodeExpressionPtr EvaluateDouble() const override { return SC::ToDouble(FieldOf(*unit_)); }
    CodeExpressionPtr EvaluateInteger() const override { return SC::ToInteger(FieldOf(*unit_)); }
    CodeExpressionPtr EvaluateBoolean() const override { return SC::ToBoolean(FieldOf(*unit_)); }
    CodeExpressionPtr EvaluateIntegerSamplingStats() const override { return FieldOf(*unit_); }
    CodeExpressionPtr EvaluateDoubleSamplingStats() const override { return FieldOf(*unit_); }
    CodeExpressionPtr EvaluateIntegerTimingStats() const override { return FieldOf(*unit_); }
    CodeExpressionPtr EvaluateDoubleTimingStats() const override { return FieldOf(*unit_); }

private:
    const CompUnit* unit_;
};

class ChangedEvaluator final : public G::SignalEvaluator {
public:
    // The cast is made once here, and the shared pointer keeps the reference's evaluator alive
    // until the signal code is asked for.
    explicit ChangedEvaluator(G::CompEvaluatorPtr reference)
        : reference_(G::Cast<G::ReferenceComputationEvaluator>(reference)) {}
    CodeExpressionPtr EvaluateSignal() const override {
        return G::ReferenceCode::Changed(reference_->EvaluateReferenceComputationRef());
    }

private:
    std::shared_ptr<const G::ReferenceComputationEvaluator> reference_;
};

}  // namespace

// ---- the value -----------------------------------------------------------------------------

Computations::CompExprPtr ReferenceValueDynamicsExpr::GetResolvent(CompUnit& unit) const {
    // The flag is carried over, so an initial value stays an initial value when it is bound to
    // another unit. A missing reference stays null here and raises an exception only when it is
    // translated or evaluated for code.
    return New<ReferenceValueDynamicsExpr>(&unit, initial_,
                                           reference_ ? reference_->GetResolvent(unit) : nullptr);
}
Computations::CompExprPtr ReferenceValueDynamicsExpr::GetInitial(CompUnit& twin) const {
    // The flag is set whatever it was before, so taking the initial form twice still gives an
    // initial value.
    return New<ReferenceValueDynamicsExpr>(&twin, true,
                                           reference_ ? reference_->GetInitial(twin) : nullptr);
}
CompSignal ReferenceValueDynamicsExpr::GetSignal() const {
    return CompSignal(Terms::ReferenceElementType(TypeOf(reference_)), CompDimension::Undefined());
}
TranslationSim ReferenceValueDynamicsExpr::GetTranslation(const TranslationLookup& map) const {
    if (!reference_) throw Base::InvalidOperationException();
    // The initial value is a plain option operation lifted into the simulation by From; the
    // dynamics operation's result is returned as it stands.
    if (initial_)
        return simulation.Bind(reference_->GetTranslation(map), [](TranslationOption o) {
            return TranslationSim::From(TO::ReferenceComputationInitialValue(o));
        });
    return simulation.Bind(reference_->GetTranslation(map), [](TranslationOption o) {
        return TO::ReferenceComputationValueDynamicsExpression(o);
    });
}
// The unit is not part of the term. The first argument tells the two properties apart: false is
// the value, true is the change signal.
CompTermPtr ReferenceValueDynamicsExpr::ToLangTerm() const {
    CompTermPtr top = CompTerm::New<Terms::ReferencePropertyTerm>(
        false, Terms::ReferenceForm::TopLevel, reference_);
    if (initial_) return CompTerm::New<Terms::InitTerm>(std::move(top));
    return top;
}
std::string ReferenceValueDynamicsExpr::ToString() const {
    if (initial_) return "init(ref(" + Terms::TextOf(reference_) + "))";
    return "ref(" + Terms::TextOf(reference_) + ")";
}
CompEvaluatorPtr ReferenceValueDynamicsExpr::GetEvaluator() const {
    return std::make_shared<VariableEvaluator>(unit_);
}
// The index argument is not used, since FieldOf applies the loop variables of the unit itself.
CompEvaluatorPtr ReferenceValueDynamicsExpr::GetEvaluator(const CodeExpressionList&) const {
    return GetEvaluator();
}
void ReferenceValueDynamicsExpr::AddDeclaratorTo(CodeTypeMemberList& members, int) const {
    CORVANTA_ASSERT(unit_ != nullptr);
    const G::CompUnitView view(*unit_);
    auto type = ElementTypeReference(TypeOf(reference_));
    // The array type wraps the element type; AddInitiatorTo passes the bare element type to the
    // loop, so both must come from the same function.
    if (const auto* index = view.Index()) type = index->ArrayType(type);
    members.push_back(CodeTypeMember::Field(CodeAccess::Private, std::move(type),
                                            G::ScalarGenerator::GetName(view)));
}
void ReferenceValueDynamicsExpr::AddInitiatorTo(CodeStatementList& statements, int) const {
    CORVANTA_ASSERT(unit_ != nullptr);
    auto initial = [&] {
        // The evaluator is held in a local because the cast result refers to the object it owns.
        const auto e = EvaluatorIn(reference_, *unit_);
        return G::As<G::ReferenceComputationEvaluator>(*e)
            .EvaluateReferenceComputationInitialValue();
    };
    const G::CompUnitView view(*unit_);
    const auto* index = view.Index();
    if (!index) {
        statements.push_back(CodeStatement::Assign(FieldOf(*unit_), initial()));
        return;
    }
    auto frame = index->LoopInitiator(G::ScalarGenerator::GetField(view),
                                      ElementTypeReference(TypeOf(reference_)));
    // The body is filled before the frame's statements are handed over to the caller's list.
    frame.body->push_back(CodeStatement::Assign(FieldOf(*unit_), initial()));
    for (auto& s : frame.statements) statements.push_back(std::move(s));
}
void ReferenceValueDynamicsExpr::AddIteratorTo(CodeStatementList& statements, int,
                                               int phase) const {
    CORVANTA_ASSERT(unit_ != nullptr);
    // The field is refreshed once per pass: phase 0 adds the assignment, and phase 1, for example,
    // adds nothing and never asks for the reference.
    if (phase != 0) return;
    auto read = [&] {
        const auto e = EvaluatorIn(reference_, *unit_);
        return G::ReferenceCode::Read(
            G::As<G::ReferenceComputationEvaluator>(*e).EvaluateReferenceComputationRef(),
            G::ResourceStatCode::IterationPoint());
    };
    const G::CompUnitView view(*unit_);
    const auto* index = view.Index();
    if (!index) {
        statements.push_back(CodeStatement::Assign(FieldOf(*unit_), read()));
        return;
    }
    auto frame = index->LoopIterator();
    frame.body->push_back(CodeStatement::Assign(FieldOf(*unit_), read()));
    for (auto& s : frame.statements) statements.push_back(std::move(s));
}
void ReferenceValueDynamicsExpr::AddCorrectorTo(CodeStatementList&, int) const {
    // The field is written only by the initiator and the iterator, so a request for a correction
    // is an error and not an empty step.
    throw Base::NotSupportedException();
}
void ReferenceValueDynamicsExpr::AddValidatorTo(CodeStatementList& statements, int) const {
    CORVANTA_ASSERT(unit_ != nullptr);
    const G::CompUnitView view(*unit_);
    // Without an index there is nothing to validate and no statement is added.
    if (const auto* index = view.Index())
        for (auto& s : index->ValidateIndex(G::ScalarGenerator::GetField(view)))
            statements.push_back(std::move(s));
}

// ---- the change signal -------------------------------------------------------------------

Computations::CompExprPtr ReferenceChangedDynamicsExpr::GetResolvent(CompUnit& unit) const {
    return New<ReferenceChangedDynamicsExpr>(&unit,
                                             reference_ ? reference_->GetResolvent(unit) : nullptr);
}
Computations::CompExprPtr ReferenceChangedDynamicsExpr::GetInitial(CompUnit& twin) const {
    // The reference plays no part in the initial form. The empty signal is made raw and resolved
    // at once, so that the result is bound to the twin.
    return EventExpr::Make(Terms::EventKind::EmptySignal)->GetResolvent(twin);
}
CompSignal ReferenceChangedDynamicsExpr::GetSignal() const {
    // A term of another type gives the error signal here, whereas a null reference makes the
    // translation and the evaluators throw.
    if (!CompType::IsReferenceComputation(TypeOf(reference_))) return CompSignal::Error();
    return CompSignal(CompType::DictionarySignal(), CompDimension::Undefined());
}
TranslationSim ReferenceChangedDynamicsExpr::GetTranslation(const TranslationLookup& map) const {
    if (!reference_) throw Base::InvalidOperationException();
    return simulation.Bind(reference_->GetTranslation(map), [](TranslationOption o) {
        return TO::ReferenceComputationChangedDynamicsExpression(o);
    });
}
CompTermPtr ReferenceChangedDynamicsExpr::ToLangTerm() const {
    return CompTerm::New<Terms::ReferencePropertyTerm>(true, Terms::ReferenceForm::TopLevel,
                                                       reference_);
}
std::string ReferenceChangedDynamicsExpr::ToString() const {
    return "Ref.changed(" + Terms::TextOf(reference_) + ")";
}
CompEvaluatorPtr ReferenceChangedDynamicsExpr::GetEvaluator() const {
    if (!reference_) throw Base::InvalidOperationException();
    return std::make_shared<ChangedEvaluator>(reference_->GetEvaluator());
}
// With no field to index, the subscript has to go to the reference, unlike in the value expression
// above.
CompEvaluatorPtr ReferenceChangedDynamicsExpr::GetEvaluator(const CodeExpressionList& index) const {
    if (!reference_) throw Base::InvalidOperationException();
    return std::make_shared<ChangedEvaluator>(reference_->GetEvaluator(index));
}

}  // namespace Corvanta::Lang::Exprs
