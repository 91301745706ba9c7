/*
 * Builds small graphs with GraphTest, edits them and checks what the system reports: the order of
 * graph-state events, the nesting of suspensions, when postponed operations run, and how built-in
 * units behave. Event tests subscribe first and then make the edit, so the log holds just that
 * edit's events. A counter that goes from 1 back to 0 makes a unit a candidate for collection, and
 * many tests use that pair of calls as their trigger. Units that must outlive an edit are held by
 * a counter of 1. The last tests throw from operations and handlers and then check that the depth
 * and suspend counts are back at 0.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GraphFakes.h"
#include "basis/base/Errors.h"
#include "basis/base/NumberText.h"
#include "lang/computations/CompSystem.h"
#include "lang/computations/CompUnitNames.h"

namespace Corvanta::Lang::Computations {
namespace {

using Testing::Expr;
using Testing::GraphTest;

// Records the graph-state events of a model with the graph they are about.
struct StateLog {
    // One text per event in order of arrival. The prefix names the model that was subscribed to
    // and the name in parentheses the graph the event is about, so "S:Defined(dom)" is the
    // domain's change heard on the system.
    std::vector<std::string> entries;
    // The handlers behind these subscriptions capture this, so a log must not be copied or moved
    // once Watch has run.
    std::vector<Base::Subscription> subs;

    // Call it once for each model to listen to. Both calls append to the same entries, which is
    // what makes the order between system and domain visible.
    void Watch(CompModel& model, const std::string& who, CompModel& system, CompModel& domain) {
        // Graphs are told apart by address. A graph that is neither of the two is logged as "?"
        // and so fails the comparison with the expected texts.
        auto name = [&system, &domain](CompGraph& g) -> std::string {
            return &g == &system ? "sys" : (&g == &domain ? "dom" : "?");
        };
        subs.push_back(model.UnitEvent(CompUnitKey::Created)
                           .Subscribe([this, who](CompModel&, const UnitNotice&) {
                               entries.push_back(who + ":Created");
                           }));
        // Makes one handler per event kind. It keeps the bare pointer what, which is fine for the
        // string literals passed below but would dangle for a temporary string's text.
        auto state = [this, who, name](const char* what) {
            return [this, who, name, what](CompModel&, CompGraph& g) {
                entries.push_back(who + ":" + what + "(" + name(g) + ")");
            };
        };
        subs.push_back(model.GraphDefinedChanged.Subscribe(state("Defined")));
        subs.push_back(model.GraphResolvedChanged.Subscribe(state("Resolved")));
        subs.push_back(model.GraphModifiedChanged.Subscribe(state("Modified")));
        subs.push_back(model.GraphComplexChanged.Subscribe(state("Complex")));
    }
};

// One allocation turns both graphs undefined, unresolved and modified. The system reports its own
// four events first; then each of the domain's state changes is heard on the domain and after that
// on the system, which gives 4 + 1 + 3 * 2 = 11 entries.
TEST(CompGraphTest, FirstUnitWithoutExpressionFiresCreatedDefinedResolvedModified) {
    GraphTest g;
    CompDomain& d = g.system.RootDomain();
    StateLog log;
    log.Watch(g.system, "S", g.system, d);
    log.Watch(d, "D", g.system, d);
    g.Unit("x");
    const std::vector<std::string> expected = {
        "S:Created",       "S:Defined(sys)",  "S:Resolved(sys)", "S:Modified(sys)",
        "D:Created",       "D:Defined(dom)",  "S:Defined(dom)",  "D:Resolved(dom)",
        "S:Resolved(dom)", "D:Modified(dom)", "S:Modified(dom)",
    };
    EXPECT_EQ(log.entries, expected);
    EXPECT_FALSE(g.system.IsGraphDefined());
    EXPECT_FALSE(d.IsGraphResolved());
    EXPECT_TRUE(g.system.IsGraphModified());
}

TEST(CompGraphTest, DefinedFiresOnlyWhenTheDefinedStateChanges) {
    GraphTest g;
    CompDomain& d = g.system.RootDomain();
    CompUnit& x = g.Unit("x");
    StateLog log;
    log.Watch(d, "D", g.system, d);
    // Undefined to defined is a single change, hence one event.
    x.SetRawExpr(Expr());  // the last unit without an expression gets one
    EXPECT_EQ(std::count(log.entries.begin(), log.entries.end(), "D:Defined(dom)"), 1);
    log.entries.clear();
    // The old expression goes before the new one is in, so the state changes twice: defined to
    // undefined and back.
    x.SetRawExpr(Expr());  // replacing: leaves the defined state and returns
    EXPECT_EQ(std::count(log.entries.begin(), log.entries.end(), "D:Defined(dom)"), 2);
    log.entries.clear();
    g.Unit("y");  // now the graph is not defined
    log.entries.clear();
    // Since y has no expression, the graph is undefined before, during and after this replacement,
    // and no Defined event is due.
    x.SetRawExpr(Expr());
    EXPECT_EQ(std::count(log.entries.begin(), log.entries.end(), "D:Defined(dom)"), 0);
    // Once set, modified stays set until the owner clears it, with one event.
    EXPECT_TRUE(d.Modified());
    log.entries.clear();
    d.ClearModified();
    d.ClearModified();
    EXPECT_EQ(log.entries, (std::vector<std::string>{"D:Modified(dom)"}));
}

// Pins the limit from both sides: ten delayed units raise nothing, the eleventh raises Complex,
// and falling back to ten raises it again.
TEST(CompGraphTest, EleventhDelayedUnitFiresComplexAndItsRemovalFiresItAgain) {
    GraphTest g;
    CompDomain& d = g.system.RootDomain();
    auto delayed = std::make_shared<DelayedSpace>(d.SpacePtr(), "(delay)");
    StateLog log;
    log.Watch(d, "D", g.system, d);
    std::vector<CompUnit*> units;
    for (int i = 0; i < 10; ++i)
        units.push_back(delayed->HiddenUnits().Allocate("(u" + std::to_string(i) + ")"));
    EXPECT_EQ(std::count(log.entries.begin(), log.entries.end(), "D:Complex(dom)"), 0);
    CompUnit* eleventh = delayed->HiddenUnits().Allocate("(u10)");
    EXPECT_EQ(std::count(log.entries.begin(), log.entries.end(), "D:Complex(dom)"), 1);
    EXPECT_TRUE(d.IsGraphComplex());
    // The counter must first rise for its return to 0 to make a candidate. The other ten were
    // never counted, so the collection leaves them and DelayCount ends at 10.
    eleventh->SetCounter(1);
    eleventh->SetCounter(0);  // a candidate: the resumption collects it
    EXPECT_EQ(std::count(log.entries.begin(), log.entries.end(), "D:Complex(dom)"), 2);
    EXPECT_FALSE(d.IsGraphComplex());
    EXPECT_EQ(d.DelayCount(), 10);
}

// The chain a, b, c resolves, while u1 and u2 have no expression. The unresolved units are
// compared as a vector, so their order is checked too.
TEST(CompGraphTest, ProjectionsCountAndEnumerateResolution) {
    GraphTest g;
    CompUnit& a = g.Define("a");
    CompUnit& b = g.Define("b", {&a});
    g.Define("c", {&b});
    CompUnit& u1 = g.Unit("u1");
    CompUnit& u2 = g.Unit("u2");
    EXPECT_EQ(g.system.ResolvedUnits().Count(), 3);
    EXPECT_EQ(g.system.UnresolvedUnits().Count(), 2);
    EXPECT_EQ(g.system.UnresolvedUnits().ToVector(), (std::vector<CompUnit*>{&u1, &u2}));
}

// Suspensions nest: two calls of SuspendGC need two of ResumeGC before a collection may run.
TEST(CompSystemTest, SuspendTwiceResumeOnceRunsNoCollection) {
    GraphTest g;
    CompUnit& x = g.Define("x");
    int started = 0;
    auto sub = g.system.CollectionStarted.Subscribe([&](CompSystem&) { ++started; });
    g.system.SuspendGC();
    g.system.SuspendGC();
    // x becomes a candidate while collections are suspended, so it has to survive until the count
    // of suspensions is back at 0.
    x.SetCounter(1);
    x.SetCounter(0);
    g.system.ResumeGC();
    EXPECT_EQ(started, 0);
    EXPECT_TRUE(x.IsCreated());
    g.system.ResumeGC();
    EXPECT_EQ(started, 1);
    EXPECT_EQ(g.system.TotalCount(), 0);
}

// A unit that was never counted is no candidate. Even a forced collection then skips both its own
// event and the foreground state.
TEST(CompSystemTest, CollectionWithNothingToDoRaisesNothing) {
    GraphTest g;
    g.Define("x");
    int events = 0;
    auto s1 = g.system.CollectionStarted.Subscribe([&](CompSystem&) { ++events; });
    auto s2 = g.system.ForegroundComputing.Subscribe([&](CompSystem&) { ++events; });
    g.system.ForceGC();
    EXPECT_EQ(events, 0);
}

// Appends its id to a log it holds by reference, so the vector must outlive the operation. In the
// initializer list log(log) binds the member to the parameter of the same name.
struct RecordingOperation final : CompOperation {
    RecordingOperation(std::vector<int>& log, int id) : log(log), id(id) {}
    void Operate() override { log.push_back(id); }
    std::vector<int>& log;
    int id;
};

// With no computing state open, CreateOperation runs the operation before it returns. Inside one,
// operations are stacked and run when the state closes, so 1 and 2 come out as 2, 1.
TEST(CompSystemTest, OperationsRunAtOnceWhenIdleAndLastFirstAfterAForegroundState) {
    GraphTest g;
    std::vector<int> log;
    g.system.CreateOperation(std::make_shared<RecordingOperation>(log, 0));
    EXPECT_EQ(log, std::vector<int>{0});
    g.system.SetForegroundComputing();
    g.system.CreateOperation(std::make_shared<RecordingOperation>(log, 1));
    g.system.CreateOperation(std::make_shared<RecordingOperation>(log, 2));
    EXPECT_EQ(g.system.Operations().Count(), 2);
    g.system.SetForegroundComputed();
    EXPECT_EQ(log, (std::vector<int>{0, 2, 1}));
    EXPECT_EQ(g.system.OperationDepth(), 0);
}

// The refusal must come before the depth is raised. Otherwise the single SetForegroundComputed
// below would leave a depth of 1 and operation 7 would stay on the stack.
TEST(CompSystemTest, RefusedSecondEntryOfAComputingStateChangesNothing) {
    GraphTest g;
    g.system.SetForegroundComputing();
    try {
        g.system.SetForegroundComputing();
        // Reached when nothing was thrown. The try block is used instead of EXPECT_THROW because
        // the message is checked as well.
        FAIL();
    } catch (const Base::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "The modeling system is in a foreground computing state.");
    }
    g.system.SetForegroundComputed();
    EXPECT_EQ(g.system.OperationDepth(), 0);
    std::vector<int> log;
    g.system.CreateOperation(std::make_shared<RecordingOperation>(log, 7));
    EXPECT_EQ(log, std::vector<int>{7});  // not postponed for ever
    // Leaving a background state that was never entered is refused, and must not push the depth
    // below 0.
    EXPECT_THROW(g.system.SetBackgroundComputed(), Base::InvalidOperationException);
    EXPECT_EQ(g.system.OperationDepth(), 0);
}

TEST(CompSystemTest, OperationStackEnumeratesFromTheTopAndRefusesChanges) {
    CompOperationStack stack;
    std::vector<int> log;
    stack.Push(std::make_shared<RecordingOperation>(log, 1));
    stack.Push(std::make_shared<RecordingOperation>(log, 2));
    auto e = stack.GetEnumerator();
    // A new enumerator stands before the first element, so Current has nothing to give until
    // MoveNext has succeeded.
    EXPECT_THROW(e.Current(), Base::InvalidOperationException);
    ASSERT_TRUE(e.MoveNext());
    EXPECT_EQ(static_cast<RecordingOperation&>(*e.Current()).id, 2);
    // Any enumerator taken before a change refuses to go on after it.
    stack.Push(std::make_shared<RecordingOperation>(log, 3));
    EXPECT_THROW(e.MoveNext(), Base::InvalidOperationException);
    stack.Pop();
    stack.Pop();
    stack.Pop();
    // Three pushes were matched by three pops, so this one meets an empty stack.
    EXPECT_THROW(stack.Pop(), Base::InvalidOperationException);
}

// A unit's text is its domain's text, a dot and its name. The root domain's text is empty and then
// the dot is dropped too, which gives "y" rather than ".y".
TEST(CompSystemTest, DomainAndUnitTexts) {
    GraphTest g;
    CompDomain sub(g.system, &g.system.RootDomain());
    const std::string id = Base::FormatInt(sub.Id());
    EXPECT_EQ(g.system.RootDomain().ToString(), "");
    EXPECT_EQ(sub.ToString(), "(domain-" + id + ")");
    CompUnit& x = *sub.Space().Units().Allocate("x");
    EXPECT_EQ(x.ToString(), "(domain-" + id + ").x");
    CompUnit& y = g.Unit("y");
    EXPECT_EQ(y.ToString(), "y");
    try {
        g.Unit("y");
        FAIL();
    } catch (const Base::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Unit y cannot be allocated twice!");
    }
    // Nothing else needs y, so it is collected at once and its text no longer shows the name.
    y.SetCounter(1);
    y.SetCounter(0);
    EXPECT_TRUE(y.IsRemoved());
    EXPECT_EQ(y.ToString(), "(removed)");
    x.SetCounter(1);
    x.SetCounter(0);  // the sub-domain's units go before the domain
}

TEST(CompSystemTest, BuiltInUnitsAreCreatedCountedAndProtected) {
    GraphTest g;
    CompSystems::Initialize(g.system);
    CompUnitMap& units = g.Root().Units();
    CompUnit* time = units.Item(CompUnitNames::Time);
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->Level(), CompLevel::Iterant);
    EXPECT_EQ(units.Item(CompUnitNames::StartTime)->Level(), CompLevel::Constant);
    EXPECT_EQ(units.Item(CompUnitNames::DTimeMin), nullptr);
    // Initialize leaves each of these with a counter of 1, which keeps them through collections
    // without any reader.
    for (auto name : {CompUnitNames::StartTime, CompUnitNames::StopTime, CompUnitNames::Time,
                      CompUnitNames::DTime, CompUnitNames::RunCount}) {
        ASSERT_NE(units.Item(name), nullptr);
        EXPECT_EQ(units.Item(name)->Counter(), 1);
        EXPECT_TRUE(units.Item(name)->IsResolved());
    }
    try {
        // The refusal leaves the counter at 1, as checked below.
        time->SetCounter(0);
        FAIL();
    } catch (const InvalidUnitException& e) {
        EXPECT_STREQ(e.what(),
                     "An invalid operation with the built-in variable time has been found");
        EXPECT_EQ(e.UnitText(), "time");
    }
    EXPECT_EQ(time->Counter(), 1);
    EXPECT_THROW(time->SetRawExpr(Expr()), InvalidUnitException);
    EXPECT_TRUE(time->Expr() != nullptr);
    EXPECT_EQ(g.system.SuspendCount(), 0);
    units.Item(CompUnitNames::DTime)->SetRawExpr(Expr());  // replaceable
    EXPECT_THROW(CompSystems::Initialize(g.system), Base::AssertionException);
}

TEST(CompSystemTest, BuiltInPartialUnitsOfADomain) {
    GraphTest g;
    CompSystems::Initialize(g.system);
    CompDomain sub(g.system, &g.system.RootDomain());
    // Initializing the system gives a new domain no built-in units; Activate does that.
    EXPECT_EQ(CompDomains::GetUnit(sub, "time"), nullptr);
    CompDomains::Activate(sub);
    CompUnit* time = CompDomains::GetUnit(sub, "time");
    ASSERT_NE(time, nullptr);
    EXPECT_EQ(time->Domain(), &sub);
    EXPECT_EQ(time->Whole(), CompDomains::GetUnit(g.system.RootDomain(), "time"));
    EXPECT_EQ(time->Parent(), time->Whole());  // activated: a child of its whole
    EXPECT_TRUE(time->Expr() != nullptr);
    // A partial unit's expression cannot be set from outside.
    EXPECT_THROW(time->SetRawExpr(Expr()), Base::InvalidOperationException);
    // A counted unit of the sub-model keeps the partial unit alive.
    CompUnit& user = *sub.Space().Units().Allocate("user");
    user.SetRawExpr(Expr({time}));
    user.SetCounter(1);
    EXPECT_TRUE(user.IsResolved());
    // Deactivating cuts the link to the parent but keeps the whole and the entry in its set,
    // because user still reads time.
    CompDomains::Deactivate(sub);
    EXPECT_EQ(time->Parent(), nullptr);
    ASSERT_NE(time->Whole(), nullptr);
    EXPECT_EQ(time->Whole()->Partials().PartOf(time)->state, PartialState::Deactivated);
    // Once nothing holds it, the partial unit is collected and leaves the set.
    CompUnit* whole = time->Whole();
    // user was the counted reader of time, so both go here. That is why whole was fetched
    // beforehand.
    user.SetCounter(0);
    EXPECT_EQ(whole->Partials().PartOf(&sub), nullptr);
    EXPECT_EQ(whole->PartialCount(), 4 - 4);
}

}  // namespace
}  // namespace Corvanta::Lang::Computations

namespace Corvanta::Lang::Computations {
namespace {

// Throws while the stack of postponed operations is being run.
struct FailingOperation final : CompOperation {
    void Operate() override { throw Base::InvalidOperationException("failed operation"); }
};

TEST(CompSystemTest, FailingOperationOrCollectionHandlerLeavesTheSystemUsable) {
    Testing::GraphTest g;
    g.system.SetForegroundComputing();
    g.system.CreateOperation(std::make_shared<FailingOperation>());
    // The exception reaches the caller, yet the computing state has ended and the depth is 0.
    EXPECT_THROW(g.system.SetForegroundComputed(), Base::InvalidOperationException);
    EXPECT_EQ(g.system.OperationDepth(), 0);
    EXPECT_FALSE(g.system.IsForegroundComputing());

    CompUnit& x = g.Unit("x");
    x.SetCounter(1);
    // Captured by reference, so that the handler can be switched off further down without a new
    // subscription.
    bool fail = true;
    auto sub = g.system.CollectionStarted.Subscribe([&](CompSystem&) {
        if (fail) throw Base::ArgumentException("handler");
    });
    // Letting x go starts a collection whose handler throws. x stays a candidate, and the later
    // ForceGC removes it.
    EXPECT_THROW(x.SetCounter(0), Base::ArgumentException);
    EXPECT_FALSE(g.system.IsForegroundComputing());
    EXPECT_FALSE(g.system.IsBackgroundComputing());
    EXPECT_EQ(g.system.SuspendCount(), 0);
    EXPECT_EQ(g.system.OperationDepth(), 0);
    fail = false;
    g.system.ForceGC();
    EXPECT_TRUE(x.IsRemoved());
}

// Placing one unit can place others after it. Operations posted from the Traced handler must wait
// until the whole walk is over, so both come after both traces.
TEST(CompSystemTest, OperationsPostedDuringAPlacementRunAfterIt) {
    Testing::GraphTest g;
    std::vector<std::string> log;
    struct Logging final : CompOperation {
        explicit Logging(std::vector<std::string>& l) : log(l) {}
        void Operate() override { log.push_back("operation"); }
        std::vector<std::string>& log;
    };
    CompUnit& a = g.Define("a");
    a.SetCounter(1);
    auto sub =
        g.system.UnitEvent(CompUnitKey::Traced).Subscribe([&](CompModel&, const UnitNotice& n) {
            log.push_back("traced " + n.unit->Name());
            g.system.CreateOperation(std::make_shared<Logging>(log));
        });
    CompUnit& b = g.Unit("b");
    CompUnit& c = g.Unit("c");
    c.SetCounter(1);
    // b has no expression yet, so c cannot be placed here. Defining b then traces b and c in one
    // placement.
    c.SetRawExpr(Testing::Expr({&b}));
    b.SetRawExpr(Testing::Expr({&a}));
    EXPECT_EQ(log, (std::vector<std::string>{"traced b", "traced c", "operation", "operation"}));
}

}  // namespace
}  // namespace Corvanta::Lang::Computations
