// The generated code of units: literal and attribute evaluators, cached and
// inlined units, the fields and statements of term expressions in every
// group of types, index spaces, references, results, time and the run values.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "basis/base/Errors.h"
#include "basis/base/InvalidCastException.h"
#include "lang/csharp/CSharpCodePrinter.h"
#include "lang/generators/AbstractIndex.h"
#include "lang/generators/SmallGenerators.h"
#include "lang/terms/CoreTerms.h"
#include "tests/lang/csharp/CSharpCompiler.h"
#include "tests/lang/terms/TermTestSupport.h"

namespace Corvanta::Lang::Terms::Testing {
namespace {

namespace G = Generators;
namespace T = Computations::Types;
using CSharp::CodeStatementList;
using CSharp::CodeTypeMemberList;

// Dereferences the pointer at once, so the expression must not be null.
std::string Print(const G::CodeExpressionPtr& e) {
    return CSharp::CSharpCodePrinter::Print(*e);
}
// Joins the texts in order with nothing between them. A printed assignment brings its own line
// end, which is why the expected texts below close with \r\n; an empty list gives the empty
// string, the sign that a unit generates nothing.
std::string Print(const CodeStatementList& statements) {
    std::string text;
    for (const auto& s : statements) text += CSharp::CSharpCodePrinter::Print(*s);
    return text;
}
// Generated field names end in the unit's number, so tests build them from the unit, as in
// "this.var" + N(u), and never write a fixed number.
std::string N(const CompUnit& unit) {
    return std::to_string(unit.Number());
}

// Gives the text of its operation in every form, so that tests see which
// operation a caller asked for.
class FakeEvaluator final : public virtual G::ScalarEvaluator,
                            public G::StreamEvaluator,
                            public G::TableEvaluator,
                            public G::IntegerTimingStatsEvaluator {
public:
    // The text is a prefix to which each operation adds its own suffix: with "v", EvaluateDouble
    // prints vD, EvaluateInteger vI and EvaluateTableX vX.
    explicit FakeEvaluator(std::string text) : text_(std::move(text)) {}
    G::CodeExpressionPtr EvaluateDouble() const override { return Code("D"); }
    G::CodeExpressionPtr EvaluateInteger() const override { return Code("I"); }
    G::CodeExpressionPtr EvaluateBoolean() const override { return Code("B"); }
    G::CodeExpressionPtr EvaluateStream() const override { return Code("Stream"); }
    G::CodeExpressionPtr EvaluateTableX() const override { return Code("X"); }
    G::CodeExpressionPtr EvaluateTableY() const override { return Code("Y"); }
    // The argument stays an expression inside the call, so with the prefix "v" and the argument x
    // the result prints as vF.At(x).
    G::CodeExpressionPtr EvaluateFunction(const G::CodeExpressionPtr& a) const override {
        return CSharp::CodeExpression::Invoke(Code("F"), "At", {a});
    }
    G::CodeExpressionPtr EvaluateIntegerTimingStats() const override { return Code("Stats"); }

private:
    // Makes a bare variable, which prints without quotes or conversions. A System.Convert call
    // around a fake's text would therefore come from the code under test and not from here.
    G::CodeExpressionPtr Code(const std::string& op) const {
        return CSharp::CodeExpression::Variable(text_ + op);
    }
    std::string text_;
};

// A resolved term of a given type whose evaluator is the fake; with an
// index the evaluator's text names it ("vi0").
class TypedTerm final : public ComputationTerm {
public:
    // The unnamed key is supplied by CompTerm::New, so tests create the term through that call and
    // pass just the type and the text.
    TypedTerm(Key, T::CompTypePtr type, std::string text)
        : type_(std::move(type)), text_(std::move(text)) {}
    TermKind Kind() const noexcept override { return TermKind::Construct; }
    // The initial form and the resolvent are both the term itself, so neither step swaps the fake
    // for another term and its text can be expected in initiators as well as iterators.
    CompTermPtr GetInitial(CompUnit&) const override { return Self(); }
    CompTermPtr GetResolvent(CompUnit&) const override { return Self(); }
    // Carries the type that the test chose. This lets one fake stand for scalar, stream,
    // statistics and table units.
    CompSignal GetSignal() const override {
        return CompSignal(type_, Computations::CompDimension::Undefined());
    }
    // These tests look at generated code alone, so a request for a translation ends in an
    // exception instead of a made-up value.
    TranslationSim GetTranslation(const TranslationLookup&) const override {
        throw Base::InvalidOperationException();
    }
    std::string ToString() const override { return text_; }

protected:
    // The index is null for a plain evaluator. Otherwise the printed indices are appended to a
    // copy of the prefix in their order: "v" with the index i0 becomes vi0, and its double form
    // prints vi0D. The term's own text stays unchanged, so later evaluators do not pile up
    // indices.
    G::CompEvaluatorPtr MakeEvaluator(const G::CodeExpressionList* index) const override {
        std::string text = text_;
        if (index)
            for (const auto& i : *index) text += Print(i);
        return std::make_shared<FakeEvaluator>(text);
    }

private:
    T::CompTypePtr type_;
    std::string text_;
};

// A space of hidden units whose index has the given counts.
class IndexedSpace final : public C::DependentSpace {
public:
    IndexedSpace(std::shared_ptr<C::CompSpace> parent, std::vector<std::int32_t> counts)
        : C::DependentSpace(std::move(parent), "(indexed-1)"), index_(std::move(counts)) {}
    // Points into the space itself, so the index lives no longer than the space; a test must hold
    // its shared pointer for as long as it generates code.
    const C::CompIndex* GetIndex() const override { return &index_; }

private:
    G::RangeIndex index_;
};

// A space that holds a model variable's result.
class ResultSpace final : public C::DependentSpace, public C::IResultSpace {
public:
    // The space adds no members: deriving from IResultSpace is what sets it apart from other
    // dependent spaces and lets a ResultExpr inside it report it.
    explicit ResultSpace(std::shared_ptr<C::CompSpace> parent)
        : C::DependentSpace(std::move(parent), "(result-1)") {}
};

// A test makes a unit, then either reads it through Evaluator or writes it out through Generate,
// and compares the printed C# text. Reading and writing are checked apart because a unit may be
// readable and still own no field.
class ExprCodeTest : public ModelFixture {
protected:
    // Every unit made here has the prefix "v", so expected texts differ only in the suffix of the
    // operation, such as vD or vStream.
    CompUnit& Typed(const std::string& name, const T::CompTypePtr& type) {
        return Define(name, CompTerm::New<TypedTerm>(type, "v"));
    }
    // A hidden unit "(value)" of the space over a term.
    CompUnit& Hidden(const std::shared_ptr<C::CompSubSpace>& space, CompTermPtr term) {
        CompUnit* u = space->HiddenUnits().Allocate("(value)");
        // No other unit of the test reads this one, so its counter is raised by hand, before the
        // expression is set.
        u->SetCounter(1);
        u->SetRawExpr(E::CompExpr::New<E::TermExpr>(nullptr, std::move(term)));
        return *u;
    }
    // The reference is good only while the unit keeps this expression, so it must not be held
    // across another SetRawExpr.
    static const E::CompExpr& ExprOf(const CompUnit& u) {
        auto e = E::AsExpr(u.Expr());
        EXPECT_TRUE(e != nullptr);
        return *e;
    }
    // Asks for the evaluator without an index; tests that read one element call GetEvaluator with
    // an index list themselves.
    static G::CompEvaluatorPtr Evaluator(const CompUnit& u) { return ExprOf(u).GetEvaluator(); }
    // The reference points into the object that the pointer owns. In a chain such as
    // Scalar(Evaluator(b)).EvaluateInteger() the temporary lives to the end of the full
    // expression, which is enough; a reference kept from such a call would dangle.
    static const G::ScalarEvaluator& Scalar(const G::CompEvaluatorPtr& e) {
        return G::As<G::ScalarEvaluator>(*e);
    }
    // Declaration, initialisation, iteration in the phases of the method,
    // correction and validation, as text.
    struct Generated {
        // Just the number of declared fields; their names show up in the statement texts.
        std::size_t members = 0;
        std::string init, correct, validate;
        // Indexed by phase number; an empty text means that the unit writes nothing in that phase.
        std::vector<std::string> phases;
    };
    // Each part gets a list of its own, so a statement that lands in the wrong part shows up
    // there. The number of phases is not checked against the method: most tests pair method 0 with
    // one phase, 1 with two and 2 with four, while the result test asks method 0 for a second
    // phase to see that it stays empty.
    static Generated Generate(const CompUnit& u, int method, int phases) {
        const auto& e = ExprOf(u);
        Generated g;
        CodeTypeMemberList members;
        e.AddDeclaratorTo(members, method);
        g.members = members.size();
        CodeStatementList s;
        e.AddInitiatorTo(s, method);
        g.init = Print(s);
        for (int p = 0; p < phases; ++p) {
            CodeStatementList it;
            e.AddIteratorTo(it, method, p);
            g.phases.push_back(Print(it));
        }
        CodeStatementList c, v;
        e.AddCorrectorTo(c, method);
        e.AddValidatorTo(v, method);
        g.correct = Print(c);
        g.validate = Print(v);
        return g;
    }
};

TEST(LiteralCodeTest, DoubleLiteralTexts) {
    const double inf = std::numeric_limits<double>::infinity();
    // Whole numbers within the range of a 32-bit integer are written with a cast, others as a
    // plain literal: 2147483647 has the cast and 2147483648, one more, does not, while -2147483648
    // is still inside. Large values appear without an exponent, and infinities and NaN use named
    // constants because C# has no literals for them.
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {3.0, "((double)(3D))"},
        {2.5, "2.5D"},
        {4e10, "40000000000D"},
        {inf, "double.PositiveInfinity"},
        {-inf, "double.NegativeInfinity"},
        {std::nan(""), "double.NaN"},
        {-2147483648.0, "((double)(-2147483648D))"},
        {2147483647.0, "((double)(2147483647D))"},
        {2147483648.0, "2147483648D"},
        {-3e9, "-3000000000D"},
        {0.1, "0.1D"},
    };
    for (const auto& c : cases) {
        auto e = CompTerm::New<DoubleTerm>(c.value)->GetEvaluator();
        // Texts are compared, not values, so the NaN row needs no special case although NaN is
        // unequal to itself. The value is streamed to tell which row failed.
        EXPECT_EQ(Print(G::As<G::ScalarEvaluator>(*e).EvaluateDouble()), c.text) << c.value;
    }
    auto e = CompTerm::New<DoubleTerm>(2.5)->GetEvaluator();
    // Convert.ToInt32 rounds to the nearest integer, with halves going to the even one, so 2.5
    // becomes 2 and 2.7 becomes 3. A C# cast would cut 2.7 down to 2, so the two are not
    // interchangeable.
    EXPECT_EQ(Print(G::As<G::ScalarEvaluator>(*e).EvaluateInteger()),
              "System.Convert.ToInt32(2.5D)");
    auto b = CompTerm::New<BooleanTerm>(true)->GetEvaluator();
    // C# has no cast from bool to double, so the value has to go through Convert, which makes 1 of
    // true.
    EXPECT_EQ(Print(G::As<G::ScalarEvaluator>(*b).EvaluateDouble()),
              "System.Convert.ToDouble(true)");
}

TEST(LiteralCodeTest, AttributesReadTheTransactMap) {
    // The shared head stops before the map argument. Each case adds "that" or "transact", then
    // ".Value" and two closing brackets, one for Find and one for Convert.
    const std::string find = "Corvanta.Lang.Simulations.MapModule.Find<string, object>(\"d\", ";
    const struct {
        bool that;
        const char* convert;
        // Selects the evaluate call and must agree with the name beside it: 0 is double, 1 integer
        // and 2 boolean.
        int op;
    } cases[] = {{false, "ToDouble", 0}, {false, "ToInt32", 1}, {false, "ToBoolean", 2},
                 {true, "ToDouble", 0},  {true, "ToInt32", 1},  {true, "ToBoolean", 2}};
    for (const auto& c : cases) {
        auto term = CompTerm::New<TransactAttributeTerm>(nullptr, "d", c.that);
        // An index is passed on purpose; the expected text holds no trace of it, so an attribute
        // reads the same with or without one.
        auto e = term->GetEvaluator({CSharp::CodeExpression::Int(1)});
        const auto& s = G::As<G::ScalarEvaluator>(*e);
        auto code = c.op == 0   ? s.EvaluateDouble()
                    : c.op == 1 ? s.EvaluateInteger()
                                : s.EvaluateBoolean();
        // Find is asked for an object, so even the double form needs a conversion. The row with
        // true, "ToInt32" and 1 expects System.Convert.ToInt32 around the lookup in that.Value.
        EXPECT_EQ(Print(code), std::string("System.Convert.") + c.convert + "(" + find +
                                   (c.that ? "that" : "transact") + ".Value))");
    }
}

TEST(LiteralCodeTest, AnEvaluatorOfTheWrongKindFailsWhenCast) {
    auto s = CompTerm::New<StringTerm>("a")->GetEvaluator();
    // A try block is used because the message is compared too, which EXPECT_THROW alone cannot do.
    try {
        G::Cast<G::ScalarEvaluator>(s);
        FAIL() << "no error";
    } catch (const Base::InvalidCastException& e) {
        EXPECT_STREQ(e.what(), "Specified cast is not valid.");
    }
    EXPECT_NE(G::Cast<G::StringEvaluator>(s), nullptr);
    // A null evaluator counts as a failed cast even for a type that would fit; Cast does not hand
    // the null on.
    EXPECT_THROW(G::Cast<G::StringEvaluator>(nullptr), Base::InvalidCastException);
}

TEST_F(ExprCodeTest, ACachedUnitIsReadFromItsFieldInItsOwnKind) {
    // The value 12 makes an integer unit, so only the integer form is the bare field, and the
    // double and boolean forms wrap it in a conversion.
    CompUnit& i = Define("i", "12");
    auto e = Evaluator(i);
    EXPECT_EQ(Print(Scalar(e).EvaluateDouble()), "System.Convert.ToDouble(this.var" + N(i) + ")");
    EXPECT_EQ(Print(Scalar(e).EvaluateInteger()), "this.var" + N(i));
    EXPECT_EQ(Print(Scalar(e).EvaluateBoolean()), "System.Convert.ToBoolean(this.var" + N(i) + ")");
    // The reference is the bare field, with no conversion around it, since a converted value could
    // not be assigned to.
    EXPECT_EQ(Print(G::As<G::ReferenceEvaluator>(*e).GetReference()), "this.var" + N(i));

    CompUnit& b = Define("b", "true");
    EXPECT_EQ(Print(Scalar(Evaluator(b)).EvaluateInteger()),
              "System.Convert.ToInt32(this.var" + N(b) + ")");
    CompUnit& d = Define("d", "2.5");
    EXPECT_EQ(Print(Scalar(Evaluator(d)).EvaluateBoolean()),
              "System.Convert.ToBoolean(this.var" + N(d) + ")");
    // A reader of a cached unit reads its field, whatever the reader's form.
    CompUnit& r = Define("r", "i");
    // The evaluator is taken from the term of r, not from r itself, so the expected number is that
    // of i and not that of r.
    EXPECT_EQ(Print(Scalar(E::AsExpr(r.Expr())->ToLangTerm()->GetEvaluator()).EvaluateDouble()),
              "System.Convert.ToDouble(this.var" + N(i) + ")");
}

TEST_F(ExprCodeTest, AnUncachedUnitIsInlined) {
    // A unit in this kind of space gets no field, so each read yields the code of its term: true
    // appears where a cached unit would show its field.
    auto space = std::make_shared<C::CalculableSpace>(Root().shared_from_this(), "(calc-1)");
    CompUnit& u = Hidden(space, CompTerm::New<BooleanTerm>(true));
    auto e = Evaluator(u);
    EXPECT_EQ(Print(Scalar(e).EvaluateDouble()), "System.Convert.ToDouble(true)");
    EXPECT_EQ(Print(Scalar(e).EvaluateBoolean()), "true");
    const auto g = Generate(u, 2, 4);
    EXPECT_EQ(g.members, 0u);
    // The parts are joined so that one comparison covers them, and any stray text appears in the
    // failure message.
    EXPECT_EQ(g.init + g.correct + g.validate + g.phases[0], "");
}

TEST_F(ExprCodeTest, TypeMismatchesFailWithInvalidOperation) {
    // A table has neither a scalar nor a stream value, so both requests must fail instead of
    // yielding the fake's vD or vStream.
    CompUnit& table = Typed("t", T::CompType::Table());
    auto e = Evaluator(table);
    EXPECT_THROW(Scalar(e).EvaluateDouble(), Base::InvalidOperationException);
    EXPECT_THROW(G::As<G::StreamEvaluator>(*e).EvaluateStream(), Base::InvalidOperationException);
    // Structural values are passed on to the construct that owns them.
    EXPECT_EQ(Print(G::As<G::TableEvaluator>(*e).EvaluateTableX()), "vX");
    EXPECT_EQ(Print(G::As<G::FunctionEvaluator>(*e).EvaluateFunction(
                  CSharp::CodeExpression::Variable("x"))),
              "vF.At(x)");
    CompUnit& i = Define("i", "1");
    EXPECT_THROW(G::As<G::TableEvaluator>(*Evaluator(i)).EvaluateTableX(),
                 Base::InvalidOperationException);
    EXPECT_THROW(G::As<G::BlockEvaluator>(*Evaluator(i)).EvaluateBlock(),
                 Base::InvalidOperationException);
    // There is no evaluate call here, so the error must come from As itself. It is an
    // InvalidOperationException, unlike the InvalidCastException that Cast throws.
    EXPECT_THROW(G::As<G::RandomEvaluator>(*Evaluator(i)), Base::InvalidOperationException);
}

TEST_F(ExprCodeTest, FieldsAndStatementsByTheGroupOfTheType) {
    // RK4 has four phases.
    CompUnit& discrete = Typed("a", T::CompType::DiscreteDouble());
    // A discrete value is written in phase 0 alone, so it keeps one value through the remaining
    // three phases of the step; the corrector then writes it once more.
    auto g = Generate(discrete, 2, 4);
    const std::string a = "this.var" + N(discrete);
    EXPECT_EQ(g.members, 1u);
    EXPECT_EQ(g.init, a + " = vD;\r\n");
    EXPECT_EQ(g.phases, (std::vector<std::string>{a + " = vD;\r\n", "", "", ""}));
    EXPECT_EQ(g.correct, a + " = vD;\r\n");
    EXPECT_EQ(g.validate, "");

    CompUnit& continuous = Typed("c", T::CompType::Integer());
    // An integer that is not of a discrete type is written again in every phase: method 1 is run
    // with two phases, and both assign vI.
    g = Generate(continuous, 1, 2);
    const std::string c = "this.var" + N(continuous);
    EXPECT_EQ(g.phases, (std::vector<std::string>{c + " = vI;\r\n", c + " = vI;\r\n"}));

    CompUnit& stream = Typed("s", T::CompType::GenericStream());
    // A stream has a field but is assigned just once, in the initiator; phase, corrector and
    // validator stay empty.
    g = Generate(stream, 0, 1);
    EXPECT_EQ(g.members, 1u);
    EXPECT_EQ(g.init, "this.var" + N(stream) + " = vStream;\r\n");
    EXPECT_EQ(g.phases[0] + g.correct + g.validate, "");

    CompUnit& stats = Typed("st", T::CompType::IntegerTimingStats());
    // Timing statistics differ from a stream in that the iterator assigns them as well.
    g = Generate(stats, 0, 1);
    EXPECT_EQ(g.phases[0], "this.var" + N(stats) + " = vStats;\r\n");

    CompUnit& table = Typed("t", T::CompType::Table());
    // A table gets no field and no statements, although its evaluator still passes on the table
    // values.
    g = Generate(table, 2, 4);
    EXPECT_EQ(g.members, 0u);
    EXPECT_EQ(g.init + g.correct + g.validate + g.phases[0], "");

    // The unit can be defined with an error term; the failure comes when its field is to be
    // declared.
    CompUnit& error = Define("e", CompTerm::New<ErrorMessageTerm>("m"));
    CodeTypeMemberList members;
    EXPECT_THROW(ExprOf(error).AddDeclaratorTo(members, 0), Base::InvalidOperationException);
}

TEST_F(ExprCodeTest, ACachedScalarStartsFromItsInitialTwin) {
    CompUnit& x = Define("x", "1");
    // The twin is a separate unit with its own number and field. The field of x starts from the
    // twin's field, so in generated code the twin must be initialised before x; after that x
    // iterates its own term, 1.
    CompUnit* twin = x.Initial();
    ASSERT_NE(twin, nullptr);
    // Were the twin x itself, the expected initiator would assign a field to itself and prove
    // nothing.
    ASSERT_NE(twin, &x);
    const auto g = Generate(x, 0, 1);
    EXPECT_EQ(g.init, "this.var" + N(x) + " = this.var" + N(*twin) + ";\r\n");
    EXPECT_EQ(g.phases[0], "this.var" + N(x) + " = 1;\r\n");
}

TEST_F(ExprCodeTest, AParameterValueIsWrittenInsteadOfTheTerm) {
    CompUnit& x = Define("x", "1");
    // The overloads that take a value are called on TermExpr, hence the cast; on a reference it
    // throws if the unit holds another kind of expression.
    const auto& e = dynamic_cast<const E::TermExpr&>(ExprOf(x));
    CodeStatementList s;
    // The given value replaces the initial one too: the initiator assigns p, where the one without
    // a parameter would read the field of the twin.
    e.AddInitiatorTo(s, CSharp::CodeExpression::Variable("p"));
    e.AddCorrectorTo(s, CSharp::CodeExpression::Variable("p"));
    EXPECT_EQ(Print(s), "this.var" + N(x) + " = p;\r\nthis.var" + N(x) + " = p;\r\n");
    CompUnit& stream = Typed("s", T::CompType::GenericStream());
    // A stream cannot be set from a parameter value. The list has been compared already, so what
    // it holds no longer matters here.
    EXPECT_THROW(dynamic_cast<const E::TermExpr&>(ExprOf(stream))
                     .AddInitiatorTo(s, CSharp::CodeExpression::Variable("p")),
                 Base::InvalidOperationException);
}

TEST_F(ExprCodeTest, AnIndexSpaceUnitGetsAnArrayFieldLoopsAndValidation) {
    auto space =
        std::make_shared<IndexedSpace>(Root().shared_from_this(), std::vector<std::int32_t>{3});
    // The fake adds the index to its text, so vi0D in the output shows that the loop variable i0
    // reached the term's evaluator.
    CompUnit& u = Hidden(space, CompTerm::New<TypedTerm>(T::CompType::Double(), "v"));
    const std::string f = "this.var" + N(u);
    CodeTypeMemberList members;
    ExprOf(u).AddDeclaratorTo(members, 0);
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0]->TypeRef().ArrayDepth(), 1);
    // Loops surround the assignments, so the checks below search for the parts that matter and do
    // not fix the whole text.
    const auto g = Generate(u, 0, 1);
    EXPECT_NE(g.init.find("System.Array.CreateInstance"), std::string::npos) << g.init;
    EXPECT_NE(g.init.find(f + "[(i0 - 0)] = vi0D;"), std::string::npos) << g.init;
    EXPECT_NE(g.phases[0].find(f + "[(i0 - 0)] = vi0D;"), std::string::npos) << g.phases[0];
    // The array is created in the initiator and must not be made again in a phase, which would
    // throw away the elements it holds.
    EXPECT_EQ(g.phases[0].find("CreateInstance"), std::string::npos);
    EXPECT_NE(g.validate.find("ModifiedArrayDimensionException"), std::string::npos) << g.validate;
    // An indexed evaluator reads the element; a plain one fails on the type.
    auto element = ExprOf(u).GetEvaluator({CSharp::CodeExpression::Variable("i0")});
    EXPECT_EQ(Print(Scalar(element).EvaluateDouble()), f + "[(i0 - 0)]");
    EXPECT_THROW(Scalar(Evaluator(u)).EvaluateDouble(), Base::InvalidOperationException);
    // Outside an index space an index changes nothing.
    CompUnit& x = Define("x", "2.5");
    EXPECT_EQ(Print(Scalar(ExprOf(x).GetEvaluator({CSharp::CodeExpression::Variable("i0")}))
                        .EvaluateDouble()),
              "this.var" + N(x));
    // Validation belongs to the array of an index space, so a unit outside one has none.
    EXPECT_EQ(Generate(x, 0, 1).validate, "");
}

TEST_F(ExprCodeTest, ReferencesAndResultsPassOnToWhatTheyRead) {
    CompUnit& x = Define("x", "1");
    CompUnit& y = Unit("y");
    y.SetRawExpr(E::CompExpr::New<E::ReferenceExpr>(&x, nullptr));
    // The number is that of x, since y has no field of its own, and no conversion is needed
    // because x is an integer.
    EXPECT_EQ(Print(Scalar(Evaluator(y)).EvaluateInteger()), "this.var" + N(x));
    const auto g = Generate(y, 0, 1);
    EXPECT_EQ(g.members, 0u);
    EXPECT_EQ(g.init + g.phases[0] + g.correct + g.validate, "");

    // Outside every result space a result adds nothing and evaluates as its
    // term.
    CompUnit& r = Unit("r");
    r.SetRawExpr(E::CompExpr::New<E::ResultExpr>(nullptr, CompileText("2"), nullptr));
    // The literal itself appears and not a field name, because r has no field to read.
    EXPECT_EQ(Print(Scalar(Evaluator(r)).EvaluateInteger()), "2");
    const auto gr = Generate(r, 0, 1);
    EXPECT_EQ(gr.members, 0u);
    EXPECT_EQ(gr.init + gr.phases[0] + gr.correct + gr.validate, "");
}

TEST_F(ExprCodeTest, AResultInAResultSpaceWritesTheResultField) {
    auto space = std::make_shared<ResultSpace>(Root().shared_from_this());
    // The unit is built by hand because Hidden would wrap the term in a TermExpr, and this test
    // needs a ResultExpr.
    CompUnit* u = space->HiddenUnits().Allocate("(value)");
    u->SetCounter(1);
    u->SetRawExpr(E::CompExpr::New<E::ResultExpr>(
        nullptr, CompTerm::New<TypedTerm>(T::CompType::Double(), "v"), nullptr));
    const auto* result = dynamic_cast<const E::ResultExpr*>(&ExprOf(*u));
    ASSERT_NE(result, nullptr);
    // The space was not passed to the expression, which must have found it through the unit it was
    // given to.
    EXPECT_EQ(result->ResultSpace(), space.get());
    // The second phase is requested to show that a result is written once a step, in phase 0, and
    // not once a phase.
    const auto g = Generate(*u, 0, 2);
    const std::string f = "this.res" + N(*u);
    EXPECT_EQ(g.members, 1u);
    // The reference is created under the text of the space and with the first value, vD.
    EXPECT_NE(g.init.find(f + " = run.CreateResultRef(\"" + space->ToString() + "\", vD);"),
              std::string::npos)
        << g.init;
    EXPECT_EQ(g.phases[0], f + ".WriteValue(vD, point);\r\n");
    EXPECT_EQ(g.phases[1], "");
    EXPECT_EQ(g.correct, g.phases[0]);
    EXPECT_EQ(g.validate, "");
}

TEST_F(ExprCodeTest, TimeAndRunValues) {
    CompUnit& time = Unit("t");
    time.SetRawExpr(E::CompExpr::New<E::TimeExpr>(nullptr));
    const std::string f = "this.var" + N(time);
    const auto g = Generate(time, 2, 4);
    EXPECT_EQ(g.members, 1u);
    // Time starts from this.mint and afterwards follows this.t. It is copied anew in every phase
    // because RK4 evaluates at points inside the step as well as at its ends, so a copy made in
    // phase 0 alone would go stale.
    EXPECT_EQ(g.init, f + " = this.mint;\r\n");
    for (const auto& p : g.phases) EXPECT_EQ(p, f + " = this.t;\r\n");
    EXPECT_EQ(g.correct + g.validate, "");
    EXPECT_EQ(Print(Scalar(Evaluator(time)).EvaluateInteger()),
              "System.Convert.ToInt32(" + f + ")");

    CompUnit& index = Unit("ri");
    index.SetRawExpr(E::CompExpr::New<E::RunIndexExpr>(nullptr));
    CompUnit& count = Unit("rc");
    count.SetRawExpr(E::CompExpr::New<E::RunCountExpr>(nullptr));
    // The run values are read from the run argument and are integers there: the integer form is
    // bare, while double and boolean forms are converted.
    EXPECT_EQ(Print(Scalar(Evaluator(index)).EvaluateDouble()),
              "System.Convert.ToDouble(run.RunIndex)");
    EXPECT_EQ(Print(Scalar(Evaluator(count)).EvaluateInteger()), "run.RunCount");
    EXPECT_EQ(Print(Scalar(Evaluator(count)).EvaluateBoolean()),
              "System.Convert.ToBoolean(run.RunCount)");
    const auto gc = Generate(count, 0, 1);
    EXPECT_EQ(gc.members, 0u);
    EXPECT_EQ(gc.init + gc.phases[0] + gc.correct + gc.validate, "");
}

TEST_F(ExprCodeTest, InitialFormsRefuseGeneration) {
    // The wrapped expression could generate code by itself; the initial form around it refuses
    // both reading and declaring, even before it belongs to a unit.
    auto init =
        E::CompExpr::New<E::InitExpr>(E::CompExpr::New<E::TermExpr>(nullptr, CompileText("1")));
    CodeTypeMemberList members;
    EXPECT_THROW(init->GetEvaluator(), Base::NotSupportedException);
    EXPECT_THROW(init->AddDeclaratorTo(members, 0), Base::NotSupportedException);
    // Ties the method number 2 passed to Generate above to its process; 3 is refused with an
    // exception instead of a default name.
    EXPECT_EQ(G::ProcessGenerator::GetProcessName(2), "RK4Process");
    EXPECT_THROW(G::ProcessGenerator::GetProcessName(3), Base::ArgumentException);
}

TEST_F(ExprCodeTest, GeneratedFragmentsAreAcceptedByACSharpCompiler) {
    using CSharp::Testing::CompilesAsCSharp;
    using CSharp::Testing::HaveCSharpCompiler;
    // Without the compiler the test ends here and is reported as skipped, not as passed.
    if (!HaveCSharpCompiler()) GTEST_SKIP() << "mcs is not installed";
    CompUnit& i = Define("i", "12");
    CompUnit& b = Define("b", "true");
    CompUnit& d = Define("d", "2.5");
    CompUnit& time = Unit("t");
    time.SetRawExpr(E::CompExpr::New<E::TimeExpr>(nullptr));
    std::string body;
    for (CompUnit* u : {&i, &b, &d, &time}) {
        CodeStatementList s;
        // The real iterator statements of phase 0 go into the body, so the compiler sees
        // assignments to all four fields.
        ExprOf(*u).AddIteratorTo(s, 2, 0);
        body += Print(s);
    }
    // The declared fields must match the generated code in both name and type: i is an int, b a
    // bool, d and the time doubles. Declaring d as an int, for example, would break on the
    // assignment of 2.5D. The class Run supplies the two members that run values read, and the
    // locals x, y, z, w and r check that each evaluated form has the type it claims.
    const std::string source =
        "public class Run { public int RunIndex = 0; public int RunCount = 1; }\n"
        "public class P {\n"
        "    double mint = 0; double t = 0;\n"
        "    int var" +
        N(i) + "; bool var" + N(b) + "; double var" + N(d) + "; double var" + N(time) +
        ";\n"
        "    void Step(Run run) {\n" +
        body + "        double x = " + Print(Scalar(Evaluator(i)).EvaluateDouble()) +
        ";\n"
        "        bool y = " +
        Print(Scalar(Evaluator(d)).EvaluateBoolean()) +
        ";\n"
        "        int z = " +
        Print(Scalar(Evaluator(b)).EvaluateInteger()) +
        ";\n"
        "        double w = " +
        Print(Scalar(CompTerm::New<DoubleTerm>(-2147483648.0)->GetEvaluator()).EvaluateDouble()) +
        " + " +
        Print(Scalar(CompTerm::New<DoubleTerm>(std::nan(""))->GetEvaluator()).EvaluateDouble()) +
        ";\n"
        "        double r = " +
        Print(Scalar(E::CompExpr::New<E::RunIndexExpr>(nullptr)->GetEvaluator()).EvaluateDouble()) +
        ";\n"
        "    }\n}\n";
    std::string messages;
    // Both the compiler's messages and the source are printed on failure, so that a reported
    // position can be looked up.
    EXPECT_TRUE(CompilesAsCSharp(source, messages)) << messages << source;
}

}  // namespace
}  // namespace Corvanta::Lang::Terms::Testing
