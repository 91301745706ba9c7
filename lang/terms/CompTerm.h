#pragma once
// The compiled form of every construct of the language.  A term is an
// immutable node of a DAG (shared_ptr<const CompTerm>) made only through
// CompTerm::New, so that a term may hand itself out (shared_from_this).  A
// unit resolves its term into another term in which names are bound to units,
// input links are recorded and hidden units made; the resolved term gives the
// unit's signal, parameter and translation.
//
// The root adds to the graph's abstract term the operations of the language;
// two branches sit under it: PrecompiledTerm (a recipe that must be resolved
// away; its value operations fail) and ComputationTerm (computes a value).
// Exact classes are told apart by Kind().
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "lang/computations/CompExpr.h"
#include "lang/computations/CompParameter.h"
#include "lang/computations/CompSignal.h"
#include "lang/generators/Evaluators.h"
#include "translation/values/TranslationOption.h"
#include "translation/values/TranslationTypes.h"

namespace Corvanta::Lang::Computations {
class CompUnit;
}

namespace Corvanta::Lang::Terms {

using Computations::CompParameter;
using Computations::CompSignal;
using Computations::CompUnit;
using Translations::SimulationOf;
using Translations::TranslationOption;

class CompTerm;
using CompTermPtr = std::shared_ptr<const CompTerm>;
using CompTermList = std::vector<CompTermPtr>;
using TranslationSim = SimulationOf<TranslationOption>;

// The translations of units as terms and expressions read them: the
// interpreter's per-run map of memoised unit translations implements it.
class TranslationLookup {
public:
    virtual ~TranslationLookup() = default;
    // The translation computation registered for the unit; fails in the map
    // for a unit that it does not hold.
    virtual TranslationSim Find(CompUnit& unit) const = 0;
    // The array of the element unit's translations for every combination of
    // the index units' values, the first index outermost: the element is
    // translated again with each index unit bound to its current value.  A
    // map that cannot bind units refuses with NotSupportedException.
    virtual TranslationSim Arr(CompUnit& element, const std::vector<CompUnit*>& indices) const;
    // Whether the unit has an expression, and its signal, as the map knows
    // them.  The interpreter's map answers from the snapshot it took of the
    // model, so that a translation built during a run never reads a unit
    // that the model may have edited or dropped since; this default reads
    // the unit itself.
    virtual bool HasExpr(const CompUnit& unit) const;
    virtual CompSignal SignalOf(const CompUnit& unit) const;
};

// The exact class of a term.
enum class TermKind : std::int32_t {
    // core
    Init,
    Result,
    Constant,
    Iterant,
    Variable,
    PredefinedVariable,
    Time,
    RunIndex,
    RunCount,
    Instance,
    Substitute,
    Reference,
    ErrorMessage,
    Boolean,
    Integer,
    Double,
    String,
    TimeBlock,
    TransactAttribute,
    ThatAttribute,
    // operators
    NumericMono,
    NumericDi,
    Relation,
    LogicalMono,
    LogicalDi,
    InlineCondition,
    NumericPoly,
    // stocks and flows (DynamicsTerms)
    Integ,
    DelayN,
    SmoothN,
    Npv,
    Npve,
    Pipe,
    Conveyer,
    Outflow,
    Overflow,
    LeakageFlow,
    Transform,
    // arrays, vectors and ranges
    Array,
    Subscript,
    VectorProto,
    Vector,
    Range,
    RangeProperty,
    RangeProperty2,
    // lookup tables, discrete values, statistics values
    Table,
    TableFunc,
    Discrete,
    EmptyStatistics,
    SamplingStatsAdd,
    SamplingStatsAppend,
    TimingStatsAdd,
    IntegerTimingStatsAdd,
    SamplingStatsProperty,
    TimingStatsProperty,
    // random laws (RandomTerms.h), entities, signals, streams and actions
    // (EntityTerms.h)
    RandomValue,
    RandomParam,
    RandomBlock,
    RandomStream,
    CreateEntity,
    DoAction,
    EmptySignal,
    EmptyStream,
    MergeSignal,
    TakeStream,
    // process blocks (BlockTerms.h)
    Block,
    TransactBarrier,
    RequireBlockChain,
    GeneratorBlock,
    // resource statistics (ResourceStatTerms.h)
    ResourceStatistic,
    ResourceStatisticBlock,
    StorageCapacity,
    ReferenceProperty,
    ReferencePropertyBlock,
    // module instances, their properties and definitions (ModuleTerms.h)
    Construct,
    // a name in a model variable's equation (the variable graph's own term)
    EquationName,
};

class CompTerm : public Computations::CompTerm, public Generators::CompEvaluable {
protected:
    // Only CompTerm::New can make a term; the constructors take the key.
    struct Key {
        explicit Key() = default;
    };

public:
    template <class T, class... A>
    static std::shared_ptr<const T> New(A&&... args) {
        return std::make_shared<const T>(Key{}, std::forward<A>(args)...);
    }

    virtual TermKind Kind() const noexcept = 0;
    // Value equality where a class defines it (literals, names); identity
    // otherwise.
    virtual bool Equals(const CompTerm& other) const noexcept { return this == &other; }
    virtual std::size_t GetHashCode() const noexcept;

    // The resolvent for the initial value of the unit, and for the unit.
    virtual CompTermPtr GetInitial(CompUnit& unit) const = 0;
    virtual CompTermPtr GetResolvent(CompUnit& unit) const = 0;
    virtual std::optional<CompParameter> GetParameter() const = 0;
    virtual CompSignal GetSignal() const = 0;
    virtual TranslationSim GetTranslation(const TranslationLookup& map) const = 0;
    // The code evaluator of the term's value, a new object on every call; the
    // constructs whose generation is not built yet refuse with
    // NotSupportedException.
    Generators::CompEvaluatorPtr GetEvaluator() const final { return MakeEvaluator(nullptr); }
    Generators::CompEvaluatorPtr GetEvaluator(
        const Generators::CodeExpressionList& index) const final {
        return MakeEvaluator(&index);
    }

    // A new ResultTerm over this term.
    virtual CompTermPtr ToResultTerm() const;
    // The term is the numeric literal n.
    virtual bool IsNumber(std::int32_t) const noexcept { return false; }

    // Building inside the shape of this term; a scalar has no shape.
    using MapFn = std::function<CompTermPtr(const CompTermPtr&)>;
    using Lift2Fn = std::function<CompTermPtr(const CompTermPtr&, const CompTermPtr&)>;
    using Lift5Fn =
        std::function<CompTermPtr(const CompTermPtr&, const CompTermPtr&, const CompTermPtr&,
                                  const CompTermPtr&, const CompTermPtr&)>;
    virtual CompTermPtr Return(const CompTermPtr& x) const { return x; }
    virtual CompTermPtr Map(const MapFn& f) const { return f(Self()); }
    virtual CompTermPtr Lift2(const Lift2Fn& f, const CompTermPtr& b) const { return f(Self(), b); }
    virtual CompTermPtr Lift5(const Lift5Fn& f, const CompTermPtr& b, const CompTermPtr& c,
                              const CompTermPtr& d, const CompTermPtr& e) const {
        return f(Self(), b, c, d, e);
    }

    CompTermPtr Self() const {
        return std::static_pointer_cast<const CompTerm>(shared_from_this());
    }

protected:
    // The evaluator of the value, or of the element at the index (null for
    // the plain form).
    virtual Generators::CompEvaluatorPtr MakeEvaluator(
        const Generators::CodeExpressionList* index) const;

public:
    // ---- the shared terms, made once, in this order -------------------------
    static const CompTermPtr& StartTime();
    static const CompTermPtr& StopTime();
    static const CompTermPtr& TimeTerm();
    static const CompTermPtr& DTime();
    static const CompTermPtr& DTimeMin();
    static const CompTermPtr& DTimeMax();
    static const CompTermPtr& Pi();
    static const CompTermPtr& True();
    static const CompTermPtr& False();
    static const CompTermPtr& RunIndexTerm();
    static const CompTermPtr& RunCountTerm();
    static const CompTermPtr& TerminateBlock();
    static const CompTermPtr& IdentityBlock();
    static const CompTermPtr& EmptyStream();
    static const CompTermPtr& EmptySignal();
    static const CompTermPtr& EmptyIntegerSamplingStats();
    static const CompTermPtr& EmptyDoubleSamplingStats();
    static const CompTermPtr& EmptyIntegerTimingStats();
    static const CompTermPtr& EmptyDoubleTimingStats();

    // ---- builders: a new tree on every call ---------------------------------
    static CompTermList Init(const CompTermList& terms);
    static CompTermPtr Step(const CompTermPtr& height, const CompTermPtr& t0);
    static CompTermPtr Pulse(const CompTermPtr& start, const CompTermPtr& width);
    static CompTermPtr Pulse(const CompTermPtr& start, const CompTermPtr& width,
                             const CompTermPtr& interval);
    static CompTermPtr Ramp(const CompTermPtr& slope, const CompTermPtr& start,
                            const CompTermPtr& end);
    static CompTermPtr Forecast(const CompTermPtr& x, const CompTermPtr& a, const CompTermPtr& h);
    static CompTermPtr Trend(const CompTermPtr& x, const CompTermPtr& a, const CompTermPtr& r);
    static CompTermPtr SinWave(const CompTermPtr& amplitude, const CompTermPtr& period);
    static CompTermPtr CosWave(const CompTermPtr& amplitude, const CompTermPtr& period);
    static CompTermPtr SelectBlock(const CompTermPtr& c, const CompTermPtr& b1,
                                   const CompTermPtr& b2);
    static CompTermPtr RandomStream(const CompTermPtr& a, const CompTermPtr& b);
    static CompTermPtr RandomIntStream(const CompTermPtr& a, const CompTermPtr& b);
    static CompTermPtr NormalStream(const CompTermPtr& a, const CompTermPtr& b);
    static CompTermPtr ErlangStream(const CompTermPtr& a, const CompTermPtr& b);
    static CompTermPtr BinomialStream(const CompTermPtr& a, const CompTermPtr& b);
    static CompTermPtr TriangularStream(const CompTermPtr& a, const CompTermPtr& b,
                                        const CompTermPtr& c);
};

// A recipe: its value operations fail with InvalidOperationException (no
// message of its own).
class PrecompiledTerm : public CompTerm {
public:
    std::optional<CompParameter> GetParameter() const override;
    CompSignal GetSignal() const override;
    TranslationSim GetTranslation(const TranslationLookup& map) const override;

protected:
    Generators::CompEvaluatorPtr MakeEvaluator(
        const Generators::CodeExpressionList* index) const override;
};

class ComputationTerm : public CompTerm {
public:
    std::optional<CompParameter> GetParameter() const override { return std::nullopt; }
};

class NumericTerm : public ComputationTerm {};
class LogicalTerm : public ComputationTerm {};

// init (e): the value of e at the initial time; every name inside refers to
// the initial twin of its unit.
class InitTerm final : public PrecompiledTerm {
public:
    InitTerm(Key, CompTermPtr term) : term_(std::move(term)) {}
    TermKind Kind() const noexcept override { return TermKind::Init; }
    const CompTermPtr& Term() const noexcept { return term_; }
    CompTermPtr GetInitial(CompUnit& unit) const override;
    CompTermPtr GetResolvent(CompUnit& unit) const override;
    std::string ToString() const override;

private:
    CompTermPtr term_;
};

// result(e): the value of e exposed as a result of the model, held in a
// hidden unit "(value)" of a space "(result-N)".
class ResultTerm final : public PrecompiledTerm {
public:
    ResultTerm(Key, CompTermPtr term) : term_(std::move(term)) {}
    TermKind Kind() const noexcept override { return TermKind::Result; }
    const CompTermPtr& Term() const noexcept { return term_; }
    CompTermPtr GetInitial(CompUnit& unit) const override;
    CompTermPtr GetResolvent(CompUnit& unit) const override;
    std::string ToString() const override;
    // The number the next result space will get.
    static std::int64_t PeekNextNumber() noexcept;

private:
    CompTermPtr term_;
};

// The text of a term that may be absent (absent prints as nothing).
std::string TextOf(const CompTermPtr& term);
// The term of a graph-level term pointer; null when it is not one of ours.
CompTermPtr AsTerm(const Computations::CompTermPtr& term);

namespace Detail {
// Takes the next value of a process-wide construct counter.
inline std::int64_t Next(std::atomic<std::int64_t>& counter) noexcept {
    return counter.fetch_add(1, std::memory_order_relaxed);
}
}  // namespace Detail

}  // namespace Corvanta::Lang::Terms
