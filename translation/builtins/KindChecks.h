#pragma once
// The kind checks of the built-in functions: each takes one translation,
// accepts its own case (the numeric checks also the other numeric kinds,
// converted item by item) and returns its payload; any other case is a
// TranslationException with the check's message.  Also the scalar
// conversions as named functors, the truncating CastToInt and the numeric
// lifts MapDouble and Lift2Double.
#include <cstdint>

#include "translation/computations/CompOf.h"
#include "translation/values/Translation.h"

namespace Corvanta::Lang::Translations::TranslationModule {

// The scalar conversions.
struct BooleanOfInt {
    bool operator()(std::int32_t x) const noexcept { return x != 0; }
};
struct BooleanOfDouble {
    bool operator()(double x) const noexcept { return x != 0.0; }  // NaN gives true
};
struct IntOfBoolean {
    std::int32_t operator()(bool x) const noexcept { return x ? 1 : 0; }
};
// Rounding half to even; outside [-2147483648.5, 2147483647.5) and NaN the
// overflow error "Value was either too large or too small for an Int32.".
struct IntOfDouble {
    std::int32_t operator()(double x) const;
};
struct DoubleOfBoolean {
    double operator()(bool x) const noexcept { return x ? 1.0 : 0.0; }
};
struct DoubleOfInt {
    double operator()(std::int32_t x) const noexcept { return static_cast<double>(x); }
};
// Toward zero, saturating; NaN gives 0.
struct TruncateToInt {
    std::int32_t operator()(double x) const noexcept;
};

TranslationComp ToUnit(const Translation& t);
TranslationComp ToBoolean(const Translation& t);
TranslationComp ToString(const Translation& t);
TranslationComp ToInt(const Translation& t);
TranslationComp ToDouble(const Translation& t);
TranslationComp ToIntSamplingStats(const Translation& t);
TranslationComp ToDoubleSamplingStats(const Translation& t);
TranslationComp ToIntTimingStats(const Translation& t);
TranslationComp ToDoubleTimingStats(const Translation& t);
const LookupTranslation& ToLookup(const Translation& t);
const EnumTranslation& ToEnum(const Translation& t);
const BlockTranslation& ToBlock(const Translation& t);
const BlockChainTranslation& ToBlockChain(const Translation& t);
// A plain block chain becomes a constant computation of the same chains.
BlockChainDelayedTranslation ToBlockChainDelayed(const Translation& t);
const GeneratorBlockTranslation& ToGeneratorBlock(const Translation& t);
const StreamTranslation& ToStream(const Translation& t);
const SignalTranslation& ToSignal(const Translation& t);
const ActionTranslation& ToAction(const Translation& t);
const EntityTranslation& ToEntity(const Translation& t);
// Int unchanged, booleans 1 and 0, doubles truncated; "Expected to see a
// numeric operand.".
TranslationComp CastToInt(const Translation& t);

namespace Detail {
// The double computation of a numeric translation; the message otherwise.
TranslationComp NumericAsDouble(const Translation& t, const char* message);
}  // namespace Detail

// f(double) -> double over a numeric operand; "Expected a numeric operand.".
template <class F>
Translation MapDouble(F f, const Translation& t) {
    const TranslationComp x = Detail::NumericAsDouble(t, "Expected a numeric operand.");
    return Translation::NewDoubleTranslation(TranslationCompModule::map<double, double>(std::move(f), x));
}

// f(double, double) -> double over two numeric operands, the first checked
// first; "Expected numeric operands.".
template <class F>
Translation Lift2Double(F f, const Translation& a, const Translation& b) {
    const TranslationComp x = Detail::NumericAsDouble(a, "Expected numeric operands.");
    const TranslationComp y = Detail::NumericAsDouble(b, "Expected numeric operands.");
    return Translation::NewDoubleTranslation(TranslationCompModule::lift2<double, double, double>(std::move(f), x, y));
}

}  // namespace Corvanta::Lang::Translations::TranslationModule
