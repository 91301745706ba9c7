// Systems and domains: activation, the nesting counters, the phases of space
// ranges, the domain operations and their incompleteness bracket, the graph
// collections and the depth-first variable enumerator.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "basis/base/Errors.h"
#include "basis/variables/VariableDomainTag.h"
#include "tests/basis/variables/NameTree.h"
#include "tests/basis/variables/TestLeaves.h"
#include "tests/support/EnUsCulture.h"

namespace Corvanta::Variables::Testing {
namespace {

using Lines = std::vector<std::string>;

// Gives each test a fresh name tree and a test system over its project. The system starts inactive
// and empty; its journal records the calls of the overridden hooks once a test switches it on,
// whereas events are seen through subscriptions.
class VariableGraphTest : public ::testing::Test {
protected:
    // Declared before the system, which is constructed from the tree's project and so has to be
    // destroyed before it.
    NameTree tree;
    TestSystem system{*tree.project};

    // Repeated calls give the same space, since allocating a key that already has one returns it.
    // A test may call this wherever it needs the root.
    VariableSpacePtr Root() { return system.AllocateSpace(*tree.project); }
    // The names of the variables in enumeration order.
    static Lines Walk(VariableEnumerator e) {
        // The enumerator is taken by value and used up by the loop. Names are read as each
        // variable is yielded, so a rename after the enumerator was made shows in the result.
        Lines names;
        for (const VariablePtr& v : e) names.push_back(v->ToString());
        return names;
    }
};

TEST_F(VariableGraphTest, ActivatesOnceOnly) {
    int raised = 0;
    auto sub = system.ActiveChanged().Subscribe([&](VariableGraph&) { ++raised; });
    // With the journal on, the test covers the hook as well as the event: the second Activate must
    // reach neither.
    system.journal.on = true;
    system.Activate();
    system.Activate();
    EXPECT_TRUE(system.IsActive());
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(system.journal.lines, Lines{"activating system"});
}

// The three counters of a graph notify only when their state flips.
TEST_F(VariableGraphTest, CountersNotifyOnTheMovesBetweenZeroAndOne) {
    // The starting state of a graph: nothing holds it incomplete, nobody refers to it, and it has
    // generated nothing.
    EXPECT_TRUE(system.IsComplete());
    EXPECT_FALSE(system.IsReferenced());
    EXPECT_TRUE(system.IsDegenerated());

    Lines seen;
    // The subscriptions are kept in locals because a handler stays attached for as long as its
    // subscription lives.
    auto s1 = system.CompleteChanged().Subscribe(
        [&](VariableGraph& g) { seen.push_back(g.IsComplete() ? "complete" : "incomplete"); });
    auto s2 = system.DegeneratedChanged().Subscribe(
        [&](VariableGraph& g) { seen.push_back(g.IsDegenerated() ? "degenerated" : "generated"); });
    auto s3 = system.ReferencedChanged().Subscribe([&](VariableGraph& g) {
        seen.push_back(g.IsReferenced() ? "referenced" : "unreferenced");
    });

    // The calls nest. The count goes 0, 1, 2, 1, 0, and the handlers hear of the first and last
    // move but not of the two in between.
    system.UnsetComplete();
    system.UnsetComplete();
    system.SetComplete();
    system.SetComplete();
    EXPECT_EQ(seen, (Lines{"incomplete", "complete"}));

    seen.clear();
    // The first call adds five at once and the second adds nothing. Four decrements leave 1, so
    // the graph still counts as generated; the fifth, after the check, reaches 0 and raises the
    // second event.
    system.IncGeneration(5);
    system.IncGeneration(0);
    for (int i = 0; i < 4; ++i) system.DecGeneration();
    EXPECT_EQ(seen, Lines{"generated"});
    system.DecGeneration();
    EXPECT_EQ(seen, (Lines{"generated", "degenerated"}));

    seen.clear();
    system.IncReference();
    system.IncReference();
    system.DecReference();
    system.DecReference();
    EXPECT_EQ(seen, (Lines{"referenced", "unreferenced"}));
}

TEST_F(VariableGraphTest, AllocatingASpaceAddsItOnce) {
    int added = 0;
    auto sub =
        system.Spaces().SpaceAdded().Subscribe([&](const VariableSpaceEventArgs&) { ++added; });
    // The space comes back allocated, active and integrated although the system itself has not
    // been activated. Completeness is the one state it still waits for.
    VariableSpacePtr root = Root();
    EXPECT_EQ(Root(), root);
    EXPECT_EQ(added, 1);
    EXPECT_TRUE(root->IsAllocated());
    EXPECT_TRUE(root->IsActive());
    EXPECT_TRUE(root->IsIntegrated());
    EXPECT_TRUE(root->IsIncluded());
    EXPECT_FALSE(root->IsComplete());  // until its binding completes it
    EXPECT_EQ(root->GetName(), nullptr);
    EXPECT_EQ(system.Spaces().Item(tree.project.get()), root);
}

TEST_F(VariableGraphTest, SpaceRangesRunPhaseByPhase) {
    VariableSpacePtr root = Root();
    // The three spaces are requested through the root in one call, even though Sector lies below
    // Main in the tree. They make one range, so the phases below can be watched across all of
    // them.
    VariableItemRange made =
        root->CreateItemRange({tree.main.get(), tree.other.get(), tree.sector.get()});
    ASSERT_TRUE(made.Spaces);
    const VariableSpaceRange spaces = *made.Spaces;
    EXPECT_FALSE(made.Variables);
    EXPECT_EQ(system.Spaces().Count(), 1u);  // made, not added

    // Counts at the moment of the call, so a handler that uses it records how far the whole range
    // had got when its own space was announced.
    auto activeCount = [&] {
        int n = 0;
        for (const auto& s : spaces) n += s->IsActive();
        return std::to_string(n);
    };
    std::vector<Base::Subscription> subs;
    for (const auto& s : spaces)
        subs.push_back(s->ActiveChanged().Subscribe([&](VariableSpace& space) {
            system.journal.Write("ActiveChanged " + space.ToString() + " with " + activeCount() +
                                 " active");
        }));

    system.journal.on = true;
    system.AddSpaceRange(spaces);
    // The range runs in phases: the activating hook for each space first, then the activated hook
    // and the event space by space. The first event already counts 3 active, so a handler may rely
    // on the siblings being active.
    EXPECT_EQ(system.journal.lines,
              (Lines{"range adding 3", "activating Main", "activating Other", "activating Sector",
                     "activated Main", "ActiveChanged Main with 3 active", "activated Other",
                     "ActiveChanged Other with 3 active", "activated Sector",
                     "ActiveChanged Main.Sector with 3 active", "range added 3"}));
    EXPECT_EQ(system.Spaces().Count(), 4u);

    system.journal.lines.clear();
    // The reverse holds on removal: the whole range is inactive before the first notification,
    // hence 0 in each line. Notifying inside the deactivating loop would give 2, 1 and 0.
    system.RemoveSpaceRange(spaces);
    EXPECT_EQ(system.journal.lines,
              (Lines{"deactivated Main", "ActiveChanged Main with 0 active", "deactivated Other",
                     "ActiveChanged Other with 0 active", "deactivated Sector",
                     "ActiveChanged Main.Sector with 0 active"}));
    EXPECT_EQ(system.Spaces().Count(), 1u);
    for (const auto& s : spaces) EXPECT_FALSE(s->IsIntegrated());
}

TEST_F(VariableGraphTest, DeallocatingKeepsReferencedSpaces) {
    VariableSpacePtr root = Root();
    VariableSpacePtr main = root->AllocateItem(*tree.main).Space;
    VariableSpacePtr other = root->AllocateItem(*tree.other).Space;
    // Both spaces lose their allocated mark below, but the reference keeps this one in the
    // system's collection while the other is removed from it.
    main->IncReference();
    system.DeallocateSpaceRange({main, other});
    EXPECT_FALSE(main->IsAllocated());
    EXPECT_FALSE(other->IsAllocated());
    EXPECT_EQ(system.Spaces().Item(tree.main.get()), main);
    EXPECT_EQ(system.Spaces().Item(tree.other.get()), nullptr);
}

TEST_F(VariableGraphTest, DomainRangesBracketTheSystemsCompletenessOnce) {
    VariableDomainRange domains = system.CreateDomainRange({tree.partA.get(), tree.partB.get()});
    ASSERT_EQ(domains.size(), 2u);
    EXPECT_EQ(&domains[0]->System(), &system);
    // The result has one entry for each key, null where no domain has been added. Creating the
    // range alone does not register it.
    EXPECT_EQ(system.GetDomainRange({tree.partA.get()}), VariableDomainRange{nullptr});

    Lines order;
    auto s1 =
        system.Domains().DomainRangeAdding().Subscribe([&](const VariableDomainRangeEventArgs& e) {
            order.push_back("range adding " + std::to_string(e.Items().size()));
        });
    auto s2 = system.Domains().DomainRangeAdded().Subscribe(
        [&](const VariableDomainRangeEventArgs&) { order.push_back("range added"); });
    auto s3 = system.CompleteChanged().Subscribe(
        [&](VariableGraph& g) { order.push_back(g.IsComplete() ? "complete" : "incomplete"); });
    // Subscribes to the second domain and reads the first, which tells whether the whole range
    // changed its state before anyone was notified.
    auto s4 = domains[1]->ActiveChanged().Subscribe([&](VariableGraph&) {
        order.push_back(std::string("B active, A ") + (domains[0]->IsActive() ? "active" : "not"));
    });

    system.journal.on = true;
    system.AddDomainRange(domains);
    system.journal.on = false;
    // The system turns incomplete before the adding event and complete after the added one. Two
    // domains cause a single pair, so listeners do not see it complete halfway through the range.
    EXPECT_EQ(order, (Lines{"incomplete", "range adding 2", "B active, A active", "range added",
                            "complete"}));
    EXPECT_EQ(system.journal.lines,
              (Lines{"incomplete", "activating Part A", "activating Part B", "complete"}));
    // The keys are given in reverse, and the result follows the keys rather than the order of
    // adding.
    EXPECT_EQ(system.GetDomainRange({tree.partB.get(), tree.partA.get()}),
              (VariableDomainRange{domains[1], domains[0]}));
    for (const auto& d : domains) EXPECT_TRUE(d->IsIntegrated() && d->IsActive());

    order.clear();
    system.RemoveDomainRange(domains);
    // "B active" is fixed text that the handler writes on each change of B, so here it marks the
    // deactivation. "A not" shows that A was already inactive by then.
    EXPECT_EQ(order, (Lines{"incomplete", "B active, A not", "complete"}));
    EXPECT_EQ(system.Domains().Count(), 0u);
    for (const auto& d : domains) EXPECT_FALSE(d->IsIntegrated() || d->IsActive());
}

TEST_F(VariableGraphTest, SingleDomainOperationsRunInOrder) {
    VariableDomainPtr domain = system.CreateDomainRange({tree.partA.get()})[0];
    Lines order;
    auto& domains = system.Domains();
    std::vector<Base::Subscription> subs;
    // Builds a handler that records whether the domain is integrated at that moment. The label is
    // captured by copy because the handler outlives the argument it came from.
    auto note = [&](const std::string& what) {
        return [&order, what](const VariableDomainEventArgs& e) {
            order.push_back(what + (e.Item().IsIntegrated() ? " integrated" : " apart"));
        };
    };
    subs.push_back(domains.DomainAdding().Subscribe(note("adding")));
    subs.push_back(domains.DomainAdded().Subscribe(note("added")));
    subs.push_back(domains.DomainRemoving().Subscribe(note("removing")));
    subs.push_back(domains.DomainRemoved().Subscribe(note("removed")));
    subs.push_back(domain->ActiveChanged().Subscribe(
        [&](VariableGraph& d) { order.push_back(d.IsActive() ? "active" : "inactive"); }));

    system.AddDomain(domain);
    system.RemoveDomain(domain);
    // The adding event comes before the domain is registered and the added event after it is
    // active. Removal mirrors this: still integrated at removing, then inactive, and apart at
    // removed.
    EXPECT_EQ(order, (Lines{"adding apart", "active", "added integrated", "removing integrated",
                            "inactive", "removed apart"}));
    EXPECT_TRUE(system.IsComplete());
}

// A failing hook leaves what it did, but the system is complete again.
TEST_F(VariableGraphTest, TheIncompletenessBracketClosesWhenAHookFails) {
    VariableDomainRange domains = system.CreateDomainRange({tree.partA.get(), tree.partB.get()});
    // Makes the activating hook of the second domain throw. The cast relies on the test system
    // creating its domains as TestDomain.
    static_cast<TestDomain&>(*domains[1]).failActivating = true;
    int changes = 0;
    auto sub = system.CompleteChanged().Subscribe([&](VariableGraph&) { ++changes; });

    EXPECT_THROW(system.AddDomain(domains[1]), Base::InvalidOperationException);
    EXPECT_TRUE(system.IsComplete());
    // One change opens the bracket and one closes it, so the closing step runs while the exception
    // is on its way out.
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(domains[1]->IsIntegrated());  // registered before the hook failed
    EXPECT_FALSE(domains[1]->IsActive());

    // The failed call left the domain registered, so it is taken out before the range that
    // contains it is added.
    system.RemoveDomain(domains[1]);
    changes = 0;
    EXPECT_THROW(system.AddDomainRange(domains), Base::InvalidOperationException);
    EXPECT_TRUE(system.IsComplete());
    EXPECT_EQ(changes, 2);

    // A handler of the closing notification that fails while the first
    // error is under way does not hide it.
    system.RemoveDomainRange(domains);
    // Subscribed after the removal above, whose own closing notification would otherwise throw.
    // The handler fails when the system becomes complete, not when it becomes incomplete, so its
    // error arises while the hook's error is being handled; the caller must still get the hook's.
    auto failing = system.CompleteChanged().Subscribe([](VariableGraph& g) {
        if (g.IsComplete()) throw Base::ArgumentException("second");
    });
    EXPECT_THROW(system.AddDomain(domains[1]), Base::InvalidOperationException);
    EXPECT_TRUE(system.IsComplete());
}

TEST_F(VariableGraphTest, AnIntegratedDomainReportsItsStateToTheSystem) {
    VariableDomainPtr domain = system.CreateDomainRange({tree.partA.get()})[0];
    Lines order;
    auto s1 =
        domain->DefinedChanged().Subscribe([&](VariableGraph&) { order.push_back("domain"); });
    auto s2 =
        system.Domains().DomainDefinedChanged().Subscribe([&](const VariableDomainEventArgs& e) {
            order.push_back(e.Item().IsIntegrated() ? "system" : "?");
        });
    domain->OnDefinedChanged();
    // An unattached domain tells its own listeners and nobody else. Once it is added, the same
    // call reaches the system's collection too, after the domain's own handlers.
    EXPECT_EQ(order, Lines{"domain"});
    system.AddDomain(domain);
    order.clear();
    domain->OnDefinedChanged();
    EXPECT_EQ(order, (Lines{"domain", "system"}));
}

TEST(VariableDomainTagTest, HasOneInstanceWithItsText) {
    EXPECT_EQ(VariableDomainTag::Instance().ToString(), "VariableDomain");
    EXPECT_EQ(&VariableDomainTag::Instance(), &VariableDomainTag::Instance());
}

// ---- the variable collection of a graph ---------------------------------------

class VariableEnumeratorTest : public VariableGraphTest {
protected:
    // Allocates four variables: Stock and Flow in Main, Inner in Main's Sector, and Rate in Other.
    // Stock is allocated ahead of Flow on purpose or not, but the walks yield Flow first, so the
    // expected orders depend on names and not on the order of allocation.
    void SetUp() override {
        root = Root();
        main = root->AllocateItem(*tree.main).Space;
        main->AllocateItemRange({tree.stock.get(), tree.flow.get()});
        sector = main->AllocateItem(*tree.sector).Space;
        sector->AllocateItem(*tree.inner);
        other = root->AllocateItem(*tree.other).Space;
        other->AllocateItem(*tree.rate);
    }
    VariableSpacePtr root, main, sector, other;
};

TEST_F(VariableEnumeratorTest, WalksTheNameTreeDepthFirstThroughHeldSpaces) {
    EXPECT_EQ(system.Variables().Count(), 4);
    // Inner stands between Flow and Stock because its parent Sector sorts there; a sub-space is
    // walked at the place of its own name.
    EXPECT_EQ(Walk(system.Variables().GetEnumerator()),
              (Lines{"Main.Flow", "Main.Sector.Inner", "Main.Stock", "Other.Rate"}));
    // A space's own collection holds only its variables, its enumerator
    // only its direct children.
    EXPECT_EQ(Walk(main->Variables().GetEnumerator()), (Lines{"Main.Flow", "Main.Stock"}));

    // Without its space, Sector's variable is still filed but not reached.
    system.RemoveSpace(sector);
    EXPECT_EQ(system.Variables().Count(), 4);
    EXPECT_EQ(Walk(system.Variables().GetEnumerator()),
              (Lines{"Main.Flow", "Main.Stock", "Other.Rate"}));

    std::array<VariablePtr, 5> target;
    // Five places less the offset of 1 leave four, which matches the count of filed variables. The
    // walk reaches three of them, so places 1 to 3 are filled and place 0 is untouched.
    system.Variables().CopyTo(target, 1);
    EXPECT_EQ(target[0], nullptr);
    EXPECT_EQ(target[1]->ToString(), "Main.Flow");
    EXPECT_EQ(target[3]->ToString(), "Other.Rate");
    // Three places would hold the three variables that the walk reaches, yet the copy is refused:
    // room is required for the filed count of 4.
    std::array<VariablePtr, 3> small;
    EXPECT_THROW(system.Variables().CopyTo(small, 0), Base::ArgumentException);
}

// A walk that finds the names and the collection as the last one left them
// reuses its order; any change of a name list it went through is seen.
TEST_F(VariableEnumeratorTest, AWalkFollowsTheNamesChangedSinceTheLastOne) {
    const Lines before{"Main.Flow", "Main.Sector.Inner", "Main.Stock", "Other.Rate"};
    EXPECT_EQ(Walk(system.Variables().GetEnumerator()), before);
    EXPECT_EQ(Walk(system.Variables().GetEnumerator()), before);

    // Flow was the first child of Main and becomes the last, behind Sector and Stock. An order
    // kept from the earlier walks would still list it first.
    tree.flow->SetName(Names::Name::FromText("Zeta"));
    EXPECT_EQ(Walk(system.Variables().GetEnumerator()),
              (Lines{"Main.Sector.Inner", "Main.Stock", "Main.Zeta", "Other.Rate"}));
    EXPECT_EQ(Walk(main->Variables().GetEnumerator()), (Lines{"Main.Stock", "Main.Zeta"}));
    // A rename inside a sub-space reorders that list alone.
    tree.inner->SetName(Names::Name::FromText("A"));
    EXPECT_EQ(Walk(system.Variables().GetEnumerator()),
              (Lines{"Main.Sector.A", "Main.Stock", "Main.Zeta", "Other.Rate"}));
    // A name without a variable changes the list but not what is yielded.
    auto extra = tree.main->AddNode("Extra");
    EXPECT_EQ(Walk(main->Variables().GetEnumerator()), (Lines{"Main.Stock", "Main.Zeta"}));
    tree.main->Remove(extra);
    // An enumerator made before a rename keeps the order it was made with.
    VariableEnumerator early = main->Variables().GetEnumerator();
    tree.stock->SetName(Names::Name::FromText("Zz"));
    // The order was fixed while the names were Stock and Zeta, but the names themselves are read
    // during the walk. The renamed variable therefore still comes first, now as Main.Zz, and a
    // fresh enumerator puts it last.
    EXPECT_EQ(Walk(std::move(early)), (Lines{"Main.Zz", "Main.Zeta"}));
    EXPECT_EQ(Walk(main->Variables().GetEnumerator()), (Lines{"Main.Zeta", "Main.Zz"}));
}

TEST_F(VariableEnumeratorTest, FailsWhenAVariableIsAddedMeanwhile) {
    // The node is added before the enumerators are made, so what changes between two steps is the
    // variable collection alone.
    auto level = tree.main->AddNode("Level");
    struct Case {
        const char* name;
        std::function<VariableEnumerator()> make;
    };
    const Case cases[] = {
        {"graph", [&] { return system.Variables().GetEnumerator(); }},
        {"space", [&] { return main->Variables().GetEnumerator(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VariableEnumerator e = c.make();
        ASSERT_TRUE(e.MoveNext());
        VariablePtr added = main->AllocateItem(*level).Variable;
        try {
            // One step has succeeded before the variable is added, so this one finds the
            // collection changed under it and must throw. The next line is reached if it does not.
            e.MoveNext();
            ADD_FAILURE() << "no failure";
        } catch (const Base::AssertionException& error) {
            EXPECT_STREQ(error.what(), "state == vars.version");
        }
        // Takes the variable out again for the next case. If it stayed, AllocateItem would return
        // the existing one and add nothing, and the second enumerator would have no change to
        // detect.
        main->RemoveVariable(added);
    }
}

TEST_F(VariableEnumeratorTest, ItemsAreTheVariablesFiledUnderTheCollectionsKey) {
    EXPECT_EQ(system.Variables().Item(nullptr), nullptr);
    EXPECT_EQ(system.Variables().Item(tree.outer.get()), nullptr);
    VariablePtr stock = system.Variables().Item(tree.stock.get());
    ASSERT_NE(stock, nullptr);
    EXPECT_EQ(main->Variables().Item(tree.stock.get()), stock);
    // The variable is filed under its name item for the whole graph, so a space has to check that
    // it is the owner. Main finds it and Other does not.
    EXPECT_EQ(other->Variables().Item(tree.stock.get()), nullptr);
    EXPECT_TRUE(stock->IsIntegrated());

    // Another object under the key is not a variable.
    tree.outer->Context()[system.Variables().ContextKey()] = 42;
    EXPECT_EQ(system.Variables().Item(tree.outer.get()), nullptr);
    // Two graphs file their variables in the same items apart.
    TestSystem second(*tree.project);
    EXPECT_NE(second.Variables().ContextKey(), system.Variables().ContextKey());
    EXPECT_EQ(second.Variables().Item(tree.stock.get()), nullptr);
}

}  // namespace
}  // namespace Corvanta::Variables::Testing
