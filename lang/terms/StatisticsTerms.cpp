/*
 * Implements the terms for empty statistics, for adding and appending to statistics and for
 * reading their properties. Each term supports two routes to a value: GetTranslation composes
 * simulation workflows over option values, while MakeEvaluator yields an object that builds
 * generated code expressions. GetInitial and GetResolvent rebuild a term around resolved operands,
 * and GetSignal checks the operand types. Integer and double statistics are kept apart throughout.
 * Operands are identified by position and properties by a numeric code, so the tables, the
 * factories and their readers have to agree on order.
 */
#include "lang/terms/StatisticsTerms.h"

#include "basis/base/Errors.h"
#include "lang/generators/SmallGenerators.h"
#include "simulation/Simulation.Zelmora/ComputationBuilders.h"
#include "translation/builtins/StatisticsBuiltins.h"
#include "translation/builtins/TranslationOptionModule.h"

namespace Corvanta::Lang::Terms {

namespace G = Generators;
namespace SC = Generators::ScalarConvert;
namespace Types = Computations::Types;
namespace TO = Translations::TranslationOptionModule;
using Computations::CompDimension;
using CSharp::CodeTypeReference;
using E = CSharp::CodeExpression;
using G::CodeExpressionPtr;
using Types::CompType;
using Types::CompTypePtr;

namespace {

// The dimension is left undefined even for errors in this file: callers write Undefined(Error()),
// which keeps the error in the type.
CompSignal Undefined(CompTypePtr type) {
    return CompSignal(std::move(type), CompDimension::Undefined());
}

const CompTypePtr& Error() {
    return Types::InstructionType::Error();
}

// A null term gives a null type, so GetSignal can be asked about an incomplete term without
// dereferencing it. The pointer is returned by value; callers that use get() keep it in a local so
// that the type stays alive.
CompTypePtr TypeOf(const CompTermPtr& term) {
    return term ? term->GetSignal().Type : nullptr;
}

// Chooses between the indexed and the plain evaluator. Unlike TypeOf, it demands a term, since
// there is no code to build for a missing operand.
G::CompEvaluatorPtr EvaluatorOf(const CompTermPtr& term, const G::CodeExpressionList* index) {
    CORVANTA_ASSERT(term != nullptr);
    return index ? term->GetEvaluator(*index) : term->GetEvaluator();
}

// Builds a static property access: "SamplingStatsModule" with "EmptyInt32s" gives the EmptyInt32s
// property on that module's type.
CodeExpressionPtr ModuleProperty(const char* module, const char* property) {
    return E::Property(E::Type(CodeTypeReference(std::string("Simulation.Zelmora.") + module)),
                       property);
}

// Resolves the operands strictly from first to last and keeps their positions. The order can show
// in the result: resolving may add inputs to the unit and take numbers for hidden spaces, as a
// dynamics resource statistic does. Operands must not be null.
CompTermList Resolved(const CompTermList& operands, CompUnit& unit, bool initial) {
    CompTermList out;
    out.reserve(operands.size());
    for (const auto& o : operands) {
        CompTermPtr r = initial ? o->GetInitial(unit) : o->GetResolvent(unit);
        out.push_back(std::move(r));
    }
    return out;
}

// The index an evaluator was made with, kept by value.
struct HeldIndex {
    // The list is copied because the evaluator keeps it for later calls, when the caller's list
    // may be gone. The flag keeps a missing index apart from an empty list: the first leads to the
    // plain GetEvaluator(), the second to the indexed one.
    explicit HeldIndex(const G::CodeExpressionList* index) : has(index != nullptr) {
        if (index) list = *index;
    }
    // The pointer refers to the list inside this object and is valid only as long as the holder.
    const G::CodeExpressionList* Get() const { return has ? &list : nullptr; }
    bool has;
    G::CodeExpressionList list;
};

}  // namespace

// ---- empty statistics ------------------------------------------------------------------------

CompSignal EmptyStatisticsTerm::GetSignal() const {
    // The signal follows from the kind alone, as there are no operands to check.
    switch (kind_) {
        case StatisticsKind::IntegerSampling:
            return Undefined(CompType::DiscreteIntegerSamplingStats());
        case StatisticsKind::DoubleSampling:
            return Undefined(CompType::DiscreteDoubleSamplingStats());
        case StatisticsKind::IntegerTiming:
            return Undefined(CompType::DiscreteIntegerTimingStats());
        case StatisticsKind::DoubleTiming:
            return Undefined(CompType::DiscreteDoubleTimingStats());
    }
    throw Base::InvalidOperationException();
}

// A constant, so the lookup goes unused. Integer statistics are held as 32-bit items, matching the
// EmptyInt32s properties in the generated code.
TranslationSim EmptyStatisticsTerm::GetTranslation(const TranslationLookup&) const {
    namespace Z = Simulation::Zelmora;
    switch (kind_) {
        case StatisticsKind::IntegerSampling:
            return TranslationSim::From(
                TO::FromIntSamplingStats(Z::SamplingStats<std::int32_t>::Empty()));
        case StatisticsKind::DoubleSampling:
            return TranslationSim::From(
                TO::FromDoubleSamplingStats(Z::SamplingStats<double>::Empty()));
        case StatisticsKind::IntegerTiming:
            return TranslationSim::From(
                TO::FromIntTimingStats(Z::TimingStats<std::int32_t>::Empty()));
        case StatisticsKind::DoubleTiming:
            return TranslationSim::From(TO::FromDoubleTimingStats(Z::TimingStats<double>::Empty()));
    }
    throw Base::InvalidOperationException();
}

// Double statistics print with the prefix "Float", so DoubleTiming gives "FloatTimingStats.empty".
std::string EmptyStatisticsTerm::ToString() const {
    switch (kind_) {
        case StatisticsKind::IntegerSampling:
            return "IntSamplingStats.empty";
        case StatisticsKind::DoubleSampling:
            return "FloatSamplingStats.empty";
        case StatisticsKind::IntegerTiming:
            return "IntTimingStats.empty";
        case StatisticsKind::DoubleTiming:
            return "FloatTimingStats.empty";
    }
    throw Base::InvalidOperationException();
}

namespace {

// Each of the four classes implements the evaluator interface of just one kind of statistics, so
// an empty value can be used only where that kind is asked for.
class EmptyIntegerSamplingEvaluator final : public G::IntegerSamplingStatsEvaluator {
public:
    CodeExpressionPtr EvaluateIntegerSamplingStats() const override {
        return ModuleProperty("SamplingStatsModule", "EmptyInt32s");
    }
};
class EmptyDoubleSamplingEvaluator final : public G::DoubleSamplingStatsEvaluator {
public:
    CodeExpressionPtr EvaluateDoubleSamplingStats() const override {
        return ModuleProperty("SamplingStatsModule", "EmptyDoubles");
    }
};
class EmptyIntegerTimingEvaluator final : public G::IntegerTimingStatsEvaluator {
public:
    CodeExpressionPtr EvaluateIntegerTimingStats() const override {
        return ModuleProperty("TimingStatsModule", "EmptyInt32s");
    }
};
class EmptyDoubleTimingEvaluator final : public G::DoubleTimingStatsEvaluator {
public:
    CodeExpressionPtr EvaluateDoubleTimingStats() const override {
        return ModuleProperty("TimingStatsModule", "EmptyDoubles");
    }
};

}  // namespace

// The index is ignored, since an empty value is the same at every index.
G::CompEvaluatorPtr EmptyStatisticsTerm::MakeEvaluator(const G::CodeExpressionList*) const {
    switch (kind_) {
        case StatisticsKind::IntegerSampling:
            return std::make_shared<EmptyIntegerSamplingEvaluator>();
        case StatisticsKind::DoubleSampling:
            return std::make_shared<EmptyDoubleSamplingEvaluator>();
        case StatisticsKind::IntegerTiming:
            return std::make_shared<EmptyIntegerTimingEvaluator>();
        case StatisticsKind::DoubleTiming:
            return std::make_shared<EmptyDoubleTimingEvaluator>();
    }
    throw Base::InvalidOperationException();
}

// ---- adding and appending --------------------------------------------------------------------

CompTermPtr StatisticsOperationTerm::SamplingStatsAdd(CompTermPtr value, CompTermPtr statistics) {
    return New<StatisticsOperationTerm>(TermKind::SamplingStatsAdd,
                                        CompTermList{std::move(value), std::move(statistics)});
}
CompTermPtr StatisticsOperationTerm::SamplingStatsAppend(CompTermPtr first, CompTermPtr second) {
    return New<StatisticsOperationTerm>(TermKind::SamplingStatsAppend,
                                        CompTermList{std::move(first), std::move(second)});
}
// For timing additions the positions are time 0, value 1 and statistics 2, so the statistics come
// last here as well.
CompTermPtr StatisticsOperationTerm::TimingStatsAdd(CompTermPtr time, CompTermPtr value,
                                                    CompTermPtr statistics) {
    return New<StatisticsOperationTerm>(
        TermKind::TimingStatsAdd,
        CompTermList{std::move(time), std::move(value), std::move(statistics)});
}

// The kind and the operand positions survive resolution; only the operands themselves are
// replaced.
CompTermPtr StatisticsOperationTerm::GetInitial(CompUnit& unit) const {
    return New<StatisticsOperationTerm>(kind_, Resolved(operands_, unit, true));
}
CompTermPtr StatisticsOperationTerm::GetResolvent(CompUnit& unit) const {
    return New<StatisticsOperationTerm>(kind_, Resolved(operands_, unit, false));
}

CompSignal StatisticsOperationTerm::GetSignal() const {
    switch (kind_) {
        case TermKind::SamplingStatsAdd: {
            // Integer statistics demand an integer value, while double statistics take what passes
            // the scalar test. A double added to integer statistics is therefore an error and is
            // not rounded.
            const CompTypePtr v = TypeOf(operands_[0]), st = TypeOf(operands_[1]);
            if (CompType::IsIntegerSamplingStats(st.get()) && CompType::IsInteger(v.get()))
                return Undefined(CompType::DiscreteIntegerSamplingStats());
            if (CompType::IsDoubleSamplingStats(st.get()) && CompType::IsScalar(v.get()))
                return Undefined(CompType::DiscreteDoubleSamplingStats());
            return Undefined(Error());
        }
        case TermKind::SamplingStatsAppend: {
            // Both sides must hold the same item type. Integer statistics appended to double
            // statistics match neither test and give an error, with no widening.
            const CompTypePtr a = TypeOf(operands_[0]), b = TypeOf(operands_[1]);
            if (CompType::IsIntegerSamplingStats(a.get()) &&
                CompType::IsIntegerSamplingStats(b.get()))
                return Undefined(CompType::DiscreteIntegerSamplingStats());
            if (CompType::IsDoubleSamplingStats(a.get()) &&
                CompType::IsDoubleSamplingStats(b.get()))
                return Undefined(CompType::DiscreteDoubleSamplingStats());
            return Undefined(Error());
        }
        case TermKind::TimingStatsAdd: {
            const CompTypePtr t = TypeOf(operands_[0]), v = TypeOf(operands_[1]),
                              st = TypeOf(operands_[2]);
            // The time is checked first because it is needed whatever the item type; after that
            // the rules are those of the sampling addition.
            if (!CompType::IsScalar(t.get())) return Undefined(Error());
            if (CompType::IsIntegerTimingStats(st.get()) && CompType::IsInteger(v.get()))
                return Undefined(CompType::DiscreteIntegerTimingStats());
            if (CompType::IsDoubleTimingStats(st.get()) && CompType::IsScalar(v.get()))
                return Undefined(CompType::DiscreteDoubleTimingStats());
            return Undefined(Error());
        }
        default:
            throw Base::InvalidOperationException();
    }
}

// Builds the operands' workflows first, then chains them with Bind so that the operation runs on
// plain option values. The binding order is the operand order: time, value and statistics for a
// timing addition.
TranslationSim StatisticsOperationTerm::GetTranslation(const TranslationLookup& map) const {
    using Simulation::Zelmora::SimulationWorkflow::simulation;
    TranslationSim a = operands_[0]->GetTranslation(map);
    TranslationSim b = operands_[1]->GetTranslation(map);
    switch (kind_) {
        case TermKind::SamplingStatsAdd:
        case TermKind::SamplingStatsAppend: {
            const bool add = kind_ == TermKind::SamplingStatsAdd;
            // The second workflow is captured by value, since the lambda may run after this method
            // has returned. It is not moved out again inside, so the same lambda can be run more
            // than once.
            return simulation.Bind(std::move(a), [b = std::move(b), add](TranslationOption x) {
                return simulation.Bind(b, [x = std::move(x), add](TranslationOption y) {
                    return TranslationSim::From(add ? TO::SamplingStatsAdd(x, y)
                                                    : TO::SamplingStatsAppend(x, y));
                });
            });
        }
        case TermKind::TimingStatsAdd: {
            TranslationSim c = operands_[2]->GetTranslation(map);
            return simulation.Bind(
                std::move(a), [b = std::move(b), c = std::move(c)](TranslationOption t) {
                    return simulation.Bind(b, [t = std::move(t), c](TranslationOption v) {
                        // The innermost step needs all three values at once, so the time is
                        // carried through both inner lambdas and the value through the last.
                        return simulation.Bind(c, [t, v = std::move(v)](TranslationOption st) {
                            return TranslationSim::From(TO::TimingStatsAdd(t, v, st));
                        });
                    });
                });
        }
        default:
            throw Base::InvalidOperationException();
    }
}

// Prints the operands in stored order, which is also the order in which the factories receive
// them.
std::string StatisticsOperationTerm::ToString() const {
    switch (kind_) {
        case TermKind::SamplingStatsAdd:
            return "SamplingStats.add(" + TextOf(operands_[0]) + ", " + TextOf(operands_[1]) + ")";
        case TermKind::SamplingStatsAppend:
            return "SamplingStats.append(" + TextOf(operands_[0]) + ", " + TextOf(operands_[1]) +
                   ")";
        case TermKind::TimingStatsAdd:
            return "TimingStats.add(" + TextOf(operands_[0]) + ", " + TextOf(operands_[1]) + ", " +
                   TextOf(operands_[2]) + ")";
        default:
            throw Base::InvalidOperationException();
    }
}

namespace {

// The calls "Add" and "Append" on the statistics operand's expression.
class StatisticsOperationEvaluator final : public G::IntegerSamplingStatsEvaluator,
                                           public G::DoubleSamplingStatsEvaluator,
                                           public G::IntegerTimingStatsEvaluator,
                                           public G::DoubleTimingStatsEvaluator {
public:
    // Operands are kept as terms, and their evaluators are fetched anew for each request. That is
    // why the index has to be held: it is needed after the constructor has finished.
    StatisticsOperationEvaluator(TermKind kind, CompTermList operands,
                                 const G::CodeExpressionList* index)
        : kind_(kind), operands_(std::move(operands)), index_(index) {}

    // Serves both sampling operations, told apart by the kind. For an addition the call is made on
    // operand 1 with operand 0 as its argument, so add(v, s) becomes s.Add(v); for append(a, b) it
    // is a.Append(b).
    CodeExpressionPtr EvaluateIntegerSamplingStats() const override {
        if (kind_ == TermKind::SamplingStatsAdd) {
            // The evaluators stay in named locals because As works on the object behind the
            // pointer, which must live until the expression has been built. Separate statements
            // also fix the order in which the two are made.
            auto st = Operand(1);
            auto v = Operand(0);
            return E::Invoke(
                G::As<G::IntegerSamplingStatsEvaluator>(*st).EvaluateIntegerSamplingStats(), "Add",
                {G::As<G::ScalarEvaluator>(*v).EvaluateInteger()});
        }
        Require(kind_ == TermKind::SamplingStatsAppend);
        auto a = Operand(0);
        auto b = Operand(1);
        return E::Invoke(
            G::As<G::IntegerSamplingStatsEvaluator>(*a).EvaluateIntegerSamplingStats(), "Append",
            {G::As<G::IntegerSamplingStatsEvaluator>(*b).EvaluateIntegerSamplingStats()});
    }
    // As for integers, but the value is requested as a double, which lets an integer operand be
    // added to double statistics.
    CodeExpressionPtr EvaluateDoubleSamplingStats() const override {
        if (kind_ == TermKind::SamplingStatsAdd) {
            auto st = Operand(1);
            auto v = Operand(0);
            return E::Invoke(
                G::As<G::DoubleSamplingStatsEvaluator>(*st).EvaluateDoubleSamplingStats(), "Add",
                {G::As<G::ScalarEvaluator>(*v).EvaluateDouble()});
        }
        Require(kind_ == TermKind::SamplingStatsAppend);
        auto a = Operand(0);
        auto b = Operand(1);
        return E::Invoke(
            G::As<G::DoubleSamplingStatsEvaluator>(*a).EvaluateDoubleSamplingStats(), "Append",
            {G::As<G::DoubleSamplingStatsEvaluator>(*b).EvaluateDoubleSamplingStats()});
    }
    // The generated call puts the time before the value, so add(t, v, s) becomes s.Add(t, v). The
    // time is a double even though the items are integers.
    CodeExpressionPtr EvaluateIntegerTimingStats() const override {
        Require(kind_ == TermKind::TimingStatsAdd);
        auto t = Operand(0);
        auto v = Operand(1);
        auto st = Operand(2);
        return E::Invoke(G::As<G::IntegerTimingStatsEvaluator>(*st).EvaluateIntegerTimingStats(),
                         "Add",
                         {G::As<G::ScalarEvaluator>(*t).EvaluateDouble(),
                          G::As<G::ScalarEvaluator>(*v).EvaluateInteger()});
    }
    // Differs from the integer version in asking for the value as a double as well.
    CodeExpressionPtr EvaluateDoubleTimingStats() const override {
        Require(kind_ == TermKind::TimingStatsAdd);
        auto t = Operand(0);
        auto v = Operand(1);
        auto st = Operand(2);
        return E::Invoke(G::As<G::DoubleTimingStatsEvaluator>(*st).EvaluateDoubleTimingStats(),
                         "Add",
                         {G::As<G::ScalarEvaluator>(*t).EvaluateDouble(),
                          G::As<G::ScalarEvaluator>(*v).EvaluateDouble()});
    }

private:
    // Rejects a request that does not fit the kind, for example sampling statistics asked of a
    // timing addition.
    static void Require(bool condition) {
        if (!condition) throw Base::InvalidOperationException();
    }
    // The access is range checked, so an operand list that is too short throws instead of reading
    // past its end.
    G::CompEvaluatorPtr Operand(std::size_t i) const {
        return EvaluatorOf(operands_.at(i), index_.Get());
    }
    TermKind kind_;
    CompTermList operands_;
    HeldIndex index_;
};

}  // namespace

G::CompEvaluatorPtr StatisticsOperationTerm::MakeEvaluator(
    const G::CodeExpressionList* index) const {
    return std::make_shared<StatisticsOperationEvaluator>(kind_, operands_, index);
}

// ---- the integer timing statistics of the resource statistics --------------------------------

CompTermPtr IntegerTimingStatsAddTerm::GetInitial(CompUnit& unit) const {
    CompTermPtr st = statistics_->GetInitial(unit);
    CompTermPtr v = value_->GetInitial(unit);
    // StartTime() is itself resolved in the unit, by GetResolvent even though this is the initial
    // form. The three results are made in separate statements because C++ leaves the order of
    // function arguments open, while resolution can have effects on the unit.
    CompTermPtr t = CompTerm::StartTime()->GetResolvent(unit);
    return New<IntegerTimingStatsAddTerm>(std::move(st), std::move(v), std::move(t));
}

// Same steps as for the initial form, except that the time is the current one, so a step records
// the value at the moment it is computed.
CompTermPtr IntegerTimingStatsAddTerm::GetResolvent(CompUnit& unit) const {
    CompTermPtr st = statistics_->GetResolvent(unit);
    CompTermPtr v = value_->GetResolvent(unit);
    CompTermPtr t = CompTerm::TimeTerm()->GetResolvent(unit);
    return New<IntegerTimingStatsAddTerm>(std::move(st), std::move(v), std::move(t));
}

// Looser than TimingStats.add, which wants an integer: any type that passes the scalar test will
// do for the value. The result type is IntegerTimingStats() and not its discrete counterpart. The
// time takes no part in the check, so a term without one still has a signal.
CompSignal IntegerTimingStatsAddTerm::GetSignal() const {
    const CompTypePtr st = TypeOf(statistics_), v = TypeOf(value_);
    if (CompType::IsIntegerTimingStats(st.get()) && CompType::IsScalar(v.get()))
        return Undefined(CompType::IntegerTimingStats());
    return Undefined(Error());
}

// The time is not translated either: the option-layer operation gets just the statistics and the
// value. This route therefore works on the term as compiled, whereas MakeEvaluator needs a
// resolved one.
TranslationSim IntegerTimingStatsAddTerm::GetTranslation(const TranslationLookup& map) const {
    using Simulation::Zelmora::SimulationWorkflow::simulation;
    TranslationSim st = statistics_->GetTranslation(map);
    TranslationSim v = value_->GetTranslation(map);
    return simulation.Bind(std::move(st), [v = std::move(v)](TranslationOption s) {
        return simulation.Bind(v, [s = std::move(s)](TranslationOption x) {
            return TranslationSim::From(TO::IntTimingStatsAdd(s, x));
        });
    });
}

std::string IntegerTimingStatsAddTerm::ToString() const {
    return "IntTimingStats.add(" + TextOf(statistics_) + ", " + TextOf(value_) + ")";
}

namespace {

class IntegerTimingStatsAddEvaluator final : public G::IntegerTimingStatsEvaluator {
public:
    // The casts are done once here, so the operands' interfaces are settled before any code is
    // asked for. The value is accepted as a scalar, in line with GetSignal.
    IntegerTimingStatsAddEvaluator(const G::CompEvaluatorPtr& statistics,
                                   const G::CompEvaluatorPtr& value,
                                   const G::CompEvaluatorPtr& time)
        : statistics_(G::Cast<G::IntegerTimingStatsEvaluator>(statistics)),
          value_(G::Cast<G::ScalarEvaluator>(value)),
          time_(G::Cast<G::ScalarEvaluator>(time)) {}
    CodeExpressionPtr EvaluateIntegerTimingStats() const override {
        return G::IntegerTimingStatsAddGenerator::EvaluateIntegerTimingStats(*statistics_, *value_,
                                                                             *time_);
    }

private:
    std::shared_ptr<const G::IntegerTimingStatsEvaluator> statistics_;
    std::shared_ptr<const G::ScalarEvaluator> value_, time_;
};

}  // namespace

G::CompEvaluatorPtr IntegerTimingStatsAddTerm::MakeEvaluator(
    const G::CodeExpressionList* index) const {
    // The time is supplied by resolution; the term as compiled has none.
    if (!time_) throw Base::InvalidOperationException();
    // All three evaluators are made at once with the same index, so unlike the operation evaluator
    // this one has no need to keep the index.
    return std::make_shared<IntegerTimingStatsAddEvaluator>(
        EvaluatorOf(statistics_, index), EvaluatorOf(value_, index), EvaluatorOf(time_, index));
}

// ---- properties ------------------------------------------------------------------------------

namespace {

// One row per property, found by its position in the table for sampling or timing statistics.
struct Property {
    const char* text;       // after "SamplingStats." or "TimingStats."
    const char* generated;  // the property of the generated statistics
    bool keepsItemType;     // an integer for integer statistics
};

// The position is the property's code, and the two tables number differently: code 3 is "mean" for
// sampling but "last" for timing. Only "count" at 0 has to agree in both, because GetType tests
// for code 0. Reordering rows changes the meaning of codes already in use.
constexpr Property samplingProperties[] = {
    {"count", "Count", false},         {"min", "Minimum", true},  {"max", "Maximum", true},
    {"mean", "Mean", false},           {"mean2", "Mean2", false}, {"variance", "Variance", false},
    {"deviation", "Deviation", false},
};
constexpr Property timingProperties[] = {
    {"count", "Count", false},
    {"min", "Minimum", true},
    {"max", "Maximum", true},
    {"last", "Last", true},
    {"minTime", "MinimumTime", false},
    {"maxTime", "MaximumTime", false},
    {"startTime", "StartTime", false},
    {"lastTime", "LastTime", false},
    {"sum", "Sum", false},
    {"sum2", "Sum2", false},
    {"mean", "Mean", false},
    {"mean2", "Mean2", false},
    {"variance", "Variance", false},
    {"deviation", "Deviation", false},
};

// The single range check for property codes. Code 7 is "lastTime" for timing but is out of range
// for sampling, which ends at 6. The counts are written out, so they have to follow any change to
// the tables.
const Property& PropertyOf(bool timing, std::int32_t code) {
    const std::int32_t count = timing ? 14 : 7;
    if (code < 0 || code >= count) throw Base::InvalidOperationException();
    return timing ? timingProperties[code] : samplingProperties[code];
}

using PropertyFn = TranslationOption (*)(const TranslationOption&);

PropertyFn TranslationOf(bool timing, std::int32_t code) {
// Each macro turns a property name from the shared list into the address of the matching function,
// followed by a comma. The lists must run in the same order as the tables above, since one code
// indexes both.
#define CORVANTA_SAMPLING(P) TO::SamplingStats##P,
#define CORVANTA_TIMING(P) TO::TimingStats##P,
    static const PropertyFn sampling[] = {CORVANTA_SAMPLING_PROPERTIES(CORVANTA_SAMPLING)};
    static const PropertyFn timingFns[] = {CORVANTA_TIMING_PROPERTIES(CORVANTA_TIMING)};
#undef CORVANTA_SAMPLING
#undef CORVANTA_TIMING
    // Called only for its range check; the row it returns is dropped. Without the call a bad code
    // would read outside the function arrays.
    PropertyOf(timing, code);
    return timing ? timingFns[code] : sampling[code];
}

}  // namespace

// Only the operand changes; the timing flag and the code identify the property and are carried
// over.
CompTermPtr StatisticsPropertyTerm::GetInitial(CompUnit& unit) const {
    return New<StatisticsPropertyTerm>(timing_, operand_->GetInitial(unit), code_);
}

CompTermPtr StatisticsPropertyTerm::GetResolvent(CompUnit& unit) const {
    return New<StatisticsPropertyTerm>(timing_, operand_->GetResolvent(unit), code_);
}

// Works out the property's type from the type of the statistics. The operand is tested first, so a
// wrong operand gives the error type before the code is looked at.
CompTypePtr StatisticsPropertyTerm::GetType(const CompTypePtr& type) const {
    const CompType* t = type.get();
    const bool integer =
        timing_ ? CompType::IsIntegerTimingStats(t) : CompType::IsIntegerSamplingStats(t);
    const bool real =
        timing_ ? CompType::IsDoubleTimingStats(t) : CompType::IsDoubleSamplingStats(t);
    if (!integer && !real) return Error();
    const Property& p = PropertyOf(timing_, code_);
    // The count is an integer for both item types, hence the separate test for code 0. Otherwise
    // "min" of integer statistics is an integer, "min" of double statistics a double, and "mean" a
    // double in either case.
    const bool isInteger = code_ == 0 || (p.keepsItemType && integer);
    return isInteger ? CompType::DiscreteInteger() : CompType::DiscreteDouble();
}

CompSignal StatisticsPropertyTerm::GetSignal() const {
    return Undefined(GetType(TypeOf(operand_)));
}

TranslationSim StatisticsPropertyTerm::GetTranslation(const TranslationLookup& map) const {
    using Simulation::Zelmora::SimulationWorkflow::simulation;
    // Looked up outside the lambda, so a bad code throws while the workflow is being built and not
    // when it runs. The lambda then holds a plain function pointer and does not refer to the term.
    const PropertyFn fn = TranslationOf(timing_, code_);
    return simulation.Bind(operand_->GetTranslation(map),
                           [fn](TranslationOption st) { return TranslationSim::From(fn(st)); });
}

std::string StatisticsPropertyTerm::ToString() const {
    return std::string(timing_ ? "TimingStats." : "SamplingStats.") +
           PropertyOf(timing_, code_).text + "(" + TextOf(operand_) + ")";
}

namespace {

// The property of the operand's statistics, converted to the kind asked.
class StatisticsPropertyEvaluator final : public G::ScalarEvaluator {
public:
    // Takes the term and the index and not a finished evaluator, because the interface to ask for
    // depends on the operand's type, which EvaluateArg finds out.
    StatisticsPropertyEvaluator(bool timing, CompTermPtr operand, std::int32_t code,
                                const G::CodeExpressionList* index)
        : timing_(timing), operand_(std::move(operand)), code_(code), index_(index) {}

    // The property is read in its own type and then converted, so a count asked for as a double is
    // wrapped in a conversion.
    CodeExpressionPtr EvaluateDouble() const override { return SC::ToDouble(EvaluateProperty()); }
    CodeExpressionPtr EvaluateInteger() const override { return SC::ToInteger(EvaluateProperty()); }
    CodeExpressionPtr EvaluateBoolean() const override { return SC::ToBoolean(EvaluateProperty()); }

private:
    // Picks the one interface that fits both the timing flag and the operand's item type.
    // Statistics of the other family, such as timing statistics under a sampling property, match
    // no test and throw.
    CodeExpressionPtr EvaluateArg() const {
        const CompTypePtr type = TypeOf(operand_);
        const CompType* t = type.get();
        const auto e = EvaluatorOf(operand_, index_.Get());
        if (!timing_ && CompType::IsIntegerSamplingStats(t))
            return G::As<G::IntegerSamplingStatsEvaluator>(*e).EvaluateIntegerSamplingStats();
        if (!timing_ && CompType::IsDoubleSamplingStats(t))
            return G::As<G::DoubleSamplingStatsEvaluator>(*e).EvaluateDoubleSamplingStats();
        if (timing_ && CompType::IsIntegerTimingStats(t))
            return G::As<G::IntegerTimingStatsEvaluator>(*e).EvaluateIntegerTimingStats();
        if (timing_ && CompType::IsDoubleTimingStats(t))
            return G::As<G::DoubleTimingStatsEvaluator>(*e).EvaluateDoubleTimingStats();
        throw Base::InvalidOperationException();
    }
    // Uses the generated name from the table, not the text form: "min" is read as the Minimum
    // property of the statistics expression.
    CodeExpressionPtr EvaluateProperty() const {
        return E::Property(EvaluateArg(), PropertyOf(timing_, code_).generated);
    }
    bool timing_;
    CompTermPtr operand_;
    std::int32_t code_;
    HeldIndex index_;
};

}  // namespace

// Nothing is checked at this stage; a wrong operand type or code comes to light when an expression
// is requested.
G::CompEvaluatorPtr StatisticsPropertyTerm::MakeEvaluator(
    const G::CodeExpressionList* index) const {
    return std::make_shared<StatisticsPropertyEvaluator>(timing_, operand_, code_, index);
}

}  // namespace Corvanta::Lang::Terms
