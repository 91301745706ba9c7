/*
 * Builds the translations of the random distributions from one constant description per
 * distribution: a kernel over plain values and a memoised function over dynamics. A call checks
 * and converts its arguments through Prepare, combines them with the kernel or the memoised
 * function, and wraps the outcome through Result as a double or an int translation. The forms
 * differ in when the arguments are read and how long a draw lives. The exported functions are
 * macro expansions over these descriptions, and the option variants lift the finished functions
 * without logic of their own.
 */
#include "translation/builtins/RandomBuiltins.h"

#include <tuple>
#include <utility>

#include "simulation/Simulation.Zelmora/Memo.h"
#include "simulation/Simulation.Zelmora/RandomValues.h"
#include "translation/arrays/TranslationValueModule.h"
#include "translation/builtins/KindChecks.h"
#include "translation/builtins/TranslationOptionModule.h"
#include "translation/computations/TranslationCompModule.h"

namespace Corvanta::Lang::Translations {

namespace TranslationModule {

namespace {

namespace Z = Simulation::Zelmora;
namespace TC = TranslationCompModule;
namespace TV = TranslationValueModule;

// One argument: the law's type, then the form's kind, then a scalar.
template <class A, CompKind K>
KindItemT<K, A> Prepare(const Translation& t) {
    // Types other than double go to ToInt, so a law with a parameter of a third type needs a new
    // branch here.
    const TranslationComp c = [&] {
        if constexpr (std::is_same_v<A, double>)
            return ToDouble(t);
        else
            return ToInt(t);
    }();
    // The kind is converted first, because the item can be taken out under the C++ type for K and
    // A only once the computation has kind K.
    const TranslationValue v = TC::to(c, K);
    return TV::toItemAs<KindItemT<K, A>>(v);
}

// R fixes both the recorded value type and the case of the translation, and these must agree. What
// is not double becomes an int translation, which fits the laws below.
template <class R>
Translation Result(CompKind k, Item item) {
    TranslationComp c = TranslationComp::New(k, ValueTypeOf<R>::Value, TranslationValue::NewTranslationItem(std::move(item)));
    if constexpr (std::is_same_v<R, double>)
        return Translation::NewDoubleTranslation(std::move(c));
    else
        return Translation::NewIntTranslation(std::move(c));
}

// A law: its kernel parameter of plain values and its memoised dynamics.
template <class R, class... A>
struct Law {
    // Takes numbers, so it can be called only after the arguments have been read; its result must
    // still be applied to a run to draw.
    Z::Parameter<R> (*param)(A...);
    Z::Dynamics<R> (*memo)(Z::Dynamics<A>...);

    template <class... T>
    Translation Plain(const T&... args) const {
        // Braced initialisation prepares the arguments in order.
        std::tuple<Z::Dynamics<A>...> ds{Prepare<A, CompKind::Dynamics>(args)...};
        return Result<R>(CompKind::Dynamics, Item::Of(std::apply(memo, std::move(ds))));
    }

    // Reading happens in the run, not while translating. If the arguments give 2 and 5 in run r,
    // values is (2, 5) and the result is kernel(2, 5) applied to r.
    template <class... T>
    Translation Param(const T&... args) const {
        std::tuple<Z::Parameter<A>...> ps{Prepare<A, CompKind::Parameter>(args)...};
        Z::Parameter<R> draw([kernel = param, ps](const Z::Run& r) -> R {
            // Braces again fix the order, so an argument that draws takes its number from the
            // generator before the next argument does.
            auto values = std::apply([&r](const auto&... p) { return std::tuple<A...>{p(r)...}; }, ps);
            const Z::Parameter<R> k = std::apply(kernel, values);
            return k(r);
        });
        // Without Memo, two reads within one run would execute draw twice and could disagree.
        return Result<R>(CompKind::Parameter, Item::Of(Z::ParameterModule::Memo(std::move(draw))));
    }

    template <class... T>
    Translation BlockExpression(const T&... args) const {
        std::tuple<Expression<A>...> es{Prepare<A, CompKind::Expression>(args)...};
        Expression<R> e = [kernel = param, es](const MapTransact& t) {
            // es and t are copied because the eventive can run after the outer call has returned.
            // With no memo around it, two evaluations at one point draw twice.
            return EventiveOf<R>([kernel, es, t](const Z::Point& p) -> R {
                auto values = std::apply(
                    [&](const auto&... e1) { return std::tuple<A...>{e1(t)(p)...}; }, es);
                const Z::Parameter<R> k = std::apply(kernel, values);
                return k(*p.Run);
            });
        };
        return Result<R>(CompKind::Expression, Item::Of(std::move(e)));
    }
};

const Law<double, double, double> Uniform{&Z::ParameterModule::RandomUniform, &Z::DynamicsModule::MemoRandomUniform};
const Law<std::int32_t, std::int32_t, std::int32_t> UniformInt{&Z::ParameterModule::RandomUniformInt,
                                                               &Z::DynamicsModule::MemoRandomUniformInt};
const Law<double, double, double, double> TriangularLaw{&Z::ParameterModule::RandomTriangular,
                                                        &Z::DynamicsModule::MemoRandomTriangular};
const Law<double, double, double> NormalLaw{&Z::ParameterModule::RandomNormal, &Z::DynamicsModule::MemoRandomNormal};
const Law<double, double> ExponentialLaw{&Z::ParameterModule::RandomExponential,
                                         &Z::DynamicsModule::MemoRandomExponential};
const Law<double, double, std::int32_t> ErlangLaw{&Z::ParameterModule::RandomErlang, &Z::DynamicsModule::MemoRandomErlang};
const Law<std::int32_t, double> PoissonLaw{&Z::ParameterModule::RandomPoisson, &Z::DynamicsModule::MemoRandomPoisson};
const Law<std::int32_t, double, std::int32_t> BinomialLaw{&Z::ParameterModule::RandomBinomial,
                                                          &Z::DynamicsModule::MemoRandomBinomial};

}  // namespace

// Names keeps its parentheses, so LawObject.Plain Names becomes a call such as
// Uniform.Plain(minimum, maximum).
#define CORVANTA_DEFINE_LAW(Name, LawObject, Args, Names)                                 \
    Translation Name Args { return LawObject.Plain Names; }                               \
    Translation Name##Param Args { return LawObject.Param Names; }                        \
    Translation Name##BlockExpression Args { return LawObject.BlockExpression Names; }

CORVANTA_DEFINE_LAW(Random, Uniform, (const Translation& minimum, const Translation& maximum), (minimum, maximum))
CORVANTA_DEFINE_LAW(RandomInt, UniformInt, (const Translation& minimum, const Translation& maximum), (minimum, maximum))
CORVANTA_DEFINE_LAW(Triangular, TriangularLaw,
                    (const Translation& minimum, const Translation& median, const Translation& maximum),
                    (minimum, median, maximum))
CORVANTA_DEFINE_LAW(Normal, NormalLaw, (const Translation& mean, const Translation& deviation), (mean, deviation))
CORVANTA_DEFINE_LAW(Exponential, ExponentialLaw, (const Translation& mean), (mean))
CORVANTA_DEFINE_LAW(Erlang, ErlangLaw, (const Translation& beta, const Translation& m), (beta, m))
CORVANTA_DEFINE_LAW(Poisson, PoissonLaw, (const Translation& mean), (mean))
CORVANTA_DEFINE_LAW(Binomial, BinomialLaw, (const Translation& probability, const Translation& trials),
                    (probability, trials))
#undef CORVANTA_DEFINE_LAW

}  // namespace TranslationModule

namespace TranslationOptionModule {

// The qualifier is needed: the bare name would find the option function being defined.
#define CORVANTA_DEFINE_OPTION_FORM(Name, Args, Names)                                             \
    TranslationOption Name Args {                                                                  \
        return Lift([](const auto&... t) { return TranslationModule::Name(t...); }, CORVANTA_UNPAREN Names); \
    }
// Turns (minimum, maximum) into two separate arguments of Lift. It must stay defined until the
// table below has been expanded.
#define CORVANTA_UNPAREN(...) __VA_ARGS__
#define CORVANTA_DEFINE_OPTION_LAW(Name, Args, Names)    \
    CORVANTA_DEFINE_OPTION_FORM(Name, Args, Names)       \
    CORVANTA_DEFINE_OPTION_FORM(Name##Param, Args, Names) \
    CORVANTA_DEFINE_OPTION_FORM(Name##BlockExpression, Args, Names)
CORVANTA_RANDOM_OPTION_LAWS(CORVANTA_DEFINE_OPTION_LAW)
#undef CORVANTA_DEFINE_OPTION_LAW
#undef CORVANTA_DEFINE_OPTION_FORM
#undef CORVANTA_UNPAREN

}  // namespace TranslationOptionModule

}  // namespace Corvanta::Lang::Translations
