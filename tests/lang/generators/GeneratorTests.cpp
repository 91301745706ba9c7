/*
 * Checks the generators by building small units and operands, asking for code and comparing the
 * printed C# with literal text. Most tests follow one path: a generator appends to a statement or
 * member list, Text prints that list and joins wrapped lines, and the result is compared as a
 * whole, so spacing, parentheses and CRLF line ends matter. Refusals are checked by exception type
 * and, for assertions, by the message. The last test puts many fragments into one class and passes
 * it to a C# compiler, which catches code that looks right as text but does not compile.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GeneratorFakes.h"
#include "basis/base/Errors.h"
#include "lang/computations/types/DerivedTypes.h"
#include "lang/csharp/CSharpCodePrinter.h"
#include "lang/csharp/CSharpCompiler.h"
#include "lang/generators/AbstractIndex.h"
#include "lang/generators/NumericPolyGenerator.h"
#include "lang/generators/ResultGenerator.h"
#include "lang/generators/ScalarGenerator.h"
#include "lang/generators/SmallGenerators.h"

using namespace Corvanta::Lang::Generators;
using namespace Corvanta::Lang::Generators::Testing;
using Corvanta::Lang::Computations::Types::ArrayType;
using Corvanta::Lang::Computations::Types::CompType;
using Corvanta::Lang::Computations::Types::ReferenceComputationType;
using Corvanta::Lang::CSharp::CodeStatementList;
using Corvanta::Lang::CSharp::CodeTypeMemberList;
using Corvanta::Lang::CSharp::CSharpCodePrinter;
using E = Corvanta::Lang::CSharp::CodeExpression;
using T = Corvanta::Lang::CSharp::CodeTypeReference;

namespace {

// The printed text with the continuation breaks of nested binary
// operations joined back into one line, as the texts below are written.
std::string Joined(const std::string& out) {
    std::string joined;
    for (std::size_t i = 0; i < out.size(); ++i) {
        // The space before the CRLF is what marks a continuation. Ordinary lines end in a
        // semicolon or brace directly followed by CRLF, so their breaks and the next line's
        // indentation stay.
        if (out.compare(i, 3, " \r\n") == 0) {
            // Skips the break and the indentation after it, so "a + \r\n    b" becomes "a + b".
            i += 3;
            while (i < out.size() && out[i] == ' ') ++i;
            joined += ' ';
            // The loop's own ++i follows, so step back one or the first character after the
            // indentation would be lost. At least three characters were skipped, so i cannot wrap
            // below zero.
            --i;
            continue;
        }
        joined += out[i];
    }
    return joined;
}

std::string Text(const CodeExpressionPtr& e) {
    return Joined(CSharpCodePrinter::Print(*e));
}

std::string Text(const CodeStatementList& statements) {
    std::string out;
    // Each statement prints with its own line end, so plain concatenation gives the text of a
    // whole block.
    for (const auto& s : statements) out += CSharpCodePrinter::Print(*s);
    return Joined(out);
}

std::shared_ptr<const RangeIndex> Range5() {
    // One dimension of length 5, so generated loops run from 0 to 4 and lengths print as ((4 - 0)
    // + 1).
    return std::make_shared<const RangeIndex>(std::vector<std::int32_t>{5});
}

TEST(IndexLoops, RangeIndexOfRankOne) {
    const auto index = Range5();
    // The frame holds the finished statements, the list inside the innermost loop and the index
    // expressions valid there. What is pushed into body later shows up when statements is printed,
    // so fill body before printing.
    auto frame = index->LoopInitiator(E::Field(E::This(), "var7"), T::Double());
    ASSERT_NE(frame.body, nullptr);
    // The start of the range is subtracted from the index to reach the array slot. The zero is
    // printed rather than folded away, which is why (i0 - 0) appears throughout the expected
    // texts.
    EXPECT_EQ(Text(index->ApplyIndex(frame.indices, E::Field(E::This(), "var7"))),
              "this.var7[(i0 - 0)]");
    frame.body->push_back(Corvanta::Lang::CSharp::CodeStatement::Assign(
        index->ApplyIndexTo(E::Field(E::This(), "var7")), E::Double(1)));
    EXPECT_EQ(
        Text(frame.statements),
        "this.var7 = ((double[])(System.Array.CreateInstance(typeof(double), ((4 - 0) + 1))));\r\n"
        "for (int i0mut = 0; (i0mut <= 4); i0mut = (i0mut + 1)) {\r\n"
        "    int i0 = i0mut;\r\n"
        "    this.var7[(i0 - 0)] = 1D;\r\n"
        "}\r\n");
    // LoopCreator gives the allocation alone, the same first line that LoopInitiator puts before
    // its loop.
    EXPECT_EQ(Text(index->LoopCreator(E::Field(E::This(), "var7"), T::Double())),
              "this.var7 = ((double[])(System.Array.CreateInstance(typeof(double), ((4 - 0) + "
              "1))));\r\n");
    EXPECT_EQ(
        Text(index->ValidateIndex(E::Field(E::This(), "var7"))),
        "if ((this.var7.Length != ((4 - 0) + 1))) {\r\n"
        "    throw new Corvanta.Lang.Simulations.Exceptions.ModifiedArrayDimensionException();\r\n"
        "}\r\n");
    // One index expression is needed for the single dimension; an empty list is refused rather
    // than returning the bare field.
    EXPECT_THROW(index->ApplyIndex({}, E::Field(E::This(), "var7")),
                 Corvanta::Base::IndexOutOfRangeException);
}

TEST(IndexLoops, NestedIndicesAndTheirDimensions) {
    const auto outer = std::make_shared<const RangeIndex>(std::vector<std::int32_t>{2});
    // The inner index adds its two dimensions to the single one of its outer index, which makes
    // rank 3 with the loop variables i0, i1 and i2.
    const auto inner = std::make_shared<const RangeIndex>(std::vector<std::int32_t>{3, 4}, outer);
    EXPECT_EQ(inner->Rank(), 3);
    // Sub positions count from the inner index's own first dimension, so sub position 0 is i1,
    // because i0 belongs to the outer index.
    EXPECT_EQ(Text(inner->EvaluateSubIndex(0)), "i1");
    // EvaluateLast counts over the full rank instead: position 0 is the outer dimension of length
    // 2, whose last index is 1, and position 2 is the length 4, whose last index is 3.
    EXPECT_EQ(Text(inner->EvaluateLast(0)), "1");
    EXPECT_EQ(Text(inner->EvaluateLast(2)), "3");
    // The product starts from 1 and takes in only the inner dimensions: 1 * 3 * 4 = 12. The outer
    // length 2 is left out.
    EXPECT_EQ(Text(inner->EvaluateSubCount()), "((1 * ((2 - 0) + 1)) * ((3 - 0) + 1))");
    // The argument is the index built on top of the receiver, so the relation holds in one
    // direction only.
    EXPECT_TRUE(outer->Derives(inner.get()));
    EXPECT_FALSE(inner->Derives(outer.get()));
    EXPECT_EQ(CSharpCodePrinter::PrintType(inner->ArrayType(T::Double())), "double[][][]");

    // Two dimensions become a jagged array. The outer array is allocated once, and each row is
    // allocated inside the i0 loop before the i1 loop that would fill it, since a new int[][]
    // holds only null rows.
    const auto two = std::make_shared<const RangeIndex>(std::vector<std::int32_t>{2, 3});
    auto frame = two->LoopInitiator(E::Field(E::This(), "var9"), T::Int32());
    EXPECT_EQ(
        Text(frame.statements),
        "this.var9 = ((int[][])(System.Array.CreateInstance(typeof(int[]), ((1 - 0) + 1))));\r\n"
        "for (int i0mut = 0; (i0mut <= 1); i0mut = (i0mut + 1)) {\r\n"
        "    int i0 = i0mut;\r\n"
        "    this.var9[(i0 - 0)] = ((int[])(System.Array.CreateInstance(typeof(int), ((2 - 0) + "
        "1))));\r\n"
        "    for (int i1mut = 0; (i1mut <= 2); i1mut = (i1mut + 1)) {\r\n"
        "        int i1 = i1mut;\r\n"
        "    }\r\n"
        "}\r\n");
    EXPECT_EQ(
        Text(two->ValidateIndex(E::Field(E::This(), "var9"))),
        "if ((this.var9.Length != ((1 - 0) + 1))) {\r\n"
        "    throw new Corvanta.Lang.Simulations.Exceptions.ModifiedArrayDimensionException();\r\n"
        "}\r\n"
        "for (int i0 = 0; (i0 <= 1); i0 = (1 + 1)) {\r\n"
        "    if ((this.var9[(i0 - 0)].Length != ((2 - 0) + 1))) {\r\n"
        "        throw new "
        "Corvanta.Lang.Simulations.Exceptions.ModifiedArrayDimensionException();\r\n"
        "    }\r\n"
        "}\r\n");
    // Only the inner index's own dimensions are looped here, giving two index expressions instead
    // of three; the second is i2.
    auto sub = inner->LoopSubIterator();
    ASSERT_EQ(sub.indices.size(), 2u);
    EXPECT_EQ(Text(sub.indices[1]), "i2");
}

TEST(IndexLoops, RefusesWhatCannotBeLooped) {
    // An index without dimensions can be constructed; it is refused only when code is asked of it.
    const RangeIndex none(std::vector<std::int32_t>{});
    try {
        // The ADD_FAILURE after the call makes a missing exception fail the test. The try block is
        // used instead of EXPECT_THROW so that the message, which is the text of the broken
        // condition, can be compared too.
        none.LoopCreator(E::Variable("x"), T::Double());
        ADD_FAILURE();
    } catch (const Corvanta::Base::AssertionException& e) {
        EXPECT_STREQ(e.what(), "this.Rank > 0");
    }
    try {
        none.LoopSubIterator();
        ADD_FAILURE();
    } catch (const Corvanta::Base::AssertionException& e) {
        EXPECT_STREQ(e.what(), "this.SubRank > 0");
    }
    EXPECT_THROW(InputParameterIndexDeclaration(1).EvaluateSubStart(0),
                 Corvanta::Base::NotSupportedException);
    EXPECT_THROW(OutputParameterIndexDeclaration({1}, 1).EvaluateSubLast(0),
                 Corvanta::Base::NotSupportedException);
    // The last index of this dimension is worked out at run time from the array itself: start plus
    // length minus one, so a row of 4 elements gives (0 + 4) - 1 = 3. The callback supplies the
    // array expression and ignores its argument here.
    const OutputParameterIndex output(
        {1, 0}, [](std::int32_t) { return E::Field(E::This(), "out3"); }, nullptr, 2);
    EXPECT_EQ(Text(output.EvaluateSubLast(1)), "((0 + this.out3[0].Length) - 1)");
}

TEST(ScalarGenerators, ReadFieldsInEveryKind) {
    // The field name is var followed by the unit's number. A conversion is wrapped around it only
    // when the kind asked for differs from the unit's type, so the integer read below stays bare.
    const FakeUnit integer(12, CompType::Integer());
    EXPECT_EQ(Text(ScalarGenerator::EvaluateDouble(integer)),
              "System.Convert.ToDouble(this.var12)");
    EXPECT_EQ(Text(ScalarGenerator::EvaluateInteger(integer)), "this.var12");
    EXPECT_EQ(Text(ScalarGenerator::EvaluateBoolean(integer)),
              "System.Convert.ToBoolean(this.var12)");
    const FakeUnit boolean(3, CompType::Boolean());
    EXPECT_EQ(CSharpCodePrinter::PrintType(ScalarGenerator::GetPrototype(boolean)), "bool");
    EXPECT_EQ(Text(ScalarGenerator::EvaluateInteger(boolean)), "System.Convert.ToInt32(this.var3)");
    const FakeUnit real(4, CompType::Double());
    EXPECT_EQ(Text(ScalarGenerator::EvaluateInteger(real)), "System.Convert.ToInt32(this.var4)");
    // A queue has no scalar field type, so asking for its prototype throws instead of falling back
    // to some default.
    EXPECT_THROW(ScalarGenerator::GetPrototype(FakeUnit(5, CompType::Queue())),
                 Corvanta::Base::InvalidOperationException);
    // An indexed unit is read through the overload that takes index expressions, and the subscript
    // follows the same start-subtracting form as the loops.
    const FakeUnit indexed(7, CompType::Double(), Range5());
    EXPECT_EQ(Text(ScalarGenerator::EvaluateDouble({E::Variable("i0")}, indexed)),
              "this.var7[(i0 - 0)]");
    try {
        // The two overloads are not interchangeable: the one without indices insists on a unit
        // without an index, and the one with indices, tried next, insists on a unit that has one.
        ScalarGenerator::EvaluateReference(indexed);
        ADD_FAILURE();
    } catch (const Corvanta::Base::AssertionException& e) {
        EXPECT_STREQ(e.what(), "index == null");
    }
    try {
        ScalarGenerator::EvaluateReference({E::Variable("i0")}, real);
        ADD_FAILURE();
    } catch (const Corvanta::Base::AssertionException& e) {
        EXPECT_STREQ(e.what(), "index != null");
    }
    // These read from a variable named run, so the generated code must sit where that name is in
    // scope, such as a method with a run parameter.
    EXPECT_EQ(Text(RunIndexGenerator::EvaluateInteger()), "run.RunIndex");
    EXPECT_EQ(Text(RunCountGenerator::EvaluateInteger()), "run.RunCount");
}

TEST(ResultGenerators, DeclareCreateAndWrite) {
    // Results of an integer unit are held in the double result type, so there is no separate
    // integer form to expect.
    const FakeUnit integer(8, CompType::Integer());
    EXPECT_EQ(CSharpCodePrinter::PrintType(ResultGenerator::GetResultPrototype(integer)),
              "Corvanta.Lang.Simulations.SimulationResultDoubleRef");
    // For a reference to a boolean the type argument is int, not bool.
    const FakeUnit reference(9, std::make_shared<ReferenceComputationType>(CompType::Boolean()));
    EXPECT_EQ(CSharpCodePrinter::PrintType(ResultGenerator::GetResultPrototype(reference)),
              "Corvanta.Lang.Simulations.SimulationResultReferenceComputationRef<int>");
    const FakeUnit queue(10, CompType::Queue());
    // A queue may have a result defined yet is not iterated, so the two questions must be asked
    // separately. A table fails already at the first one.
    EXPECT_TRUE(ResultGenerator::CanBeDefined(queue));
    EXPECT_FALSE(ResultGenerator::CanBeIterated(queue));
    const FakeUnit table(11, CompType::Table());
    EXPECT_FALSE(ResultGenerator::CanBeDefined(table));
    EXPECT_THROW(ResultGenerator::GetResultPrototype(table),
                 Corvanta::Base::InvalidOperationException);

    const FakeOperand value("this.v");
    CodeStatementList statements;
    // Of the five statements this block could suggest, two are printed: the creation and a single
    // write. The two integer iterator calls differ only in their third argument, and just one of
    // them writes; the queue call adds nothing.
    ResultGenerator::AddInitiatorTo(statements, 0, integer, value, "x");
    ResultGenerator::AddIteratorTo(statements, 2, 1, integer, value);
    ResultGenerator::AddIteratorTo(statements, 2, 0, integer, value);
    ResultGenerator::AddIteratorTo(statements, 0, 0, queue, value);
    EXPECT_EQ(Text(statements),
              "this.res8 = run.CreateResultRef(\"x\", this.v);\r\n"
              "this.res8.WriteValue(this.v, point);\r\n");

    // For an indexed unit the result is an array, and each element gets its own name, built when
    // the generated code runs: with i0 at 3, "x" becomes "x[3]". The result slot subtracts the
    // range start, while the operand receives the plain i0.
    const FakeUnit element(7, CompType::Double(), Range5());
    CodeStatementList loops;
    ResultGenerator::AddInitiatorTo(loops, 0, element, value, "x");
    EXPECT_EQ(Text(loops),
              "this.res7 = ((Corvanta.Lang.Simulations.SimulationResultDoubleRef[])(System.Array."
              "CreateInstance(typeof(Corvanta.Lang.Simulations.SimulationResultDoubleRef), ((4 - "
              "0) + 1))));\r\n"
              "for (int i0mut = 0; (i0mut <= 4); i0mut = (i0mut + 1)) {\r\n"
              "    int i0 = i0mut;\r\n"
              "    this.res7[(i0 - 0)] = run.CreateResultRef(((("
              "\"x\" + \"[\") + i0) + \"]\"), this.v[i0]);\r\n"
              "}\r\n");
    CodeTypeMemberList members;
    ResultGenerator::AddDeclaratorTo(members, 0, element);
    // Adding a declarator for a table is silently skipped rather than refused, unlike
    // GetResultPrototype above, so the list still holds one member.
    ResultGenerator::AddDeclaratorTo(members, 0, table);
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(CSharpCodePrinter::PrintType(members[0]->TypeRef()),
              "Corvanta.Lang.Simulations.SimulationResultDoubleRef[]");
}

TEST(NumericAggregates, FoldsAndLoops) {
    const FakeUnit unit(60, CompType::Double());
    const FakeOperand a("this.a"), b("this.b"), c("this.c");
    CodeStatementList statements;
    // Separate scalar operands are folded from the left in one expression without a loop. With 3,
    // 8 and 5 the inner Max gives 8 and the outer one keeps it.
    NumericPolyGenerator::AddInitiatorTo(statements, 0, unit, 1, {&a, &b, &c},
                                         CompType::Double().get());
    NumericPolyGenerator::AddInitiatorTo(statements, 0, unit, 2, {&a, &b},
                                         CompType::Double().get());
    // The average of one operand is the operand itself, with no division by 1.
    NumericPolyGenerator::AddInitiatorTo(statements, 0, unit, 2, {&a}, CompType::Double().get());
    EXPECT_EQ(Text(statements),
              "this.var60 = System.Math.Max(System.Math.Max(this.a, this.b), this.c);\r\n"
              "this.var60 = ((this.a + this.b) / ((double)(2)));\r\n"
              "this.var60 = this.a;\r\n");

    // When the operand type is an array, the single operand is folded over its elements in a loop
    // instead.
    const auto items = std::make_shared<ArrayType>(CompType::Integer(), Range5());
    const FakeUnit least(61, CompType::Integer());
    CodeStatementList loop;
    // The accumulator is seeded with int.MaxValue, so the first element always replaces or equals
    // it. The operand is read as an integer, which the fake shows as this.aInt[i0].
    NumericPolyGenerator::AddInitiatorTo(loop, 0, least, 0, {&a}, items.get());
    EXPECT_EQ(Text(loop),
              "this.var61 = int.MaxValue;\r\n"
              "for (int i0mut = 0; (i0mut <= 4); i0mut = (i0mut + 1)) {\r\n"
              "    int i0 = i0mut;\r\n"
              "    this.var61 = System.Math.Min(this.var61, this.aInt[i0]);\r\n"
              "}\r\n");
    const FakeUnit mean(62, CompType::Double());
    CodeStatementList average;
    NumericPolyGenerator::AddInitiatorTo(average, 0, mean, 2, {&a}, items.get());
    // An average over an array sums first and divides afterwards by the element count, here 1 *
    // ((4 - 0) + 1) = 5. Only this closing division is searched for, not the whole loop.
    EXPECT_NE(Text(average).find("this.var62 = (this.var62 / ((double)((1 * ((4 - 0) + 1)))));"),
              std::string::npos);
    // The minimum's starting value depends on the type: infinity for doubles, where the integer
    // loop above starts from int.MaxValue.
    EXPECT_EQ(Text(NumericPolyGenerator::EvaluateInit(0, CompType::Double().get())),
              "double.PositiveInfinity");
    EXPECT_THROW(NumericPolyGenerator::EvaluateNext(5, E::Int(0), E::Int(1)),
                 Corvanta::Base::InvalidOperationException);
    try {
        CodeStatementList s;
        // An array operand type allows exactly one operand, so two are refused with an assertion.
        NumericPolyGenerator::AddInitiatorTo(s, 0, unit, 3, {&a, &b}, items.get());
        ADD_FAILURE();
    } catch (const Corvanta::Base::AssertionException& e) {
        EXPECT_STREQ(e.what(), "args.Length == 1");
    }
    // A discrete result is not recomputed in later phases.
    const FakeUnit discrete(63, CompType::DiscreteDouble());
    CodeStatementList later;
    NumericPolyGenerator::AddIteratorTo(later, 2, 1, discrete, 3, {&a, &b},
                                        CompType::Double().get());
    EXPECT_TRUE(later.empty());
}

TEST(SmallGenerators, StatisticsContextAndPrinting) {
    const FakeEvaluator stats("this.st"), value("this.v"), time("this.t");
    // The generated call reverses the order: time, value, statistics. The suffixes show how each
    // evaluator is read: time as a double, value as an integer and stats as timing statistics.
    EXPECT_EQ(Text(IntegerTimingStatsAddGenerator::EvaluateIntegerTimingStats(stats, value, time)),
              "Simulation.Zelmora.TimingStatsModule.Add<int>(this.t, this.vInt, this.stStats)");
    SimulationContext context;
    context.Method = SimulationMethod::RungeKutta4;
    // Only Method was set, so Simple is the default of Randomness.
    EXPECT_EQ(context.ToString(), "[Method=RungeKutta4, Randomness=Simple]");
    EXPECT_EQ(CompGenerators::GenerateByExpression(*E::Double(0.75)), "0.75D");
    EXPECT_EQ(CompGenerators::GenerateByStatement(
                  *Corvanta::Lang::CSharp::CodeStatement::Return(E::Int(1))),
              "return 1;\r\n");
}

// The generated fragments compile against a stub of the runtime names.
TEST(Generators, FragmentsAreAcceptedByACSharpCompiler) {
    using Corvanta::Lang::CSharp::Testing::CompilesAsCSharp;
    using Corvanta::Lang::CSharp::Testing::HaveCSharpCompiler;
    // Without a compiler the test is skipped, not failed, so a passing run on such a machine says
    // nothing about whether the fragments compile.
    if (!HaveCSharpCompiler()) GTEST_SKIP() << "mcs is not installed";
    // These texts name fields that the handwritten half of the class below must declare, with
    // matching types.
    const FakeOperand a("this.s1"), b("this.s2"), c("this.s3"), arr("this.arr");
    const auto index = Range5();
    const auto items = std::make_shared<ArrayType>(CompType::Double(), index);
    const FakeUnit scalar(60, CompType::Double()), element(7, CompType::Double(), index);
    // With two dimensions the fake subscripts the operand as this.arrInt[i0, i1]. That is why
    // arrInt is declared rectangular below, although the grid's own field is jagged.
    const FakeUnit grid(9, CompType::Integer(),
                        std::make_shared<const RangeIndex>(std::vector<std::int32_t>{2, 3}));
    CodeTypeMemberList members;
    CodeStatementList body;
    // Each unit assigned in the body needs its field declared here. The grid gets no result code,
    // so it has no result declarator.
    NumericPolyGenerator::AddDeclaratorTo(members, 0, scalar);
    NumericPolyGenerator::AddDeclaratorTo(members, 0, element);
    NumericPolyGenerator::AddDeclaratorTo(members, 0, grid);
    ResultGenerator::AddDeclaratorTo(members, 0, scalar);
    ResultGenerator::AddDeclaratorTo(members, 0, element);
    NumericPolyGenerator::AddInitiatorTo(body, 0, scalar, 1, {&a, &b, &c},
                                         CompType::Double().get());
    NumericPolyGenerator::AddInitiatorTo(body, 0, scalar, 2, {&arr}, items.get());
    NumericPolyGenerator::AddInitiatorTo(body, 0, element, 3, {&arr, &arr},
                                         CompType::Double().get());
    NumericPolyGenerator::AddInitiatorTo(body, 0, grid, 4, {&arr}, CompType::Integer().get());
    NumericPolyGenerator::AddValidatorTo(body, 0, grid, 4);
    // The quotes and the line break in this name must come out escaped, or the string literal in
    // the generated source would end early and the compile would fail.
    ResultGenerator::AddInitiatorTo(body, 0, scalar, a, "x \"quoted\"\n");
    ResultGenerator::AddInitiatorTo(body, 0, element, arr, "y");
    ResultGenerator::AddIteratorTo(body, 0, 0, element, arr);
    ResultGenerator::InnerValidator(body, 0, element);
    // This overload takes ready expressions instead of evaluators. The variable st has to match
    // the parameter name of the Run method built below.
    body.push_back(Corvanta::Lang::CSharp::CodeStatement::Expression(
        IntegerTimingStatsAddGenerator::EvaluateIntegerTimingStats(E::Variable("st"), E::Int(1),
                                                                   E::Double(0))));
    auto type = std::make_shared<Corvanta::Lang::CSharp::CodeTypeDeclaration>("Process");
    type->Members() = members;
    // The fragments use run, point and st as bare names, so the parameters must carry exactly
    // these names and types.
    auto run = Corvanta::Lang::CSharp::CodeTypeMember::Method(
        Corvanta::Lang::CSharp::CodeAccess::Public, T::Void(), "Run",
        {{T("Corvanta.Lang.Simulations.SimulationRun"), "run"},
         {T("Corvanta.Lang.Simulations.SimulationPoint"), "point"},
         {T("Simulation.Zelmora.TimingStats", {T::Int32()}), "st"}});
    run->Statements() = body;
    type->Members().push_back(run);
    // Declares just enough for the fragments to bind. Only names and signatures matter to the
    // compile, so the bodies return their input or null. Extend it when a new fragment uses
    // another runtime name.
    const std::string stub =
        "namespace Corvanta.Lang.Simulations {\n"
        "  public class SimulationPoint {}\n"
        "  public class SimulationResultDoubleRef { public void WriteValue(double v, "
        "SimulationPoint p) {} }\n"
        "  public class SimulationRun {\n"
        "    public int RunIndex; public int RunCount;\n"
        "    public SimulationResultDoubleRef CreateResultRef(string name, double v) { return "
        "null; }\n"
        "  }\n"
        "  namespace Exceptions { public class ModifiedArrayDimensionException : System.Exception "
        "{} }\n"
        "}\n"
        "namespace Simulation.Zelmora {\n"
        "  public class TimingStats<T> {}\n"
        "  public static class TimingStatsModule {\n"
        "    public static TimingStats<T> Add<T>(double t, T v, TimingStats<T> s) { return s; }\n"
        "  }\n"
        "}\n";
    // The namespace is left open on purpose: the generated class follows inside it, and the
    // closing brace is added when the source is put together. Both halves of Process must be in
    // the same namespace to merge.
    const std::string fields =
        "namespace Checks {\n"
        "public partial class Process {\n"
        "  double s1 = 1, s2 = 2, s3 = 3; double[] arr = new double[5]; int[,] arrInt = new int[2, "
        "3];\n"
        "}\n";
    std::string source = CSharpCodePrinter::Print(*type);
    const auto head = source.find("public class ");
    // Without this stop, the replace below would throw on a position past the end of the string.
    ASSERT_NE(head, std::string::npos);
    // C# requires the partial keyword on both declarations of the class. The 13 is the length of
    // "public class " with its trailing space, so the class name after it is kept.
    source.replace(head, 13, "public partial class ");
    std::string messages;
    EXPECT_TRUE(CompilesAsCSharp(stub + fields + source + "}\n", messages)) << messages << source;
}

}  // namespace
