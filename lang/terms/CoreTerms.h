#pragma once
// The terms at the root of the language: literals, the hidden-unit terms
// (const, iterant, finite, param), names and built-in variables, references
// to units, the error term, the block form of time and the transact
// attributes.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "basis/names/NamePath.h"
#include "lang/terms/CompTerm.h"

namespace Corvanta::Lang::Terms {

// ---- literals -------------------------------------------------------------------

class BooleanTerm final : public LogicalTerm {
public:
    BooleanTerm(Key, bool value) : value_(value) {}
    TermKind Kind() const noexcept override { return TermKind::Boolean; }
    bool Value() const noexcept { return value_; }
    CompTermPtr GetInitial(CompUnit&) const override { return Self(); }
    CompTermPtr GetResolvent(CompUnit&) const override { return Self(); }
    std::optional<CompParameter> GetParameter() const override;
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;

protected:
    Generators::CompEvaluatorPtr MakeEvaluator(
        const Generators::CodeExpressionList* index) const override;

public:
    std::string ToString() const override { return value_ ? "true" : "false"; }

private:
    bool value_;
};

class IntegerTerm final : public NumericTerm {
public:
    IntegerTerm(Key, std::int32_t value) : value_(value) {}
    TermKind Kind() const noexcept override { return TermKind::Integer; }
    std::int32_t Value() const noexcept { return value_; }
    CompTermPtr GetInitial(CompUnit&) const override { return Self(); }
    CompTermPtr GetResolvent(CompUnit&) const override { return Self(); }
    std::optional<CompParameter> GetParameter() const override;
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;

protected:
    Generators::CompEvaluatorPtr MakeEvaluator(
        const Generators::CodeExpressionList* index) const override;

public:
    bool Equals(const CompTerm& other) const noexcept override;
    std::size_t GetHashCode() const noexcept override;
    bool IsNumber(std::int32_t n) const noexcept override { return value_ == n; }
    std::string ToString() const override;

private:
    std::int32_t value_;
};

class DoubleTerm final : public NumericTerm {
public:
    DoubleTerm(Key, double value) : value_(value) {}
    TermKind Kind() const noexcept override { return TermKind::Double; }
    double Value() const noexcept { return value_; }
    CompTermPtr GetInitial(CompUnit&) const override { return Self(); }
    CompTermPtr GetResolvent(CompUnit&) const override { return Self(); }
    std::optional<CompParameter> GetParameter() const override;
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;

protected:
    Generators::CompEvaluatorPtr MakeEvaluator(
        const Generators::CodeExpressionList* index) const override;

public:
    // Equal values, a NaN equal to a NaN (equality stays reflexive); the two
    // zeros are equal and hash alike.
    bool Equals(const CompTerm& other) const noexcept override;
    std::size_t GetHashCode() const noexcept override;
    bool IsNumber(std::int32_t n) const noexcept override {
        return value_ == static_cast<double>(n);
    }
    std::string ToString() const override;

private:
    double value_;
};

class StringTerm final : public ComputationTerm {
public:
    StringTerm(Key, std::string value) : value_(std::move(value)) {}
    TermKind Kind() const noexcept override { return TermKind::String; }
    const std::string& Value() const noexcept { return value_; }
    CompTermPtr GetInitial(CompUnit&) const override { return Self(); }
    CompTermPtr GetResolvent(CompUnit&) const override { return Self(); }
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;

protected:
    Generators::CompEvaluatorPtr MakeEvaluator(
        const Generators::CodeExpressionList* index) const override;

public:
    std::string ToString() const override;

private:
    std::string value_;
};

// ---- hidden-unit terms -----------------------------------------------------------

// const (e): the value of e taken once, held by a hidden unit "(const-N)".
class ConstantTerm final : public PrecompiledTerm {
public:
    ConstantTerm(Key, CompTermPtr term) : term_(std::move(term)) {}
    TermKind Kind() const noexcept override { return TermKind::Constant; }
    const CompTermPtr& Term() const noexcept { return term_; }
    CompTermPtr GetInitial(CompUnit& unit) const override { return Resolve(unit); }
    CompTermPtr GetResolvent(CompUnit& unit) const override { return Resolve(unit); }
    std::string ToString() const override { return "const (" + TextOf(term_) + ")"; }
    static std::int64_t PeekNextNumber() noexcept;

private:
    CompTermPtr Resolve(CompUnit& unit) const;
    CompTermPtr term_;
};

// iterant (e): an expression updated by the integration at every step, held
// by a hidden unit "(iterant-N)" of level 4.
class IterantTerm final : public PrecompiledTerm {
public:
    IterantTerm(Key, Computations::CompExprPtr expr) : expr_(std::move(expr)) {}
    TermKind Kind() const noexcept override { return TermKind::Iterant; }
    const Computations::CompExprPtr& Expr() const noexcept { return expr_; }
    CompTermPtr GetInitial(CompUnit& unit) const override;
    CompTermPtr GetResolvent(CompUnit& unit) const override;
    std::string ToString() const override;

    static CompTermPtr GetIterant(CompUnit& unit, const Computations::CompExprPtr& expr);
    static std::int64_t PeekNextNumber() noexcept;

private:
    Computations::CompExprPtr expr_;
};

// A value computed once at the start and then held: "(finite-N)".
struct FiniteTerm {
    static CompTermPtr GetFinite(CompUnit& unit, const Computations::CompExprPtr& expr);
    static std::int64_t PeekNextNumber() noexcept;
};

// A value fixed for the whole run: "(param-N)", its twin at level 2.
struct ParamTerm {
    static CompTermPtr GetParam(CompUnit& unit, const Computations::CompExprPtr& expr);
    static std::int64_t PeekNextNumber() noexcept;
};

// ---- names -------------------------------------------------------------------------

// A unit named in an equation: by its path when there is one, else by text.
class VariableTerm : public PrecompiledTerm {
public:
    VariableTerm(Key, Names::NamePathPtr path, std::string name)
        : path_(std::move(path)), name_(std::move(name)) {}
    TermKind Kind() const noexcept override { return TermKind::Variable; }
    const Names::NamePathPtr& Path() const noexcept { return path_; }
    const std::string& Name() const noexcept { return name_; }
    CompTermPtr GetInitial(CompUnit& unit) const override;
    CompTermPtr GetResolvent(CompUnit& unit) const override;
    // The same path object and an equal name.
    bool Equals(const CompTerm& other) const noexcept override;
    std::size_t GetHashCode() const noexcept override;
    std::string ToString() const override { return path_ ? path_->ToString() : name_; }

    // The reference term to a bound unit x of the target: a substitute in a
    // substitute space, else an instance.
    static CompTermPtr GetInstance(CompUnit& target, CompUnit& x);

protected:
    CompUnit* FindTarget(CompUnit& unit) const;
    bool Contained(CompUnit& unit) const;

private:
    Names::NamePathPtr path_;
    std::string name_;
};

// starttime, stoptime, dt, dtmin, dtmax: bound when the space holds them,
// else left unresolved.
class PredefinedVariableTerm final : public VariableTerm {
public:
    using VariableTerm::VariableTerm;
    TermKind Kind() const noexcept override { return TermKind::PredefinedVariable; }
    CompTermPtr GetInitial(CompUnit& unit) const override;
    CompTermPtr GetResolvent(CompUnit& unit) const override;
};

class TimeTerm final : public PrecompiledTerm {
public:
    explicit TimeTerm(Key) {}
    TermKind Kind() const noexcept override { return TermKind::Time; }
    CompTermPtr GetInitial(CompUnit& unit) const override;
    CompTermPtr GetResolvent(CompUnit& unit) const override;
    std::string ToString() const override { return "time"; }
};

class RunIndexTerm final : public PrecompiledTerm {
public:
    explicit RunIndexTerm(Key) {}
    TermKind Kind() const noexcept override { return TermKind::RunIndex; }
    CompTermPtr GetInitial(CompUnit& unit) const override { return Resolve(unit); }
    CompTermPtr GetResolvent(CompUnit& unit) const override { return Resolve(unit); }
    std::string ToString() const override { return "runIndex"; }
    static std::int64_t PeekNextNumber() noexcept;

private:
    CompTermPtr Resolve(CompUnit& unit) const;
};

class RunCountTerm final : public PrecompiledTerm {
public:
    explicit RunCountTerm(Key) {}
    TermKind Kind() const noexcept override { return TermKind::RunCount; }
    CompTermPtr GetInitial(CompUnit& unit) const override { return Resolve(unit); }
    CompTermPtr GetResolvent(CompUnit& unit) const override { return Resolve(unit); }
    std::string ToString() const override { return "runCount"; }
    static std::int64_t PeekNextNumber() noexcept;

private:
    CompTermPtr Resolve(CompUnit& unit) const;
};

// ---- references --------------------------------------------------------------------

// The base of the terms that read one unit of the same system.
class UnitReadTerm : public ComputationTerm {
public:
    CompUnit* Target() const noexcept { return target_; }
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;
    std::string ToString() const override;

protected:
    explicit UnitReadTerm(CompUnit* target) : target_(target) {}
    // The evaluator of the target's resolved expression, plain or for the
    // index; InvalidOperationException while the target has none.
    Generators::CompEvaluatorPtr MakeEvaluator(
        const Generators::CodeExpressionList* index) const override;
    CompUnit* target_;
};

// A name bound to a unit of the same or of another domain.
class InstanceTerm final : public UnitReadTerm {
public:
    InstanceTerm(Key, CompUnit* target) : UnitReadTerm(target) {}
    TermKind Kind() const noexcept override { return TermKind::Instance; }
    CompTermPtr GetInitial(CompUnit& unit) const override;
    CompTermPtr GetResolvent(CompUnit& unit) const override;
};

// A name bound to an index variable (a unit of a substitute space).
class SubstituteTerm final : public UnitReadTerm {
public:
    SubstituteTerm(Key, CompUnit* target) : UnitReadTerm(target) {}
    TermKind Kind() const noexcept override { return TermKind::Substitute; }
    CompTermPtr GetInitial(CompUnit& unit) const override { return Resolve(unit, true); }
    CompTermPtr GetResolvent(CompUnit& unit) const override { return Resolve(unit, false); }

private:
    CompTermPtr Resolve(CompUnit& unit, bool initial) const;
};

// What every hidden-unit term leaves behind in its reader.  The cached term
// (the target's expression as a term, for readers of another domain) is
// filled once.
class ReferenceTerm final : public UnitReadTerm {
public:
    ReferenceTerm(Key, CompUnit* target) : UnitReadTerm(target) {}
    TermKind Kind() const noexcept override { return TermKind::Reference; }
    CompTermPtr GetInitial(CompUnit& unit) const override;
    CompTermPtr GetResolvent(CompUnit& unit) const override;
    // The cached term, null until a reader of another domain resolved it.
    CompTermPtr CachedTerm() const;

private:
    // True when the reader is in another domain (the cached term is used).
    bool Check(CompUnit& unit) const;
    const CompTermPtr& Cached() const;
    mutable std::shared_ptr<const CompTerm> cached_;
};

// What a construct resolves to where it cannot be used; its signal is the
// error signal.
class ErrorMessageTerm final : public ComputationTerm {
public:
    ErrorMessageTerm(Key, std::string message) : message_(std::move(message)) {}
    TermKind Kind() const noexcept override { return TermKind::ErrorMessage; }
    const std::string& Message() const noexcept { return message_; }
    CompTermPtr GetInitial(CompUnit&) const override { return Self(); }
    CompTermPtr GetResolvent(CompUnit&) const override { return Self(); }
    CompSignal GetSignal() const override;
    // Fails with the term's own message (a TranslationException), so that the
    // user sees why the construct cannot be translated.
    TranslationSim GetTranslation(const TranslationLookup& map) const override;

protected:
    Generators::CompEvaluatorPtr MakeEvaluator(
        const Generators::CodeExpressionList* index) const override;

public:
    std::string ToString() const override { return "errorMessage(\"" + message_ + "\")"; }

private:
    std::string message_;
};

// ---- transact spaces ---------------------------------------------------------------

// time inside a transact space: the time of the transact being processed.
class TimeBlockTerm final : public ComputationTerm {
public:
    explicit TimeBlockTerm(Key) {}
    TermKind Kind() const noexcept override { return TermKind::TimeBlock; }
    CompTermPtr GetInitial(CompUnit& unit) const override;
    CompTermPtr GetResolvent(CompUnit& unit) const override;
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;

protected:
    Generators::CompEvaluatorPtr MakeEvaluator(
        const Generators::CodeExpressionList* index) const override;

public:
    std::string ToString() const override { return "time"; }
};

// "transact." name, or "that." name of the other transact of a pair.
class TransactAttributeTerm final : public ComputationTerm {
public:
    TransactAttributeTerm(Key, CompUnit* unit, std::string name, bool that)
        : unit_(unit), name_(std::move(name)), that_(that) {}
    TermKind Kind() const noexcept override {
        return that_ ? TermKind::ThatAttribute : TermKind::TransactAttribute;
    }
    CompUnit* Unit() const noexcept { return unit_; }
    const std::string& Name() const noexcept { return name_; }
    bool IsThat() const noexcept { return that_; }
    CompTermPtr GetInitial(CompUnit& unit) const override;
    CompTermPtr GetResolvent(CompUnit& unit) const override;
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;
    std::string ToString() const override { return (that_ ? "that." : "transact.") + name_; }

protected:
    Generators::CompEvaluatorPtr MakeEvaluator(
        const Generators::CodeExpressionList* index) const override;

private:
    CompUnit* unit_;
    std::string name_;
    bool that_;
};

}  // namespace Corvanta::Lang::Terms
