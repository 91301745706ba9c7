// Resource statistics: the form chosen by the unit's space, the hidden
// variables and their counters, initial values, types, generated code, and
// the statistics of a single-server queue written as equations.
#include <gtest/gtest.h>

#include <cmath>

#include "basis/base/Errors.h"
#include "lang/csharp/CSharpCodePrinter.h"
#include "lang/exprs/BlockExprs.h"
#include "lang/exprs/ResourceStatExprs.h"
#include "lang/terms/CoreTerms.h"
#include "lang/terms/ResourceStatTerms.h"
#include "tests/lang/terms/TermTestSupport.h"

namespace Corvanta::Lang::Terms::Testing {
namespace {

namespace G = Generators;
namespace T = Computations::Types;
using CSharp::CodeStatementList;
using CSharp::CodeTypeMemberList;
using Code = Syntacsis::SyntacticNameCode;

std::string Print(const G::CodeExpressionPtr& e) {
    return CSharp::CSharpCodePrinter::Print(*e);
}
// The pieces are joined without a separator because the printer ends each statement with its own
// line break, which the expected texts below include.
std::string Print(const CodeStatementList& statements) {
    std::string text;
    for (const auto& s : statements) text += CSharp::CSharpCodePrinter::Print(*s);
    return text;
}
std::string Num(std::int64_t n) {
    return std::to_string(n);
}
// Inputs can only be walked forwards, so the last one is found by reading them all. The tests rely
// on the hidden unit being the last input of its reader. A unit without inputs gives null.
CompUnit* LastInput(CompUnit& unit) {
    CompUnit* last = nullptr;
    auto e = unit.Inputs().GetEnumerator();
    while (e->MoveNext()) last = e->Current();
    return last;
}
// The whole printed name has to match, including the counter in it. Null means that no input has
// this name, and the tests use that to show that a unit does not read a resource directly.
CompUnit* Input(CompUnit& unit, const std::string& text) {
    auto e = unit.Inputs().GetEnumerator();
    while (e->MoveNext())
        if (e->Current()->ToString() == text) return e->Current();
    return nullptr;
}

class ResourceStatTest : public ModelFixture {
protected:
    // The equations in the tests refer to these resources by name, so they have to exist before
    // the test body defines anything. The capacity 3 of s is the value that the capacity test
    // reads back.
    ResourceStatTest() {
        Define("f", "Facility.create()");
        Define("s", "Storage.create(3)");
        Define("q", "Queue.create()");
    }
};

TEST_F(ResourceStatTest, TheFormFollowsTheSpace) {
    // The dynamics forms count from 0, each statistic on its own.
    EXPECT_EQ(ResourceStatTerm::PeekNextNumber(Code::LinkChainAverageResidenceTime), 0);
    // The counters are read before the definitions that consume them. Expected names are then
    // built from the numbers found here instead of from literals.
    const auto count = ResourceStatTerm::PeekNextNumber(Code::FacilityCount);
    const auto stats = ResourceStatTerm::PeekNextNumber(Code::FacilityCountStats);
    CompUnit& a = Define("a", "Facility.count(f)");
    EXPECT_NE(Input(a, "(facility-count-" + Num(count) + ").(value)"), nullptr);
    // After resolution the visible unit is nothing but a reference to the hidden value; the
    // statistic itself is the expression of the hidden unit.
    EXPECT_EQ(a.Expr()->ToString(), "(facility-count-" + Num(count) + ").(value)");
    CompUnit* value = LastInput(a);
    EXPECT_EQ(value->Level(), C::CompLevel::Iterant);
    EXPECT_EQ(value->Expr()->ToString(), "Facility.count(f)");
    EXPECT_TRUE(value->Signal().Type->Equals(T::CompType::DiscreteInteger().get()));
    // The resource is the hidden unit's input, not the reader's.
    EXPECT_EQ(Input(a, "f"), nullptr);
    EXPECT_NE(Input(*value, "f"), nullptr);
    CompUnit& b = Define("b", "Facility.countStats(f)");
    EXPECT_NE(Input(b, "(facility-count-stats-" + Num(stats) + ").(value)"), nullptr);
    EXPECT_EQ(E::AsExpr(LastInput(b)->Expr())->ToLangTerm()->ToString(), "Facility.countStats(f)");

    // In a block's operand: the block form over the resolved resource.
    CompUnit& block = Define("block", "Block.advance(Facility.count(f))");
    const auto* advance =
        dynamic_cast<const E::BlockExpr*>(E::AsExpr(LastInput(block)->Expr()).get());
    // The cast gives null when the hidden unit holds some other expression, so this has to stop
    // the test before the operands are read.
    ASSERT_NE(advance, nullptr);
    // The block form prints the same text as the top-level form, so the kind is what tells the two
    // apart.
    EXPECT_EQ(advance->Operands()[0]->Kind(), TermKind::ResourceStatisticBlock);
    EXPECT_EQ(advance->Operands()[0]->ToString(), "Facility.count(f)");

    // Nested below a transact space: the statistic's error term.
    auto transact =
        std::make_shared<C::TransactSpace>(Root().shared_from_this(), "(advance-block-77)");
    // The spaces are chained by hand, root to transact to appendant, so that the unit allocated
    // below sits one level deeper than the operand of a block.
    auto nested = std::make_shared<C::AppendantSpace>(transact, "(transact-barrier-77)");
    CompUnit& deep = *nested->HiddenUnits().Allocate("(value)");
    // Resolving and taking the initial value are separate paths into the term, and both must
    // refuse the nested position with the same message.
    for (bool initial : {false, true}) {
        auto term = CompileText("Facility.count(f)");
        auto resolved = initial ? term->GetInitial(deep) : term->GetResolvent(deep);
        // The kind is asserted first because the static_cast that follows does not check what it
        // is given.
        ASSERT_EQ(resolved->Kind(), TermKind::ErrorMessage);
        EXPECT_EQ(static_cast<const ErrorMessageTerm&>(*resolved).Message(),
                  "The Facility.count function cannot be nested within block computation");
    }
    // With a null resource the term still prints, with an empty argument list.
    EXPECT_EQ(CompTerm::New<ResourceStatTerm>(Code::QueueWaitTime, StatisticForm::TopLevel, nullptr)
                  ->ToString(),
              "Queue.waitTime()");
}

TEST_F(ResourceStatTest, InitialValues) {
    struct Case {
        const char* equation;
        const char* initial;
    };
    // The values are those of resources that nothing has used yet: a facility has one free place,
    // no captures and no waiting. The average over no holdings is nan, while the total over none
    // is 0.
    const Case cases[] = {
        {"init (Facility.count(f))", "1"},
        {"init (Facility.captureCount(f))", "0"},
        {"init (Facility.isInterrupted(f))", "false"},
        {"init (Storage.averageHoldingTime(s))", "nan"},
        {"init (Facility.totalWaitTime(f))", "0"},
    };
    int i = 0;
    for (const auto& c : cases) {
        CompUnit& u = Define("i" + Num(i++), c.equation);
        // Comparing the printed terms lets the nan case work like the others, since as a number
        // nan is not equal to itself.
        EXPECT_EQ(E::AsExpr(u.Expr())->ToLangTerm()->ToString(), c.initial) << c.equation;
    }
    // The statistics: the empty sampling statistics, and the timing
    // statistics of the initial count at the start time.
    CompUnit& waits = Define("waits0", "init (Queue.waitTime(q))");
    EXPECT_TRUE(waits.Signal().Type->Equals(T::CompType::DiscreteDoubleSamplingStats().get()))
        << waits.Signal().Type->ToString();
    EXPECT_EQ(E::AsExpr(waits.Expr())->ToLangTerm()->ToString(),
              CompTerm::EmptyDoubleSamplingStats()->ToString());
    CompUnit& counts = Define("counts0", "init (Facility.countStats(f))");
    EXPECT_TRUE(T::CompType::IsIntegerTimingStats(counts.Signal().Type.get()))
        << counts.Signal().Type->ToString();
    const std::string added = E::AsExpr(counts.Expr())->ToLangTerm()->ToString();
    // Calling rfind with position 0 matches only at the start of the text, so this is a prefix
    // check. The prefix stops after the count 1 because the time argument comes next.
    EXPECT_EQ(added.rfind("IntTimingStats.add(IntTimingStats.empty, 1", 0), 0u) << added;
    // Besides having the right text, the initial statistics must also be computable by the
    // interpreter and come out as integer timing statistics.
    const auto option = Run(counts);
    ASSERT_TRUE(option.IsSomeTranslation());
    EXPECT_TRUE(option.Item().IsIntTimingStatsTranslation());

    CompUnit& content = Define("content", "init (Storage.content(s))");
    // The capacity of the storage that the resource gives initially.
    EXPECT_EQ(content.Expr()->ToString(), "Storage.capacity(s.(init))");
    EXPECT_TRUE(content.Signal().Type->Equals(T::CompType::DiscreteInteger().get()));
}

TEST_F(ResourceStatTest, StorageCapacityIsOneTermEverywhere) {
    CompUnit& c = Define("c", "Storage.capacity(s)");
    EXPECT_TRUE(c.Signal().Type->Equals(T::CompType::DiscreteInteger().get()));
    EXPECT_EQ(c.Expr()->ToString(), "Storage.capacity(s)");
    CompUnit& block = Define("block", "Block.advance(Storage.capacity(s))");
    const auto* advance =
        dynamic_cast<const E::BlockExpr*>(E::AsExpr(LastInput(block)->Expr()).get());
    ASSERT_NE(advance, nullptr);
    // Unlike the statistics, which turn into a block form inside a block, the capacity keeps its
    // one kind there.
    EXPECT_EQ(advance->Operands()[0]->Kind(), TermKind::StorageCapacity);
    CompUnit& bad = Define("bad", "Storage.capacity(q)");
    // The capacity has no hidden unit, so its type error shows on the expression of the unit
    // itself. For the statistic below, the error is on the hidden unit, reached as the last input.
    EXPECT_TRUE(E::AsExpr(bad.Expr())->GetSignal().SameAs(C::CompSignal::Error()));
    // A statistic over a resource of another kind is ill-typed.
    CompUnit& wrong = Define("wrong", "Storage.content(q)");
    EXPECT_TRUE(LastInput(wrong)->Signal().SameAs(C::CompSignal::Error()));
    // The capacity is a constant of the run.
    const auto o = Run(c);
    ASSERT_TRUE(o.IsSomeTranslation());
    // The 3 comes from Storage.create(3) in the fixture. The value is read directly as an integer,
    // without a run or a point, which works only while the translation is a constant.
    EXPECT_EQ(o.Item().Comp().Value().ItemAs<std::int32_t>(), 3);
}

TEST_F(ResourceStatTest, GeneratedVariablesAndReads) {
    CompUnit& u = Define("u", "Facility.captureCount(f)");
    CompUnit* value = LastInput(u);
    const auto& e = *E::AsExpr(value->Expr());
    // Field names are made from the number of the hidden unit, not of the visible one, so the
    // expected texts must use the number of value.
    const std::string n = Num(value->Number());
    CodeTypeMemberList members;
    e.AddDeclaratorTo(members, 0);
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0]->Name(), "var" + n);
    EXPECT_EQ(members[0]->TypeRef().BaseType(), "System.Int32");
    CodeStatementList init, step, later;
    e.AddInitiatorTo(init, 2);
    // The starting statement writes the initial value of the statistic, the same 0 that init
    // (Facility.captureCount(f)) gives, and does not read the facility.
    EXPECT_EQ(Print(init), "this.var" + n + " = 0;\r\n");
    e.AddIteratorTo(step, 2, 0);
    const std::string read = Print(step);
    EXPECT_EQ(
        read.rfind("this.var" + n + " = Simulation.Zelmora.Blocks.FacilityModule.CaptureCount(", 0),
        0u)
        << read;
    // Only the beginning and the end of the statement are checked. How the generated code reaches
    // the facility between them is left open.
    EXPECT_NE(read.find(".Value).Invoke.Invoke(point.Point);"), std::string::npos) << read;
    e.AddIteratorTo(later, 2, 1);
    // The last argument is the phase. The field is filled in phase 0, and the later phases emit
    // nothing, so they see the value of the step.
    EXPECT_TRUE(later.empty());
    CodeStatementList c;
    // A statistic has no corrector, and asking for one throws instead of silently adding no
    // statement.
    EXPECT_THROW(e.AddCorrectorTo(c, 0), Base::NotSupportedException);

    CompUnit& t = Define("t", "Facility.totalWaitTime(f)");
    CompUnit* tv = LastInput(t);
    const auto ev = E::AsExpr(tv->Expr())->GetEvaluator();
    // The total wait time is not held in an integer field, so an integer read wraps the field in a
    // conversion.
    EXPECT_EQ(Print(G::As<G::ScalarEvaluator>(*ev).EvaluateInteger()),
              "System.Convert.ToInt32(this.var" + Num(tv->Number()) + ")");

    // Inside a block the read takes the lambda's point.
    CompUnit& block = Define("block", "Block.advance(Facility.count(f))");
    const auto* advance =
        dynamic_cast<const E::BlockExpr*>(E::AsExpr(LastInput(block)->Expr()).get());
    const auto be = advance->Operands()[0]->GetEvaluator();
    const std::string inBlock = Print(G::As<G::ScalarEvaluator>(*be).EvaluateDouble());
    EXPECT_EQ(
        inBlock.rfind("System.Convert.ToDouble(Simulation.Zelmora.Blocks.FacilityModule.Count(", 0),
        0u)
        << inBlock;
    // In a block the argument is point, where the iterator above passes point.Point. The extra
    // closing bracket belongs to the conversion to double around the whole call.
    EXPECT_NE(inBlock.find(".Value).Invoke.Invoke(point))"), std::string::npos) << inBlock;

    // The generated start of Facility.countStats adds the initial count at
    // the start time to the empty statistics.
    CompUnit& cs = Define("cs", "Facility.countStats(f)");
    CodeStatementList csInit;
    // The statistics start from a computed expression and not from a literal like the 0 of the
    // capture count, so the test looks for the two calls inside the statement instead of comparing
    // it whole.
    E::AsExpr(LastInput(cs)->Expr())->AddInitiatorTo(csInit, 0);
    const std::string start = Print(csInit);
    EXPECT_NE(start.find("Simulation.Zelmora.TimingStatsModule.Add<int>("), std::string::npos)
        << start;
    EXPECT_NE(start.find("Simulation.Zelmora.TimingStatsModule.EmptyInt32s"), std::string::npos)
        << start;
}

}  // namespace
}  // namespace Corvanta::Lang::Terms::Testing

#include "lang/terms/ReferenceTerms.h"

namespace Corvanta::Lang::Terms::Testing {
namespace {

class ReferencePropertyTest : public ModelFixture {
protected:
    ReferencePropertyTest() { Define("r", "Ref.create(5)"); }
};

TEST_F(ReferencePropertyTest, TheFormsOfRefAndRefChanged) {
    // The flag picks the counter: false for ref and true for Ref.changed. The two can therefore be
    // numbered independently.
    const auto n = ReferencePropertyTerm::PeekNextNumber(false);
    CompUnit& v = Define("v", "ref(r)");
    CompUnit* value = Input(v, "(reference-comp-" + Num(n) + ").(value)");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->Level(), C::CompLevel::Iterant);
    EXPECT_TRUE(value->Signal().Type->Equals(T::CompType::DiscreteInteger().get()));
    // The initial form shares the value's counter.
    CompUnit& v0 = Define("v0", "init (ref(r))");
    // v took the number n, so the initial form defined next takes n + 1 although its space has
    // another name.
    CompUnit* initial = Input(v0, "(reference-comp-init-" + Num(n + 1) + ").(value)");
    ASSERT_NE(initial, nullptr);
    // The expression and the language term print differently: the expression writes init directly
    // before the bracket, and the term puts a space there. Both texts are checked for the same
    // twin.
    EXPECT_EQ(initial->Initial()->Expr()->ToString().rfind("init(ref(", 0), 0u);
    EXPECT_EQ(
        E::AsExpr(initial->Initial()->Expr())->ToLangTerm()->ToString().rfind("init (ref(", 0), 0u);

    const auto c = ReferencePropertyTerm::PeekNextNumber(true);
    CompUnit& ch = Define("ch", "Ref.changed(r)");
    CompUnit* changed = Input(ch, "(reference-comp-changed-" + Num(c) + ").(value)");
    ASSERT_NE(changed, nullptr);
    // A changed reference is a signal and not a value updated at each step, so its hidden unit
    // must not have the iterant level that value has.
    EXPECT_NE(changed->Level(), C::CompLevel::Iterant);
    EXPECT_TRUE(changed->Signal().Type->Equals(T::CompType::DictionarySignal().get()));
    CompUnit& ch0 = Define("ch0", "init (Ref.changed(r))");
    // There is no change to report at the start, so the initial form reads an empty signal and not
    // the signal of r.
    EXPECT_EQ(LastInput(ch0)->ToString().rfind("(empty-signal-", 0), 0u);
    CompUnit& bad = Define("bad", "Ref.changed(1)");
    EXPECT_TRUE(LastInput(bad)->Signal().SameAs(C::CompSignal::Error()));

    // Inside a block: the block form; its initial form reads the initial value.
    CompUnit& block = Define("block", "Block.advance(ref(r))");
    const auto* advance =
        dynamic_cast<const E::BlockExpr*>(E::AsExpr(LastInput(block)->Expr()).get());
    ASSERT_NE(advance, nullptr);
    const auto& operand = advance->Operands()[0];
    // As with the resource statistics, the position inside the block selects a separate kind of
    // term, while the value keeps the integer type of the reference.
    EXPECT_EQ(operand->Kind(), TermKind::ReferencePropertyBlock);
    EXPECT_TRUE(operand->GetSignal().Type->Equals(T::CompType::DiscreteInteger().get()));
    auto transact =
        std::make_shared<C::TransactSpace>(Root().shared_from_this(), "(advance-block-78)");
    CompUnit& inside = *transact->HiddenUnits().Allocate("(value)");
    // The raw expression is only stored here. The call to Expr() below resolves it in the space of
    // the unit, which is directly under a transact space and so still allowed.
    inside.SetRawExpr(E::CompExpr::New<E::TermExpr>(nullptr, CompileText("init (ref(r))")));
    EXPECT_EQ(inside.Expr()->ToString().rfind("init(ref(", 0), 0u) << inside.Expr()->ToString();
    auto nested = std::make_shared<C::AppendantSpace>(transact, "(transact-barrier-78)");
    CompUnit& deep = *nested->HiddenUnits().Allocate("(value)");
    // One appendant space further down the same function is refused, and the result is an error
    // term carrying the message, not an exception.
    auto refused = CompileText("ref(r)")->GetResolvent(deep);
    ASSERT_EQ(refused->Kind(), TermKind::ErrorMessage);
    EXPECT_EQ(static_cast<const ErrorMessageTerm&>(*refused).Message(),
              "The ref function cannot be nested within block computation");
}

TEST_F(ReferencePropertyTest, GeneratedAndInterpretedValue) {
    CompUnit& v = Define("v", "ref(r)");
    CompUnit* value = LastInput(v);
    const auto& e = *E::AsExpr(value->Expr());
    const std::string n = Num(value->Number());
    CodeTypeMemberList members;
    e.AddDeclaratorTo(members, 0);
    ASSERT_EQ(members.size(), 1u);
    EXPECT_EQ(members[0]->Name(), "var" + n);
    EXPECT_EQ(members[0]->TypeRef().BaseType(), "System.Int32");
    CodeStatementList step;
    e.AddIteratorTo(step, 0, 0);
    const std::string read = Print(step);
    // The field is refreshed by reading the reference at the current point, in phase 0 only, as
    // the empty list for phase 1 below confirms.
    EXPECT_EQ(read.rfind("this.var" + n + " = Simulation.Zelmora.RefModule.Read(", 0), 0u) << read;
    EXPECT_NE(read.find(".Value).Invoke.Invoke(point.Point);"), std::string::npos) << read;
    CodeStatementList later;
    e.AddIteratorTo(later, 0, 1);
    EXPECT_TRUE(later.empty());
    CodeStatementList c;
    EXPECT_THROW(e.AddCorrectorTo(c, 0), Base::NotSupportedException);
    // The change signal passes the lazy wrapper itself.
    CompUnit& ch = Define("ch", "Ref.changed(r)");
    const auto ce = E::AsExpr(LastInput(ch)->Expr())->GetEvaluator();
    const std::string signal = Print(G::As<G::SignalEvaluator>(*ce).EvaluateSignal());
    EXPECT_EQ(signal.rfind("Simulation.Zelmora.RefExtraModule.ChangedMapLazy(", 0), 0u) << signal;
    EXPECT_EQ(signal.find(".Value"), std::string::npos) << signal;
    // Nobody assigns the reference: the interpreter reads its initial value.
    const auto o = Run(v);
    ASSERT_TRUE(o.IsSomeTranslation());
    // The value 5 was written as an integer, so the interpreted result has to stay an integer and
    // not be widened to double.
    EXPECT_TRUE(o.Item().IsIntTranslation());
}

}  // namespace
}  // namespace Corvanta::Lang::Terms::Testing
