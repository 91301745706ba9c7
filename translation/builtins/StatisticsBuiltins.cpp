/*
 * Runs the statistics operations by picking the item type, int or double, from the case of the
 * statistics argument and then mapping or lifting a small functor over its computation. Property
 * reads go through one dispatcher per family, sampling or timing, so two properties differ just in
 * the reader they hand over. The adds convert the number to the item type the statistics hold, not
 * the statistics to the number. Statistics of an unexpected case end in a translation error. The
 * option-level functions at the end forward to these through Lift and hold no logic of their own.
 */
#include "translation/builtins/StatisticsBuiltins.h"

#include <cmath>

#include "simulation/Simulation.Zelmora/ComputationOperations.h"
#include "simulation/Simulation.Zelmora/DynamicsModule.h"
#include "simulation/Simulation.Zelmora/SamplingStats.h"
#include "simulation/Simulation.Zelmora/TimingStats.h"
#include "translation/arrays/TranslationValueModule.h"
#include "translation/builtins/KindChecks.h"
#include "translation/builtins/TranslationOptionModule.h"
#include "translation/computations/Applicative.h"
#include "translation/computations/CompOf.h"
#include "translation/values/TranslationException.h"

namespace Corvanta::Lang::Translations {

namespace TranslationModule {

namespace {

namespace Z = Simulation::Zelmora;
namespace TC = TranslationCompModule;
using Tags = Translation::Tags;
template <class T>
using SStats = Z::SamplingStats<T>;
template <class T>
using TStats = Z::TimingStats<T>;

// The property readers, one functor each; the item type of the result is
// the statistics' own for Minimum, Maximum and Last, int for Count, double
// otherwise.
#define CORVANTA_READER(P, R)                                    \
    struct Read##P {                                             \
        template <class S>                                       \
        auto operator()(const S& s) const { return R(s.P()); }   \
    };
// Expands to the bare call, so the reader's auto return type is deduced from the statistics method
// and the result is returned by value.
#define CORVANTA_AS_IS(x) x
CORVANTA_READER(Count, CORVANTA_AS_IS)
CORVANTA_READER(Minimum, CORVANTA_AS_IS)
CORVANTA_READER(Maximum, CORVANTA_AS_IS)
CORVANTA_READER(Last, CORVANTA_AS_IS)
CORVANTA_READER(MinimumTime, CORVANTA_AS_IS)
CORVANTA_READER(MaximumTime, CORVANTA_AS_IS)
CORVANTA_READER(StartTime, CORVANTA_AS_IS)
CORVANTA_READER(LastTime, CORVANTA_AS_IS)
CORVANTA_READER(Sum, CORVANTA_AS_IS)
CORVANTA_READER(Sum2, CORVANTA_AS_IS)
CORVANTA_READER(Mean, CORVANTA_AS_IS)
CORVANTA_READER(Mean2, CORVANTA_AS_IS)
CORVANTA_READER(Variance, CORVANTA_AS_IS)
#undef CORVANTA_READER
#undef CORVANTA_AS_IS
struct ReadDeviation {
    // Computed rather than read, hence a functor of its own outside the macro: a variance of 6.25
    // gives a deviation of 2.5. The result is double for int statistics too.
    template <class S>
    double operator()(const S& s) const { return std::sqrt(s.Variance()); }
};

template <class R>
Translation Wrap(TranslationComp c) {
    return Translation::NewValueTranslation(std::move(c));
}

// A reader through a function pointer: one instantiation of the kind
// builders per pair of types instead of one per property.
template <class S, class R>
struct PropertyFn {
    // Depends on S and R but not on the property, so Mean and Variance of the same statistics
    // share one type. Copying the functor copies just the pointer.
    R (*read)(const S&);
    R operator()(const S& s) const { return read(s); }
};

// The reader argument is unnamed because its type alone matters; it is there so that callers can
// write ReadMean{} and have F deduced.
template <class S, class F>
Translation Property(const TranslationComp& c, F) {
    using R = decltype(F{}(std::declval<const S&>()));
    // Converting the lambda to a function pointer works because it captures nothing. It therefore
    // creates a new F{} on each call, so a reader must be stateless and default constructible.
    const PropertyFn<S, R> fn{[](const S& s) -> R { return F{}(s); }};
    return Wrap<R>(TC::map<S, R>(fn, c));
}

// The case test has to come before the computation is used, since the template argument states
// which statistics type its items hold. Pairing a case with the other type would make the map read
// items as the wrong type.
template <class F>
Translation SamplingProperty(const Translation& st, F f) {
    if (st.IsIntSamplingStatsTranslation()) return Property<SStats<std::int32_t>>(st.Comp(), f);
    if (st.IsDoubleSamplingStatsTranslation()) return Property<SStats<double>>(st.Comp(), f);
    ThrowTranslation("Expected the SamplingStats instance");
}

// Sampling statistics are rejected here even for a property such as Count that both families
// offer.
template <class F>
Translation TimingProperty(const Translation& st, F f) {
    if (st.IsIntTimingStatsTranslation()) return Property<TStats<std::int32_t>>(st.Comp(), f);
    if (st.IsDoubleTimingStatsTranslation()) return Property<TStats<double>>(st.Comp(), f);
    ThrowTranslation("Expected the TimingStats instance");
}

// The value comes before the statistics to match the order in which lift2 receives the two
// computations. The statistics are taken as const and the result of Add is returned as a new
// value.
template <class T>
struct AddSample {
    SStats<T> operator()(T v, const SStats<T>& s) const { return s.Add(v); }
};
// The call is made on the second statistics with the first as its argument, the reverse of the
// order in which the parameters read.
template <class T>
struct AppendStats {
    SStats<T> operator()(const SStats<T>& first, const SStats<T>& second) const { return second.Append(first); }
};

// The curried timed add: time, then value, then the statistics.
template <class T>
Translation TimedAddOf(const TranslationComp& time, const TranslationComp& value, const TranslationComp& st) {
    using Step = TC::Applicable<TStats<T>, TStats<T>>;
    // The three computations are combined one at a time. Mapping over the time gives a computation
    // of functions that still wait for the value and the statistics. With time 2.5 and value 4,
    // the chain ends in s.Add(2.5, 4).
    const TranslationComp f = TC::map<double, TC::Applicable<T, Step>>(
        [](double t) -> TC::Applicable<T, Step> {
            // Both t and v are captured by value because the inner functions are called after the
            // outer ones have returned.
            return [t](T v) -> Step { return [t, v](const TStats<T>& s) { return s.Add(t, v); }; };
        },
        time);
    // From here on just the statistics are outstanding; the last ap supplies them.
    const TranslationComp g = TC::ap<T, Step>(f, value);
    return Translation::NewValueTranslation(TC::ap<TStats<T>, TStats<T>>(g, st));
}

}  // namespace

// The property lists come from the header, so each name in them needs a matching Read functor
// above, or the expansion fails to compile. Mean, for example, yields SamplingStatsMean, which
// passes ReadMean{}.
#define CORVANTA_DEFINE_SAMPLING(P) \
    Translation SamplingStats##P(const Translation& st) { return SamplingProperty(st, Read##P{}); }
#define CORVANTA_DEFINE_TIMING(P) \
    Translation TimingStats##P(const Translation& st) { return TimingProperty(st, Read##P{}); }
CORVANTA_SAMPLING_PROPERTIES(CORVANTA_DEFINE_SAMPLING)
CORVANTA_TIMING_PROPERTIES(CORVANTA_DEFINE_TIMING)
#undef CORVANTA_DEFINE_SAMPLING
#undef CORVANTA_DEFINE_TIMING

Translation SamplingStatsAdd(const Translation& value, const Translation& st) {
    if (st.IsIntSamplingStatsTranslation()) {
        const TranslationComp v = ToInt(value);
        return Translation::NewValueTranslation(
            TC::lift2<std::int32_t, SStats<std::int32_t>, SStats<std::int32_t>>(AddSample<std::int32_t>{}, v, st.Comp()));
    }
    if (st.IsDoubleSamplingStatsTranslation()) {
        const TranslationComp v = ToDouble(value);
        return Translation::NewValueTranslation(
            TC::lift2<double, SStats<double>, SStats<double>>(AddSample<double>{}, v, st.Comp()));
    }
    ThrowTranslation("Expected the integer number and SamplingStats instance");
}

Translation SamplingStatsAppend(const Translation& first, const Translation& second) {
    // Both operands must hold the same item type. Nothing is widened, so int statistics with
    // double statistics fall through to the error.
    if (first.IsIntSamplingStatsTranslation() && second.IsIntSamplingStatsTranslation())
        return Translation::NewValueTranslation(
            TC::lift2<SStats<std::int32_t>, SStats<std::int32_t>, SStats<std::int32_t>>(
                AppendStats<std::int32_t>{}, first.Comp(), second.Comp()));
    if (first.IsDoubleSamplingStatsTranslation() && second.IsDoubleSamplingStatsTranslation())
        return Translation::NewValueTranslation(TC::lift2<SStats<double>, SStats<double>, SStats<double>>(
            AppendStats<double>{}, first.Comp(), second.Comp()));
    ThrowTranslation("Expected the both arguments to be SamplingStats instances of the same type");
}

Translation TimingStatsAdd(const Translation& time, const Translation& value, const Translation& st) {
    if (st.IsIntTimingStatsTranslation()) {
        // The time is double for both item types. It is converted ahead of the value, so if both
        // conversions fail, the time's error is the one that surfaces.
        const TranslationComp t = ToDouble(time);
        const TranslationComp v = ToInt(value);
        return TimedAddOf<std::int32_t>(t, v, st.Comp());
    }
    if (st.IsDoubleTimingStatsTranslation()) {
        const TranslationComp t = ToDouble(time);
        const TranslationComp v = ToDouble(value);
        return TimedAddOf<double>(t, v, st.Comp());
    }
    ThrowTranslation("Expected the floating point value, integer number and TimingStats instance");
}

Translation IntTimingStatsAdd(const Translation& st, const Translation& value) {
    using S = TStats<std::int32_t>;
    const TranslationComp s = ToIntTimingStats(st);
    // Both operands are brought to the dynamics kind so that they can be read at the same
    // integration point as the modelling time.
    const TranslationValue ds = TC::toDynamics(s);
    const TranslationComp v = ToInt(value);
    const TranslationValue dv = TC::toDynamics(v);
    TranslationValue r = TranslationValueModule::lift2(
        [](const Item& a, const Item& b) {
            // The two dynamics are taken out of the items and captured by value, because the body
            // runs later, during the simulation, when the references a and b are no longer valid.
            DynamicsOf<S> d([sd = a.As<DynamicsOf<S>>(), vd = b.As<DynamicsOf<std::int32_t>>()](const Z::Point& p) {
                // Time, statistics and value are read at the same point p, which keeps the
                // sample's time and value consistent. Where the time is 3.0 and the value 7, the
                // result is stats.Add(3.0, 7).
                const double t = Z::DynamicsModule::Time()(p);
                const S stats = sd(p);
                const std::int32_t x = vd(p);
                return stats.Add(t, x);
            });
            return Item::Of(std::move(d));
        },
        ds, dv);
    // The kind and item type are stated by hand and must agree with the DynamicsOf<S> items built
    // above; change one and the other has to follow.
    return Translation::NewIntTimingStatsTranslation(
        TranslationComp::New(CompKind::Dynamics, ValueType::IntTimingStats, std::move(r)));
}

}  // namespace TranslationModule

namespace TranslationOptionModule {

// The TranslationModule qualifier is needed: unqualified, the name would find the function being
// defined here, which takes an option.
#define CORVANTA_DEFINE_SAMPLING(P)                                                                       \
    TranslationOption SamplingStats##P(const TranslationOption& st) {                                     \
        return Lift([](const Translation& x) { return TranslationModule::SamplingStats##P(x); }, st);     \
    }
#define CORVANTA_DEFINE_TIMING(P)                                                                         \
    TranslationOption TimingStats##P(const TranslationOption& st) {                                       \
        return Lift([](const Translation& x) { return TranslationModule::TimingStats##P(x); }, st);       \
    }
CORVANTA_SAMPLING_PROPERTIES(CORVANTA_DEFINE_SAMPLING)
CORVANTA_TIMING_PROPERTIES(CORVANTA_DEFINE_TIMING)
#undef CORVANTA_DEFINE_SAMPLING
#undef CORVANTA_DEFINE_TIMING

TranslationOption SamplingStatsAdd(const TranslationOption& value, const TranslationOption& st) {
    return Lift([](const Translation& v, const Translation& s) { return TranslationModule::SamplingStatsAdd(v, s); },
                value, st);
}

TranslationOption SamplingStatsAppend(const TranslationOption& first, const TranslationOption& second) {
    return Lift([](const Translation& a, const Translation& b) { return TranslationModule::SamplingStatsAppend(a, b); },
                first, second);
}

TranslationOption TimingStatsAdd(const TranslationOption& time, const TranslationOption& value,
                                 const TranslationOption& st) {
    return Lift([](const Translation& t, const Translation& v,
                   const Translation& s) { return TranslationModule::TimingStatsAdd(t, v, s); },
                time, value, st);
}

// The statistics come first here, while the other adds take them last.
TranslationOption IntTimingStatsAdd(const TranslationOption& st, const TranslationOption& value) {
    return Lift([](const Translation& s, const Translation& v) { return TranslationModule::IntTimingStatsAdd(s, v); },
                st, value);
}

}  // namespace TranslationOptionModule

}  // namespace Corvanta::Lang::Translations
