#pragma once
// The resolved expressions of units: the language's side of the graph's
// abstract expression.  A raw expression (unbound, shared) resolves afresh
// for every unit that uses it into an expression bound to that unit; the
// resolved expression gives the unit's signal, parameter, initial form and
// its translation for the interpreter.
//
// Branches: ComputationExpr (computes a value), UnevaluableExpr (a
// ComputationExpr without code evaluator) and PrecompiledExpr (raw only:
// InitExpr).  Expressions are made only through CompExpr::New.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "lang/computations/CompExpr.h"
#include "lang/computations/CompSystem.h"
#include "lang/csharp/CodeModel.h"
#include "lang/generators/Evaluators.h"
#include "lang/terms/CompTerm.h"

namespace Corvanta::Lang::Exprs {

using Computations::CompParameter;
using Computations::CompSignal;
using Computations::CompUnit;
using CSharp::CodeStatementList;
using CSharp::CodeTypeMemberList;
using Generators::CodeExpressionList;
using Generators::CodeExpressionPtr;
using Generators::CompEvaluatorPtr;
using Terms::CompTermPtr;
using Terms::TranslationLookup;
using Terms::TranslationSim;
using Translations::TranslationOption;

class CompExpr;
using CompExprPtr = std::shared_ptr<const CompExpr>;

// Beside its translation, a resolved expression adds its members to the
// model class of a generated application and hands out the code evaluators
// of its value.  The integration method is 0 (Euler), 1 (second-order) or 2
// (fourth-order Runge-Kutta); phases count from 0.
class CompExpr : public Computations::CompExpr, public Generators::CompEvaluable {
protected:
    struct Key {
        explicit Key() = default;
    };

public:
    template <class T, class... A>
    static std::shared_ptr<const T> New(A&&... args) {
        return std::make_shared<const T>(Key{}, std::forward<A>(args)...);
    }

    // The translation of the unit for the interpreter.
    virtual TranslationSim GetTranslation(const TranslationLookup& map) const = 0;
    // The term the expression stands for, as a term of the language.
    virtual CompTermPtr ToLangTerm() const = 0;
    Computations::CompTermPtr ToTerm() const override { return ToLangTerm(); }

    // The constructs whose generation is not built yet refuse these with
    // NotSupportedException naming the expression.
    CompEvaluatorPtr GetEvaluator() const override;
    CompEvaluatorPtr GetEvaluator(const CodeExpressionList& index) const override;
    virtual void AddDeclaratorTo(CodeTypeMemberList& members, int method) const;
    virtual void AddInitiatorTo(CodeStatementList& statements, int method) const;
    virtual void AddIteratorTo(CodeStatementList& statements, int method, int phase) const;
    virtual void AddCorrectorTo(CodeStatementList& statements, int method) const;
    virtual void AddValidatorTo(CodeStatementList& statements, int method) const;
    virtual void AddDisposerTo(CodeStatementList&) const {}
    virtual bool ContainsExternalAssemblyFileNames() const { return false; }

    Computations::CompExprPtr Self() const { return shared_from_this(); }

protected:
    [[noreturn]] void NotGenerated() const;
};

class ComputationExpr : public CompExpr {};
// Computes a value but has no code evaluator.
// An expression that adds no members of its own to a generated model class:
// its unit is read through its evaluators, or the units it reads declare
// and update themselves.
template <class Base>
class Memberless : public Base {
public:
    using Base::Base;
    void AddDeclaratorTo(CodeTypeMemberList&, int) const override {}
    void AddInitiatorTo(CodeStatementList&, int) const override {}
    void AddIteratorTo(CodeStatementList&, int, int) const override {}
    void AddCorrectorTo(CodeStatementList&, int) const override {}
    void AddValidatorTo(CodeStatementList&, int) const override {}
};

class UnevaluableExpr : public ComputationExpr {
public:
    CompEvaluatorPtr GetEvaluator() const override;
    CompEvaluatorPtr GetEvaluator(const CodeExpressionList& index) const override;
};

// May stand only as a raw expression: the value operations fail with
// NotSupportedException (no message of its own).
class PrecompiledExpr : public CompExpr {
public:
    std::optional<CompParameter> GetParameter() const override;
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;
    CompEvaluatorPtr GetEvaluator() const override;
    CompEvaluatorPtr GetEvaluator(const CodeExpressionList& index) const override;
    void AddDeclaratorTo(CodeTypeMemberList& members, int method) const override;
    void AddInitiatorTo(CodeStatementList& statements, int method) const override;
    void AddIteratorTo(CodeStatementList& statements, int method, int phase) const override;
    void AddCorrectorTo(CodeStatementList& statements, int method) const override;
    void AddValidatorTo(CodeStatementList& statements, int method) const override;
};

// The general expression of a unit: it holds the unit's term.
class TermExpr : public ComputationExpr {
public:
    TermExpr(Key, CompUnit* unit, CompTermPtr term) : unit_(unit), term_(std::move(term)) {}
    CompUnit* Unit() const noexcept { return unit_; }
    const CompTermPtr& Term() const noexcept { return term_; }

    Computations::CompExprPtr GetResolvent(CompUnit& unit) const override;
    Computations::CompExprPtr GetInitial(CompUnit& twin) const override;
    std::optional<CompParameter> GetParameter() const override;
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;
    CompTermPtr ToLangTerm() const override { return term_; }
    std::string ToString() const override;
    virtual bool IsConstantExpr() const noexcept { return false; }

    // ---- generation: a cached unit is a field "var" N of the model class,
    // an uncached one (in a calculable space) is inlined into its readers.
    CompEvaluatorPtr GetEvaluator() const override;
    CompEvaluatorPtr GetEvaluator(const CodeExpressionList& index) const override;
    void AddDeclaratorTo(CodeTypeMemberList& members, int method) const override;
    void AddInitiatorTo(CodeStatementList& statements, int method) const override;
    void AddIteratorTo(CodeStatementList& statements, int method, int phase) const override;
    void AddCorrectorTo(CodeStatementList& statements, int method) const override;
    void AddValidatorTo(CodeStatementList& statements, int method) const override;
    bool ContainsExternalAssemblyFileNames() const override;
    // A parameter of the generated model written instead of the term: only
    // for scalar units, and not for a cached unit of an index space.
    void AddInitiatorTo(CodeStatementList& statements, const CodeExpressionPtr& value) const;
    void AddCorrectorTo(CodeStatementList& statements, const CodeExpressionPtr& value) const;

    // The unit's space is in the caching mode.
    bool IsCaching() const;
    // The unit's type; GetType fails in an index space, GetIndexType outside.
    const Computations::Types::CompType* GetType() const;
    const Computations::Types::CompType* GetIndexType() const;
    // this.varN, or its element that the space's index selects.
    CodeExpressionPtr GetReference() const;
    CodeExpressionPtr GetReference(const CodeExpressionList& index) const;
    // The type of the field (of one element in an index space).
    CSharp::CodeTypeReference GetTypeReference(int method) const;
    // The evaluator of the initial value: the twin's expression when the unit
    // has a twin of its own, else the term.
    CompEvaluatorPtr GetInitialEvaluator() const;
    CompEvaluatorPtr GetInitialEvaluator(const CodeExpressionList& index) const;

protected:
    // The evaluator of the unit; `stepStart` reads ranges and pipes in the
    // form that keeps the values of the step's start (discrete units).
    CompEvaluatorPtr MakeTermEvaluator(const CodeExpressionList* index, bool stepStart) const;

    CompUnit* unit_;
    CompTermPtr term_;

private:
    void AddAssignment(CodeStatementList& statements, bool initial, int method) const;
};

// The term expression of a unit at the constant level: computed once.
class ConstantExpr final : public TermExpr {
public:
    using TermExpr::TermExpr;
    Computations::CompExprPtr GetResolvent(CompUnit& unit) const override;
    Computations::CompExprPtr GetInitial(CompUnit& twin) const override;
    std::string ToString() const override;
    CompTermPtr ToLangTerm() const override;
    bool IsConstantExpr() const noexcept override { return true; }
    // A constant is never updated after its initialisation.
    void AddIteratorTo(CodeStatementList&, int, int) const override {}
};

// A unit that reads another unit (as a rule its own initial twin); the inner
// expression, when present, is what the twin computes.
class ReferenceExpr final : public Memberless<ComputationExpr> {
public:
    ReferenceExpr(Key, CompUnit* target, Computations::CompExprPtr inner)
        : target_(target), inner_(std::move(inner)) {}
    CompUnit* Target() const noexcept { return target_; }
    const Computations::CompExprPtr& Inner() const noexcept { return inner_; }

    Computations::CompExprPtr GetResolvent(CompUnit& unit) const override;
    Computations::CompExprPtr GetInitial(CompUnit& twin) const override;
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;
    bool IsReferenceExpr() const override { return true; }
    CompTermPtr ToLangTerm() const override;
    std::string ToString() const override;
    // The target's evaluators; the target declares and updates itself.
    CompEvaluatorPtr GetEvaluator() const override;
    CompEvaluatorPtr GetEvaluator(const CodeExpressionList& index) const override;

private:
    CompUnit* target_;
    Computations::CompExprPtr inner_;
};

// The initial form of another expression; raw only.
class InitExpr final : public PrecompiledExpr {
public:
    InitExpr(Key, Computations::CompExprPtr expr) : expr_(std::move(expr)) {}
    const Computations::CompExprPtr& Expr() const noexcept { return expr_; }
    Computations::CompExprPtr GetResolvent(CompUnit& unit) const override;
    Computations::CompExprPtr GetInitial(CompUnit& twin) const override;
    CompTermPtr ToLangTerm() const override;
    std::string ToString() const override;

private:
    Computations::CompExprPtr expr_;
};

// A unit whose value is a result of the model.
class ResultExpr final : public ComputationExpr {
public:
    ResultExpr(Key, CompUnit* unit, CompTermPtr term, Computations::CompSpace* resultSpace)
        : unit_(unit), term_(std::move(term)), resultSpace_(resultSpace) {}
    CompUnit* Unit() const noexcept { return unit_; }
    const CompTermPtr& Term() const noexcept { return term_; }
    Computations::CompSpace* ResultSpace() const noexcept { return resultSpace_; }

    Computations::CompExprPtr GetResolvent(CompUnit& unit) const override;
    Computations::CompExprPtr GetInitial(CompUnit& twin) const override;
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;
    CompTermPtr ToLangTerm() const override;
    std::string ToString() const override;
    // The term's evaluators; the result field and its statements only with
    // a result space.
    CompEvaluatorPtr GetEvaluator() const override;
    CompEvaluatorPtr GetEvaluator(const CodeExpressionList& index) const override;
    void AddDeclaratorTo(CodeTypeMemberList& members, int method) const override;
    void AddInitiatorTo(CodeStatementList& statements, int method) const override;
    void AddIteratorTo(CodeStatementList& statements, int method, int phase) const override;
    void AddCorrectorTo(CodeStatementList& statements, int method) const override;
    void AddValidatorTo(CodeStatementList& statements, int method) const override;

private:
    CompUnit* unit_;
    CompTermPtr term_;
    Computations::CompSpace* resultSpace_;
};

// The modelling time, and the index and count of the run in its series.
class TimeExpr final : public ComputationExpr {
public:
    TimeExpr(Key, CompUnit* unit) : unit_(unit) {}
    CompUnit* Unit() const noexcept { return unit_; }
    Computations::CompExprPtr GetResolvent(CompUnit& unit) const override;
    Computations::CompExprPtr GetInitial(CompUnit& twin) const override;
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;
    CompTermPtr ToLangTerm() const override;
    std::string ToString() const override { return "time"; }
    // The field "var" N: the start time at the initialisation, the current
    // time in every phase.
    CompEvaluatorPtr GetEvaluator() const override;
    CompEvaluatorPtr GetEvaluator(const CodeExpressionList& index) const override;
    void AddDeclaratorTo(CodeTypeMemberList& members, int method) const override;
    void AddInitiatorTo(CodeStatementList& statements, int method) const override;
    void AddIteratorTo(CodeStatementList& statements, int method, int phase) const override;
    void AddCorrectorTo(CodeStatementList&, int) const override {}
    void AddValidatorTo(CodeStatementList&, int) const override {}

private:
    CompUnit* unit_;
};

class RunIndexExpr final : public Memberless<ComputationExpr> {
public:
    RunIndexExpr(Key, CompUnit* unit) : unit_(unit) {}
    Computations::CompExprPtr GetResolvent(CompUnit& unit) const override;
    Computations::CompExprPtr GetInitial(CompUnit& twin) const override;
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;
    CompTermPtr ToLangTerm() const override;
    std::string ToString() const override { return "runIndex"; }
    // Read from the run argument of the generated method; no member.
    CompEvaluatorPtr GetEvaluator() const override;
    CompEvaluatorPtr GetEvaluator(const CodeExpressionList& index) const override;

private:
    CompUnit* unit_;
};

class RunCountExpr final : public Memberless<ComputationExpr> {
public:
    RunCountExpr(Key, CompUnit* unit) : unit_(unit) {}
    Computations::CompExprPtr GetResolvent(CompUnit& unit) const override;
    Computations::CompExprPtr GetInitial(CompUnit& twin) const override;
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;
    CompTermPtr ToLangTerm() const override;
    std::string ToString() const override { return "runCount"; }
    // Read from the run argument of the generated method; no member.
    CompEvaluatorPtr GetEvaluator() const override;
    CompEvaluatorPtr GetEvaluator(const CodeExpressionList& index) const override;

private:
    CompUnit* unit_;
};

// ---- the language's errors ------------------------------------------------------

// An invalid combination found in a term or an expression; keeps the text
// of the offending object (units keep theirs in InvalidUnitException).
class InvalidTermException : public Base::InvalidOperationException {
public:
    InvalidTermException(std::string termText, const std::string& message)
        : Base::InvalidOperationException(message), termText_(std::move(termText)) {}
    const std::string& TermText() const noexcept { return termText_; }

private:
    std::string termText_;
};

class InvalidExprException : public Base::InvalidOperationException {
public:
    InvalidExprException(std::string exprText, const std::string& message)
        : Base::InvalidOperationException(message), exprText_(std::move(exprText)) {}
    const std::string& ExprText() const noexcept { return exprText_; }

private:
    std::string exprText_;
};

// ---- the graph's seams ------------------------------------------------------------

// The language's expression of a graph-level expression, or null.
CompExprPtr AsExpr(const Computations::CompExprPtr& expr);

// The translation of a unit: "Unit " + unit + " has no expression." without a
// resolved expression; an initial twin gives the initial value of its own
// expression's translation, or of its owner's translation when its
// expression does not translate its initial form itself.
TranslationSim GetUnitTranslation(CompUnit& unit, const TranslationLookup& map);

// The expressions that the graph makes itself.
class ExprFactory final : public Computations::CompExprFactory {
public:
    Computations::CompExprPtr MakeInitExpr(const Computations::CompExprPtr& raw) const override;
    Computations::CompExprPtr MakeTermExpr(const Computations::CompTermPtr& term,
                                           bool direct) const override;
    Computations::CompExprPtr MakeTransactAttributeExpr(std::string_view path,
                                                        bool that) const override;
    Computations::CompExprPtr MakeBuiltInExpr(std::string_view name) const override;
};

}  // namespace Corvanta::Lang::Exprs
