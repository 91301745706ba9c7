/*
 * Builds the operator terms and answers for them in three ways: the type of the result, the
 * workflow the interpreter runs, and the text shown for the term. An operator is a kind, a small
 * operator code and an ordered operand list, and every table below is indexed by that code, so the
 * tables must agree with each other and with those of the C# evaluator. Resolving rebuilds the
 * same operator over resolved operands. The aggregates (min, max, mean, sum, prod) instead move
 * their work into a newly allocated hidden unit and leave behind a reference to it.
 */
#include "lang/terms/OperatorTerms.h"

#include <atomic>
#include <string>

#include "basis/base/Errors.h"
#include "lang/computations/CompUnit.h"
#include "lang/computations/spaces/Spaces.h"
#include "lang/exprs/ValueExprs.h"
#include "lang/terms/CoreTerms.h"
#include "simulation/Simulation.Zelmora/ComputationBuilders.h"
#include "translation/builtins/InitialAndConditional.h"
#include "translation/builtins/NumericBuiltins.h"
#include "translation/builtins/Operators.h"
#include "translation/builtins/TranslationOptionModule.h"

namespace Corvanta::Lang::Terms {

namespace Types = Computations::Types;
namespace TO = Translations::TranslationOptionModule;
namespace TOO = Translations::TranslationOptionOperators;
using Computations::CompDimension;
using Types::CompType;
using Types::CompTypePtr;

namespace {

// Code 0, negation, has no function name, because ToString writes it as a prefix sign. The other
// codes follow the order of the fns table in GetTranslation.
const char* MonoName(std::int32_t op) {
    static const char* const names[] = {nullptr,  "abs",  "sqrt", "int", "round",  "exp",
                                        "log",    "sin",  "cos",  "tan", "arcsin", "arccos",
                                        "arctan", "sinh", "cosh", "tanh"};
    if (op < 1 || op > 15) throw Base::InvalidOperationException();
    return names[op];
}

// Numeric codes 5 to 7 (mod, log, arctan) are printed as calls and must be dealt with before
// coming here; they throw like any unknown code.
const char* InfixName(TermKind kind, std::int32_t op) {
    static const char* const numeric[] = {" + ", " - ", " * ", " / ", " ^ "};
    static const char* const relation[] = {" == ", " != ", " < ", " <= ", " > ", " >= "};
    static const char* const logical[] = {" && ", " || "};
    if (kind == TermKind::NumericDi && op >= 0 && op <= 4) return numeric[op];
    if (kind == TermKind::Relation && op >= 0 && op <= 5) return relation[op];
    if (kind == TermKind::LogicalDi && op >= 0 && op <= 1) return logical[op];
    throw Base::InvalidOperationException();
}

const CompTypePtr& InstructionError() {
    return Types::InstructionType::Error();
}

// Operators state no dimension of their own: every signal OperatorTerm returns, errors included,
// goes through here.
CompSignal Undefined(CompTypePtr type) {
    return CompSignal(std::move(type), CompDimension::Undefined());
}

// start reduced with each type in turn; every step must stay a scalar.
CompTypePtr ReduceScalars(CompTypePtr start, std::initializer_list<CompTypePtr> types) {
    // The start type is the least the result can be, and each operand may widen it. The loop stops
    // at the first missing or non-scalar type, so Reduce is not called again on a failed result.
    // Callers get the error type back, not an exception.
    for (const auto& t : types) {
        if (!t) return InstructionError();
        start = start->Reduce(t);
        if (!CompType::IsScalar(start.get())) return InstructionError();
    }
    return start;
}

}  // namespace

// The factories do not check op. A code out of range is stored as it is and throws when the term
// is translated, printed or turned into code.
CompTermPtr OperatorTerm::NumericMono(std::int32_t op, CompTermPtr x) {
    return New<OperatorTerm>(TermKind::NumericMono, op, CompTermList{std::move(x)});
}
CompTermPtr OperatorTerm::NumericDi(CompTermPtr a, CompTermPtr b, std::int32_t op) {
    return New<OperatorTerm>(TermKind::NumericDi, op, CompTermList{std::move(a), std::move(b)});
}
// op sits between the operands here, as it is read in a == b, while NumericDi and LogicalDi take
// it last.
CompTermPtr OperatorTerm::Relation(CompTermPtr a, std::int32_t op, CompTermPtr b) {
    return New<OperatorTerm>(TermKind::Relation, op, CompTermList{std::move(a), std::move(b)});
}
CompTermPtr OperatorTerm::LogicalMono(std::int32_t op, CompTermPtr x) {
    return New<OperatorTerm>(TermKind::LogicalMono, op, CompTermList{std::move(x)});
}
CompTermPtr OperatorTerm::LogicalDi(CompTermPtr a, CompTermPtr b, std::int32_t op) {
    return New<OperatorTerm>(TermKind::LogicalDi, op, CompTermList{std::move(a), std::move(b)});
}
// The operands are stored as condition, then-branch, else-branch; typing, translation, printing
// and code generation all rely on positions 0, 1 and 2. The code 0 is a filler that no inline
// condition reads.
CompTermPtr OperatorTerm::InlineCondition(CompTermPtr c, CompTermPtr a, CompTermPtr b) {
    return New<OperatorTerm>(TermKind::InlineCondition, 0,
                             CompTermList{std::move(c), std::move(a), std::move(b)});
}

// Serves both the plain and the initial form; the flag only picks which call each operand gets.
// This term is left unchanged, and the new one has the same kind, code and operand order.
CompTermPtr OperatorTerm::Resolve(CompUnit& unit, bool initial) const {
    CompTermList resolved;
    resolved.reserve(operands_.size());
    // One operand per statement, in field order: the order of the hidden
    // units and of the errors is the language's.
    for (const auto& operand : operands_) {
        CompTermPtr r = initial ? operand->GetInitial(unit) : operand->GetResolvent(unit);
        resolved.push_back(std::move(r));
    }
    return New<OperatorTerm>(kind_, op_, std::move(resolved));
}

// Operands that do not fit yield the instruction error type, so a bad expression can still be
// typed as a whole. Only an unknown kind throws.
CompSignal OperatorTerm::GetSignal() const {
    std::vector<CompTypePtr> types;
    types.reserve(operands_.size());
    for (const auto& operand : operands_) {
        CompTypePtr t = operand->GetSignal().Type;
        types.push_back(std::move(t));
    }
    switch (kind_) {
        case TermKind::NumericMono: {
            // Only negation keeps an integer.  The absolute value is a double
            // as the interpreter computes it, so that abs of the smallest
            // integer is 2147483648 in generated code too.
            const CompTypePtr start =
                op_ == 0 ? CompType::DiscreteInteger() : CompType::DiscreteDouble();
            CompTypePtr t = ReduceScalars(start, {types[0]});
            if (!CompType::IsScalar(t.get())) return Undefined(InstructionError());
            // int gives an integer whatever scalar it is applied to, but keeps whether the value
            // is discrete: a discrete double becomes a discrete integer, a continuous one a plain
            // integer.
            if (op_ == 3)
                return Undefined(CompType::IsDiscrete(t.get()) ? CompType::DiscreteInteger()
                                                               : CompType::Integer());
            return Undefined(std::move(t));
        }
        case TermKind::NumericDi: {
            // Add, subtract, multiply and mod start from integer and stay there if both operands
            // allow it. Division, power, log and arctan start from double, so 7 / 2 is typed as a
            // double. IsIntegerOperation in the C# evaluator must name the same codes.
            const bool integral = op_ <= 2 || op_ == 5;
            return Undefined(
                ReduceScalars(integral ? CompType::DiscreteInteger() : CompType::DiscreteDouble(),
                              {types[0], types[1]}));
        }
        case TermKind::Relation:
        case TermKind::LogicalDi:
        case TermKind::LogicalMono: {
            // The reduced type is not the result. It only shows that all operands are scalar and
            // whether they are discrete together; the answer is a boolean either way.
            CompTypePtr t = kind_ == TermKind::LogicalMono
                                ? ReduceScalars(CompType::DiscreteDouble(), {types[0]})
                                : ReduceScalars(CompType::DiscreteDouble(), {types[0], types[1]});
            if (!CompType::IsScalar(t.get())) return Undefined(InstructionError());
            return Undefined(CompType::IsDiscrete(t.get()) ? CompType::DiscreteBoolean()
                                                           : CompType::Boolean());
        }
        case TermKind::InlineCondition: {
            // This raw pointer stays good because the types vector owns the type until the
            // function returns.
            const CompType* c = types[0].get();
            if (!CompType::IsScalar(c)) return Undefined(InstructionError());
            // The condition supplies the start type, so its being discrete or not counts towards
            // the result along with the two branches. Boolean is the start because it leaves the
            // branches room to widen it.
            const CompTypePtr start =
                CompType::IsDiscrete(c) ? CompType::DiscreteBoolean() : CompType::Boolean();
            return Undefined(ReduceScalars(start, {types[1], types[2]}));
        }
        default:
            throw Base::InvalidOperationException();
    }
}

// The operands' workflows are fetched now, but their values arrive only when the returned workflow
// runs. Kind and operator code are checked now as well, so a bad term throws here and the table
// lookups inside the lambdas need no check.
TranslationSim OperatorTerm::GetTranslation(const TranslationLookup& map) const {
    using Simulation::Zelmora::SimulationWorkflow::simulation;
    // Copied into locals so that the lambdas capture plain values and not this; the workflow may
    // then outlive the term.
    const TermKind kind = kind_;
    const std::int32_t op = op_;
    switch (kind) {
        case TermKind::NumericMono:
        case TermKind::LogicalMono: {
            if (kind == TermKind::LogicalMono && op != 0) throw Base::InvalidOperationException();
            if (kind == TermKind::NumericMono && (op < 0 || op > 15))
                throw Base::InvalidOperationException();
            TranslationSim x = operands_[0]->GetTranslation(map);
            return simulation.Bind(std::move(x), [kind, op](TranslationOption a) {
                if (kind == TermKind::LogicalMono) return TranslationSim::From(TOO::Not(a));
                using F = TranslationOption (*)(const TranslationOption&);
                // The position is the operator code: 0 is negation, 3 truncation, 15 tanh.
                // Inserting or reordering an entry changes the meaning of existing terms.
                static const F fns[] = {TO::Neg,   TO::Abs,  TO::Sqrt, TO::Truncate,
                                        TO::Round, TO::Exp,  TO::Log,  TO::Sin,
                                        TO::Cos,   TO::Tan,  TO::Asin, TO::Acos,
                                        TO::Atan,  TO::Sinh, TO::Cosh, TO::Tanh};
                return TranslationSim::From(fns[op](a));
            });
        }
        case TermKind::NumericDi:
        case TermKind::Relation: {
            if (op < 0 || op > (kind == TermKind::Relation ? 5 : 7))
                throw Base::InvalidOperationException();
            TranslationSim x = operands_[0]->GetTranslation(map);
            TranslationSim y = operands_[1]->GetTranslation(map);
            // The first operand is bound before the second, so they are evaluated from left to
            // right. The lambda is not mutable, so y stays in it unchanged for a further run.
            return simulation.Bind(std::move(x), [y = std::move(y), kind, op](TranslationOption a) {
                return simulation.Bind(y, [a = std::move(a), kind, op](TranslationOption b) {
                    using F =
                        TranslationOption (*)(const TranslationOption&, const TranslationOption&);
                    if (kind == TermKind::Relation) {
                        static const F rel[] = {TOO::Equal,   TOO::NotEqual,
                                                TOO::Less,    TOO::LessOrEqual,
                                                TOO::Greater, TOO::GreaterOrEqual};
                        return TranslationSim::From(rel[op](a, b));
                    }
                    // Log to a base is the quotient of two logarithms: log (8, 2) is about 2.079 /
                    // 0.693, that is 3. This branch must stay ahead of the table, whose slot 6 is
                    // null.
                    if (op == 6) {
                        TranslationOption la = TO::Log(a);
                        TranslationOption lb = TO::Log(b);
                        return TranslationSim::From(TO::Div(la, lb));
                    }
                    static const F num[] = {TO::Add, TO::Sub,    TO::Mult, TO::Div,
                                            TO::Pow, TO::Modulo, nullptr,  TO::Atan2};
                    return TranslationSim::From(num[op](a, b));
                });
            });
        }
        case TermKind::LogicalDi: {
            if (op < 0 || op > 1) throw Base::InvalidOperationException();
            TranslationSim x = operands_[0]->GetTranslation(map);
            TranslationSim y = operands_[1]->GetTranslation(map);
            // Unlike the arithmetic operators, the second operand is handed over as a workflow,
            // not as a value. And and Or decide when to run it; binding y here would evaluate it
            // every time, even where a already settles the answer.
            return simulation.Bind(std::move(x), [y = std::move(y), op](TranslationOption a) {
                return op == 0 ? TOO::And(a, y) : TOO::Or(a, y);
            });
        }
        case TermKind::InlineCondition: {
            TranslationSim c = operands_[0]->GetTranslation(map);
            TranslationSim t = operands_[1]->GetTranslation(map);
            TranslationSim e = operands_[2]->GetTranslation(map);
            // Only the condition is bound here. Both branches go to IfThenElse as workflows, so
            // this code does not itself run the one that is not taken.
            return simulation.Bind(std::move(c),
                                   [t = std::move(t), e = std::move(e)](TranslationOption o) {
                                       return TO::IfThenElse(o, t, e);
                                   });
        }
        default:
            throw Base::InvalidOperationException();
    }
}

// Infix forms carry their own parentheses, so nesting is readable without precedence rules: a + b
// * c prints as (a + (b * c)). Functions print as a name, a space and the bracketed arguments,
// such as mod (a, b).
std::string OperatorTerm::ToString() const {
    switch (kind_) {
        case TermKind::NumericMono:
            if (op_ == 0) return "(- " + TextOf(operands_[0]) + ")";
            return std::string(MonoName(op_)) + " (" + TextOf(operands_[0]) + ")";
        case TermKind::LogicalMono:
            if (op_ != 0) throw Base::InvalidOperationException();
            return "(! " + TextOf(operands_[0]) + ")";
        case TermKind::NumericDi:
            if (op_ == 5) return "mod (" + TextOf(operands_[0]) + ", " + TextOf(operands_[1]) + ")";
            if (op_ == 6) return "log (" + TextOf(operands_[0]) + ", " + TextOf(operands_[1]) + ")";
            if (op_ == 7)
                return "arctan (" + TextOf(operands_[0]) + ", " + TextOf(operands_[1]) + ")";
            // Codes 5 to 7 have returned by now, so the infix line below sees only the numeric
            // codes 0 to 4 that InfixName knows.
            [[fallthrough]];
        case TermKind::Relation:
        case TermKind::LogicalDi:
            return "(" + TextOf(operands_[0]) + InfixName(kind_, op_) + TextOf(operands_[1]) + ")";
        case TermKind::InlineCondition:
            return "inline if " + TextOf(operands_[0]) + " then " + TextOf(operands_[1]) +
                   " else " + TextOf(operands_[2]);
        default:
            throw Base::InvalidOperationException();
    }
}

// ---- n-ary aggregates ----------------------------------------------------------------------

namespace {
// One counter for the whole process, not one per unit, and atomic so that terms may be resolved on
// several threads. The number a given aggregate gets therefore depends on everything resolved
// before it.
std::atomic<std::int64_t> polyCounter{1};

// The space "(poly-N)" with its unit "(value)", read by the unit.
CompUnit& NewPolyUnit(CompUnit& unit) {
    const std::int64_t n = Detail::Next(polyCounter);
    auto space = std::make_shared<Computations::CalculableSpace>(
        unit.SpacePtr(), "(poly-" + std::to_string(n) + ")");
    CompUnit& value = *space->HiddenUnits().Allocate("(value)");
    // The new unit has no expression yet; it is only entered among the inputs of the unit that
    // reads it. Both callers must set its raw expression before they hand out a reference.
    unit.Inputs().Add(value);
    return value;
}
}  // namespace

// The arguments go into the hidden unit's expression as they stand and are not resolved against
// the calling unit here. Each call allocates another numbered unit, so resolving the same term
// twice gives two.
CompTermPtr NumericPolyTerm::GetResolvent(CompUnit& unit) const {
    CompUnit& value = NewPolyUnit(unit);
    value.SetRawExpr(Exprs::CompExpr::New<Exprs::NumericPolyExpr>(nullptr, kind_, arguments_));
    return New<ReferenceTerm>(&value);
}

CompTermPtr NumericPolyTerm::GetInitial(CompUnit& unit) const {
    CompUnit& value = NewPolyUnit(unit);
    // The hidden unit does not hold the aggregate directly in this form. Its expression is a
    // reference to its own initial twin, with the aggregate over the initial arguments passed
    // along inside that reference.
    CompUnit* twin = value.Initial();
    auto inner = Exprs::CompExpr::New<Exprs::NumericPolyExpr>(nullptr, kind_, Init(arguments_));
    value.SetRawExpr(Exprs::CompExpr::New<Exprs::ReferenceExpr>(twin, std::move(inner)));
    return New<ReferenceTerm>(&value);
}

// The opening bracket is part of each name and the closing one is added at the end, so kind 3 over
// a and b gives "sum (a, b)" and an empty list gives "sum ()".
std::string NumericPolyTerm::ToString(std::int32_t kind, const CompTermList& arguments) {
    static const char* const names[] = {"min (", "max (", "mean (", "sum (", "prod ("};
    if (kind < 0 || kind > 4) throw Base::InvalidOperationException();
    std::string out = names[kind];
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i) out += ", ";
        out += TextOf(arguments[i]);
    }
    return out + ")";
}

// Reads the counter without advancing it. The answer is a snapshot: another thread may take the
// number before the caller acts on it.
std::int64_t NumericPolyTerm::PeekNextNumber() noexcept {
    return polyCounter.load();
}

}  // namespace Corvanta::Lang::Terms
