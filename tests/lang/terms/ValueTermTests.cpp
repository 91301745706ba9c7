// The operators and value constructs as terms: their typing by reduction,
// the C# of the operators, the time builders, lookup tables and the
// statistics values.
#include <gtest/gtest.h>

#include "basis/base/Errors.h"
#include "lang/computations/types/DerivedTypes.h"
#include "lang/csharp/CSharpCodePrinter.h"
#include "lang/terms/CoreTerms.h"
#include "lang/terms/LookupTerms.h"
#include "lang/terms/OperatorTerms.h"
#include "lang/terms/StatisticsTerms.h"
#include "tests/lang/terms/TermTestSupport.h"

namespace Corvanta::Lang::Terms::Testing {
namespace {

namespace G = Generators;
namespace T = Computations::Types;
using T::CompType;

// Checks operators, time builders, lookup tables and statistics by the type a term reports and by
// the C# it generates. Terms come from compiled text or from the operator factories, whose leaves
// are literals or operands of a chosen type. For typing, the signal's type is compared with the
// expected one. For code, the term's evaluator is asked for a double, integer, boolean or
// statistics expression, which is then printed. The operands reveal in which kind an operator read
// them, so an expected string checks the conversions as well as the operator.
std::string Print(const G::CodeExpressionPtr& e) {
    return CSharp::CSharpCodePrinter::Print(*e);
}

// A resolved operand of a given type whose code is its name followed by the
// kind asked: "xD", "xI", "xB".
class Operand final : public ComputationTerm {
public:
    // The Key parameter is supplied by CompTerm::New, so operands are created through it, as Of
    // does.
    Operand(Key, T::CompTypePtr type, std::string name)
        : type_(std::move(type)), name_(std::move(name)) {}
    TermKind Kind() const noexcept override { return TermKind::Construct; }
    // Both resolution steps return the term itself, so an operand counts as resolved without a
    // system or a unit.
    CompTermPtr GetInitial(CompUnit&) const override { return Self(); }
    CompTermPtr GetResolvent(CompUnit&) const override { return Self(); }
    // The dimension is left undefined, because the checks here look at the type alone.
    CompSignal GetSignal() const override {
        return CompSignal(type_, Computations::CompDimension::Undefined());
    }
    // There is no value behind the name, so an operand can be typed and printed as code but not
    // run.
    TranslationSim GetTranslation(const TranslationLookup&) const override {
        throw Base::InvalidOperationException();
    }
    std::string ToString() const override { return name_; }

protected:
    G::CompEvaluatorPtr MakeEvaluator(const G::CodeExpressionList*) const override {
        return std::make_shared<Code>(name_);
    }

private:
    class Code final : public G::ScalarEvaluator {
    public:
        explicit Code(std::string n) : n_(std::move(n)) {}
        G::CodeExpressionPtr EvaluateDouble() const override { return V("D"); }
        G::CodeExpressionPtr EvaluateInteger() const override { return V("I"); }
        G::CodeExpressionPtr EvaluateBoolean() const override { return V("B"); }

    private:
        // Appends the letter of the kind asked to the name. An operand x read as a double becomes
        // the variable xD, so (xD % yD) proves that the operator asked both sides for doubles.
        G::CodeExpressionPtr V(const char* k) const {
            return CSharp::CodeExpression::Variable(n_ + k);
        }
        std::string n_;
    };
    T::CompTypePtr type_;
    std::string name_;
};

// Tests with two different operands pass a name, so that a swapped order shows in the code.
CompTermPtr Of(const T::CompTypePtr& type, const char* name = "x") {
    return CompTerm::New<Operand>(type, name);
}
CompTermPtr I(std::int32_t v) {
    return CompTerm::New<IntegerTerm>(v);
}
// D(2) stays a double literal although its value is whole. The power and the inline condition
// below treat it differently from I(2).
CompTermPtr D(double v) {
    return CompTerm::New<DoubleTerm>(v);
}
T::CompTypePtr TypeOf(const CompTermPtr& t) {
    return t->GetSignal().Type;
}
// A missing type counts as a mismatch, so the check fails without dereferencing null.
bool Is(const T::CompTypePtr& actual, const T::CompTypePtr& expected) {
    return actual && actual->Equals(expected.get());
}
// The result refers into the evaluator that e owns, so e has to outlive it. A temporary evaluator
// lasts to the end of the full expression, which is enough where the code is printed in the same
// statement.
const G::ScalarEvaluator& Scalar(const G::CompEvaluatorPtr& e) {
    return G::As<G::ScalarEvaluator>(*e);
}
std::string DoubleCode(const CompTermPtr& t) {
    const auto e = t->GetEvaluator();
    return Print(Scalar(e).EvaluateDouble());
}

TEST(OperatorTypingTest, PromotionRules) {
    const auto discreteInt = CompType::DiscreteInteger();
    const auto discreteDouble = CompType::DiscreteDouble();
    // Division, power, logarithm, square root, rounding and the absolute value give doubles even
    // over integers. Remainder, product and negation keep integers, and int turns a double into
    // one. Since all operands are literals, the results are discrete. Comparing a string with a
    // number gives the error type.
    const std::pair<const char*, T::CompTypePtr> cases[] = {
        {"7 / 2", discreteDouble},
        {"mod(7, 2)", discreteInt},
        {"7 * 2", discreteInt},
        {"2 ^ 3", discreteDouble},
        {"round (3)", discreteDouble},
        {"sqrt (4)", discreteDouble},
        {"(- 3)", discreteInt},
        {"abs (-3)", discreteDouble},
        {"int (2.7)", discreteInt},
        {"log (8, 2)", discreteDouble},
        {"1 < 2.5", CompType::DiscreteBoolean()},
        {"not (1 < 2)", CompType::DiscreteBoolean()},
        {"\"a\" < 1", T::InstructionType::Error()},
    };
    for (const auto& [text, type] : cases)
        EXPECT_TRUE(Is(TypeOf(CompileText(text)), type))
            << text << ": " << TypeOf(CompileText(text))->ToString();
}

TEST(OperatorTypingTest, TheConditionsDiscretenessFlowsIntoTheInlineCondition) {
    const auto discreteInt = Of(CompType::DiscreteInteger());
    const auto continuousInt = Of(CompType::Integer());
    const auto discreteCond = Of(CompType::DiscreteBoolean());
    const auto continuousCond = Of(CompType::Boolean());
    EXPECT_TRUE(Is(TypeOf(OperatorTerm::InlineCondition(discreteCond, discreteInt, I(2))),
                   CompType::DiscreteInteger()));
    // One continuous branch is enough to make the result continuous, even under a discrete
    // condition.
    EXPECT_TRUE(Is(TypeOf(OperatorTerm::InlineCondition(discreteCond, continuousInt, I(2))),
                   CompType::Integer()));
    // Both branches are discrete, yet the result is continuous, since a continuous condition may
    // switch between them at any time.
    EXPECT_TRUE(Is(TypeOf(OperatorTerm::InlineCondition(continuousCond, discreteInt, I(2))),
                   CompType::Integer()));
    // An integer and a double branch meet in a double; this promotion leaves the discreteness
    // untouched.
    EXPECT_TRUE(Is(TypeOf(OperatorTerm::InlineCondition(discreteCond, discreteInt, D(2))),
                   CompType::DiscreteDouble()));
    // int of a continuous double is a continuous integer.
    EXPECT_TRUE(
        Is(TypeOf(OperatorTerm::NumericMono(3, Of(CompType::Double()))), CompType::Integer()));
}

TEST(OperatorCodeTest, PowersNegationAndTheInlineCondition) {
    const auto x = Of(CompType::Double());
    // The last argument of NumericDi selects the operator: 4 is the power, 5 the remainder and 6
    // the logarithm. A power with the integer literal 2 or 5 calls a helper, and with 1 it is the
    // base itself. The exponents 0, -2 and 6 go to Math.Pow. So does D(2.0), because the choice
    // looks at the kind of the literal and not just at its value.
    const std::pair<CompTermPtr, const char*> cases[] = {
        {OperatorTerm::NumericDi(x, I(2), 4), "Corvanta.Lang.Simulations.Functions.Pow2(xD)"},
        {OperatorTerm::NumericDi(x, I(5), 4), "Corvanta.Lang.Simulations.Functions.Pow5(xD)"},
        {OperatorTerm::NumericDi(x, I(1), 4), "xD"},
        {OperatorTerm::NumericDi(x, I(6), 4), "System.Math.Pow(xD, System.Convert.ToDouble(6))"},
        {OperatorTerm::NumericDi(x, I(0), 4), "System.Math.Pow(xD, System.Convert.ToDouble(0))"},
        {OperatorTerm::NumericDi(x, I(-2), 4), "System.Math.Pow(xD, System.Convert.ToDouble(-2))"},
        {OperatorTerm::NumericDi(x, D(2.0), 4), "System.Math.Pow(xD, ((double)(2D)))"},
        {OperatorTerm::NumericDi(x, Of(CompType::Double(), "y"), 4), "System.Math.Pow(xD, yD)"},
        {OperatorTerm::NumericDi(x, Of(CompType::Double(), "y"), 6), "System.Math.Log(xD, yD)"},
        {OperatorTerm::NumericDi(x, Of(CompType::Double(), "y"), 5), "(xD % yD)"},
        {OperatorTerm::NumericMono(0, x), "(0D - xD)"},
        {OperatorTerm::NumericMono(4, x), "System.Math.Round(System.Convert.ToDouble(xD))"},
        {OperatorTerm::NumericMono(12, x), "System.Math.Atan(xD)"},
        {OperatorTerm::InlineCondition(Of(CompType::Boolean(), "c"), x,
                                       Of(CompType::Double(), "e")),
         "((cB) ? (xD) : (eD))"},
    };
    for (const auto& [term, code] : cases) EXPECT_EQ(DoubleCode(term), code) << term->ToString();

    const auto b = Of(CompType::Boolean(), "b");
    // Negation is written as a comparison with false.
    EXPECT_EQ(Print(Scalar(OperatorTerm::LogicalMono(0, b)->GetEvaluator()).EvaluateBoolean()),
              "(false == bB)");
    EXPECT_EQ(Print(Scalar(OperatorTerm::LogicalDi(b, b, 1)->GetEvaluator()).EvaluateBoolean()),
              "(bB || bB)");
    // Integer arithmetic stays in integers; division goes through doubles.
    const auto i = Of(CompType::Integer(), "i");
    EXPECT_EQ(Print(Scalar(OperatorTerm::NumericDi(i, i, 2)->GetEvaluator()).EvaluateInteger()),
              "(iI * iI)");
    // Read as an integer, the quotient is converted, not cut off. Convert.ToInt32 rounds to the
    // nearest integer, with halves going to the even one, so 7 / 2 is 3.5 and becomes 4.
    EXPECT_EQ(Print(Scalar(OperatorTerm::NumericDi(i, i, 3)->GetEvaluator()).EvaluateInteger()),
              "System.Convert.ToInt32((iD / iD))");
    EXPECT_EQ(Print(Scalar(OperatorTerm::NumericMono(0, i)->GetEvaluator()).EvaluateInteger()),
              "(0 - iI)");
    // The absolute value goes through doubles, as in the interpreter: abs of
    // the smallest integer does not overflow.
    EXPECT_EQ(DoubleCode(OperatorTerm::NumericMono(1, i)),
              "System.Math.Abs(iD)");
}

// Integer arithmetic is written in integers whatever kind is asked; over
// constants it is unchecked, so that C# accepts it and it wraps; the
// remainder is taken in 64 bits with a divisor that is never constant.
TEST(OperatorCodeTest, IntegerArithmeticIsWrittenSoThatItWraps) {
    const auto i = Of(CompType::Integer(), "i");
    // Mixing in a double moves the whole operation to doubles: i + d reads both sides as doubles.
    // The product i * i stays an integer and is converted afterwards. With i = 100000 it wraps to
    // 1410065408, and that is the number the double reading gets.
    const auto d = Of(CompType::Double(), "d");
    // On one line: the printer continues a nested operation on the next.
    auto integer = [](const CompTermPtr& t) {
        std::string text = Print(Scalar(t->GetEvaluator()).EvaluateInteger());
        // Joins the lines by erasing each line break with the indentation after it. In "ab", line
        // break, two spaces, "c", the break is at 2 and the next text at 6, so four characters go
        // and "abc" remains. The search starts afresh each time and ends because every pass
        // removes one break. Should nothing follow a break, the erase runs to the end of the text.
        for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;)
            text.erase(at, text.find_first_not_of(' ', at + 2) - at);
        return text;
    };
    // C# rejects an overflow in a constant expression, so the sum 2147483647 + 1 needs unchecked,
    // with which it wraps to -2147483648. A constant remainder by zero would be rejected as well;
    // hiding the divisor in a ToInt64 call leaves that error to the run. The 64-bit divisor also
    // matters for -2147483648 % -1, which can overflow in 32 bits but is 0 in 64.
    const std::pair<std::string, std::string> cases[] = {
        {integer(OperatorTerm::NumericDi(i, I(1), 0)), "(iI + 1)"},
        {integer(OperatorTerm::NumericDi(I(2147483647), I(1), 0)), "unchecked((2147483647 + 1))"},
        // One unchecked context covers the operations inside it.
        {integer(OperatorTerm::NumericDi(OperatorTerm::NumericDi(I(2), I(3), 2), I(4), 1)),
         "unchecked(((2 * 3) - 4))"},
        {integer(OperatorTerm::NumericMono(0, I(5))), "unchecked((0 - 5))"},
        {integer(OperatorTerm::NumericDi(i, i, 5)), "((int)((iI % System.Convert.ToInt64(iI))))"},
        {integer(OperatorTerm::NumericDi(I(1), I(0), 5)), "((int)((1 % System.Convert.ToInt64(0))))"},
        // Read as a double, an integer operation is converted, never redone in doubles.
        {DoubleCode(OperatorTerm::NumericDi(i, i, 2)), "System.Convert.ToDouble((iI * iI))"},
        {DoubleCode(OperatorTerm::NumericMono(0, i)), "System.Convert.ToDouble((0 - iI))"},
        {DoubleCode(OperatorTerm::NumericDi(i, d, 0)), "(iD + dD)"},
    };
    for (const auto& [code, expected] : cases) EXPECT_EQ(code, expected);
}

TEST(OperatorCodeTest, RelationsCompareInTheOperandsCommonKind) {
    const auto i = Of(CompType::Integer(), "i");
    const auto d = Of(CompType::Double(), "d");
    const auto b = Of(CompType::Boolean(), "b");
    auto code = [](const CompTermPtr& t) {
        return Print(Scalar(t->GetEvaluator()).EvaluateBoolean());
    };
    // The middle argument selects the comparison, and the two operands decide how they are read.
    // An integer against a double compares as doubles, equal kinds stay as they are, and a boolean
    // against an integer compares as integers.
    EXPECT_EQ(code(OperatorTerm::Relation(i, 2, d)), "(iD < dD)");
    EXPECT_EQ(code(OperatorTerm::Relation(i, 5, i)), "(iI >= iI)");
    EXPECT_EQ(code(OperatorTerm::Relation(b, 0, b)), "(bB == bB)");
    EXPECT_EQ(code(OperatorTerm::Relation(b, 1, i)), "(bI != iI)");
    const auto s = Of(CompType::String(), "s");
    // A string and an integer have no common scalar kind, so no comparison can be written.
    EXPECT_THROW(code(OperatorTerm::Relation(s, 0, i)), Base::InvalidOperationException);
    // A relation read as a number converts its comparison.
    EXPECT_EQ(Print(Scalar(OperatorTerm::Relation(i, 2, d)->GetEvaluator()).EvaluateDouble()),
              "System.Convert.ToDouble((iD < dD))");
}

// Truncating in generated code as in the interpreter: -1.7 is -1 in both.
TEST(OperatorCodeTest, IntTruncatesTowardZero) {
    const auto d = Of(CompType::Double(), "d");
    // For an integer operand even the double reading is the integer code iI, which C# widens
    // implicitly.
    const auto i = Of(CompType::Integer(), "i");
    EXPECT_EQ(DoubleCode(OperatorTerm::NumericMono(3, d)),
              "System.Math.Truncate(System.Convert.ToDouble(dD))");
    // Truncate has to come before the conversion: ToInt32 alone rounds, and would turn -1.7 into
    // -2 and 2.7 into 3.
    EXPECT_EQ(Print(Scalar(OperatorTerm::NumericMono(3, d)->GetEvaluator()).EvaluateInteger()),
              "System.Convert.ToInt32(System.Math.Truncate(System.Convert.ToDouble(dD)))");
    // Of an integer, the integer itself.
    EXPECT_EQ(DoubleCode(OperatorTerm::NumericMono(3, i)), "iI");
    EXPECT_EQ(Print(Scalar(OperatorTerm::NumericMono(3, i)->GetEvaluator()).EvaluateInteger()),
              "iI");
}

TEST(OperatorCodeTest, UnknownKindsFail) {
    const auto x = Of(CompType::Double());
    // Kinds are plain integers, so the C++ type system does not stop a number without an operator.
    // Both the text and the code have to throw for it instead of yielding something plausible.
    EXPECT_THROW(OperatorTerm::NumericMono(16, x)->ToString(), Base::InvalidOperationException);
    EXPECT_THROW(DoubleCode(OperatorTerm::NumericMono(16, x)), Base::InvalidOperationException);
    EXPECT_THROW(DoubleCode(OperatorTerm::NumericDi(x, x, 8)), Base::InvalidOperationException);
    EXPECT_THROW(OperatorTerm::LogicalMono(1, x)->ToString(), Base::InvalidOperationException);
    EXPECT_THROW(Scalar(OperatorTerm::LogicalMono(1, x)->GetEvaluator()).EvaluateBoolean(),
                 Base::InvalidOperationException);
}

TEST(BuilderTest, TimeBuildersPrintTheirTrees) {
    EXPECT_EQ(CompTerm::Step(I(5), I(3))->ToString(),
              "discrete (inline if ((time + (dt / 2)) > 3) then 5 else 0)");
    EXPECT_EQ(CompTerm::SinWave(I(3), I(12))->ToString(),
              "(3 * sin ((((2 * 3.141592653589793) * time) / 12)))");
    EXPECT_EQ(CompTerm::CosWave(I(3), I(12))->ToString(),
              "(3 * cos ((((2 * 3.141592653589793) * time) / 12)))");
    // The ramp rises with slope 2 from time 1 and holds its last height from time 4. At time 3 it
    // is 2 * (3 - 1) = 4, and afterwards it stays at 2 * (4 - 1) = 6.
    EXPECT_EQ(CompTerm::Ramp(I(2), I(1), I(4))->ToString(),
              "discrete (inline if ((time + (dt / 2)) > 1) then inline if ((time - (dt / 2)) < 4) "
              "then (2 * (time - 1)) else (2 * (4 - 1)) else 0)");
    // The half step is added on both sides of the window, so the start is included and the end is
    // not. With dt 0.5 the pulse is 1 at times 2 and 2.5; at time 3 the test 3.25 < 3 fails.
    EXPECT_EQ(CompTerm::Pulse(I(2), I(1))->ToString(),
              "discrete (inline if (((time + (dt / 2)) > 2) && ((time + (dt / 2)) < (2 + 1))) "
              "then 1 else 0)");
    // The kind is that of the outer discrete wrapper, not of the condition inside it.
    EXPECT_EQ(CompTerm::Step(I(5), I(3))->Kind(), TermKind::Discrete);
    // The function in a text and the builder have to produce the same tree, which is compared here
    // by its printed form.
    EXPECT_EQ(CompileText("step(5, 3)")->ToString(), CompTerm::Step(I(5), I(3))->ToString());
    EXPECT_EQ(CompileText("sinwave(3, 12)")->ToString(),
              CompTerm::SinWave(I(3), I(12))->ToString());
}

TEST(TableTermTest, FromXYSortsAndComputesSlopes) {
    const auto t = TableTerm::FromXY({3, 1, 2}, {30, 10, 20});
    EXPECT_EQ(t->Xs(), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(t->Ys(), (std::vector<double>{10, 20, 30}));
    // Each slope belongs to the interval that starts at its point, here (20 - 10) / (2 - 1) = 10.
    // No interval follows the last point, so its slope is 0.
    EXPECT_EQ(t->Slopes(), (std::vector<double>{10, 10, 0}));
    EXPECT_EQ(t->ToString(), "table ((1, 10), (2, 20), (3, 30))");
    // Equal x keep their order and have no slope between them.
    const auto steps = TableTerm::FromXY({2, 1, 1}, {5, 7, 9});
    // Sorted by x the points are (1, 7), (1, 9), (2, 5). The sort has to be stable, or the jump at
    // x = 1 could run the other way.
    EXPECT_EQ(steps->Ys(), (std::vector<double>{7, 9, 5}));
    // The two points at x = 1 get slope 0 in place of a division by zero. The next slope is (5 -
    // 9) / (2 - 1) = -4.
    EXPECT_EQ(steps->Slopes(), (std::vector<double>{0, -4, 0}));
    try {
        TableTerm::FromXY({1, 2}, {1});
        // Reached only if vectors of different sizes are accepted. The try block is used so that
        // the message can be checked too.
        ADD_FAILURE();
    } catch (const Base::ArgumentException& e) {
        EXPECT_STREQ(e.what(), "Vectors x and y must be of the same size");
    }
    EXPECT_EQ(TableTerm::FromXY({}, {})->ToString(), "table ()");
    std::vector<double> ten{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    EXPECT_EQ(TableTerm::ToString(ten, ten, 3), "table ((1, 1), (2, 2), ..., (10, 10))");
    // A limit equal to the number of points leaves nothing out, so the text has no ellipsis.
    EXPECT_EQ(TableTerm::ToString(ten, ten, 10), TableTerm::ToString(ten, ten));
    EXPECT_EQ(CompileText("table((3, 30), (1, 10), (2, 20))")->ToString(), t->ToString());
    // With one argument, step is the stepwise function of a table, not the step in time that takes
    // a height and a start.
    EXPECT_EQ(CompileText("step(tbl)")->ToString(), "discrete (step (tbl))");
}

TEST(TableTermTest, TheStepwiseFunctionIsAFunctionOfATable) {
    EXPECT_TRUE(Is(TableFuncTerm::GetType(CompType::Table()), CompType::Function()));
    // Anything but a table is expected to give the error type here, not an exception.
    EXPECT_TRUE(Is(TableFuncTerm::GetType(CompType::Double()), T::InstructionType::Error()));
    EXPECT_THROW(CompTerm::New<TableFuncTerm>(Of(CompType::Table()), 1)->ToString(),
                 Base::InvalidOperationException);
}

TEST(StatisticsTermTest, Typing) {
    const auto error = T::InstructionType::Error();
    // The statistics fix the type of their samples: integer statistics refuse 2.5, and two
    // statistics can be appended only if their sample types agree. Min and last return the sample
    // type, count is an integer and mean a double. In TimingStats.add the first number is the
    // time, so 1.5 is accepted there even for integer samples. Sampling functions refuse timing
    // statistics.
    const std::pair<const char*, T::CompTypePtr> cases[] = {
        {"SamplingStats.add(1, SamplingStats.emptyInts)", CompType::DiscreteIntegerSamplingStats()},
        {"SamplingStats.add(2.5, SamplingStats.emptyInts)", error},
        {"SamplingStats.add(2.5, SamplingStats.emptyFloats)",
         CompType::DiscreteDoubleSamplingStats()},
        {"SamplingStats.append(SamplingStats.emptyInts, SamplingStats.emptyFloats)", error},
        {"SamplingStats.append(SamplingStats.emptyFloats, SamplingStats.emptyFloats)",
         CompType::DiscreteDoubleSamplingStats()},
        {"TimingStats.add(1.5, 1, TimingStats.emptyInts)", CompType::DiscreteIntegerTimingStats()},
        {"TimingStats.add(1.5, 2.5, TimingStats.emptyInts)", error},
        {"SamplingStats.count(SamplingStats.emptyFloats)", CompType::DiscreteInteger()},
        {"SamplingStats.min(SamplingStats.emptyInts)", CompType::DiscreteInteger()},
        {"SamplingStats.min(SamplingStats.emptyFloats)", CompType::DiscreteDouble()},
        {"SamplingStats.mean(SamplingStats.emptyInts)", CompType::DiscreteDouble()},
        {"TimingStats.last(TimingStats.emptyInts)", CompType::DiscreteInteger()},
        {"TimingStats.last(TimingStats.emptyFloats)", CompType::DiscreteDouble()},
        {"SamplingStats.mean(TimingStats.emptyInts)", error},
    };
    for (const auto& [text, type] : cases) {
        const auto t = CompileText(text);
        EXPECT_TRUE(Is(TypeOf(t), type)) << text << ": " << TypeOf(t)->ToString();
    }
    // The empty statistics print under a name of their own, so this text does not repeat the
    // source it was compiled from.
    EXPECT_EQ(CompileText("SamplingStats.deviation(SamplingStats.emptyInts)")->ToString(),
              "SamplingStats.deviation(IntSamplingStats.empty)");
    EXPECT_EQ(CompileText("TimingStats.add(1.5, 1, TimingStats.emptyFloats)")->ToString(),
              "TimingStats.add(1.5, 1, FloatTimingStats.empty)");
}

TEST(StatisticsTermTest, GeneratedCode) {
    // The operation is a generic parameter because each kind of statistics has its own evaluator
    // interface. The evaluator is held in e while the operation works on a reference to it.
    auto stats = [](const CompTermPtr& t, auto op) {
        const auto e = t->GetEvaluator();
        return Print(op(*e));
    };
    auto intSampling = [](const G::CompEvaluator& e) {
        return G::As<G::IntegerSamplingStatsEvaluator>(e).EvaluateIntegerSamplingStats();
    };
    auto doubleTiming = [](const G::CompEvaluator& e) {
        return G::As<G::DoubleTimingStatsEvaluator>(e).EvaluateDoubleTimingStats();
    };
    EXPECT_EQ(stats(CompTerm::EmptyIntegerSamplingStats(), intSampling),
              "Simulation.Zelmora.SamplingStatsModule.EmptyInt32s");
    EXPECT_EQ(stats(CompTerm::EmptyDoubleTimingStats(), doubleTiming),
              "Simulation.Zelmora.TimingStatsModule.EmptyDoubles");
    // Empty statistics are bound to their sample type, and the integer ones cannot be read as
    // double ones.
    EXPECT_THROW(G::As<G::DoubleSamplingStatsEvaluator>(
                     *CompTerm::EmptyIntegerSamplingStats()->GetEvaluator()),
                 Base::InvalidOperationException);
    // The statistics come last in the source, but are the object on which Add is called in the
    // generated code.
    EXPECT_EQ(stats(CompileText("SamplingStats.add(3, SamplingStats.emptyInts)"), intSampling),
              "Simulation.Zelmora.SamplingStatsModule.EmptyInt32s.Add(3)");
    // The integer sample 2 is converted because these statistics hold doubles, while the time 1.5
    // is passed on as it is.
    EXPECT_EQ(stats(CompileText("TimingStats.add(1.5, 2, TimingStats.emptyFloats)"), doubleTiming),
              "Simulation.Zelmora.TimingStatsModule.EmptyDoubles.Add(1.5D, "
              "System.Convert.ToDouble(2))");
    const auto count = CompileText("SamplingStats.count(SamplingStats.emptyInts)");
    EXPECT_EQ(Print(Scalar(count->GetEvaluator()).EvaluateInteger()),
              "System.Convert.ToInt32(Simulation.Zelmora.SamplingStatsModule.EmptyInt32s.Count)");
    // The integer timing statistics add their sample at the time operand,
    // which comes first in the generated call.
    const auto add =
        CompTerm::New<IntegerTimingStatsAddTerm>(CompTerm::EmptyIntegerTimingStats(), I(4), D(0.5));
    // The text leaves out the time 0.5, so two such terms that differ only in their time print
    // alike. The generated call below does contain it.
    EXPECT_EQ(add->ToString(), "IntTimingStats.add(IntTimingStats.empty, 4)");
    EXPECT_EQ(
        stats(add,
              [](const G::CompEvaluator& e) {
                  return G::As<G::IntegerTimingStatsEvaluator>(e).EvaluateIntegerTimingStats();
              }),
        "Simulation.Zelmora.TimingStatsModule.Add<int>(0.5D, 4, "
        "Simulation.Zelmora.TimingStatsModule.EmptyInt32s)");
    // The type is the continuous one although all three operands are constant, unlike the discrete
    // type that the compiled TimingStats.add has above.
    EXPECT_TRUE(Is(TypeOf(add), CompType::IntegerTimingStats()));
}

TEST(NumericPolyTermTest, TextsAndTheCompilersRefusalOfNoArguments) {
    EXPECT_EQ(CompileText("min(a, b)")->ToString(), "min (a, b)");
    EXPECT_EQ(CompileText("mean(v)")->ToString(), "mean (v)");
    EXPECT_EQ(CompileText("prod(1, 2, 3)")->Kind(), TermKind::NumericPoly);
    EXPECT_THROW(NumericPolyTerm::ToString(5, {}), Base::InvalidOperationException);
    for (const char* name : {"min", "max", "sum", "prod", "mean"}) {
        // The leading "1 + " moves the call away from the start, so that an offset counted from
        // the call and not from the whole text would be noticed.
        const auto error = ErrorOf(std::string("1 + ") + name + "()");
        EXPECT_EQ(error.message,
                  std::string("The ") + name + " function must have at least 1 argument: ()");
        // The error points at the opening parenthesis: in 1 + min() the name starts at 4 and has 3
        // letters, which gives 7.
        EXPECT_EQ(error.offset, 4 + static_cast<std::int32_t>(std::string(name).size()));
    }
}

}  // namespace
}  // namespace Corvanta::Lang::Terms::Testing
