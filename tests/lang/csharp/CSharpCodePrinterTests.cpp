#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "CSharpCompiler.h"
#include "basis/base/Errors.h"
#include "lang/csharp/CSharpCodePrinter.h"
#include "lang/csharp/CodeModel.h"

using namespace Corvanta::Lang::CSharp;
using Corvanta::Lang::CSharp::Testing::CompilesAsCSharp;
using Corvanta::Lang::CSharp::Testing::HaveCSharpCompiler;
using E = CodeExpression;
using S = CodeStatement;
using T = CodeTypeReference;
using Op = CodeBinaryOperator;

namespace {

std::string P(const CodeExpressionPtr& e) {
    return CSharpCodePrinter::Print(*e);
}

CodeExpressionPtr ThisField(const std::string& name) {
    return E::Field(E::This(), name);
}

TEST(CSharpCodePrinter, PrintsExpressions) {
    const double inf = std::numeric_limits<double>::infinity();
    const std::pair<CodeExpressionPtr, std::string> cases[] = {
        {E::Double(0.75), "0.75D"},
        {E::Double(0), "0D"},
        {E::Double(1e20), "1E+20D"},
        {E::Double(-2.5), "-2.5D"},
        {E::Double(std::numeric_limits<double>::quiet_NaN()), "double.NaN"},
        {E::Double(inf), "double.PositiveInfinity"},
        {E::Double(-inf), "double.NegativeInfinity"},
        {E::Long(12), "12"},
        {E::Int(-3), "-3"},
        {E::Bool(true), "true"},
        {E::Null(), "null"},
        {E::NewArray(T("Model.T"), E::Int(0)), "new Model.T[0]"},
        {E::NewArray(T::Array(T::Double()), E::Int(5)), "new double[5][]"},
        {E::Cast(T("Model.T"), E::Variable("x")), "((Model.T)(x))"},
        {E::Field(E::Type(T::Int32()), "MaxValue"), "int.MaxValue"},
        {E::Index(ThisField("var7"), {E::Binary(E::Variable("i0"), Op::Subtract, E::Int(0))}),
         "this.var7[(i0 - 0)]"},
        {E::Invoke(E::Type(T("System.Math")), "Max", {E::Variable("a"), E::Variable("b")}),
         "System.Math.Max(a, b)"},
        {E::New(T("System.Collections.Generic.List", {T::Double()}), {}),
         "new System.Collections.Generic.List<double>()"},
        {E::TypeOf(T::Array(T::Double())), "typeof(double[])"},
        {E::Binary(ThisField("dt"), Op::LessThanOrEqual, E::Double(0)), "(this.dt <= 0D)"},
        {E::Variable("base"), "@base"},
        {E::String("a\\b\"c\td\re\nf"), "\"a\\\\b\\\"c\\td\\re\\nf\""},
        {E::String(std::string("x\0y", 3)), "\"x\\0y\""},
        {E::String("\x01\x7f\xc2\x85\xe2\x80\xa8\xd0\xb6\xff"),
         "\"\\u0001\\u007f\\u0085\\u2028\xd0\xb6\\ufffd\""},
        {E::Snippet("() => 1"), "() => 1"},
    };
    for (const auto& [e, text] : cases) EXPECT_EQ(P(e), text);
}

// A binary operation with a binary operand continues before its operator,
// three levels in for the outermost one only.
TEST(CSharpCodePrinter, BreaksNestedBinaryOperations) {
    auto sum = E::Binary(E::Binary(E::Int(4), Op::Subtract, E::Int(0)), Op::Add, E::Int(1));
    EXPECT_EQ(P(sum), "((4 - 0) \r\n            + 1)");
    auto deeper = E::Binary(E::Variable("a"), Op::Multiply,
                            E::Binary(E::Variable("b"), Op::Add,
                                      E::Binary(E::Variable("c"), Op::Add, E::Variable("d"))));
    EXPECT_EQ(P(deeper), "(a \r\n            * (b \r\n            + (c + d)))");
    auto statement = S::Assign(ThisField("x"), sum);
    EXPECT_EQ(CSharpCodePrinter::Print(*statement), "this.x = ((4 - 0) \r\n            + 1);\r\n");
}

TEST(CSharpCodePrinter, PrintsStatements) {
    auto condition = S::If(E::Binary(ThisField("dt"), Op::LessThanOrEqual, E::Double(0)),
                           {S::Throw(E::New(T("System.ArgumentException"), {E::String("dt")}))},
                           {S::Assign(ThisField("n"), E::Int(1))});
    EXPECT_EQ(CSharpCodePrinter::Print(*condition),
              "if ((this.dt <= 0D)) {\r\n"
              "    throw new System.ArgumentException(\"dt\");\r\n"
              "}\r\n"
              "else {\r\n"
              "    this.n = 1;\r\n"
              "}\r\n");
    auto loop = S::For(
        S::Declare(T::Int32(), "i0mut", E::Int(0)),
        E::Binary(E::Variable("i0mut"), Op::LessThanOrEqual, E::Int(4)),
        S::Assign(E::Variable("i0mut"), E::Binary(E::Variable("i0mut"), Op::Add, E::Int(1))));
    loop->Statements().push_back(S::Declare(T::Int32(), "i0", E::Variable("i0mut")));
    loop->Statements().push_back(S::Empty());
    loop->Statements().push_back(S::Comment("two\nlines"));
    EXPECT_EQ(CSharpCodePrinter::Print(*loop),
              "for (int i0mut = 0; (i0mut <= 4); i0mut = (i0mut + 1)) {\r\n"
              "    int i0 = i0mut;\r\n"
              "    \r\n"
              "    // two\r\n"
              "    // lines\r\n"
              "}\r\n");
    EXPECT_EQ(CSharpCodePrinter::Print(*S::Return()), "return;\r\n");
}

CodeCompileUnit SampleUnit() {
    CodeCompileUnit unit;
    auto ns = std::make_shared<CodeNamespace>("Corvanta.Lang.Simulations.Auto");
    auto type = std::make_shared<CodeTypeDeclaration>("Model");
    type->BaseTypes() = {T::Object(), T("System.IDisposable")};
    auto method = CodeTypeMember::Method(CodeAccess::Public, T::Void(), "Dispose");
    method->Statements().push_back(S::Assign(ThisField("var7"), E::Double(0.75)));
    type->Members().push_back(method);
    auto property = CodeTypeMember::Property(CodeAccess::Public, T::Double(), "Value", true, false);
    property->Statements().push_back(S::Return(ThisField("var7")));
    type->Members().push_back(property);
    auto constructor = CodeTypeMember::Constructor(CodeAccess::Public, {{T::Int64(), "n"}});
    constructor->Statements().push_back(
        S::Assign(ThisField("var8"), E::NewArray(T::Array(T::Double()), E::Int(3))));
    type->Members().push_back(constructor);
    type->Members().push_back(CodeTypeMember::Field(CodeAccess::Private, T::Double(), "var7"));
    type->Members().push_back(
        CodeTypeMember::Field(CodeAccess::Private, T::Array(T::Array(T::Double())), "var8"));
    ns->Types().push_back(type);
    unit.Namespaces().push_back(ns);
    return unit;
}

TEST(CSharpCodePrinter, PrintsACompileUnitWithGroupedMembers) {
    EXPECT_EQ(CSharpCodePrinter::Print(SampleUnit()),
              "//------------------------------------------------------------------------------\r\n"
              "// <auto-generated>\r\n"
              "//     This code was generated by a tool.\r\n"
              "//\r\n"
              "//     Changes to this file may cause incorrect behavior and will be lost if\r\n"
              "//     the code is regenerated.\r\n"
              "// </auto-generated>\r\n"
              "//------------------------------------------------------------------------------\r\n"
              "\r\n"
              "namespace Corvanta.Lang.Simulations.Auto {\r\n"
              "    \r\n"
              "    \r\n"
              "    public class Model : object, System.IDisposable {\r\n"
              "        \r\n"
              "        private double var7;\r\n"
              "        \r\n"
              "        private double[][] var8;\r\n"
              "        \r\n"
              "        public Model(long n) {\r\n"
              "            this.var8 = new double[3][];\r\n"
              "        }\r\n"
              "        \r\n"
              "        public double Value {\r\n"
              "            get {\r\n"
              "                return this.var7;\r\n"
              "            }\r\n"
              "        }\r\n"
              "        \r\n"
              "        public void Dispose() {\r\n"
              "            this.var7 = 0.75D;\r\n"
              "        }\r\n"
              "    }\r\n"
              "}\r\n");
}

TEST(CSharpCodePrinter, RefusesNamesThatAreNoIdentifiers) {
    for (const char* bad : {"", "1x", "a b", "a;b", "a.b", "x\xe2\x80\xa8y", "a\"b"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(P(E::Variable(bad)), Corvanta::Base::ArgumentException);
    }
    EXPECT_THROW(P(E::New(T("System.Object();Evil"), {})), Corvanta::Base::ArgumentException);
    EXPECT_THROW(P(E::New(T("A..B"), {})), Corvanta::Base::ArgumentException);
    EXPECT_TRUE(CSharpCodePrinter::IsQualifiedName("Models.Tank_2"));
    EXPECT_FALSE(CSharpCodePrinter::IsQualifiedName("Models.Tank."));
}

TEST(CSharpCodePrinter, PrintedCodeIsAcceptedByACSharpCompiler) {
    if (!HaveCSharpCompiler()) GTEST_SKIP() << "mcs is not installed";
    std::string unit = CSharpCodePrinter::Print(SampleUnit());
    auto type = std::make_shared<CodeTypeDeclaration>("Checks");
    auto method =
        CodeTypeMember::Method(CodeAccess::Public, T::Double(), "Run", {{T::Double(), "x"}});
    auto& body = method->Statements();
    body.push_back(S::Declare(T::Double(), "a",
                              E::Binary(E::Binary(E::Argument("x"), Op::Add, E::Double(1e20)),
                                        Op::Multiply, E::Double(0.75))));
    body.push_back(
        S::Declare(T::Array(T::Double()), "b",
                   E::Cast(T::Array(T::Double()),
                           E::Invoke(E::Type(T("System.Array")), "CreateInstance",
                                     {E::TypeOf(T::Double()),
                                      E::Binary(E::Binary(E::Int(4), Op::Subtract, E::Int(0)),
                                                Op::Add, E::Int(1))}))));
    body.push_back(
        S::Declare(T::String(), "s", E::String("a\\b\"\t\r\n\x01\xe2\x80\xa8 \xd0\xb6")));
    body.push_back(S::Declare(T::Array(T::Int32()), "c",
                              E::NewArray(T::Int32(), CodeExpressionList{E::Int(1), E::Int(2)})));
    auto loop = S::For(
        S::Declare(T::Int32(), "i0mut", E::Int(0)),
        E::Binary(E::Variable("i0mut"), Op::LessThanOrEqual, E::Int(4)),
        S::Assign(E::Variable("i0mut"), E::Binary(E::Variable("i0mut"), Op::Add, E::Int(1))));
    loop->Statements().push_back(S::Declare(T::Int32(), "i0", E::Variable("i0mut")));
    loop->Statements().push_back(S::Assign(
        E::Index(E::Variable("b"), {E::Binary(E::Variable("i0"), Op::Subtract, E::Int(0))}),
        E::Double(std::numeric_limits<double>::quiet_NaN())));
    loop->Statements().push_back(S::Empty());
    body.push_back(loop);
    body.push_back(S::If(E::Binary(E::Variable("a"), Op::LessThanOrEqual, E::Double(0)),
                         {S::Return(E::Double(-std::numeric_limits<double>::infinity()))},
                         {S::Comment("positive\r\nstill a comment")}));
    body.push_back(
        S::Return(E::Binary(E::Cast(T::Double(), E::Field(E::Type(T::Int32()), "MaxValue")),
                            Op::Add, E::Index(E::Variable("b"), {E::Int(0)}))));
    type->Members().push_back(method);
    std::string checks = "namespace Checks {\r\n" + CSharpCodePrinter::Print(*type) + "}\r\n";
    std::string messages;
    EXPECT_TRUE(CompilesAsCSharp(unit + checks, messages)) << messages << unit << checks;
}

}  // namespace

namespace {

// A fold over very many operands is destroyed without recursion, and
// refused, not overflowing the stack, when printed.
// A fold from the left (a sum of many operands) prints however long it is,
// its operations walked in a loop; an expression nested deep on its right,
// where the printer recurses, is refused; either is freed without a deep
// recursion.
TEST(CSharpCodePrinter, LongFoldsPrintAndDeepExpressionsAreRefusedAndFreed) {
    CodeExpressionPtr sum = E::Int(0);
    for (int i = 0; i < 200000; ++i) sum = E::Binary(sum, Op::Add, E::Variable("x"));
    const std::string text = CSharpCodePrinter::Print(*sum);
    EXPECT_EQ(text.find_first_not_of('('), 200000u);
    EXPECT_EQ(text.substr(200000, 6), "0 + x)");
    sum.reset();
    CodeExpressionPtr deep = E::Int(0);
    for (int i = 0; i < 200000; ++i) deep = E::Binary(E::Variable("x"), Op::Add, deep);
    EXPECT_THROW(CSharpCodePrinter::Print(*deep), Corvanta::Base::NotSupportedException);
    deep.reset();
    CodeExpressionPtr shallow = E::Int(0);
    for (int i = 0; i < 500; ++i) shallow = E::Binary(E::Variable("x"), Op::Add, shallow);
    EXPECT_FALSE(CSharpCodePrinter::Print(*shallow).empty());
}

}  // namespace
