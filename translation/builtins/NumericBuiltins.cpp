/*
 * Arithmetic runs in one of two families, int or double, each with its own small functors that are
 * folded, mapped or lifted over computations. Aggregate and Arithmetic choose the family from the
 * operand kinds: any double operand of an operator moves the work to doubles, and booleans count
 * as the integers 1 and 0. Div and Mean always work in doubles, while Truncate and Round compute
 * in doubles and end in an int. The option versions at the end are stamped out by macros from the
 * name lists in the header, and each lifts the function over translations.
 */
#include "translation/builtins/NumericBuiltins.h"

#include <cmath>
#include <limits>

#include "basis/base/Convert.h"
#include "translation/builtins/ArrayBuiltins.h"
#include "translation/builtins/KindChecks.h"
#include "translation/builtins/TranslationOptionModule.h"
#include "translation/computations/CompOf.h"
#include "translation/values/TranslationException.h"

namespace Corvanta::Lang::Translations {

namespace TranslationModule {

namespace {

namespace TC = TranslationCompModule;
namespace CB = Corvanta::Base;
using Tags = Translation::Tags;

// The integer and double operations.  The double minimum and maximum are
// those of IEEE 754-2019: NaN when either is NaN, -0.0 below +0.0.
struct IntMin {
    // On a tie a is returned, which cannot be told from b for integers.
    std::int32_t operator()(std::int32_t a, std::int32_t b) const noexcept { return b < a ? b : a; }
};
struct IntMax {
    std::int32_t operator()(std::int32_t a, std::int32_t b) const noexcept { return b > a ? b : a; }
};
// Overflow wraps around: 2147483647 plus 1 gives -2147483648.
struct IntAdd {
    std::int32_t operator()(std::int32_t a, std::int32_t b) const noexcept { return CB::WrapAdd(a, b); }
};
struct IntSub {
    std::int32_t operator()(std::int32_t a, std::int32_t b) const noexcept { return CB::WrapSub(a, b); }
};
// Only the low 32 bits of the product are kept, so 65536 times 65536 gives 0.
struct IntMul {
    std::int32_t operator()(std::int32_t a, std::int32_t b) const noexcept { return CB::WrapMul(a, b); }
};
// Truncated toward zero, the sign of a; a zero divisor is the
// division-by-zero error; INT_MIN by -1 gives 0.
struct IntRem {
    std::int32_t operator()(std::int32_t a, std::int32_t b) const { return CB::CheckedRem(a, b); }
};
// The smallest integer, -2147483648, has no positive counterpart and wraps back to itself.
struct IntNeg {
    std::int32_t operator()(std::int32_t a) const noexcept { return CB::WrapNeg(a); }
};
struct DoubleMin {
    double operator()(double a, double b) const noexcept {
        // The test comes first because every ordered comparison with NaN is false, so without it
        // the result would depend on the order of the operands.
        if (std::isnan(a) || std::isnan(b)) return std::numeric_limits<double>::quiet_NaN();
        if (a < b) return a;
        if (b < a) return b;
        // Reached only when the operands compare equal, which matters just for zeros: with a =
        // +0.0 and b = -0.0 the sign bit of a is clear, so b, the negative zero, is returned.
        return std::signbit(a) ? a : b;
    }
};
struct DoubleMax {
    double operator()(double a, double b) const noexcept {
        if (std::isnan(a) || std::isnan(b)) return std::numeric_limits<double>::quiet_NaN();
        if (a > b) return a;
        if (b > a) return b;
        // The mirror of the minimum: with a = -0.0 and b = +0.0 the sign bit of a is set, so b is
        // returned.
        return std::signbit(a) ? b : a;
    }
};
struct DoubleAdd {
    double operator()(double a, double b) const noexcept { return a + b; }
};
struct DoubleSub {
    double operator()(double a, double b) const noexcept { return a - b; }
};
struct DoubleMul {
    double operator()(double a, double b) const noexcept { return a * b; }
};
// A zero divisor is no error here: 1.0 by 0.0 gives infinity and 0.0 by 0.0 gives NaN.
struct DoubleDiv {
    double operator()(double a, double b) const noexcept { return a / b; }
};
// The result takes the sign of a, as in the int version, so -7.5 by 2.0 gives -1.5. A zero divisor
// gives NaN, where the int version raises an error.
struct DoubleRem {
    double operator()(double a, double b) const noexcept { return std::fmod(a, b); }
};
struct DoubleNeg {
    double operator()(double a) const noexcept { return -a; }
};
// Carries the fixed divisor of Mean, so that the division can be mapped as a function of the sum
// alone.
struct DivideBy {
    double n;
    double operator()(double s) const noexcept { return s / n; }
};

// Defines a functor type named after the function with Fn appended. The option macros at the end
// of the file paste the same suffix, so each name in the header's unary list needs an entry here.
#define CORVANTA_MATH1(Name, f)                                   \
    struct Name##Fn {                                             \
        double operator()(double x) const noexcept { return f; }  \
    };
// Trunc and RoundEven are not in the header's list; they serve Truncate and Round below.
CORVANTA_MATH1(Abs, std::fabs(x))
CORVANTA_MATH1(Acos, std::acos(x))
CORVANTA_MATH1(Asin, std::asin(x))
CORVANTA_MATH1(Atan, std::atan(x))
CORVANTA_MATH1(Exp, std::exp(x))
CORVANTA_MATH1(Log, std::log(x))
CORVANTA_MATH1(Sqrt, std::sqrt(x))
CORVANTA_MATH1(Cos, std::cos(x))
CORVANTA_MATH1(Cosh, std::cosh(x))
CORVANTA_MATH1(Sin, std::sin(x))
CORVANTA_MATH1(Sinh, std::sinh(x))
CORVANTA_MATH1(Tan, std::tan(x))
CORVANTA_MATH1(Tanh, std::tanh(x))
CORVANTA_MATH1(Trunc, std::trunc(x))
CORVANTA_MATH1(RoundEven, CB::RoundHalfEven(x))
#undef CORVANTA_MATH1
struct Atan2Fn {
    double operator()(double y, double x) const noexcept { return std::atan2(y, x); }
};
struct PowFn {
    double operator()(double a, double b) const noexcept { return std::pow(a, b); }
};

// Booleans belong to the numeric kinds throughout the arithmetic.
bool IsNumeric(const Translation& t) {
    return t.IsBooleanTranslation() || t.IsIntTranslation() || t.IsDoubleTranslation();
}

Translation DoubleConstant(double x) {
    return Translation::NewDoubleTranslation(TranslationComp::OfItem<CompKind::Const, double>(x));
}

// The seed must be the neutral element of its operation, because it takes part in the result: Sum
// over 2 and 3 runs 0 + 2 = 2, then 2 + 3 = 5. A single argument is folded over its own items,
// while several arguments are combined with each other, item by item.
template <class IntOp, class DoubleOp>
Translation Aggregate(const std::vector<Translation>& args, std::int32_t intSeed, double doubleSeed) {
    // With no operands there is no kind to go by, so the answer is the double seed: Sum gives 0.0
    // and Prod gives 1.0.
    if (args.empty()) return DoubleConstant(doubleSeed);
    if (args.size() == 1) {
        const Translation& a = args.front();
        // Booleans are converted by ToInt before the fold, so summing an array of booleans counts
        // the true ones.
        if (a.IsBooleanTranslation() || a.IsIntTranslation())
            return Translation::NewIntTranslation(TC::fold<std::int32_t, std::int32_t>(IntOp{}, intSeed, ToInt(a)));
        if (a.IsDoubleTranslation())
            return Translation::NewDoubleTranslation(TC::fold<double, double>(DoubleOp{}, doubleSeed, a.Comp()));
        ThrowTranslation("Expected a numeric value or array.");
    }
    Translation r = args.front();
    // Sift runs over all the arguments to find their common kind. Only the kind of r is used
    // below; the values are taken from args again.
    for (std::size_t i = 1; i < args.size(); ++i) r = Sift(r, args[i], false);
    if (r.IsBooleanTranslation() || r.IsIntTranslation()) {
        TranslationComp acc = TranslationComp::OfItem<CompKind::Const, std::int32_t>(intSeed);
        // Each argument is converted on its own, so a boolean among integers enters as 1 or 0. The
        // accumulator stays on the left, which fixes the order as first to last.
        for (const auto& a : args) acc = TC::lift2<std::int32_t, std::int32_t, std::int32_t>(IntOp{}, acc, ToInt(a));
        return Translation::NewIntTranslation(acc);
    }
    if (r.IsDoubleTranslation()) {
        TranslationComp acc = TranslationComp::OfItem<CompKind::Const, double>(doubleSeed);
        for (const auto& a : args) acc = TC::lift2<double, double, double>(DoubleOp{}, acc, ToDouble(a));
        return Translation::NewDoubleTranslation(acc);
    }
    ThrowTranslation("Expected numeric operands.");
}

// Two operands without a double stay in the int family, so true plus true is the integer 2, while
// 1 plus 0.5 is 1.5.
template <class IntOp, class DoubleOp>
Translation Arithmetic(const Translation& a, const Translation& b) {
    // Both kinds are checked before either is converted, so the error speaks of the pair and not
    // of one failed conversion.
    if (!IsNumeric(a) || !IsNumeric(b)) ThrowTranslation("Expected numeric operands.");
    if (a.IsDoubleTranslation() || b.IsDoubleTranslation()) {
        // Named locals make the left operand convert first; C++ leaves the evaluation order of
        // function arguments open.
        const TranslationComp x = ToDouble(a);
        const TranslationComp y = ToDouble(b);
        return Translation::NewDoubleTranslation(TC::lift2<double, double, double>(DoubleOp{}, x, y));
    }
    const TranslationComp x = ToInt(a);
    const TranslationComp y = ToInt(b);
    return Translation::NewIntTranslation(TC::lift2<std::int32_t, std::int32_t, std::int32_t>(IntOp{}, x, y));
}

}  // namespace

// The seeds are the largest int and positive infinity, which no operand can exceed, so the first
// one replaces or equals them. With no arguments the result is infinity.
Translation Min(const std::vector<Translation>& a) {
    return Aggregate<IntMin, DoubleMin>(a, std::numeric_limits<std::int32_t>::max(), std::numeric_limits<double>::infinity());
}
// The seeds mirror those of Min, so no arguments give negative infinity.
Translation Max(const std::vector<Translation>& a) {
    return Aggregate<IntMax, DoubleMax>(a, std::numeric_limits<std::int32_t>::min(), -std::numeric_limits<double>::infinity());
}
Translation Sum(const std::vector<Translation>& a) { return Aggregate<IntAdd, DoubleAdd>(a, 0, 0.0); }
Translation Prod(const std::vector<Translation>& a) { return Aggregate<IntMul, DoubleMul>(a, 1, 1.0); }

namespace {
// The sum in doubles, its operands checked as the aggregates check theirs.
TranslationComp DoubleSum(const std::vector<Translation>& args) {
    // The list must not be empty, because front() is read in either branch; Mean handles that case
    // before calling.
    if (args.size() == 1) {
        const Translation& a = args.front();
        if (!IsNumeric(a)) ThrowTranslation("Expected a numeric value or array.");
        return TC::fold<double, double>(DoubleAdd{}, 0.0, ToDouble(a));
    }
    Translation r = args.front();
    for (std::size_t i = 1; i < args.size(); ++i) r = Sift(r, args[i], false);
    if (!IsNumeric(r)) ThrowTranslation("Expected numeric operands.");
    TranslationComp acc = TranslationComp::OfItem<CompKind::Const, double>(0.0);
    for (const auto& a : args) acc = TC::lift2<double, double, double>(DoubleAdd{}, acc, ToDouble(a));
    return acc;
}
}  // namespace

Translation Mean(const std::vector<Translation>& a) {
    // DoubleSum reads the first argument, so an empty list has to leave here.
    if (a.empty()) return DoubleConstant(0.0);
    // Summed in doubles: integers summed in 32 bits would wrap before the
    // division, and mean (2147483647, 1) would not be 1073741824.
    const TranslationComp d = DoubleSum(a);
    // One argument is averaged over its own items, several over their number: mean (1, 2, 6) is
    // 9.0 / 3 = 3.0. Card is reached only after DoubleSum has refused a non-numeric argument.
    const double n = a.size() == 1 ? static_cast<double>(Card(a.front())) : static_cast<double>(a.size());
    return Translation::NewDoubleTranslation(TC::map<double, double>(DivideBy{n}, d));
}

Translation Add(const Translation& a, const Translation& b) { return Arithmetic<IntAdd, DoubleAdd>(a, b); }
Translation Sub(const Translation& a, const Translation& b) { return Arithmetic<IntSub, DoubleSub>(a, b); }
Translation Mult(const Translation& a, const Translation& b) { return Arithmetic<IntMul, DoubleMul>(a, b); }
Translation Modulo(const Translation& a, const Translation& b) { return Arithmetic<IntRem, DoubleRem>(a, b); }

// Integers are divided as doubles too, so 7 by 2 gives 3.5 and an integer zero divisor raises no
// error.
Translation Div(const Translation& a, const Translation& b) {
    if (!IsNumeric(a) || !IsNumeric(b)) ThrowTranslation("Expected numeric operands.");
    const TranslationComp x = ToDouble(a);
    const TranslationComp y = ToDouble(b);
    return Translation::NewDoubleTranslation(TC::lift2<double, double, double>(DoubleDiv{}, x, y));
}

// A boolean becomes an integer first, so the negation of true is -1.
Translation Neg(const Translation& t) {
    if (t.IsBooleanTranslation() || t.IsIntTranslation())
        return Translation::NewIntTranslation(TC::map<std::int32_t, std::int32_t>(IntNeg{}, ToInt(t)));
    if (t.IsDoubleTranslation()) return Translation::NewDoubleTranslation(TC::map<double, double>(DoubleNeg{}, t.Comp()));
    ThrowTranslation("Expected a numeric operand.");
}

// CastToInt does the narrowing, so results beyond the int range saturate and NaN becomes 0, with
// no overflow error.
Translation Truncate(const Translation& t) {
    return Translation::NewIntTranslation(CastToInt(MapDouble(TruncFn{}, t)));
}

// Rounding happens before the cast, which would otherwise drop the fraction: 3.5 becomes 4.0 and
// then 4, and 2.5 becomes 2. Values out of range saturate, unlike in ToInt.
Translation Round(const Translation& t) {
    return Translation::NewIntTranslation(CastToInt(MapDouble(RoundEvenFn{}, t)));
}

}  // namespace TranslationModule

namespace TranslationOptionModule {

// The inner call must stay qualified: inside this namespace the bare name would find the option
// function being defined. CORVANTA_DEFINE is redefined for each function shape, so each use ends
// with an undef.
#define CORVANTA_DEFINE(Name)                                                                               \
    TranslationOption Name(const std::vector<TranslationOption>& arguments) {                               \
        return LiftArray([](const std::vector<Translation>& ts) { return TranslationModule::Name(ts); }, arguments); \
    }
CORVANTA_AGGREGATES(CORVANTA_DEFINE)
#undef CORVANTA_DEFINE
#define CORVANTA_DEFINE(Name)                                                                                     \
    TranslationOption Name(const TranslationOption& a, const TranslationOption& b) {                              \
        return Lift([](const Translation& x, const Translation& y) { return TranslationModule::Name(x, y); }, a, b); \
    }
CORVANTA_OPERATORS(CORVANTA_DEFINE)
#undef CORVANTA_DEFINE
#define CORVANTA_DEFINE(Name)                                                                           \
    TranslationOption Name(const TranslationOption& a, const TranslationOption& b) {                    \
        return Lift(                                                                                    \
            [](const Translation& x, const Translation& y) {                                            \
                return TranslationModule::Lift2Double(TranslationModule::Name##Fn{}, x, y);             \
            },                                                                                          \
            a, b);                                                                                      \
    }
CORVANTA_BINARY_MATH(CORVANTA_DEFINE)
#undef CORVANTA_DEFINE
#define CORVANTA_DEFINE(Name)                                                                                \
    TranslationOption Name(const TranslationOption& t) {                                                     \
        return Lift([](const Translation& x) { return TranslationModule::MapDouble(TranslationModule::Name##Fn{}, x); }, \
                    t);                                                                                      \
    }
CORVANTA_UNARY_MATH(CORVANTA_DEFINE)
#undef CORVANTA_DEFINE

TranslationOption Neg(const TranslationOption& t) {
    return Lift([](const Translation& x) { return TranslationModule::Neg(x); }, t);
}
TranslationOption Truncate(const TranslationOption& t) {
    return Lift([](const Translation& x) { return TranslationModule::Truncate(x); }, t);
}
TranslationOption Round(const TranslationOption& t) {
    return Lift([](const Translation& x) { return TranslationModule::Round(x); }, t);
}

}  // namespace TranslationOptionModule

}  // namespace Corvanta::Lang::Translations
