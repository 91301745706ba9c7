// Entities, signals, streams and actions: their hidden spaces and counters,
// the types of their value units, their initial forms, their translations
// and their generated code.
#include <gtest/gtest.h>

#include "basis/base/Errors.h"
#include "lang/computations/types/DerivedTypes.h"
#include "lang/csharp/CSharpCodePrinter.h"
#include "lang/exprs/EntityExprs.h"
#include "lang/terms/CoreTerms.h"
#include "lang/terms/EntityTerms.h"
#include "tests/lang/terms/TermTestSupport.h"

namespace Corvanta::Lang::Terms::Testing {
namespace {

namespace G = Generators;
namespace T = Computations::Types;
using CSharp::CodeStatementList;
using CSharp::CodeTypeMemberList;

std::string Print(const G::CodeExpressionPtr& e) {
    return CSharp::CSharpCodePrinter::Print(*e);
}
// The statements are joined with nothing between them, since each one prints its own line break.
std::string Print(const CodeStatementList& statements) {
    std::string text;
    for (const auto& s : statements) text += CSharp::CSharpCodePrinter::Print(*s);
    return text;
}
std::string N(const CompUnit& unit) {
    return std::to_string(unit.Number());
}
std::string Num(std::int64_t n) {
    return std::to_string(n);
}

C::CompUnitMap& HiddenOf(const CompUnit& unit) {
    // Units of the main space have no hidden map. The throw ends the test with a message where a
    // null space would be dereferenced.
    auto* space = dynamic_cast<C::CompSubSpace*>(unit.Space());
    if (!space) throw Base::InvalidOperationException("not a hidden unit");
    return space->HiddenUnits();
}

CompUnit* Input(CompUnit& unit, const std::string& text) {
    auto e = unit.Inputs().GetEnumerator();
    while (e->MoveNext())
        if (e->Current()->ToString() == text) return e->Current();
    return nullptr;
}

// The input whose text ends in ")." + text (a space nested in another).
CompUnit* NestedInput(CompUnit& unit, const std::string& text) {
    auto e = unit.Inputs().GetEnumerator();
    while (e->MoveNext()) {
        const std::string t = e->Current()->ToString();
        // The sizes are unsigned, so the length check must come first or the subtraction would
        // wrap. It is strict: a name equal to the whole text does not count, as something must
        // stand before the nested part.
        if (t.size() > text.size() && t.compare(t.size() - text.size(), text.size(), text) == 0)
            return e->Current();
    }
    return nullptr;
}

const E::CompExpr& ExprOf(const CompUnit& u) {
    // The reference returned outlives this local pointer, so it relies on the unit still holding
    // the expression. Do not give the unit a new expression while using it.
    auto e = E::AsExpr(u.Expr());
    if (!e) throw Base::InvalidOperationException("no expression");
    return *e;
}

// The creation or event expression behind a value unit: the twin's inner
// expression for a value that reads its twin.
const E::CompExpr& Behind(CompUnit& value) {
    // Entities and init forms take this path: their value unit merely refers to the twin that does
    // the creation. Other values hold the expression themselves.
    if (value.Expr()->IsReferenceExpr()) return ExprOf(*value.Initial());
    return ExprOf(value);
}

// Answers every event request with its text and the request's name.
class FakeEvaluator final : public virtual G::ScalarEvaluator,
                            public G::SignalEvaluator,
                            public G::StreamEvaluator,
                            public G::ActionEvaluator {
public:
    // The printed code then shows which kind of value the tested expression asked of its operand:
    // an operand "n" prints as nI when an integer was requested and as nD for a double.
    explicit FakeEvaluator(std::string text) : text_(std::move(text)) {}
    G::CodeExpressionPtr EvaluateDouble() const override { return Code("D"); }
    G::CodeExpressionPtr EvaluateInteger() const override { return Code("I"); }
    G::CodeExpressionPtr EvaluateBoolean() const override { return Code("B"); }
    G::CodeExpressionPtr EvaluateSignal() const override { return Code("Signal"); }
    G::CodeExpressionPtr EvaluateStream() const override { return Code("Stream"); }
    G::CodeExpressionPtr EvaluateAction() const override { return Code("Action"); }

private:
    G::CodeExpressionPtr Code(const std::string& op) const {
        return CSharp::CodeExpression::Variable(text_ + op);
    }
    std::string text_;
};

// A resolved operand of a given type.
class TypedTerm final : public ComputationTerm {
public:
    // The key is supplied by CompTerm::New, so terms of this class are made through Typed below
    // and not by a direct constructor call.
    TypedTerm(Key, T::CompTypePtr type, std::string text)
        : type_(std::move(type)), text_(std::move(text)) {}
    TermKind Kind() const noexcept override { return TermKind::Construct; }
    // The operand is its own initial form and its own resolvent, so it adds no hidden units and
    // its text stays the same in the expected results.
    CompTermPtr GetInitial(CompUnit&) const override { return Self(); }
    CompTermPtr GetResolvent(CompUnit&) const override { return Self(); }
    CompSignal GetSignal() const override {
        return CompSignal(type_, Computations::CompDimension::Undefined());
    }
    TranslationSim GetTranslation(const TranslationLookup&) const override {
        // This operand serves the tests of types and of generated code. A test that runs the model
        // needs real terms instead.
        throw Base::InvalidOperationException();
    }
    std::string ToString() const override { return text_; }

protected:
    G::CompEvaluatorPtr MakeEvaluator(const G::CodeExpressionList*) const override {
        return std::make_shared<FakeEvaluator>(text_);
    }

private:
    T::CompTypePtr type_;
    std::string text_;
};

CompTermPtr Typed(const T::CompTypePtr& type, const std::string& text) {
    return CompTerm::New<TypedTerm>(type, text);
}

class EntityTest : public ModelFixture {};

// ---- entities -------------------------------------------------------------------------------

TEST_F(EntityTest, EveryEntityCountsItsOwnSpaces) {
    // The counters are read before the definitions, which use the numbers up. Each kind is asked
    // for its own.
    const auto facility = CreateEntityTerm::PeekNextNumber(EntityKind::Facility);
    const auto queue = CreateEntityTerm::PeekNextNumber(EntityKind::Queue);
    CompUnit& f = Define("f", "Facility.create()");
    CompUnit* fv = Input(f, "(create-facility-" + Num(facility) + ").(value)");
    ASSERT_NE(fv, nullptr);
    // A facility needs nothing beyond its value unit, unlike a storage or a reference, which also
    // keep their argument in the space.
    EXPECT_EQ(HiddenOf(*fv).Count(), 1);
    CompUnit& q = Define("q", "Queue.create()");
    EXPECT_NE(Input(q, "(create-queue-" + Num(queue) + ").(value)"), nullptr);
    // Exactly one number was used by f, and the queue defined in between took none from the
    // facilities.
    EXPECT_EQ(CreateEntityTerm::PeekNextNumber(EntityKind::Facility), facility + 1);
    // The reader's equation reads the value unit, whatever the construct.
    EXPECT_EQ(f.Expr()->ToString(), "(create-facility-" + Num(facility) + ").(value)");
    EXPECT_TRUE(f.Signal().Type->Equals(T::CompType::DictionaryFacility().get()));
    EXPECT_TRUE(q.Signal().Type->Equals(T::CompType::Queue().get()));

    // The initial form and the resolvent of one term against one unit make
    // two spaces with consecutive numbers.
    const auto next = CreateEntityTerm::PeekNextNumber(EntityKind::Queue);
    auto term = CreateEntityTerm::Make(EntityKind::Queue);
    // The same term object is passed twice, once as it is and once under init. The merge is merely
    // a carrier for the two; its type is not looked at.
    CompUnit& both = Define(
        "both", EventTerm::Make(EventKind::MergeSignal, {term, CompTerm::New<InitTerm>(term)}));
    CompUnit* merge = nullptr;
    // Walking to the end leaves the last input in the variable, which is enough as the reader of a
    // construct is expected to read one value unit. The same loop is used in the tests below.
    auto e = both.Inputs().GetEnumerator();
    while (e->MoveNext()) merge = e->Current();
    ASSERT_NE(merge, nullptr);
    // The spaces of the queues are nested in those of the merge, so their full names begin with a
    // prefix that depends on the merge. The search goes by the ending.
    EXPECT_NE(NestedInput(*merge, ".(create-queue-" + Num(next) + ").(value)"), nullptr);
    EXPECT_NE(NestedInput(*merge, ".(create-queue-" + Num(next + 1) + ").(value)"), nullptr);
}

TEST_F(EntityTest, AStorageKeepsItsCapacityInAHiddenUnitOfItsOwn) {
    const auto n = CreateEntityTerm::PeekNextNumber(EntityKind::Storage);
    CompUnit& s = Define("s", "Storage.create(10)");
    const std::string space = "(create-storage-" + Num(n) + ")";
    CompUnit* value = Input(s, space + ".(value)");
    ASSERT_NE(value, nullptr);
    // The capacity is not an input of the variable; it is found through the hidden map of the
    // space that the value unit lies in.
    EXPECT_EQ(Input(s, space + ".(capacity)"), nullptr);
    CompUnit* capacity = HiddenOf(*value).Item("(capacity)");
    ASSERT_NE(capacity, nullptr);
    // The value unit is allocated before the capacity, and the numbers keep that order.
    EXPECT_LT(value->Number(), capacity->Number());
    EXPECT_TRUE(s.Signal().Type->Equals(T::CompType::Storage().get()));
    const auto& creation = Behind(*value);
    // The creation refers to the capacity by the name of its hidden unit, not by the number 10
    // written in the equation.
    EXPECT_EQ(creation.ToString(), "Storage.create(" + capacity->ToString() + ")");
    EXPECT_EQ(creation.ToLangTerm()->ToString(), "Storage.create(" + capacity->ToString() + ")");

    struct Case {
        const char* equation;
        bool storage;
    };
    // A boolean passes as a capacity just as an integer does; a string still makes the value unit,
    // but its type is not that of a storage.
    for (const Case c : {Case{"Storage.create(3)", true}, Case{"Storage.create(true)", true},
                         Case{"Storage.create(\"x\")", false}}) {
        // The equation also serves as the name of the variable, which keeps the names of the
        // rounds apart in the one system.
        CompUnit& u = Define(c.equation, c.equation);
        CompUnit* v = nullptr;
        auto e = u.Inputs().GetEnumerator();
        while (e->MoveNext()) v = e->Current();
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->Signal().Type->Equals(T::CompType::Storage().get()), c.storage) << c.equation;
    }
}

TEST_F(EntityTest, ReferencesAreTypedByTheirInitialValue) {
    struct Case {
        const char* equation;
        T::CompTypePtr item;  // null: the error type
    };
    // The type of the item follows the initial value: 0 gives an integer, 0.5 a double, and true
    // counts as an integer too. A string has no item type and leads to the error type.
    const Case cases[] = {{"Ref.create(0)", T::CompType::DiscreteInteger()},
                          {"Ref.create(0.5)", T::CompType::DiscreteDouble()},
                          {"Ref.create(true)", T::CompType::DiscreteInteger()},
                          {"Ref.create(\"x\")", nullptr}};
    for (const auto& c : cases) {
        // Read again in each round, since the definition of the round before has used up a number.
        const auto n = CreateEntityTerm::PeekNextNumber(EntityKind::ReferenceComputation);
        CompUnit& u = Define(c.equation, c.equation);
        CompUnit* v = Input(u, "(create-reference-comp-" + Num(n) + ").(value)");
        ASSERT_NE(v, nullptr) << c.equation;
        EXPECT_NE(HiddenOf(*v).Item("(init-value)"), nullptr);
        const auto type = Behind(*v).GetSignal().Type;
        if (!c.item) {
            EXPECT_TRUE(type->Equals(T::InstructionType::Error().get())) << c.equation;
            continue;
        }
        // A type object built here is equal to the one in the model, so types are compared by
        // content and not by identity.
        const auto expected = std::make_shared<const T::ReferenceComputationType>(c.item);
        EXPECT_TRUE(type->Equals(expected.get())) << c.equation << " " << type->ToString();
        EXPECT_EQ(type->ToString(), "Ref<" + c.item->ToString() + ">");
    }
    // The argument is shown as a constant, since it is the initial value of the reference and not
    // an expression that is followed over time.
    EXPECT_EQ(CompileText("Ref.create(0)")->ToString(), "Ref.create(const (0))");
}

TEST_F(EntityTest, LinkChainsCarryTheirOrder) {
    CompUnit& l = Define("l", "LinkChain.createSIRO()");
    EXPECT_EQ(CompileText("LinkChain.createSIRO()")->ToString(), "LinkChain.createSIRO()");
    CompUnit* v = nullptr;
    auto e = l.Inputs().GetEnumerator();
    while (e->MoveNext()) v = e->Current();
    ASSERT_NE(v, nullptr);
    // The cast gives a pointer into the expression held by the unit, or null if the creation is of
    // another class, which the assertion below catches.
    const auto* creation = dynamic_cast<const E::CreateEntityExpr*>(&Behind(*v));
    ASSERT_NE(creation, nullptr);
    EXPECT_EQ(creation->Entity(), EntityKind::LinkChain);
    // The name of the construct is carried as a number, here 2 for createSIRO.
    EXPECT_EQ(creation->Order(), 2);
    // No construct name belongs to order 4, so asking for the text of such a link chain throws.
    EXPECT_THROW(CreateEntityTerm::Make(EntityKind::LinkChain, 4)->ToString(),
                 Base::InvalidOperationException);
}

TEST_F(EntityTest, EntitiesAreCreatedInTheRun) {
    for (const char* text : {"Queue.create()", "Facility.create()", "MatchChain.create()",
                             "LinkChain.createFIFO()", "Storage.create(2)", "Ref.create(1.5)"}) {
        // The prefix keeps these names apart from plain equations. A translation must exist for
        // each of them; what it holds is not looked at.
        CompUnit& u = Define(std::string("run-") + text, text);
        EXPECT_TRUE(Run(u).IsSomeTranslation()) << text;
    }
}

TEST_F(EntityTest, GeneratedEntitiesAreLazyFieldsFilledAtTheStart) {
    CompUnit& f = Define("f", "Facility.create()");
    CompUnit* value = nullptr;
    auto e = f.Inputs().GetEnumerator();
    while (e->MoveNext()) value = e->Current();
    ASSERT_NE(value, nullptr);
    // The creation belongs to the initial twin, so the names in the generated code use the number
    // of the twin and not that of the value unit.
    CompUnit& twin = *value->Initial();
    const auto& creation = ExprOf(twin);
    const std::string n = N(twin);
    CodeTypeMemberList members;
    creation.AddDeclaratorTo(members, 0);
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0]->Name(), "entity" + n);
    EXPECT_EQ(
        CSharp::CSharpCodePrinter::PrintType(members[0]->TypeRef()),
        "System.Lazy<Simulation.Zelmora.Blocks.Facility<Corvanta.Lang.Simulations.Map<string, "
        "object>>>");
    CodeStatementList init;
    creation.AddInitiatorTo(init, 0);
    ASSERT_EQ(init.size(), 3u);
    // The three statements are printed as one text, and the positions found in it give their
    // order: first the cell, then the lazy field, then the action handed to the run.
    const std::string text = Print(init);
    const auto cell = text.find("entityRef" + n + " = new Corvanta.Lang.Simulations.RefCell<");
    const auto lazy = text.find("this.entity" + n + " = new System.Lazy<");
    const auto action = text.find("run.AddAction(Simulation.Zelmora.SimulationModule.MapDelegate<");
    EXPECT_NE(cell, std::string::npos) << text;
    EXPECT_LT(cell, lazy);
    EXPECT_LT(lazy, action);
    EXPECT_NE(text.find("Simulation.Zelmora.EventiveModule.RunInStartTime("
                        "Simulation.Zelmora.Blocks.FacilityModule.Create<"),
              std::string::npos)
        << text;
    // All the work is done at the start. The other stages add nothing, so the entity is not
    // created again at each step.
    CodeStatementList rest;
    creation.AddIteratorTo(rest, 0, 0);
    creation.AddCorrectorTo(rest, 0);
    creation.AddValidatorTo(rest, 0);
    EXPECT_TRUE(rest.empty());

    // Kept in a local, as the facility evaluator below is a reference into this object.
    auto ev = creation.GetEvaluator();
    const auto& fe = G::As<G::FacilityEvaluator>(*ev);
    EXPECT_EQ(Print(fe.EvaluateFacilityRef()), "this.entity" + n);
    EXPECT_EQ(Print(fe.EvaluateFacilityInitialCount()), "1");
    // Asking the evaluator of a facility for a queue must fail with an exception and not yield
    // code of the wrong kind.
    EXPECT_THROW(G::As<G::QueueEvaluator>(*ev).EvaluateQueueRef(), Base::InvalidOperationException);

    // The match chain and the reference are not created at the start time.
    for (const char* text2 : {"MatchChain.create()", "Ref.create(2)"}) {
        CompUnit& u = Define(std::string("gen-") + text2, text2);
        CompUnit* v = nullptr;
        auto en = u.Inputs().GetEnumerator();
        while (en->MoveNext()) v = en->Current();
        CodeStatementList s;
        // The initiator is taken from the twin, which holds the creation, in the same way as for
        // the facility above.
        ExprOf(*v->Initial()).AddInitiatorTo(s, 0);
        EXPECT_EQ(Print(s).find("RunInStartTime"), std::string::npos) << text2;
    }
}

// ---- signals, streams and actions -----------------------------------------------------------

TEST_F(EntityTest, TheEmptyConstructsAreIterantOnlyInTheirResolvent) {
    const auto n = EventTerm::PeekNextNumber(EventKind::EmptySignal);
    CompUnit& s = Define("s", "Signal.empty");
    CompUnit* value = Input(s, "(empty-signal-" + Num(n) + ").(value)");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->Level(), C::CompLevel::Iterant);
    EXPECT_TRUE(s.Signal().Type->Equals(T::CompType::GenericSignal().get()));
    CompUnit& i = Define("i", "init (Signal.empty)");
    // The second use of Signal.empty takes the next number, n + 1, because every use has a space
    // of its own.
    CompUnit* initial = Input(i, "(empty-signal-" + Num(n + 1) + ").(value)");
    ASSERT_NE(initial, nullptr);
    EXPECT_NE(initial->Level(), C::CompLevel::Iterant);

    // A take's initial form is an empty stream, counted as one.
    const auto takes = EventTerm::PeekNextNumber(EventKind::TakeStream);
    const auto empties = EventTerm::PeekNextNumber(EventKind::EmptyStream);
    CompUnit& t = Define("t", "init (Stream.take(Stream.empty, 3))");
    EXPECT_NE(Input(t, "(empty-stream-" + Num(empties) + ").(value)"), nullptr);
    // The take counter has not moved: under init the take is replaced before it gets a space, so
    // the count of 3 plays no part in the result.
    EXPECT_EQ(EventTerm::PeekNextNumber(EventKind::TakeStream), takes);
}

TEST_F(EntityTest, MergedAndTakenTypes) {
    const auto generic = T::CompType::GenericSignal();
    const auto dictionary = T::CompType::DictionarySignal();
    struct Case {
        CompTermPtr x, y;
        T::CompTypePtr expected;  // null: the error type
    };
    // A dictionary signal on either side makes the merge a dictionary signal. A signal and a
    // stream cannot be merged, which is the null in the last row.
    const Case merges[] = {
        {Typed(generic, "a"), Typed(generic, "b"), generic},
        {Typed(generic, "a"), Typed(dictionary, "b"), dictionary},
        {Typed(dictionary, "a"), Typed(generic, "b"), dictionary},
        {Typed(generic, "a"), Typed(T::CompType::GenericStream(), "b"), nullptr},
    };
    for (const auto& c : merges) {
        // The expression is made directly from resolved operands, with no model and no hidden
        // units, so the type rule is tested alone.
        auto e = E::EventExpr::Make(EventKind::MergeSignal, {c.x, c.y});
        const auto type = e->GetSignal().Type;
        EXPECT_TRUE(type->Equals((c.expected ? c.expected : T::InstructionType::Error()).get()))
            << type->ToString();
        // The text does not depend on the types; it is the same for the row that ends in the error
        // type.
        EXPECT_EQ(e->ToString(), "Signal.merge(a, b)");
    }
    const auto stream = T::CompType::DictionaryStream();
    // The count varies while the stream stays fixed. A boolean is accepted as a count and the type
    // of the stream is kept; a string gives the error type.
    auto take = [&](const T::CompTypePtr& count) {
        return E::EventExpr::Make(EventKind::TakeStream, {Typed(stream, "s"), Typed(count, "n")})
            ->GetSignal()
            .Type;
    };
    EXPECT_TRUE(take(T::CompType::Boolean())->Equals(stream.get()));
    EXPECT_TRUE(take(T::CompType::String())->Equals(T::InstructionType::Error().get()));
    // Only an action of the plain action type becomes a do-action in these two checks; a double
    // gives the error type.
    auto act = [&](const T::CompTypePtr& type) {
        return E::EventExpr::Make(EventKind::DoAction, {Typed(type, "a")})->GetSignal().Type;
    };
    EXPECT_TRUE(act(T::CompType::Action())->Equals(T::CompType::DoAction().get()));
    EXPECT_TRUE(act(T::CompType::Double())->Equals(T::InstructionType::Error().get()));
}

TEST_F(EntityTest, InitialFormsGoThroughTheInitialValuesOfTheOperands) {
    auto action = Typed(T::CompType::Action(), "a");
    CompUnit& d = Unit("d");
    // The expression is set directly because the typed operand exists only as a term and cannot be
    // written in an equation.
    d.SetRawExpr(E::CompExpr::New<E::TermExpr>(
        nullptr, CompTerm::New<InitTerm>(EventTerm::Make(EventKind::DoAction, {action}))));
    CompUnit* value = nullptr;
    auto en = d.Inputs().GetEnumerator();
    while (en->MoveNext()) value = en->Current();
    ASSERT_NE(value, nullptr);
    // Under init the value unit is a mere reference, and the expression that does the work is its
    // inner one.
    const auto* ref = dynamic_cast<const E::ReferenceExpr*>(&ExprOf(*value));
    ASSERT_NE(ref, nullptr);
    // The init has moved inside: it now applies to the operand a and no longer to the do-action as
    // a whole.
    EXPECT_EQ(ref->Inner()->ToString(), "do! init (a)");
    // The twin's own expression turns back into init over a constant.
    EXPECT_EQ(ExprOf(*value->Initial()).ToLangTerm()->ToString(), "init (do! const (a))");

    CompUnit& r = Unit("r");
    r.SetRawExpr(
        E::CompExpr::New<E::TermExpr>(nullptr, EventTerm::Make(EventKind::DoAction, {action})));
    en = r.Inputs().GetEnumerator();
    while (en->MoveNext()) value = en->Current();
    // Without init the value unit holds the do-action itself, with the operand unchanged and no
    // reference to a twin.
    EXPECT_EQ(value->Expr()->ToString(), "do! a");
    EXPECT_TRUE(value->Signal().Type->Equals(T::CompType::DoAction().get()));
}

TEST_F(EntityTest, EventSourcesTranslate) {
    CompUnit& m = Define("m", "Signal.merge(Signal.empty, Signal.empty)");
    EXPECT_TRUE(Run(m).IsSomeTranslation());
    CompUnit& t = Define("t", "Stream.take(Stream.exponential(2), 3)");
    // Taking three arrivals keeps the type of the source, here the generic stream made by
    // Stream.exponential.
    EXPECT_TRUE(t.Signal().Type->Equals(T::CompType::GenericStream().get()));
    EXPECT_TRUE(Run(t).IsSomeTranslation());
}

TEST_F(EntityTest, GeneratedEventSources) {
    CompUnit& s = Define("s", "Signal.empty");
    CompUnit* value = nullptr;
    auto en = s.Inputs().GetEnumerator();
    while (en->MoveNext()) value = en->Current();
    const auto& e = ExprOf(*value);
    CodeTypeMemberList members;
    CodeStatementList statements;
    e.AddDeclaratorTo(members, 0);
    e.AddInitiatorTo(statements, 0);
    e.AddValidatorTo(statements, 0);
    // An empty signal needs no field and no statement. A reader writes the expression for it in
    // place, as the evaluator below shows.
    EXPECT_TRUE(members.empty() && statements.empty());
    auto ev = e.GetEvaluator();
    EXPECT_EQ(Print(G::As<G::SignalEvaluator>(*ev).EvaluateSignal()),
              "Simulation.Zelmora.SignalModule.Empty<Simulation.Zelmora.Arrival<Corvanta.Lang."
              "Simulations.Map<string, object>>>()");

    auto take = E::EventExpr::Make(EventKind::TakeStream, {Typed(T::CompType::GenericStream(), "s"),
                                                           Typed(T::CompType::Integer(), "n")});
    auto te = take->GetEvaluator();
    // The generated call takes the count first and the stream second, the reverse of the equation.
    // The count is asked for as an integer, hence nI.
    EXPECT_EQ(Print(G::As<G::StreamEvaluator>(*te).EvaluateStream()),
              "Simulation.Zelmora.StreamModule.Take(nI, sStream)");
    auto merge = E::EventExpr::Make(
        EventKind::MergeSignal,
        {Typed(T::CompType::GenericSignal(), "x"), Typed(T::CompType::GenericSignal(), "y")});
    auto me = merge->GetEvaluator();
    // Both operands are asked for as signals, and they keep the order of the equation.
    EXPECT_EQ(Print(G::As<G::SignalEvaluator>(*me).EvaluateSignal()),
              "Simulation.Zelmora.SignalModule.Merge(xSignal, ySignal)");

    // A do-action declares its field, hands the action to the run and
    // clears the field, in that order.
    CompUnit& d = Unit("d");
    d.SetRawExpr(E::CompExpr::New<E::TermExpr>(
        nullptr, EventTerm::Make(EventKind::DoAction, {Typed(T::CompType::Action(), "a")})));
    en = d.Inputs().GetEnumerator();
    while (en->MoveNext()) value = en->Current();
    const auto& de = ExprOf(*value);
    // The number of the value unit itself, not of a twin as with entities, since here the value
    // unit holds the expression.
    const std::string n = N(*value);
    CodeTypeMemberList dm;
    de.AddDeclaratorTo(dm, 0);
    ASSERT_EQ(dm.size(), 1u);
    EXPECT_EQ(dm[0]->Name(), "var" + n);
    CodeStatementList di;
    de.AddInitiatorTo(di, 0);
    EXPECT_EQ(Print(di), "run.AddAction(aAction);\r\nthis.var" + n + " = null;\r\n");
    CodeStatementList rest;
    de.AddIteratorTo(rest, 0, 0);
    de.AddCorrectorTo(rest, 0);
    de.AddValidatorTo(rest, 0);
    EXPECT_TRUE(rest.empty());
    auto dev = de.GetEvaluator();
    // A reader gets the null literal and not the field, which is the value that the initiator
    // leaves in the field.
    EXPECT_EQ(Print(G::As<G::DoActionEvaluator>(*dev).EvaluateDoAction()), "null");
}

}  // namespace
}  // namespace Corvanta::Lang::Terms::Testing

namespace Corvanta::Lang::Terms::Testing {
namespace {

TEST_F(EntityTest, AVariableThatHoldsAnEntityHasTheTypeOfTheEntitysField) {
    // Counts the rounds that reached the comparison. Without it a change that inlined every unit
    // would skip all of them and the test would still pass.
    int compared = 0;
    for (const char* text : {"Queue.create()", "Facility.create()", "Storage.create(2)",
                             "MatchChain.create()", "LinkChain.createLIFO()", "Ref.create(2.5)"}) {
        CompUnit& u = Define(std::string("field-") + text, text);
        CodeTypeMemberList own, entity;
        // Two declarations are set side by side: that of the variable that reads the entity, and
        // below that of the twin that creates it. The generated code assigns between such fields,
        // so their types must be the same text.
        ExprOf(u).AddDeclaratorTo(own, 0);
        CompUnit* value = nullptr;
        auto e = u.Inputs().GetEnumerator();
        while (e->MoveNext()) value = e->Current();
        ExprOf(*value->Initial()).AddDeclaratorTo(entity, 0);
        ASSERT_EQ(entity.size(), 1u) << text;
        if (own.empty()) continue;  // an inlined unit has no field
        EXPECT_EQ(CSharp::CSharpCodePrinter::PrintType(own[0]->TypeRef()),
                  CSharp::CSharpCodePrinter::PrintType(entity[0]->TypeRef()))
            << text;
        ++compared;
    }
    // One for each equation in the list, so a new equation has to raise this number.
    EXPECT_EQ(compared, 6);
}

}  // namespace
}  // namespace Corvanta::Lang::Terms::Testing

namespace Corvanta::Lang::Terms::Testing {
namespace {

TEST_F(EntityTest, SignalsAndStreamsCarryArrivalsOfTheAttributeMap) {
    const std::string arrival =
        "Simulation.Zelmora.Arrival<Corvanta.Lang.Simulations.Map<string, object>>";
    // The first pair spells out its type, from which the element type of the list is deduced; the
    // second can then be written in bare braces.
    for (const auto& [text, type] :
         {std::pair<const char*, std::string>{"Signal.empty",
                                              "Simulation.Zelmora.Signal<" + arrival + ">"},
          {"Stream.empty", "Simulation.Zelmora.Stream<" + arrival + ">"}}) {
        CompUnit& u = Define(std::string("arrivals-") + text, text);
        CodeTypeMemberList members;
        // The field is that of the variable. The hidden value of an empty signal declares none, so
        // the same call on that unit would leave the list empty.
        ExprOf(u).AddDeclaratorTo(members, 0);
        ASSERT_EQ(members.size(), 1u) << text;
        EXPECT_EQ(CSharp::CSharpCodePrinter::PrintType(members[0]->TypeRef()), type);
    }
}

}  // namespace
}  // namespace Corvanta::Lang::Terms::Testing
