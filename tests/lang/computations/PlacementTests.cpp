/*
 * Checks where units land in branches, and how units, their links and their partial units behave
 * under edits. Setting an expression links the unit to its inputs and places it: it starts a
 * branch, joins an input's branch or stays unresolved, and the units that read it follow. Levels
 * decide which of these is allowed, and they have to be set before the expression. Replacing an
 * expression drops links and may let units go, so tests that edit repeatedly hold their units with
 * a counter of 1.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "GraphFakes.h"
#include "basis/base/Errors.h"
#include "lang/computations/CompBranch.h"

namespace Corvanta::Lang::Computations {
namespace {

using Testing::Expr;
using Testing::GraphTest;
using Types::CompType;

// Keeps the order of the units, so traces can be compared by name.
std::vector<std::string> Names(const std::vector<CompUnit*>& units) {
    std::vector<std::string> names;
    for (auto* u : units) names.push_back(u->Name());
    return names;
}

// Without inputs the level alone decides: the default level opens a branch of level 1 and a
// parameter one of level 2.
TEST(PlacementTest, UnitWithoutInputsStartsABranchByItsLevel) {
    GraphTest g;
    CompUnit& c = g.Define("c");
    ASSERT_TRUE(c.IsResolved());
    EXPECT_EQ(c.Branch()->Level(), 1);  // level 3 counts as 1
    CompUnit& p = g.Unit("p");
    p.SetLevel(CompLevel::Parameter);
    p.SetRawExpr(Expr());
    EXPECT_EQ(p.Branch()->Level(), 2);
    CompUnit& e = g.Unit("e");
    // An expression of the error type counts as an expression but cannot be resolved, so the unit
    // gets no branch.
    e.SetRawExpr(Expr({}, Types::InstructionType::Error()));
    EXPECT_FALSE(e.IsResolved());
    EXPECT_EQ(e.Branch(), nullptr);
    // The lists are indexed by branch level. Each of the two holds one branch, as the failed e
    // added none, and 3 is no valid index.
    EXPECT_EQ(g.system.RootDomain().Branches()[1].Count(), 1);
    EXPECT_EQ(g.system.RootDomain().Branches()[2].Count(), 1);
    EXPECT_THROW(g.system.RootDomain().Branches()[3], Base::ArgumentException);
    // The level is set before the expression.
    EXPECT_THROW(c.SetLevel(CompLevel::Iterant), Base::InvalidOperationException);
}

// x reads a unit in a branch of level 1 and one in a branch of level 4, and has to follow the
// later computed one.
TEST(PlacementTest, LevelThreeUnitJoinsTheHigherOfItsInputsBranches) {
    GraphTest g;
    CompUnit& one = g.Define("one");
    CompUnit& four = g.Unit("four");
    four.SetLevel(CompLevel::Iterant);
    four.SetRawExpr(Expr());
    CompUnit& x = g.Define("x", {&one, &four});
    ASSERT_TRUE(x.IsResolved());
    EXPECT_EQ(x.Branch(), four.Branch());
    EXPECT_EQ(x.Branch()->Level(), 4);
    EXPECT_TRUE(x.IsTraced());
    EXPECT_EQ(Names(four.Branch()->Trace()), (std::vector<std::string>{"four", "x"}));
    // A trace stays within its branch: x reads one too, but is listed with four.
    EXPECT_EQ(Names(one.Branch()->Trace()), (std::vector<std::string>{"one"}));
}

TEST(PlacementTest, InitialLevelUnitBelowAnIterationBranchCannotBePlaced) {
    GraphTest g;
    CompUnit& four = g.Unit("four");
    four.SetLevel(CompLevel::Iterant);
    four.SetRawExpr(Expr());
    CompUnit& c = g.Unit("c");
    c.SetLevel(CompLevel::Constant);
    // A constant cannot depend on something in a level 4 branch. It keeps its expression, but
    // carries the Stop signal and stays unresolved.
    c.SetRawExpr(Expr({&four}));
    EXPECT_FALSE(c.IsResolved());
    EXPECT_TRUE(c.Signal().SameAs(CompSignal::Stop()));
    // A parameter below an initial branch starts its own branch of level 2,
    // and a parameter below that cannot be placed.
    CompUnit& one = g.Define("one");
    CompUnit& p = g.Unit("p");
    p.SetLevel(CompLevel::Parameter);
    p.SetRawExpr(Expr({&one}));
    ASSERT_TRUE(p.IsResolved());
    EXPECT_TRUE(p.IsBranchRoot());
    EXPECT_EQ(p.Branch()->Level(), 2);
    CompUnit& q = g.Unit("q");
    q.SetLevel(CompLevel::Parameter);
    q.SetRawExpr(Expr({&p}));
    EXPECT_FALSE(q.IsResolved());
}

TEST(PlacementTest, TwoCycleStaysUnresolvedUntilOneLinkGoes) {
    GraphTest g;
    CompUnit& a = g.Unit("a");
    CompUnit& b = g.Unit("b");
    // Both are counted because the edits below drop links, and a unit let go of could be
    // collected.
    a.SetCounter(1);
    b.SetCounter(1);
    a.SetRawExpr(Expr({&b}));
    b.SetRawExpr(Expr({&a}));
    EXPECT_FALSE(a.IsResolved());
    EXPECT_FALSE(b.IsResolved());
    EXPECT_FALSE(g.system.IsGraphResolved());
    // One edit places both: a starts a branch without inputs, and b, which reads a, joins it.
    a.SetRawExpr(Expr());  // a no longer reads b
    EXPECT_TRUE(a.IsResolved());
    EXPECT_TRUE(b.IsResolved());
    EXPECT_EQ(b.Branch(), a.Branch());
    EXPECT_TRUE(g.system.IsGraphResolved());
    // Closing the cycle again from the placed side.
    a.SetRawExpr(Expr({&b}));
    EXPECT_FALSE(a.IsResolved());
    EXPECT_FALSE(b.IsResolved());
}

TEST(PlacementTest, SelfInputIsACycle) {
    GraphTest g;
    CompUnit& a = g.Define("a");
    ASSERT_TRUE(a.IsResolved());
    a.SetRawExpr(std::make_shared<Testing::FakeExpr>(CompType::Double()));
    auto self = std::make_shared<Testing::FakeExpr>(CompType::Double());
    // The link to itself is added while the expression is being resolved, when the unit's inputs
    // are open for changes.
    self->onResolve = [](CompUnit& u) { u.Inputs().Add(u); };
    a.SetRawExpr(self);
    EXPECT_EQ(a.InputCount(), 1);
    EXPECT_FALSE(a.IsResolved());
}

// A unit without a branch can close a cycle through a unit that still holds
// the branch it had before it took the new input (it is defined again only
// after).  The cycle must be seen although the closing unit has no branch to
// search from, and then stays unresolved.
TEST(PlacementTest, CycleClosedByAnUnplacedUnitStaysUnresolved) {
    // a and c are iterants: each starts a branch of its own below the other,
    // so that, unseen, the cycle was re-rooted for ever.
    GraphTest g;
    CompUnit& b = g.Define("b");
    CompUnit& c = g.Unit("c");
    c.SetLevel(CompLevel::Iterant);
    c.SetRawExpr(Expr({&b}));
    CompUnit& a = g.Unit("a");
    a.SetLevel(CompLevel::Iterant);
    for (CompUnit* u : {&a, &b, &c}) u->SetCounter(1);
    // The setting the cycle needs: c is placed in its own branch below b, while a has no
    // expression and so no branch.
    ASSERT_TRUE(c.IsBranchRoot());
    ASSERT_EQ(a.Branch(), nullptr);
    auto closing = std::make_shared<Testing::FakeExpr>(CompType::Double());
    // Closes the ring in one resolution: b reads a, a reads c, and c already reads b. The guard is
    // needed for b, which is not the unit being resolved, so its inputs are locked.
    closing->onResolve = [&b, &c](CompUnit& u) {
        CompUnit::EditGuard edit(b);
        b.Inputs().Add(u);
        u.Inputs().Add(c);
    };
    a.SetRawExpr(closing);
    EXPECT_FALSE(a.IsResolved());
    // b defined again over its new input.
    auto reading = std::make_shared<Testing::FakeExpr>(CompType::Double());
    reading->onResolve = [&a](CompUnit& u) { u.Inputs().Add(a); };
    b.SetRawExpr(reading);
    for (CompUnit* u : {&a, &b, &c}) EXPECT_FALSE(u->IsResolved()) << u->Name();
    // Opening the cycle again places all three.
    a.SetRawExpr(Expr());
    for (CompUnit* u : {&a, &b, &c}) EXPECT_TRUE(u->IsResolved()) << u->Name();
}

// The order of b and c among themselves is left open; a must come first and d last.
TEST(PlacementTest, DiamondTracesTheJoinAfterBothSides) {
    GraphTest g;
    CompUnit& a = g.Define("a");
    CompUnit& b = g.Define("b", {&a});
    CompUnit& c = g.Define("c", {&a});
    CompUnit& d = g.Define("d", {&b, &c});
    d.SetCounter(1);  // holds the diamond through the edits below
    ASSERT_TRUE(d.IsResolved());
    const auto trace = Names(a.Branch()->Trace());
    ASSERT_EQ(trace.size(), 4u);
    EXPECT_EQ(trace[0], "a");
    EXPECT_EQ(trace[3], "d");
    // A second trace gives the same order, and so does one after an edit.
    EXPECT_EQ(Names(a.Branch()->Trace()), trace);
    // The new type makes b announce a change, so the join is checked after a real recalculation
    // and not just a second trace.
    b.SetRawExpr(Expr({&a}, CompType::Integer()));
    const auto again = Names(a.Branch()->Trace());
    ASSERT_EQ(again.size(), 4u);
    EXPECT_EQ(again[3], "d");
}

TEST(PlacementTest, DefiningInAnyOrderReachesTheSamePlacement) {
    GraphTest g;
    CompUnit& d = g.Unit("d");
    CompUnit& c = g.Unit("c");
    CompUnit& b = g.Unit("b");
    CompUnit& a = g.Unit("a");
    // Counted so that all four outlast the edits, including the one that takes away the source's
    // expression.
    for (CompUnit* u : {&a, &b, &c, &d}) u->SetCounter(1);
    d.SetRawExpr(Expr({&b, &c}));
    c.SetRawExpr(Expr({&a}));
    b.SetRawExpr(Expr({&a}));
    EXPECT_FALSE(d.IsResolved());
    // The last missing expression. Placing a lets b and c follow, and then d, all within this
    // call.
    a.SetRawExpr(Expr());
    for (CompUnit* u : {&a, &b, &c, &d}) EXPECT_TRUE(u->IsResolved()) << u->Name();
    EXPECT_EQ(Names(a.Branch()->Trace()).back(), "d");
    // Taking the source's expression away unplaces everything downstream.
    a.SetRawExpr(nullptr);
    for (CompUnit* u : {&a, &b, &c, &d}) EXPECT_FALSE(u->IsResolved()) << u->Name();
    EXPECT_EQ(g.system.ResolvedCount(), 0);
}

// Counts events to show that an edit deep in a long chain costs no more than the units it really
// changes.
TEST(PlacementTest, EditingADeepUnitReplacesOnlyWhatChangesDownstream) {
    GraphTest g;
    constexpr int n = 1000;
    std::vector<CompUnit*> chain;
    for (int i = 0; i < n; ++i) {
        std::vector<CompUnit*> inputs;
        if (i > 0) inputs.push_back(chain.back());
        chain.push_back(&g.Define("u" + std::to_string(i), inputs));
    }
    // Each unit reads the one before it, so holding the last keeps the whole chain.
    chain.back()->SetCounter(1);
    for (auto* u : chain) ASSERT_TRUE(u->IsResolved());
    // Kinds that never fire read as 0, since operator[] adds a missing key with the value 0.
    std::map<CompUnitKey, int> counts;
    std::vector<Base::Subscription> subs;
    for (CompUnitKey k : {CompUnitKey::SignalChanged, CompUnitKey::Traced, CompUnitKey::Untraced,
                          CompUnitKey::Retraced, CompUnitKey::Branched, CompUnitKey::Unbranched}) {
        subs.push_back(g.system.RootDomain().UnitEvent(k).Subscribe(
            [&counts, k](CompModel&, const UnitNotice&) { ++counts[k]; }));
    }
    // Same type: nothing downstream is touched.
    chain[900]->SetRawExpr(Expr({chain[899]}));
    EXPECT_EQ(counts[CompUnitKey::SignalChanged], 0);
    // A new type: the unit announces it, its dependent recalculates an
    // unchanged signal, and the walk stops there.
    chain[900]->SetRawExpr(Expr({chain[899]}, CompType::Integer()));
    EXPECT_EQ(counts[CompUnitKey::SignalChanged], 1);
    EXPECT_EQ(counts[CompUnitKey::Traced] + counts[CompUnitKey::Untraced] +
                  counts[CompUnitKey::Retraced] + counts[CompUnitKey::Branched] +
                  counts[CompUnitKey::Unbranched],
              0);
    for (auto* u : chain) EXPECT_TRUE(u->IsResolved());
    // Cutting the chain unplaces exactly the units below the cut.
    chain[990]->SetRawExpr(Expr({chain[989]}, Types::InstructionType::Error()));
    EXPECT_EQ(counts[CompUnitKey::Untraced], 10);
    EXPECT_TRUE(chain[989]->IsResolved());
    EXPECT_FALSE(chain[999]->IsResolved());
}

// The higher level wins, and on equal levels the branch made later is the higher one, as with bb
// over ba.
TEST(BranchTest, RulesAndOrder) {
    GraphTest g;
    CompUnit& a = g.Define("a");
    CompUnit& b = g.Define("b");
    CompUnit& four = g.Unit("four");
    four.SetLevel(CompLevel::Iterant);
    four.SetRawExpr(Expr());
    CompBranch& ba = *a.Branch();
    CompBranch& bb = *b.Branch();
    CompBranch& b4 = *four.Branch();
    EXPECT_TRUE(CompBranch::Higher(bb, ba));
    EXPECT_TRUE(CompBranch::Lower(ba, bb));
    EXPECT_TRUE(CompBranch::Higher(b4, bb));
    CompUnit& t1 = g.Unit("t1");
    t1.SetLevel(CompLevel::Constant);
    // A constant may join a branch of level 1 but not one of level 4.
    EXPECT_FALSE(b4.CanTrace(t1));
    EXPECT_TRUE(ba.CanTrace(t1));
    CompUnit& t2 = g.Unit("t2");
    t2.SetLevel(CompLevel::Parameter);
    // Branches may start below one of a lower level: levels 2 and 4 fit under 1, but 2 does not
    // fit under 4.
    EXPECT_TRUE(ba.CanBranch(t2));
    EXPECT_TRUE(ba.CanBranch(four));
    EXPECT_FALSE(b4.CanBranch(t2));
    EXPECT_EQ(ba.ToString(), "{root=a, level=1}");
    GraphTest other;
    CompUnit& o = other.Define("o");
    // Branches of different systems have no order, and neither have those of different domains, as
    // checked below.
    EXPECT_THROW(CompBranch::Higher(*o.Branch(), ba), Base::ArgumentException);
    CompDomain sub(g.system, &g.system.RootDomain());
    CompUnit& s = *sub.Space().Units().Allocate("s");
    s.SetRawExpr(Expr());
    EXPECT_THROW(CompBranch::Lower(*s.Branch(), ba), Base::ArgumentException);
    // Asking whether a unit of another domain could be traced here gives a plain no, where
    // comparing the branches throws.
    EXPECT_FALSE(ba.CanTrace(s));
    // Lets s go before sub is destroyed at the end of the test.
    s.SetCounter(1);
    s.SetCounter(0);
}

TEST(BranchTest, ListAddsOnceAndRefusesChangesWhileEnumerated) {
    GraphTest g;
    CompUnit& a = g.Define("a");
    auto& db = static_cast<DomainBranch&>(*a.Branch());
    DomainBranchList& list = g.system.RootDomain().Branches()[1];
    EXPECT_EQ(db.List(), &list);
    // The branch was listed when a was placed, so adding it again changes nothing.
    list.Add(db);
    EXPECT_EQ(list.Count(), 1);
    DomainBranchList other;
    // A branch belongs to one list at a time, and a second list refuses it.
    EXPECT_THROW(other.Add(db), Base::InvalidOperationException);
    auto e = list.GetEnumerator();
    ASSERT_TRUE(e.MoveNext());
    // Placing b adds a branch to the list being enumerated, which the next MoveNext must notice.
    g.Define("b");
    try {
        e.MoveNext();
        FAIL();
    } catch (const Base::AssertionException& ex) {
        EXPECT_STREQ(ex.what(), "version == list.Version");
    }
}

TEST(UnitTest, LinksLocksAndTexts) {
    GraphTest g;
    CompUnit& x = g.Unit("x");
    CompUnit& s1 = g.Unit("s1");
    CompUnit& s2 = g.Unit("s2");
    CompUnit& s3 = g.Unit("s3");
    try {
        // Outside a resolution or an EditGuard the inputs are locked.
        x.Inputs().Add(s1);
        FAIL();
    } catch (const Base::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "The input of x is locked");
    }
    {
        // The guard opens x for the length of this block.
        CompUnit::EditGuard edit(x);
        x.Inputs().Add(s1);
        x.Inputs().Add(s2);
        x.Inputs().Add(s3);
        // A repeated input is not linked twice, so the count stays at 3. Enumeration runs from the
        // newest link to the oldest: s3, s2, s1.
        x.Inputs().Add(s1);
    }
    EXPECT_EQ(x.InputCount(), 3);
    EXPECT_EQ(x.Inputs().ToVector(), (std::vector<CompUnit*>{&s3, &s2, &s1}));
    EXPECT_EQ(s1.Outputs().ToVector(), (std::vector<CompUnit*>{&x}));
    CompUnit& p = g.Unit("p");
    CompUnit& q = g.Unit("q");
    CompUnit& c = g.Unit("c");
    {
        CompUnit::EditGuard edit(p);
        p.Children().Add(c);
        p.Children().Add(c);
    }
    EXPECT_EQ(p.ChildCount(), 1);
    try {
        CompUnit::EditGuard edit(q);
        // A unit has at most one parent. Adding it to the same parent again is ignored, adding it
        // to another is refused.
        q.Children().Add(c);
        FAIL();
    } catch (const Base::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "The parent unit for c is already defined as p instead of q");
    }
    // The guard on p ended with its block, so its children are locked again.
    EXPECT_THROW(p.Children().Remove(c), Base::InvalidOperationException);
    // Numbers rise in order of allocation, and x was allocated just before s1.
    EXPECT_EQ(x.CompareTo(s1), -1);
    EXPECT_EQ(s1.Number(), x.Number() + 1);
}

TEST(UnitTest, InitialTwinIsMadeOnceAndFollowsItsOwner) {
    GraphTest g;
    CompUnit& x = g.Define("x");
    x.SetCounter(1);
    // The first call makes the twin and later calls return the same one. A twin is its own initial
    // unit, so no chain of twins arises.
    CompUnit* twin = x.Initial();
    EXPECT_EQ(x.Initial(), twin);
    EXPECT_EQ(twin->Initial(), twin);
    EXPECT_EQ(twin->InitialOwner(), &x);
    EXPECT_EQ(twin->ToString(), "x.(init)");
    EXPECT_EQ(twin->Level(), CompLevel::Constant);
    EXPECT_TRUE(twin->Expr() != nullptr);
    EXPECT_TRUE(twin->IsResolved());
    EXPECT_EQ(twin->Parent(), &x);
    EXPECT_THROW(twin->SetRawExpr(Expr()), Base::InvalidOperationException);
    try {
        // The twin has no counter of its own to set; it lives through its owner.
        twin->SetCounter(1);
        FAIL();
    } catch (const Base::AssertionException& e) {
        EXPECT_STREQ(e.what(), "init != this");
    }
    // The twin's raw expression is made once from the owner's.
    CompExprPtr raw = twin->RawExpr();
    EXPECT_TRUE(raw != nullptr);
    EXPECT_EQ(twin->RawExpr(), raw);
    // The twin survives collections while its owner is counted.
    g.system.SuspendGC();
    g.system.ResumeGC();
    EXPECT_TRUE(twin->IsCreated());
    x.SetRawExpr(Expr());
    EXPECT_TRUE(twin->Expr() != nullptr);
    // The new expression names no inputs, yet the twin is linked again as an input of its owner.
    EXPECT_EQ(x.Inputs().ToVector(), std::vector<CompUnit*>{twin});
}

TEST(UnitTest, ParameterFollowsTheExpression) {
    GraphTest g;
    CompUnit& x = g.Unit("x");
    x.SetRawExpr(std::make_shared<Testing::FakeExpr>(CompType::Double(), std::vector<CompUnit*>{},
                                                     CompParameter::FromDouble(2.5)));
    ASSERT_TRUE(x.Parameter().has_value());
    EXPECT_EQ(x.Parameter()->ToString(), "2.5");
    int changes = 0;
    auto sub = g.system.UnitEvent(CompUnitKey::ParameterChanged)
                   .Subscribe([&](CompModel&, const UnitNotice&) { ++changes; });
    // Holds the same object that x already has, so the next call compares equal and returns
    // without an event.
    auto same = x.RawExpr();
    x.SetRawExpr(same);  // the same object: nothing happens
    EXPECT_EQ(changes, 0);
    // Without an expression there is no parameter either, and its loss is announced once.
    x.SetRawExpr(nullptr);
    EXPECT_FALSE(x.Parameter().has_value());
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(x.Expr(), nullptr);
}

TEST(UnitTest, FailedResolutionLeavesTheUnitWithoutExpressionAndTheSystemUsable) {
    GraphTest g;
    CompUnit& a = g.Define("a");
    CompUnit& x = g.Define("x", {&a});
    x.SetCounter(1);
    // a is held in its own right, because x drops its link to a when the resolution fails.
    a.SetCounter(1);
    auto failing =
        std::make_shared<Testing::FakeExpr>(CompType::Double(), std::vector<CompUnit*>{&a});
    // Throws in the middle of the resolution, after the old expression of x has been given up.
    failing->onResolve = [](CompUnit&) { throw Base::ArgumentException("bad"); };
    EXPECT_THROW(x.SetRawExpr(failing), Base::ArgumentException);
    EXPECT_EQ(x.Expr(), nullptr);
    EXPECT_EQ(x.RawExpr(), nullptr);
    EXPECT_EQ(x.InputCount(), 0);
    EXPECT_FALSE(x.IsResolved());
    // The brackets opened by SetRawExpr must be closed on the way out of the exception, or later
    // collections and operations would wait without end.
    EXPECT_EQ(g.system.SuspendCount(), 0);
    EXPECT_EQ(g.system.OperationDepth(), 0);
    EXPECT_FALSE(g.system.IsForegroundComputing());
    // x is the one unit left without an expression.
    EXPECT_EQ(g.system.DefinedCount(), g.system.TotalCount() - 1);
    x.SetRawExpr(Expr({&a}));
    EXPECT_TRUE(x.IsResolved());
}

}  // namespace
}  // namespace Corvanta::Lang::Computations

namespace Corvanta::Lang::Computations {
namespace {

// Follows one partial unit through its states: detached, deactivated, activating, activated and
// deactivating.
TEST(PartialUnitTest, ResolveDeactivatesTheNewPartialWhenTheOutermostBracketCloses) {
    Testing::GraphTest g;
    CompUnit& w = g.Define("w");
    w.SetCounter(1);
    CompDomain sub(g.system, &g.system.RootDomain());
    // Looking for a part does not create one.
    EXPECT_EQ(w.Partials().PartOf(&sub), nullptr);
    EXPECT_EQ(w.PartialCount(), 0);
    std::vector<std::string> performed;
    auto s = g.system.OperationPerformed.Subscribe(
        [&](CompSystem&, CompOperation& op) { performed.push_back(op.ToString()); });
    // Opens the outermost bracket, so that the deactivation posted by Resolve stays on the stack
    // and the Detached state can be seen.
    g.system.SetForegroundComputing();
    CompUnit* p = w.Partials().Resolve(sub);
    EXPECT_EQ(w.Partials().PartOf(p)->state, PartialState::Detached);
    EXPECT_TRUE(performed.empty());
    g.system.SetForegroundComputed();
    EXPECT_EQ(performed, std::vector<std::string>{"Deactivation"});
    UnitPart* entry = w.Partials().PartOf(&sub);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->state, PartialState::Deactivated);
    // A second Resolve for the same domain finds the existing unit.
    EXPECT_EQ(w.Partials().Resolve(sub), p);
    EXPECT_EQ(p->ToString(), "(domain-" + std::to_string(sub.Id()) + ").(partial-" +
                                 std::to_string(w.Number()) + ").(value)");
    EXPECT_TRUE(p->Expr() != nullptr);  // the whole's default expression
    // Activating makes it a child; activated from activating keeps one child.
    CompUnit& user = *sub.Space().Units().Allocate("user");
    user.SetCounter(1);
    // user reads p, so its resolution shows whether p can be used in each state.
    user.SetRawExpr(Testing::Expr({p}));
    // While activating, p is already a child of w but has no expression. SetActivated gives it
    // one, which resolves user.
    w.Partials().SetActivating(entry);
    EXPECT_EQ(p->Parent(), &w);
    EXPECT_EQ(p->Expr(), nullptr);
    w.Partials().SetActivated(entry);
    EXPECT_EQ(w.ChildCount(), 1);
    EXPECT_TRUE(p->Expr() != nullptr);
    EXPECT_TRUE(user.IsResolved());
    // Takes p from the children of w again, and user loses its placement with it.
    w.Partials().SetDeactivating(entry);
    EXPECT_EQ(w.ChildCount(), 0);
    EXPECT_FALSE(user.IsResolved());
    // Releases user while sub still exists.
    user.SetCounter(0);
}

}  // namespace
}  // namespace Corvanta::Lang::Computations
