/*
 * Makes a statistic of a facility, storage, queue or link chain available as an expression in a
 * hidden unit. A ResourceStatistic record drives all of it: its code picks the translation
 * operation, its resource the entity evaluator, its result the field type and the permitted reads,
 * and its initial kind the starting value. In generated code the field is declared, initialised
 * and then refreshed from the entity in phase 0, while the evaluator only reads it. The twin does
 * not use this class but gets a constant expression built from the same record.
 */
#include "lang/exprs/ResourceStatExprs.h"

#include "basis/base/Errors.h"
#include "lang/computations/CompUnit.h"
#include "lang/generators/GenUnit.h"
#include "lang/generators/ResourceStatGenerators.h"
#include "lang/generators/ScalarGenerator.h"
#include "lang/generators/SmallGenerators.h"
#include "simulation/Simulation.Zelmora/ComputationBuilders.h"
#include "translation/builtins/ResourceStatsBuiltins.h"
#include "translation/builtins/TranslationOptionModule.h"

namespace Corvanta::Lang::Exprs {

namespace G = Generators;
namespace SC = Generators::ScalarConvert;
namespace TO = Translations::TranslationOptionModule;
using Computations::CompDimension;
using CSharp::CodeAccess;
using CSharp::CodeStatement;
using CSharp::CodeTypeMember;
using Terms::ResourceStatistic;
using Translations::TranslationOption;
using E = CSharp::CodeExpression;
using Rs = ResourceStatistic::Result;
using Re = ResourceStatistic::Resource;
using In = ResourceStatistic::Initial;

namespace {

// Maps a statistic's name code to its operation through the shared stem list. Each stem must name
// both an enumerator and a function ending in DynamicsExpression, or the expansion does not
// compile; a code outside the list throws.
TranslationSim DynamicsOperation(Terms::SyntacticNameCode code, const TranslationOption& o) {
    using C = Terms::SyntacticNameCode;
    switch (code) {
// For a stem X this expands to a case C::X that returns TO::XDynamicsExpression(o).
#define CORVANTA_STAT_CASE(Stem) \
    case C::Stem:                \
        return TO::Stem##DynamicsExpression(o);
        CORVANTA_RESOURCE_STAT_STEMS(CORVANTA_STAT_CASE)
#undef CORVANTA_STAT_CASE
        default:
            throw Base::InvalidOperationException();
    }
}

// this.varN, or its element of the current loop variables.
CodeExpressionPtr Reference(const CompUnit& unit) {
    const G::CompUnitView view(unit);
    auto field = G::ScalarGenerator::GetField(view);
    if (const auto* index = view.Index()) return index->ApplyIndex(index->EvaluateIndex(), field);
    return field;
}

// Used for the resource and for the start time alike. A null term throws, and an indexed unit
// evaluates the term at its own loop variables, in step with the element that Reference selects.
G::CompEvaluatorPtr EvaluatorOf(const CompTermPtr& term, const CompUnit& unit) {
    if (!term) throw Base::InvalidOperationException();
    const auto* index = G::CompUnitView(unit).Index();
    return index ? term->GetEvaluator(index->EvaluateIndex()) : term->GetEvaluator();
}

// The evaluator must be of the kind that the record names, since each branch casts to that one
// interface.
CodeExpressionPtr EntityCode(Re resource, const G::CompEvaluator& e) {
    switch (resource) {
        case Re::Facility:
            return G::As<G::FacilityEvaluator>(e).EvaluateFacilityRef();
        case Re::Storage:
            return G::As<G::StorageEvaluator>(e).EvaluateStorageRef();
        case Re::Queue:
            return G::As<G::QueueEvaluator>(e).EvaluateQueueRef();
        // The last kind leaves the switch so that the function ends in a return on every path.
        case Re::LinkChain:
            break;
    }
    return G::As<G::LinkChainEvaluator>(e).EvaluateLinkChainRef();
}

class DynamicsEvaluator final : public virtual G::ScalarEvaluator,
                                public G::IntegerTimingStatsEvaluator,
                                public G::DoubleSamplingStatsEvaluator {
public:
    DynamicsEvaluator(const CompUnit* unit, const ResourceStatistic& s)
        : unit_(unit), statistic_(s) {
        CORVANTA_ASSERT(unit != nullptr);
    }
    CodeExpressionPtr EvaluateDouble() const override {
        // A matching kind needs no conversion, so the field is returned directly.
        if (statistic_.result == Rs::Double) return Reference(*unit_);
        Require(statistic_.result == Rs::Integer || statistic_.result == Rs::Boolean);
        return SC::ToDouble(Reference(*unit_));
    }
    CodeExpressionPtr EvaluateInteger() const override {
        if (statistic_.result == Rs::Integer) return Reference(*unit_);
        Require(statistic_.result == Rs::Double || statistic_.result == Rs::Boolean);
        return SC::ToInteger(Reference(*unit_));
    }
    CodeExpressionPtr EvaluateBoolean() const override {
        if (statistic_.result == Rs::Boolean) return Reference(*unit_);
        Require(statistic_.result == Rs::Double || statistic_.result == Rs::Integer);
        return SC::ToBoolean(Reference(*unit_));
    }
    CodeExpressionPtr EvaluateIntegerTimingStats() const override {
        Require(statistic_.result == Rs::IntegerTimingStats);
        return Reference(*unit_);
    }
    CodeExpressionPtr EvaluateDoubleSamplingStats() const override {
        Require(statistic_.result == Rs::DoubleSamplingStats);
        return Reference(*unit_);
    }

private:
    // Throws instead of asserting, so a mismatched request is also stopped where assertions are
    // disabled.
    static void Require(bool condition) {
        if (!condition) throw Base::InvalidOperationException();
    }
    const CompUnit* unit_;
    // Both the unit and the record are borrowed, so they must outlive the evaluator.
    const ResourceStatistic& statistic_;
};

}  // namespace

// The resource and the start time are resolved for the new unit, and a null one stays null. The
// start time may be missing, as only the TimingOne and TimingCapacity starting values read it.
Computations::CompExprPtr ResourceStatDynamicsExpr::GetResolvent(CompUnit& unit) const {
    CompTermPtr resource = resource_ ? resource_->GetResolvent(unit) : nullptr;
    CompTermPtr start = startTime_ ? startTime_->GetResolvent(unit) : nullptr;
    return New<ResourceStatDynamicsExpr>(&unit, *statistic_, std::move(resource), std::move(start));
}

Computations::CompExprPtr ResourceStatDynamicsExpr::GetInitial(CompUnit& twin) const {
    // The resource is passed as it is, together with the twin, and the start time held here is not
    // used.
    return New<ConstantExpr>(&twin, Terms::ResourceStatInitialTerm(*statistic_, resource_, twin));
}

CompSignal ResourceStatDynamicsExpr::GetSignal() const {
    // The null test has to come first, because the second test dereferences the resource.
    if (!resource_ || !statistic_->IsResource(resource_->GetSignal().Type.get()))
        return CompSignal::Error();
    return CompSignal(statistic_->ResultType(), CompDimension::Undefined());
}

TranslationSim ResourceStatDynamicsExpr::GetTranslation(const TranslationLookup& map) const {
    using Simulation::Zelmora::SimulationWorkflow::simulation;
    // The code is copied to a local so that the lambda holds a value and does not depend on this
    // expression still existing when it runs.
    const auto code = statistic_->code;
    // A missing resource translates to None, where a missing one in the generated code throws.
    if (!resource_) return TranslationSim::From(TO::None());
    return simulation.Bind(resource_->GetTranslation(map),
                           [code](TranslationOption o) { return DynamicsOperation(code, o); });
}

// The term keeps the code and the resource only; the start time is not carried back.
CompTermPtr ResourceStatDynamicsExpr::ToLangTerm() const {
    return Terms::CompTerm::New<Terms::ResourceStatTerm>(statistic_->code,
                                                         Terms::StatisticForm::TopLevel, resource_);
}

std::string ResourceStatDynamicsExpr::ToString() const {
    return statistic_->Name() + "(" + Terms::TextOf(resource_) + ")";
}

CompEvaluatorPtr ResourceStatDynamicsExpr::GetEvaluator() const {
    return std::make_shared<DynamicsEvaluator>(unit_, *statistic_);
}
// The index argument is ignored because the field is read at the unit's own loop variables.
CompEvaluatorPtr ResourceStatDynamicsExpr::GetEvaluator(const CodeExpressionList&) const {
    return GetEvaluator();
}

void ResourceStatDynamicsExpr::AddDeclaratorTo(CodeTypeMemberList& members, int) const {
    CORVANTA_ASSERT(unit_ != nullptr);
    const G::CompUnitView view(*unit_);
    // The loop in AddInitiatorTo derives its element type from the same result kind, which keeps
    // the declared array and its initialisation in agreement.
    auto type = G::ResourceStatCode::FieldType(static_cast<int>(statistic_->result));
    if (const auto* index = view.Index()) type = index->ArrayType(type);
    members.push_back(CodeTypeMember::Field(CodeAccess::Private, std::move(type),
                                            G::ScalarGenerator::GetName(view)));
}

void ResourceStatDynamicsExpr::AddInitiatorTo(CodeStatementList& statements, int) const {
    CORVANTA_ASSERT(unit_ != nullptr);
    // Builds the starting value on demand. The resource is evaluated only in the cases that need
    // it, so Zero, for instance, yields the literal 0 without touching the resource.
    auto initial = [&]() -> CodeExpressionPtr {
        auto resource = [&] { return EvaluatorOf(resource_, *unit_); };
        switch (statistic_->initial) {
            case In::Zero:
                return E::Int(0);
            // Despite its name this is no literal 1: the facility's evaluator supplies the initial
            // count.
            case In::One: {
                const auto e = resource();
                return G::As<G::FacilityEvaluator>(*e).EvaluateFacilityInitialCount();
            }
            case In::Capacity: {
                const auto e = resource();
                return G::As<G::StorageEvaluator>(*e).EvaluateStorageCapacity();
            }
            case In::False:
                return E::Bool(false);
            case In::DoubleZero:
                return E::Double(0.0);
            case In::NaN:
                // Not a number has no literal form in C#, so it is written as the static field
                // double.NaN.
                return E::Field(E::Type(CSharp::CodeTypeReference::Double()), "NaN");
            case In::EmptySampling:
                return G::ResourceStatCode::EmptyDoubleSamplingStats();
            case In::TimingZero:
                // The field starts empty; the twin holds the 0 at the start time.
                return G::ResourceStatCode::EmptyIntegerTimingStats();
            // Both kinds start from empty statistics and add one value at the start time. With
            // TimingCapacity, a storage of capacity 5 and a start time of 0, the generated code
            // adds the value 5 at time 0.
            case In::TimingOne:
            case In::TimingCapacity: {
                const auto e = resource();
                auto value = statistic_->initial == In::TimingOne
                                 ? G::As<G::FacilityEvaluator>(*e).EvaluateFacilityInitialCount()
                                 : G::As<G::StorageEvaluator>(*e).EvaluateStorageCapacity();
                // These two kinds are the only ones that need a start time, so it is required here
                // and not when the expression is made.
                CORVANTA_ASSERT(startTime_ != nullptr);
                const auto time = EvaluatorOf(startTime_, *unit_);
                return G::IntegerTimingStatsAddGenerator::EvaluateIntegerTimingStats(
                    G::ResourceStatCode::EmptyIntegerTimingStats(), std::move(value),
                    G::As<G::ScalarEvaluator>(*time).EvaluateDouble());
            }
        }
        // Reached only by an initial kind that has no case above.
        throw Base::InvalidOperationException();
    };
    const G::CompUnitView view(*unit_);
    const auto* index = view.Index();
    if (index == nullptr) {
        statements.push_back(CodeStatement::Assign(Reference(*unit_), initial()));
        return;
    }
    auto frame =
        index->LoopInitiator(G::ScalarGenerator::GetField(view),
                             G::ResourceStatCode::FieldType(static_cast<int>(statistic_->result)));
    // The lambda is called here so that the value is built with the index of the element being
    // filled.
    frame.body->push_back(CodeStatement::Assign(Reference(*unit_), initial()));
    for (auto& s : frame.statements) statements.push_back(std::move(s));
}

void ResourceStatDynamicsExpr::AddIteratorTo(CodeStatementList& statements, int, int phase) const {
    CORVANTA_ASSERT(unit_ != nullptr);
    // Only phase 0 reads the entity, so the other phases leave the field as it is.
    if (phase != 0) return;
    auto read = [&] {
        // The local keeps the evaluator alive while EntityCode casts it and takes the entity's
        // code from it.
        const auto e = EvaluatorOf(resource_, *unit_);
        // The record's resource appears twice and must agree: once to choose how the property is
        // read, once to choose how the entity is obtained. The value is taken at the iteration
        // point.
        return G::ResourceStatCode::Read(static_cast<int>(statistic_->resource),
                                         statistic_->property, EntityCode(statistic_->resource, *e),
                                         G::ResourceStatCode::IterationPoint());
    };
    const G::CompUnitView view(*unit_);
    const auto* index = view.Index();
    if (index == nullptr) {
        statements.push_back(CodeStatement::Assign(Reference(*unit_), read()));
        return;
    }
    // Unlike the initiator's loop, this one is given neither field nor type, because the array
    // already exists by then.
    auto frame = index->LoopIterator();
    frame.body->push_back(CodeStatement::Assign(Reference(*unit_), read()));
    for (auto& s : frame.statements) statements.push_back(std::move(s));
}

void ResourceStatDynamicsExpr::AddCorrectorTo(CodeStatementList&, int) const {
    // The statistic is copied from the entity and never computed here, so there is no correction
    // to generate.
    throw Base::NotSupportedException();
}

void ResourceStatDynamicsExpr::AddValidatorTo(CodeStatementList& statements, int) const {
    CORVANTA_ASSERT(unit_ != nullptr);
    const G::CompUnitView view(*unit_);
    // Only an indexed unit has subscripts to check, and the checks are made against its field.
    if (const auto* index = view.Index())
        for (auto& s : index->ValidateIndex(G::ScalarGenerator::GetField(view)))
            statements.push_back(std::move(s));
}

}  // namespace Corvanta::Lang::Exprs
