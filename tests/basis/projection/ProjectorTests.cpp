// The projectors of the resultant variable graph: what they report with and
// without a projected domain, the order in which the projected layer relays
// a change to a projector and to the projections, the switch of the
// projected domain (its phases, its range events, the states that really
// differ, re-entrance and a failing handler), and the ranges.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "basis/base/Errors.h"
#include "basis/projection/VariableProjectors.h"
#include "basis/variables/ResultantLayers.h"
#include "tests/basis/variables/NameTree.h"
#include "tests/support/EnUsCulture.h"

namespace Corvanta::Variables::Testing {
namespace {

// Gives the text of the exception that f throws, or a marker when it returns normally, so one
// comparison covers both whether it failed and why. Exceptions not derived from std::exception
// pass through.
std::string Message(const std::function<void()>& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "<none>";
}

class ProjectorTest : public ::testing::Test {
protected:
    // The system is activated before each test, so the tests start with the tree's spaces and
    // variables already in the projections.
    void SetUp() override {
        system = MakeVariableItem<ResultantSystem>(*tree.project);
        system->Activate();
    }

    VariableSystemProjector& Projector() { return system->Projector(); }
    // The key must already have a space in the system, as the item found is dereferenced at once.
    // The cast to a reference throws if the space is of another kind.
    ResultantSpace& SpaceOf(Names::INameSpace& key) {
        return dynamic_cast<ResultantSpace&>(*system->Spaces().Item(&key));
    }
    ResultantVariable& VariableOf(Names::INamed& key) {
        return dynamic_cast<ResultantVariable&>(*system->Variables().Item(&key));
    }
    // The pointer is borrowed from the system's collection and gives no ownership, so it should
    // not be used once its sub-model has been removed.
    VariableDomain* DomainOf(Submodel& submodel) { return system->Domains().Item(&submodel).get(); }

    // Each event as one line, in the order raised.
    std::vector<std::string> log;
    std::vector<Base::Subscription> subscriptions;
    template <class E, class F>
    void Listen(E& event, F f) {
        subscriptions.push_back(event.Subscribe(std::move(f)));
    }
    template <class E>
    void Note(E& event, const std::string& line) {
        // The generic lambda takes any argument list, so one helper serves events of different
        // signatures. The line is copied into the handler, which runs long after this call has
        // returned.
        subscriptions.push_back(event.Subscribe([this, line](auto&&...) { log.push_back(line); }));
    }

    NameTree tree;
    // Declared last, so this reference is the first to be released: the tree, the subscriptions
    // and the log that the handlers write to are all still there at that point.
    std::shared_ptr<ResultantSystem> system;
};

TEST_F(ProjectorTest, ANewSpaceProjectorIsDisabledAndReportsThePrincipalsCompleteness) {
    ResultantSpace& root = SpaceOf(*tree.project);
    auto extra = std::make_shared<Diagram>("Extra");
    extra->SetParent(tree.project.get());
    // CreateItem only makes the space. It is not added to the root here, which is why its
    // projector is still disabled.
    VariableSpacePtr made = root.CreateItem(*extra).Space;
    ASSERT_NE(made, nullptr);
    VariableSpaceProjector& p = SpaceProjectorOf(*made);
    EXPECT_FALSE(p.IsEnabled());
    EXPECT_TRUE(p.IsDegenerated());
    EXPECT_FALSE(p.IsIncluded());
    EXPECT_FALSE(p.IsResolved());
    // Compared before and after SetComplete, so the test holds whatever the space starts with.
    // Completeness is read from the principal even though the projector is not enabled.
    EXPECT_EQ(p.IsComplete(), made->IsComplete());
    made->SetComplete();
    EXPECT_EQ(p.IsComplete(), made->IsComplete());
    EXPECT_EQ(&p.Space(), made.get());
}

TEST_F(ProjectorTest, WithNoDomainEveryProjectorProjectsItsPrincipalItem) {
    EXPECT_EQ(Projector().ProjectedDomain(), nullptr);
    EXPECT_EQ(&Projector().ProjectedGraph(), system.get());
    EXPECT_EQ(Projector().IsDegenerated(), system->IsDegenerated());
    // Root, Main, Sector and Other; Main's variables and the module's.
    EXPECT_EQ(Projector().SpaceProjectors().Count(), 4u);
    // The system's projection holds the variables of all spaces, five here, while Main's own
    // projection below holds just its two.
    EXPECT_EQ(Projector().VariableProjectors().Count(), 5u);
    EXPECT_EQ(SpaceOf(*tree.main).Projector().VariableProjectors().Count(), 2u);
    // Counted by hand so that the loop is known to have visited four projectors; its checks would
    // pass on an empty enumeration too.
    std::size_t spaces = 0;
    for (VariableSpaceProjector& p : Projector().SpaceProjectors()) {
        EXPECT_TRUE(p.IsEnabled());
        EXPECT_EQ(p.ProjectedSpace(), &p.Space());
        EXPECT_TRUE(p.IsIncluded());
        ++spaces;
    }
    EXPECT_EQ(spaces, 4u);
    // One slot more than there are projectors: copying from index 1 fills slots 1 to 5 and has to
    // leave slot 0 null.
    std::vector<VariableProjector*> copied(6, nullptr);
    Projector().VariableProjectors().CopyTo(copied, 1);
    EXPECT_EQ(copied[0], nullptr);
    for (std::size_t i = 1; i < copied.size(); ++i) {
        ASSERT_NE(copied[i], nullptr);
        EXPECT_TRUE(copied[i]->IsEnabled());
        EXPECT_EQ(copied[i]->ProjectedVariable(), &copied[i]->GetVariable());
        EXPECT_TRUE(copied[i]->IsConnected());
    }
    // Copying fails before it stores anything when the target is short.
    std::vector<VariableProjector*> shortTarget(4, nullptr);
    // Five projectors do not fit in four slots. The null in the first slot shows that the length
    // is checked before the copying starts.
    EXPECT_THROW(Projector().VariableProjectors().CopyTo(shortTarget, 0), Base::ArgumentException);
    EXPECT_EQ(shortTarget[0], nullptr);
}

TEST_F(ProjectorTest, AnAddedVariableIsAssignedThenAddedToTheSpaceThenToTheSystem) {
    ResultantSpace& main = SpaceOf(*tree.main);
    auto node = std::make_shared<TreeNode>("Extra");
    node->SetParent(tree.main.get());
    // Made but not yet added, so the handlers can be attached before AddVariable and hear the
    // whole sequence.
    VariablePtr v = main.CreateItem(*node).Variable;
    VariableProjector& p = VariableProjectorOf(*v);
    EXPECT_FALSE(p.IsEnabled());
    Listen(p.ProjectedVariableChanged(), [&](VariableProjector& q) {
        log.push_back(q.ProjectedVariable() == v.get() ? "projected" : "projected elsewhere");
    });
    // This line is missing from the expected log although the projector is enabled afterwards:
    // pointing it at its variable during an addition raises ProjectedVariableChanged and not
    // EnabledChanged.
    Note(p.EnabledChanged(), "enabled");
    Listen(main.Projector().VariableProjectors().ProjectorAdding(),
           [&](const VariableProjectorEventArgs& e) {
               log.push_back(&e.GetProjector() == &p ? "space adding" : "space adding other");
           });
    Listen(Projector().VariableProjectors().ProjectorAdding(),
           [&](const VariableProjectorEventArgs& e) {
               log.push_back(&e.GetProjector() == &p ? "system adding" : "system adding other");
           });
    Note(Projector().VariableProjectors().ProjectorAdded(), "system added");
    Note(main.Projector().VariableProjectors().ProjectorAdded(), "space added");
    main.AddVariable(v);
    // The projector is pointed first, so handlers of the adding events already see it with its
    // variable. The system's pair of events is nested inside the space's pair.
    EXPECT_EQ(log, (std::vector<std::string>{"projected", "space adding", "system adding",
                                             "system added", "space added"}));
    EXPECT_TRUE(p.IsEnabled());

    log.clear();
    Note(main.Projector().VariableProjectors().ProjectorRemoving(), "space removing");
    Note(Projector().VariableProjectors().ProjectorRemoving(), "system removing");
    Note(Projector().VariableProjectors().ProjectorRemoved(), "system removed");
    Note(main.Projector().VariableProjectors().ProjectorRemoved(), "space removed");
    main.RemoveVariable(v);
    // The removal is nested in the same way, but the projector is cleared last, so handlers of the
    // removed events still find it pointing at the variable. The text "projected elsewhere" stands
    // here for a projector that no longer shows it.
    EXPECT_EQ(log, (std::vector<std::string>{"space removing", "system removing", "system removed",
                                             "space removed", "projected elsewhere"}));
    EXPECT_FALSE(p.IsEnabled());
}

TEST_F(ProjectorTest, ARangeOfSpacesIsPointedInPassesBeforeTheRangeEvent) {
    std::vector<std::string> seen;
    // The handler writes an extra line for each projector of the range that is not enabled. The
    // expected log has none, so the projectors of a range are pointed before the range is
    // announced.
    Listen(Projector().SpaceProjectors().ProjectorRangeAdding(),
           [&](const VariableSpaceProjectorRangeEventArgs& e) {
               log.push_back("range adding " + std::to_string(e.Projectors().Count()));
               for (VariableSpaceProjector& p : e.Projectors())
                   if (!p.IsEnabled()) log.push_back("not yet pointed");
           });
    Note(Projector().SpaceProjectors().ProjectorRangeAdded(), "range added");
    auto module = std::make_shared<Module>("Module");
    // The module is filled before it joins the tree, so one Add brings in two levels of spaces.
    // Each level is a range of one, and the range for Box starts and ends inside the range for
    // Module.
    module->AddNode("Inside");
    auto box = std::make_shared<Module>("Box");
    module->Add(box);
    tree.other->Add(module);
    // The module's space adds its own module while it is being added.
    EXPECT_EQ(log, (std::vector<std::string>{"range adding 1", "range adding 1", "range added",
                                             "range added"}));
    // The nested space and the variable of the node inside the module are enabled by the same
    // single Add.
    EXPECT_TRUE(SpaceOf(*box).Projector().IsEnabled());
    EXPECT_TRUE(VariableOf(*module->Children().front()).Projector().IsEnabled());
}

TEST_F(ProjectorTest, APrincipalVariablesStateReachesTheSystemsProjectionBeforeTheSpaces) {
    ResultantVariable& stock = VariableOf(*tree.stock);
    VariableProjector& p = stock.Projector();
    ResultantSpace& main = SpaceOf(*tree.main);
    Note(Projector().VariableProjectors().ProjectorResolvedChanged(), "system resolved");
    Note(main.Projector().VariableProjectors().ProjectorResolvedChanged(), "space resolved");
    Note(p.ResolvedChanged(), "projector resolved");
    Note(Projector().VariableProjectors().ProjectorCompleteChanged(), "system complete");
    Note(main.Projector().VariableProjectors().ProjectorCompleteChanged(), "space complete");
    Note(p.CompleteChanged(), "projector complete");
    // Read first and then inverted, so the call below is a real change whatever the variable's
    // starting state is.
    const bool resolved = stock.IsResolved();
    stock.SetResolved(!resolved);
    EXPECT_EQ(p.IsResolved(), !resolved);
    // A node's variable is incomplete until the node binds it.
    stock.SetComplete();
    EXPECT_TRUE(p.IsComplete());
    // With no domain shown, a change of state goes to the system's projection, then to the
    // space's, and to the projector's own event last. Both states take the same way.
    EXPECT_EQ(log, (std::vector<std::string>{"system resolved", "space resolved", "projector resolved",
                                             "system complete", "space complete",
                                             "projector complete"}));
}

TEST_F(ProjectorTest, SettingTheCurrentDomainRaisesNothing) {
    Note(Projector().ProjectedDomainChanged(), "domain");
    Note(Projector().SpaceProjectors().ProjectorRangeDisabling(), "disabling");
    Projector().SetProjectedDomain(nullptr);
    VariableDomain* a = DomainOf(*tree.partA);
    Projector().SetProjectedDomain(a);
    // The first switch to this domain raised events of its own. They are dropped here so that the
    // log shows the repeated call alone.
    log.clear();
    Projector().SetProjectedDomain(a);
    EXPECT_TRUE(log.empty());
}

TEST_F(ProjectorTest, SwitchingToADomainWithoutTheSpacesDisablesTheirProjectors) {
    ResultantSpace& main = SpaceOf(*tree.main);
    VariableSpaceProjector& p = main.Projector();
    VariableSpaceProjection& spaces = Projector().SpaceProjectors();
    // What the principal space reports now decides which state events come.
    std::vector<std::string> expected{"range disabling 4", "range excluding 4", "domain changed",
                                      "projected space"};
    // Without a projected space the projector reports degenerated as true and the other states as
    // false, and an event comes only where the value flips. If Main is already degenerated, for
    // example, no such line is expected.
    if (!main.IsDegenerated()) expected.push_back("degenerated");
    if (main.IsReferenced()) expected.push_back("referenced");
    if (main.IsDefined()) expected.push_back("defined");
    if (main.IsResolved()) expected.push_back("resolved");
    // These two need no condition: with no domain shown each space projector starts out included
    // and enabled, so both values are sure to change.
    expected.push_back("included");
    expected.push_back("enabled");
    for (const char* line : {"range excluded 4", "range disabled 4"}) expected.push_back(line);

    // The range events enclose the switch. Disabling and excluding are announced first, then the
    // domain and the projectors change, and the closing events come in the opposite order,
    // excluded before disabled.
    Listen(spaces.ProjectorRangeDisabling(), [&](const VariableSpaceProjectorRangeEventArgs& e) {
        log.push_back("range disabling " + std::to_string(e.Projectors().Count()));
        // Announced before anything changes.
        for (VariableSpaceProjector& q : e.Projectors()) EXPECT_TRUE(q.IsEnabled());
    });
    Listen(spaces.ProjectorRangeExcluding(), [&](const VariableSpaceProjectorRangeEventArgs& e) {
        log.push_back("range excluding " + std::to_string(e.Projectors().Count()));
    });
    Listen(spaces.ProjectorRangeExcluded(), [&](const VariableSpaceProjectorRangeEventArgs& e) {
        log.push_back("range excluded " + std::to_string(e.Projectors().Count()));
    });
    // By now the whole range has been switched, so a handler may rely on none of its projectors
    // being enabled.
    Listen(spaces.ProjectorRangeDisabled(), [&](const VariableSpaceProjectorRangeEventArgs& e) {
        log.push_back("range disabled " + std::to_string(e.Projectors().Count()));
        for (VariableSpaceProjector& q : e.Projectors()) EXPECT_FALSE(q.IsEnabled());
    });
    // A handler of this event sees a mixed state: the system projector already answers with the
    // new domain, while the space projectors still point at their principal spaces.
    Listen(Projector().ProjectedDomainChanged(), [&](VariableSystemProjector& s) {
        log.push_back("domain changed");
        // The system projector moves first; the spaces still show the model.
        EXPECT_EQ(s.ProjectedDomain(), DomainOf(*tree.partA));
        EXPECT_EQ(p.ProjectedSpace(), &main);
    });
    Note(p.ProjectedSpaceChanged(), "projected space");
    Note(p.DegeneratedChanged(), "degenerated");
    // Listened to although the expected log has no such line: completeness stays the principal's
    // with or without a projected space, so the switch must not raise it.
    Note(p.CompleteChanged(), "complete");
    Note(p.ReferencedChanged(), "referenced");
    Note(p.DefinedChanged(), "defined");
    Note(p.ResolvedChanged(), "resolved");
    Note(p.IncludedChanged(), "included");
    // One projector's event is used to look at all the others. The new pointers are stored for
    // every space and variable before the first event of this phase goes out, so no handler meets
    // a half-switched model.
    Listen(p.EnabledChanged(), [&](VariableSpaceProjector&) {
        log.push_back("enabled");
        // Every end-phase event sees the new sub-model everywhere.
        for (VariableSpaceProjector& q : spaces) EXPECT_EQ(q.ProjectedSpace(), nullptr);
        for (VariableProjector& q : Projector().VariableProjectors())
            EXPECT_EQ(q.ProjectedVariable(), nullptr);
    });
    // The system projector's own states come after every range event.
    std::vector<std::string> systemEvents;
    // Notes the last line logged when the system's event comes. Finding "range disabled 4" there
    // places the event after the last range event, and the single entry shows that it was raised
    // once.
    Listen(Projector().DegeneratedChanged(), [&](VariableSystemProjector&) {
        systemEvents.push_back(log.back());
    });

    // The shown sub-model holds none of the spaces, so all four projectors lose theirs.
    Projector().SetProjectedDomain(DomainOf(*tree.partA));
    EXPECT_EQ(log, expected);
    EXPECT_EQ(systemEvents, std::vector<std::string>{"range disabled 4"});
    EXPECT_FALSE(p.IsEnabled());
    EXPECT_TRUE(p.IsDegenerated());
    EXPECT_EQ(p.IsComplete(), main.IsComplete());
    EXPECT_TRUE(Projector().IsDegenerated());
    // The counter is back at zero once the switch is over, which the next switch needs in order to
    // be accepted.
    EXPECT_EQ(Projector().UpdateCounter(), 0);
}

TEST_F(ProjectorTest, TheVariableProjectionsHearTheirRangesAndTheStatesThatDiffer) {
    ResultantSpace& main = SpaceOf(*tree.main);
    // Main's own projection and the system's are both watched, to show how the events of one range
    // are ordered between them.
    VariableProjection& own = main.Projector().VariableProjectors();
    VariableProjection& all = Projector().VariableProjectors();
    VariableProjector& stock = VariableOf(*tree.stock).Projector();
    // The system's projection hears every space's ranges: those with Stock.
    auto range = [&](const std::string& name) {
        // Returns a handler that logs a range only if Stock is in it; otherwise the ranges of
        // other spaces would show up through the system's projection. The name is captured by
        // value because the handler outlives this call.
        return [this, name, &stock](const VariableProjectorRangeEventArgs& e) {
            bool withStock = false;
            for (VariableProjector& q : e.Projectors()) withStock = withStock || &q == &stock;
            if (withStock) log.push_back(name + " " + std::to_string(e.Projectors().Count()));
        };
    };
    Listen(own.ProjectorRangeDisabling(), range("space disabling"));
    Listen(all.ProjectorRangeDisabling(), range("system disabling"));
    Listen(all.ProjectorRangeDisabled(), range("system disabled"));
    Listen(own.ProjectorRangeDisabled(), range("space disabled"));
    Note(stock.ResolvedChanged(), "stock resolved");
    Note(stock.ConnectedChanged(), "stock connected");
    Note(stock.IncludedChanged(), "stock included");
    Note(stock.EnabledChanged(), "stock enabled");
    // Expected to stay silent, as the comment below explains; attaching it makes an unwanted event
    // visible in the log.
    Note(stock.CompleteChanged(), "stock complete");
    // Complete is the principal's either way; the others were true or go.
    std::vector<std::string> expected{"space disabling 2", "system disabling 2", "stock connected"};
    // The resolved event is tied to the state before the switch: a variable that was not resolved
    // has nothing to lose, so its line would be missing.
    if (stock.IsResolved()) expected.push_back("stock resolved");
    for (const char* line : {"stock included", "stock enabled", "system disabled 2",
                             "space disabled 2"})
        expected.push_back(line);
    Projector().SetProjectedDomain(DomainOf(*tree.partA));
    // The space announces the range before the system does and closes it after the system, so the
    // system's events lie within the space's here as well.
    EXPECT_EQ(log, expected);
}

TEST_F(ProjectorTest, ARenteredSwitchIsRefusedAndAFailingHandlerLeavesTheCounterDown) {
    // Both domains are fetched before any switch, so the handler below has a second, different
    // target to ask for.
    VariableDomain* a = DomainOf(*tree.partA);
    VariableDomain* b = DomainOf(*tree.partB);
    std::string refused;
    {
        // The handler asks for b while the switch to a is still running. Message catches the
        // refusal inside the handler, so the outer switch carries on to its end. The subscription
        // lives in this block and is gone before the next switch.
        Base::Subscription s = Projector().ProjectedDomainChanged().Subscribe(
            [&](VariableSystemProjector& p) { refused = Message([&] { p.SetProjectedDomain(b); }); });
        Projector().SetProjectedDomain(a);
    }
    // The refusal carries the text of the condition that failed: the counter is not zero during a
    // switch.
    EXPECT_EQ(refused, "counter == 0");
    EXPECT_EQ(Projector().ProjectedDomain(), a);

    {
        // Throws from an event of the end phase, when the new domain has already been stored. The
        // exception leaves through SetProjectedDomain and reaches its caller.
        Base::Subscription s = SpaceOf(*tree.main).Projector().EnabledChanged().Subscribe(
            [](VariableSpaceProjector&) { throw Base::InvalidOperationException("view failed"); });
        EXPECT_EQ(Message([&] { Projector().SetProjectedDomain(nullptr); }), "view failed");
    }
    // What was stored before the failure stays; the next switch is not refused.
    EXPECT_EQ(Projector().ProjectedDomain(), nullptr);
    // The counter is brought down on the failing path too. If it stayed up, the switch to b below
    // would be refused with "counter == 0" like the nested one above.
    EXPECT_EQ(Projector().UpdateCounter(), 0);
    Projector().SetProjectedDomain(b);
    EXPECT_EQ(Projector().ProjectedDomain(), b);
}

TEST_F(ProjectorTest, RemovingTheProjectedDomainRepointsEveryProjectorAtThePrincipals) {
    // The test has to start with a domain shown, so that removing its sub-model takes something
    // away from the projectors.
    Projector().SetProjectedDomain(DomainOf(*tree.partA));
    for (VariableSpaceProjector& p : Projector().SpaceProjectors()) EXPECT_FALSE(p.IsEnabled());
    int switched = 0;
    Listen(Projector().ProjectedDomainChanged(), [&](VariableSystemProjector&) { ++switched; });
    tree.project->Submodels().RemoveRange({tree.partA});
    // Removing the shown sub-model runs one switch back to no domain, and the projectors point at
    // their principal items again.
    EXPECT_EQ(switched, 1);
    EXPECT_EQ(Projector().ProjectedDomain(), nullptr);
    for (VariableSpaceProjector& p : Projector().SpaceProjectors())
        EXPECT_EQ(p.ProjectedSpace(), &p.Space());
    for (VariableProjector& p : Projector().VariableProjectors())
        EXPECT_EQ(p.ProjectedVariable(), &p.GetVariable());
    // Removing a sub-model that is not shown switches nothing.
    tree.project->Submodels().RemoveRange({tree.partB});
    // Still one: the removal of partB found no domain shown and had nothing to switch.
    EXPECT_EQ(switched, 1);
}

TEST_F(ProjectorTest, WithADomainShownADisabledProjectorReportsItsPrincipalsCompleteness) {
    // No projector has a variable or space of its own to show from here on, which makes the
    // principal the only source for completeness.
    Projector().SetProjectedDomain(DomainOf(*tree.partA));
    ResultantVariable& stock = VariableOf(*tree.stock);
    ResultantSpace& main = SpaceOf(*tree.main);
    Note(stock.Projector().CompleteChanged(), "projector complete");
    Note(Projector().VariableProjectors().ProjectorCompleteChanged(), "system complete");
    Note(main.Projector().VariableProjectors().ProjectorCompleteChanged(), "space complete");
    // These two watch the space's side. They are absent from the log below, so completing one
    // variable leaves the space projector's completeness alone.
    Note(main.Projector().CompleteChanged(), "space projector complete");
    Note(Projector().SpaceProjectors().ProjectorCompleteChanged(), "system space complete");
    stock.SetComplete();
    EXPECT_TRUE(stock.Projector().IsComplete());
    // The order differs from the one without a domain, where the projector's own event comes last.
    // Here the projector speaks first, then the system's projection and then the space's.
    EXPECT_EQ(log, (std::vector<std::string>{"projector complete", "system complete",
                                             "space complete"}));
    log.clear();
    // A space's resolution is not the projector's while it has no space.
    const bool resolved = main.IsResolved();
    main.SetResolved(!resolved);
    EXPECT_TRUE(log.empty());
    // Puts back the value read above.
    main.SetResolved(resolved);
}

TEST_F(ProjectorTest, RangesAndEnumeratorsReadTheirListsAfresh) {
    const VariableRange empty;
    // The range refers to the list it is given instead of copying it, so the list has to outlive
    // the range; a named variable is passed for that reason.
    VariableProjectorRange none(empty);
    EXPECT_EQ(none.Count(), 0u);
    // An enumerator starts before the first item, so on an empty range the first MoveNext already
    // returns false.
    auto e = none.GetEnumerator();
    EXPECT_FALSE(e.MoveNext());

    VariableRange list{system->Variables().Item(tree.rate.get())};
    VariableProjectorRange range(list);
    // Added after the range was made, yet the count below is two and the loop visits both
    // projectors, in the order of the list.
    list.push_back(system->Variables().Item(tree.stock.get()));
    EXPECT_EQ(range.Count(), 2u);
    std::vector<VariableProjector*> seen;
    for (VariableProjector& p : range) seen.push_back(&p);
    EXPECT_EQ(seen, (std::vector<VariableProjector*>{&VariableOf(*tree.rate).Projector(),
                                                     &VariableOf(*tree.stock).Projector()}));

    // A projection's enumerator notices the collection changing under it.
    auto spaces = Projector().SpaceProjectors().GetEnumerator();
    // The first step succeeds, so the failure below comes from the change in between and not from
    // an empty collection.
    ASSERT_TRUE(spaces.MoveNext());
    tree.project->AddDiagram("Late");
    // MoveNext compares the version it started from with the collection's current one. Adding the
    // diagram brought in a space and moved the version on, so the enumerator refuses to continue;
    // one must not be kept across a change.
    EXPECT_EQ(Message([&] { spaces.MoveNext(); }), "state == items.Version()");
}

}  // namespace
}  // namespace Corvanta::Variables::Testing
