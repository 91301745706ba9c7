/*
 * Gives aggregates, lookup tables and discrete values their two forms: a simulation built by
 * GetTranslation for the interpreter, and C# members and statements for a generated application.
 * GetResolvent and GetInitial rebind an expression to the unit that will hold it, and the
 * generating methods name fields after that unit, so they need one to be set. The evaluators
 * produce the code by which those fields are read. Typing an aggregate also caches the type of the
 * last argument examined, which its initiator and iterator pass on to the generator.
 */
#include "lang/exprs/ValueExprs.h"

#include "basis/base/Errors.h"
#include "basis/base/NumberText.h"
#include "lang/computations/CompUnit.h"
#include "lang/computations/types/DerivedTypes.h"
#include "lang/generators/GenUnit.h"
#include "lang/generators/NumericPolyGenerator.h"
#include "lang/generators/RuntimeFunctions.h"
#include "lang/generators/ScalarGenerator.h"
#include "lang/terms/CoreTerms.h"
#include "lang/terms/LookupTerms.h"
#include "lang/terms/OperatorTerms.h"
#include "simulation/Simulation.Zelmora/ComputationBuilders.h"
#include "simulation/Simulation.Zelmora/SimulationModule.h"
#include "simulation/Simulation.Zelmora/Table.h"
#include "translation/builtins/InitialAndConditional.h"
#include "translation/builtins/NumericBuiltins.h"
#include "translation/builtins/SystemDynamicsBuiltins.h"

namespace Corvanta::Lang::Exprs {

namespace G = Generators;
namespace Types = Computations::Types;
namespace TO = Translations::TranslationOptionModule;
using Computations::CompDimension;
using CSharp::CodeAccess;
using CSharp::CodeTypeMember;
using CSharp::CodeTypeReference;
using E = CSharp::CodeExpression;
using Terms::CompTerm;
using Types::CompType;
using Types::CompTypePtr;

namespace {

// The unit is the initial twin of another unit.
bool IsTwin(const CompUnit* unit) {
    // True for a unit that another unit owns as its initial one. A null unit, one without an owner
    // and one that owns itself give false, so a table's text gets no init prefix for them.
    if (unit == nullptr) return false;
    const CompUnit* owner = unit->InitialOwner();
    return owner != nullptr && owner != unit && unit->InitialOrNull() == unit;
}

}  // namespace

// ---- n-ary aggregates ------------------------------------------------------------------------

NumericPolyExpr::NumericPolyExpr(Key, CompUnit* unit, std::int32_t kind,
                                 Terms::CompTermList arguments)
    : unit_(unit), arguments_(std::move(arguments)), kind_(kind) {
    // Tests the member, since the parameter has already been moved from. GetType relies on at
    // least one argument to set lastArgType_.
    if (arguments_.empty()) Base::ThrowAssertion("args.Length > 0");
}

CompTypePtr NumericPolyExpr::LastArgumentType() const {
    return lastArgType_;
}

Computations::CompExprPtr NumericPolyExpr::GetResolvent(CompUnit& unit) const {
    Terms::CompTermList resolved;
    resolved.reserve(arguments_.size());
    for (const auto& a : arguments_) {
        CompTermPtr r = a->GetResolvent(unit);
        resolved.push_back(std::move(r));
    }
    return New<NumericPolyExpr>(&unit, kind_, std::move(resolved));
}

Computations::CompExprPtr NumericPolyExpr::GetInitial(CompUnit& twin) const {
    Terms::CompTermList resolved;
    resolved.reserve(arguments_.size());
    for (const auto& a : arguments_) {
        CompTermPtr r = a->GetInitial(twin);
        resolved.push_back(std::move(r));
    }
    return New<NumericPolyExpr>(&twin, kind_, std::move(resolved));
}

CompTypePtr NumericPolyExpr::GetType() const {
    // The kinds run from 0 to 4 as min, max, mean, sum and prod, the order of the table in
    // GetTranslation.
    if (kind_ < 0 || kind_ > 4) throw Base::InvalidOperationException();
    // The mean folds from a double because whole numbers can have a fractional mean, as 1 and 2
    // give 1.5. The other kinds start from an integer and leave any widening to Reduce.
    CompTypePtr t = kind_ == 2 ? CompType::DiscreteDouble() : CompType::DiscreteInteger();
    for (const auto& a : arguments_) {
        CompTypePtr at = a->GetSignal().Type;
        // Stored before the checks below, so a failed typing still records where it stopped: if
        // the second of three arguments does not reduce to a scalar, its type stays here and the
        // third is not looked at.
        lastArgType_ = at;
        if (!at) return Types::InstructionType::Error();
        const auto* array = dynamic_cast<const Types::ArrayType*>(at.get());
        // A lone array is aggregated over its items, so its item type is folded in. Beside other
        // arguments an array is folded as a whole type instead.
        if (arguments_.size() == 1 && array != nullptr)
            t = t->Reduce(array->Item());
        else
            t = t->Reduce(at);
        if (!CompType::IsScalar(t.get())) return Types::InstructionType::Error();
    }
    return t;
}

CompSignal NumericPolyExpr::GetSignal() const {
    return CompSignal(GetType(), CompDimension::Undefined());
}

TranslationSim NumericPolyExpr::GetTranslation(const TranslationLookup& map) const {
    using Simulation::Zelmora::SimulationWorkflow::simulation;
    if (kind_ < 0 || kind_ > 4) throw Base::InvalidOperationException();
    std::vector<TranslationSim> parts;
    parts.reserve(arguments_.size());
    for (const auto& a : arguments_) {
        TranslationSim t = a->GetTranslation(map);
        parts.push_back(std::move(t));
    }
    // Turns the list of simulations into one simulation that yields the list of their values,
    // which the bound function then reduces in one call.
    auto all = Simulation::Zelmora::SimulationModule::OfArray(std::move(parts));
    // A local copy lets the lambda capture the number rather than this, so the lambda does not
    // depend on the expression's lifetime.
    const std::int32_t kind = kind_;
    return simulation.Bind(std::move(all), [kind](std::vector<TranslationOption> options) {
        using F = TranslationOption (*)(const std::vector<TranslationOption>&);
        // Position is the kind: 0 picks Min and 3 picks Sum. A new kind needs an entry here and a
        // wider range check in both GetType and this method.
        static const F fns[] = {TO::Min, TO::Max, TO::Mean, TO::Sum, TO::Prod};
        return TranslationSim::From(fns[kind](options));
    });
}

CompTermPtr NumericPolyExpr::ToLangTerm() const {
    // A unit that is its own initial one is written as init over the aggregate, with each argument
    // wrapped as a constant term. Elsewhere, and without a unit, the arguments go in unchanged.
    if (unit_ != nullptr && unit_->InitialOrNull() == unit_) {
        Terms::CompTermList constants;
        constants.reserve(arguments_.size());
        for (const auto& a : arguments_) constants.push_back(CompTerm::New<Terms::ConstantTerm>(a));
        CompTermPtr poly = CompTerm::New<Terms::NumericPolyTerm>(std::move(constants), kind_);
        return CompTerm::New<Terms::InitTerm>(std::move(poly));
    }
    return CompTerm::New<Terms::NumericPolyTerm>(arguments_, kind_);
}

std::string NumericPolyExpr::ToString() const {
    return Terms::NumericPolyTerm::ToString(kind_, arguments_);
}

namespace {

// The field of the aggregate's unit, or its element in an index space.
class NumericPolyEvaluator final : public G::ScalarEvaluator {
public:
    // A null index means none was given, which hasIndex_ keeps apart from an empty list. The list
    // is copied, so the caller's may go away before the evaluator is used.
    NumericPolyEvaluator(std::shared_ptr<const NumericPolyExpr> expr,
                         const CodeExpressionList* index)
        : expr_(std::move(expr)), hasIndex_(index != nullptr) {
        if (index) index_ = *index;
    }
    // Reads the unit's own field and does not evaluate the arguments again, so the field must have
    // been brought up to date by the initiator or iterator first.
    CodeExpressionPtr EvaluateDouble() const override {
        const G::CompUnitView unit(Unit());
        return Indexed(unit) ? G::ScalarGenerator::EvaluateDouble(index_, unit)
                             : G::ScalarGenerator::EvaluateDouble(unit);
    }
    CodeExpressionPtr EvaluateInteger() const override {
        const G::CompUnitView unit(Unit());
        return Indexed(unit) ? G::ScalarGenerator::EvaluateInteger(index_, unit)
                             : G::ScalarGenerator::EvaluateInteger(unit);
    }
    CodeExpressionPtr EvaluateBoolean() const override {
        const G::CompUnitView unit(Unit());
        return Indexed(unit) ? G::ScalarGenerator::EvaluateBoolean(index_, unit)
                             : G::ScalarGenerator::EvaluateBoolean(unit);
    }

private:
    const CompUnit& Unit() const {
        CORVANTA_ASSERT(expr_->Unit() != nullptr);
        return *expr_->Unit();
    }
    // A supplied index counts only if the unit has an index space. For a unit without one it is
    // ignored and the plain field is read.
    bool Indexed(const G::CompUnitView& unit) const { return hasIndex_ && unit.Index() != nullptr; }
    std::shared_ptr<const NumericPolyExpr> expr_;
    bool hasIndex_;
    CodeExpressionList index_;
};

// The operands are borrowed pointers, so the argument list must outlive the generator call that
// receives them.
G::NumericPolyGenerator::Operands OperandsOf(const Terms::CompTermList& arguments) {
    G::NumericPolyGenerator::Operands out;
    out.reserve(arguments.size());
    for (const auto& a : arguments) out.push_back(a.get());
    return out;
}

}  // namespace

CompEvaluatorPtr NumericPolyExpr::GetEvaluator() const {
    return std::make_shared<NumericPolyEvaluator>(
        std::static_pointer_cast<const NumericPolyExpr>(Self()), nullptr);
}

CompEvaluatorPtr NumericPolyExpr::GetEvaluator(const CodeExpressionList& index) const {
    return std::make_shared<NumericPolyEvaluator>(
        std::static_pointer_cast<const NumericPolyExpr>(Self()), &index);
}

void NumericPolyExpr::AddDeclaratorTo(CodeTypeMemberList& members, int method) const {
    CORVANTA_ASSERT(unit_ != nullptr);
    G::NumericPolyGenerator::AddDeclaratorTo(members, method, G::CompUnitView(*unit_));
}

// Typing is run here only for its side effect on lastArgType_, when no signal has been asked for
// yet. The generator gets a plain pointer to the type, which the member keeps alive during the
// call.
void NumericPolyExpr::AddInitiatorTo(CodeStatementList& statements, int method) const {
    CORVANTA_ASSERT(unit_ != nullptr);
    if (!lastArgType_) GetType();
    G::NumericPolyGenerator::AddInitiatorTo(statements, method, G::CompUnitView(*unit_), kind_,
                                            OperandsOf(arguments_), lastArgType_.get());
}

void NumericPolyExpr::AddIteratorTo(CodeStatementList& statements, int method, int phase) const {
    CORVANTA_ASSERT(unit_ != nullptr);
    if (!lastArgType_) GetType();
    G::NumericPolyGenerator::AddIteratorTo(statements, method, phase, G::CompUnitView(*unit_),
                                           kind_, OperandsOf(arguments_), lastArgType_.get());
}

void NumericPolyExpr::AddCorrectorTo(CodeStatementList& statements, int method) const {
    AddIteratorTo(statements, method, 0);
}

void NumericPolyExpr::AddValidatorTo(CodeStatementList& statements, int method) const {
    CORVANTA_ASSERT(unit_ != nullptr);
    G::NumericPolyGenerator::AddValidatorTo(statements, method, G::CompUnitView(*unit_), kind_);
}

// ---- lookup tables ---------------------------------------------------------------------------

TableExpr::TableExpr(Key, CompUnit* unit, std::shared_ptr<const Terms::TableTerm> term)
    : unit_(unit), term_(std::move(term)) {
    CORVANTA_ASSERT(term_ != nullptr);
}

// The term is shared as it is and only the unit changes. For the same unit the expression returns
// itself and no copy is made.
Computations::CompExprPtr TableExpr::GetResolvent(CompUnit& unit) const {
    if (&unit == unit_) return Self();
    return New<TableExpr>(&unit, term_);
}

Computations::CompExprPtr TableExpr::GetInitial(CompUnit& twin) const {
    if (&twin == unit_) return Self();
    return New<TableExpr>(&twin, term_);
}

CompSignal TableExpr::GetSignal() const {
    return CompSignal(CompType::Table(), CompDimension::Undefined());
}

TranslationSim TableExpr::GetTranslation(const TranslationLookup&) const {
    auto table = std::make_shared<const Simulation::Zelmora::Table>(term_->Xs(), term_->Ys());
    return TranslationSim::From(TO::Table(std::move(table)));
}

CompTermPtr TableExpr::ToLangTerm() const {
    return term_;
}

std::string TableExpr::ToString() const {
    const std::string text = Terms::TableTerm::ToString(term_->Xs(), term_->Ys());
    return IsTwin(unit_) ? "init (" + text + ")" : text;
}

namespace {

// The one place that forms the field names, so the declarations and the evaluator agree. Unit
// number 12 with prefix tableX gives tableX12.
std::string TableField(const char* prefix, const CompUnit& unit) {
    return prefix + Base::FormatInt(G::CompUnitView(unit).Number());
}

CodeExpressionPtr DoubleArray(const std::vector<double>& values) {
    CodeExpressionList items;
    items.reserve(values.size());
    for (double v : values) items.push_back(E::Double(v));
    return E::NewArray(CodeTypeReference::Double(), std::move(items));
}

// this.tableX N, this.tableY N, and the lookup over them and tableK N.
class TableExprEvaluator final : public G::TableEvaluator {
public:
    explicit TableExprEvaluator(const CompUnit* unit) : unit_(unit) {
        CORVANTA_ASSERT(unit_ != nullptr);
    }
    CodeExpressionPtr EvaluateTableX() const override { return Field("tableX"); }
    CodeExpressionPtr EvaluateTableY() const override { return Field("tableY"); }
    CodeExpressionPtr EvaluateFunction(const CodeExpressionPtr& argument) const override {
        return G::RuntimeFunctions::Interpolate(Field("tableX"), Field("tableY"), Field("tableK"),
                                                argument);
    }

private:
    CodeExpressionPtr Field(const char* prefix) const {
        return E::Field(E::This(), TableField(prefix, *unit_));
    }
    const CompUnit* unit_;
};

}  // namespace

CompEvaluatorPtr TableExpr::GetEvaluator() const {
    return std::make_shared<TableExprEvaluator>(unit_);
}

// The index is dropped: a table has one set of arrays, shared by all elements of an index space.
CompEvaluatorPtr TableExpr::GetEvaluator(const CodeExpressionList&) const {
    return std::make_shared<TableExprEvaluator>(unit_);
}

void TableExpr::AddDeclaratorTo(CodeTypeMemberList& members, int) const {
    CORVANTA_ASSERT(unit_ != nullptr);
    // The arrays get their contents in the field declarations, which is why the initiator and the
    // later stages of a table add no statements.
    const auto type = CodeTypeReference::Array(CodeTypeReference::Double());
    members.push_back(CodeTypeMember::Field(CodeAccess::Private, type, TableField("tableX", *unit_),
                                            DoubleArray(term_->Xs())));
    members.push_back(CodeTypeMember::Field(CodeAccess::Private, type, TableField("tableY", *unit_),
                                            DoubleArray(term_->Ys())));
    members.push_back(CodeTypeMember::Field(CodeAccess::Private, type, TableField("tableK", *unit_),
                                            DoubleArray(term_->Slopes())));
}

// ---- discrete values -------------------------------------------------------------------------

Computations::CompExprPtr DiscreteExpr::GetResolvent(CompUnit& unit) const {
    CompTermPtr resolved = term_->GetResolvent(unit);
    // At the constant level the discrete wrapper is dropped, a constant having nothing to hold
    // still during a step.
    if (unit.Level() == Computations::CompLevel::Constant)
        return New<ConstantExpr>(&unit, std::move(resolved));
    return New<DiscreteExpr>(&unit, std::move(resolved));
}

// The twin holds the operand's initial value, so the result is a constant expression whatever the
// twin's level.
Computations::CompExprPtr DiscreteExpr::GetInitial(CompUnit& twin) const {
    CompTermPtr resolved = term_->GetInitial(twin);
    return New<ConstantExpr>(&twin, std::move(resolved));
}

CompTypePtr DiscreteExpr::GetType(const CompTypePtr& type) {
    // A missing type and an array both become the error type here, so Discrete() is only called on
    // a non-array type.
    if (!type || CompType::IsArray(type.get())) return Types::InstructionType::Error();
    return type->Discrete();
}

CompSignal DiscreteExpr::GetSignal() const {
    CompSignal s = term_->GetSignal();
    return CompSignal(GetType(s.Type), s.Dimension);
}

TranslationSim DiscreteExpr::GetTranslation(const TranslationLookup& map) const {
    using Simulation::Zelmora::SimulationWorkflow::simulation;
    return simulation.Bind(term_->GetTranslation(map), [](TranslationOption o) {
        return TranslationSim::From(TO::Discrete(o));
    });
}

CompTermPtr DiscreteExpr::ToLangTerm() const {
    return CompTerm::New<Terms::DiscreteTerm>(term_);
}

std::string DiscreteExpr::ToString() const {
    return "discrete (" + Terms::TextOf(term_) + ")";
}

CompEvaluatorPtr DiscreteExpr::GetEvaluator() const {
    return MakeTermEvaluator(nullptr, true);
}

CompEvaluatorPtr DiscreteExpr::GetEvaluator(const CodeExpressionList& index) const {
    return MakeTermEvaluator(&index, true);
}

void DiscreteExpr::AddIteratorTo(CodeStatementList& statements, int method, int phase) const {
    if (phase == 0) TermExpr::AddIteratorTo(statements, method, 0);
}

}  // namespace Corvanta::Lang::Exprs
