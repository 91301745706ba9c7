/*
 * Comparisons and logical connectives check and convert their operands through the kind checks,
 * then lift a scalar functor over the resulting computations and wrap the outcome as a boolean
 * translation. Equality adds a string family in front of Numeric, which picks between double and
 * int. And and Or share ShortCircuit, whose right operand is a simulation and not a finished
 * translation. The option layer below unwraps its operands and delegates to the same functions,
 * with its own rule for a missing operand of And and Or.
 */
#include "translation/builtins/Operators.h"

#include <string>

#include "simulation/Simulation.Zelmora/SimulationModule.h"
#include "translation/builtins/KindChecks.h"
#include "translation/builtins/TranslationOptionModule.h"
#include "translation/computations/CompOf.h"
#include "translation/computations/TranslationCompModule.h"

namespace Corvanta::Lang::Translations {

namespace TranslationOperators {

namespace {

namespace TC = TranslationCompModule;
namespace TM = TranslationModule;

struct Negate {
    bool operator()(bool x) const noexcept { return !x; }
};

// The comparisons; doubles by IEEE rules (a NaN is unequal to everything).
template <class T>
struct Eq {
    bool operator()(const T& a, const T& b) const { return a == b; }
};
// Written as the negation of equality, so NaN compared with itself gives true.
template <class T>
struct Ne {
    bool operator()(const T& a, const T& b) const { return !(a == b); }
};
template <class T>
struct Lt {
    bool operator()(const T& a, const T& b) const { return a < b; }
};
template <class T>
struct Gt {
    bool operator()(const T& a, const T& b) const { return a > b; }
};
// This is not the same as negating Gt: with a NaN operand both give false.
template <class T>
struct Le {
    bool operator()(const T& a, const T& b) const { return a <= b; }
};
template <class T>
struct Ge {
    bool operator()(const T& a, const T& b) const { return a >= b; }
};

Translation Boolean(TranslationComp c) {
    return Translation::NewBooleanTranslation(std::move(c));
}

// The functor is a template so that one name serves both families. Mixed operands meet in doubles,
// so 1 against 1.5 compares 1.0 with 1.5. A string operand matches neither family and fails in the
// conversion.
template <template <class> class Op>
Translation Numeric(const Translation& a, const Translation& b) {
    if (a.IsDoubleTranslation() || b.IsDoubleTranslation()) {
        const TranslationComp x = TM::ToDouble(a);
        const TranslationComp y = TM::ToDouble(b);
        return Boolean(TC::lift2<double, double, bool>(Op<double>{}, x, y));
    }
    const TranslationComp x = TM::ToInt(a);
    const TranslationComp y = TM::ToInt(b);
    return Boolean(TC::lift2<std::int32_t, std::int32_t, bool>(Op<std::int32_t>{}, x, y));
}

template <template <class> class Op>
Translation Equality(const Translation& a, const Translation& b) {
    // One string operand is enough to choose this family, and the other must then be a string too:
    // "1" against 1 is an error, not false.
    if (a.IsStringTranslation() || b.IsStringTranslation()) {
        const TranslationComp x = TM::ToString(a);
        const TranslationComp y = TM::ToString(b);
        return Boolean(TC::lift2<std::string, std::string, bool>(Op<std::string>{}, x, y));
    }
    return Numeric<Op>(a, b);
}

// The left operand is checked at once, so a wrong kind there throws before y is touched. The check
// of the right operand is mapped into its simulation and so belongs to the run of y.
SimulationOf<Translation> ShortCircuit(const Translation& t, SimulationOf<Translation> y, bool isAnd) {
    namespace Z = Simulation::Zelmora;
    const TranslationComp x = TM::ToBoolean(t);
    auto second = Z::SimulationModule::Map([](Translation u) { return TM::ToBoolean(u); }, std::move(y));
    // Only one branch of the conditional is evaluated, so second is moved from once.
    auto r = isAnd ? TC::liftAnd(x, std::move(second)) : TC::liftOr(x, std::move(second));
    return Z::SimulationModule::Map([](TranslationComp c) { return Boolean(std::move(c)); }, std::move(r));
}

}  // namespace

// Numbers are accepted through ToBoolean, so the negation of 0 is true and that of 5 is false.
Translation Not(const Translation& t) {
    return Boolean(TC::map<bool, bool>(Negate{}, TM::ToBoolean(t)));
}
SimulationOf<Translation> And(const Translation& t, SimulationOf<Translation> y) {
    return ShortCircuit(t, std::move(y), true);
}
SimulationOf<Translation> Or(const Translation& t, SimulationOf<Translation> y) {
    return ShortCircuit(t, std::move(y), false);
}
Translation Equal(const Translation& a, const Translation& b) { return Equality<Eq>(a, b); }
Translation NotEqual(const Translation& a, const Translation& b) { return Equality<Ne>(a, b); }
Translation Less(const Translation& a, const Translation& b) { return Numeric<Lt>(a, b); }
Translation Greater(const Translation& a, const Translation& b) { return Numeric<Gt>(a, b); }
Translation LessOrEqual(const Translation& a, const Translation& b) { return Numeric<Le>(a, b); }
Translation GreaterOrEqual(const Translation& a, const Translation& b) { return Numeric<Ge>(a, b); }

}  // namespace TranslationOperators

namespace TranslationOptionOperators {

namespace {

namespace TO = TranslationOptionModule;

// Built on the first call and shared afterwards; as a local static it does not depend on the
// initialization order of other files.
const Translation& FalseConstant() {
    static const Translation f = TO::Get(TO::FromBoolean(false));
    return f;
}

template <class W>
TranslationOption Binary(W w, const TranslationOption& a, const TranslationOption& b) {
    return TO::Lift(w, a, b);
}

}  // namespace

TranslationOption Not(const TranslationOption& t) {
    return TO::Lift([](const Translation& x) { return TranslationOperators::Not(x); }, t);
}

SimulationOf<TranslationOption> And(const TranslationOption& x, SimulationOf<TranslationOption> y) {
    // A missing left operand gives a missing result, and y is dropped without being used.
    if (!x.IsSomeTranslation()) return TO::NoneInRun();
    // Defaulting puts false in place of a missing right operand, so true and missing gives false.
    return TO::SomeInRun(TranslationOperators::And(x.Item(), TO::Defaulting(std::move(y), FalseConstant())));
}

SimulationOf<TranslationOption> Or(const TranslationOption& x, SimulationOf<TranslationOption> y) {
    // The left operand decides here as well: missing or true is missing, not true.
    if (!x.IsSomeTranslation()) return TO::NoneInRun();
    // With false standing in for a missing right operand, the result is the truth value of x.
    return TO::SomeInRun(TranslationOperators::Or(x.Item(), TO::Defaulting(std::move(y), FalseConstant())));
}

// The qualified call selects the comparison over translations, since the function being defined
// has the same name in this namespace.
#define CORVANTA_OPTION_COMPARISON(Name)                                                              \
    TranslationOption Name(const TranslationOption& a, const TranslationOption& b) {                  \
        return Binary([](const Translation& x, const Translation& y) { return TranslationOperators::Name(x, y); }, a, \
                      b);                                                                             \
    }
CORVANTA_OPTION_COMPARISON(Equal)
CORVANTA_OPTION_COMPARISON(NotEqual)
CORVANTA_OPTION_COMPARISON(Less)
CORVANTA_OPTION_COMPARISON(Greater)
CORVANTA_OPTION_COMPARISON(LessOrEqual)
CORVANTA_OPTION_COMPARISON(GreaterOrEqual)
#undef CORVANTA_OPTION_COMPARISON

}  // namespace TranslationOptionOperators

}  // namespace Corvanta::Lang::Translations
