// Spaces, variables and arguments: creating, getting and allocating items,
// the variable life cycle, deallocation, the argument's attachment, inclusion
// and renaming, items that go inside their own notifications, and the cost
// of events nobody listens to.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "basis/base/Errors.h"
#include "lang/computations/CompSystem.h"
#include "lang/computations/CompUnit.h"
#include "tests/basis/variables/NameTree.h"
#include "tests/basis/variables/TestLeaves.h"
#include "tests/lang/computations/GraphFakes.h"
#include "tests/support/AllocationCounter.h"
#include "tests/support/EnUsCulture.h"

namespace Corvanta::Variables::Testing {
namespace {

using Lines = std::vector<std::string>;

// Starts each test with two allocated spaces, the root and Main, and no variables. Counts of
// spaces in the tests include these two.
class VariableSpaceTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = system.AllocateSpace(*tree.project);
        main = root->AllocateItem(*tree.main).Space;
    }

    // The order of the members matters: the system refers to the tree's project, and the spaces
    // belong to the system, so destruction runs from the space pointers back to the tree.
    NameTree tree;
    TestSystem system{*tree.project};
    VariableSpacePtr root;
    VariableSpacePtr main;
};

TEST_F(VariableSpaceTest, CreatingMakesItemsOfTheirKindAndAddsNothing) {
    VariableItemRange vars = main->CreateItemRange({tree.stock.get(), tree.flow.get()});
    // The two halves of a range are optional. One stays unset when no key is of its kind, which
    // differs from being set and empty.
    EXPECT_FALSE(vars.Spaces);
    ASSERT_TRUE(vars.Variables);
    ASSERT_EQ(vars.Variables->size(), 2u);
    // Within its kind an item stands in the order of its key, so Flow, the second key, is at index
    // 1.
    EXPECT_EQ(&(*vars.Variables)[1]->Key(), tree.flow.get());
    EXPECT_FALSE((*vars.Variables)[0]->IsActive());
    EXPECT_EQ(main->Variables().Count(), 0);

    VariableItemRange mixed = main->CreateItemRange({tree.sector.get(), tree.stock.get()});
    ASSERT_TRUE(mixed.Spaces && mixed.Variables);
    EXPECT_EQ(&(*mixed.Spaces)[0]->Key(), tree.sector.get());
    EXPECT_EQ(&(*mixed.Spaces)[0]->Graph(), &system);
    // Still the root and Main: the new Sector space knows its graph but is not in the graph's
    // collection.
    EXPECT_EQ(system.Spaces().Count(), 2u);

    VariableItem one = main->CreateItem(*tree.stock);
    EXPECT_FALSE(one.Space);
    EXPECT_EQ(&one.Variable->Space(), main.get());
    // GetItem looks among the added items, so the variable just created for the same key is not
    // found.
    EXPECT_EQ(main->GetItem(*tree.stock).Variable, nullptr);
}

TEST_F(VariableSpaceTest, AllocatingAnItemThatHasAVariableAddsNothing) {
    VariablePtr stock = main->AllocateItem(*tree.stock).Variable;
    ASSERT_NE(stock, nullptr);
    EXPECT_TRUE(stock->IsAllocated());
    EXPECT_TRUE(stock->IsActive());
    EXPECT_EQ(stock->ToString(), "Main.Stock");
    main->DeallocateVariableRange({});  // nothing to do
    // The reference keeps the variable filed when it is deallocated on the next line. Without it
    // the variable would be removed, and the allocation below would have to add a new one.
    stock->IncReference();
    main->DeallocateVariableRange({stock});
    EXPECT_FALSE(stock->IsAllocated());

    int adding = 0;
    auto s1 =
        main->Variables().VariableAdding().Subscribe([&](const VariableEventArgs&) { ++adding; });
    auto s2 =
        system.Variables().VariableAdding().Subscribe([&](const VariableEventArgs&) { ++adding; });
    // The variable is found under its key and marked as allocated again. Both collections are
    // watched, and neither announces an addition.
    EXPECT_EQ(main->AllocateItem(*tree.stock).Variable, stock);
    EXPECT_TRUE(stock->IsAllocated());
    EXPECT_EQ(adding, 0);
    EXPECT_EQ(main->Variables().Count(), 1);
    EXPECT_EQ(main->GetItem(*tree.stock).Variable, stock);
    // Asked for its own key, a space answers with itself.
    EXPECT_EQ(main->GetItem(*tree.main).Space, main);

    // Adding a variable that is there already is refused.
    EXPECT_THROW(main->AddVariable(stock), Base::ArgumentException);
    // The refused call must leave no trace in either collection, hence the check of both counts.
    EXPECT_EQ(main->Variables().Count(), 1);
    EXPECT_EQ(system.Variables().Count(), 1);
}

TEST_F(VariableSpaceTest, AllocatingARangeAddsTheNewVariablesThenTheNewSpaces) {
    // Allocated beforehand, so the range below mixes a new variable, a new space and a variable
    // that exists already.
    VariablePtr stock = main->AllocateItem(*tree.stock).Variable;
    Lines order;
    auto s1 =
        main->Variables().VariableRangeAdded().Subscribe([&](const VariableRangeEventArgs& e) {
            order.push_back("variables " + std::to_string(e.Items().size()));
        });
    auto s2 =
        system.Spaces().SpaceRangeAdded().Subscribe([&](const VariableSpaceRangeEventArgs& e) {
            order.push_back("spaces " + std::to_string(e.Items().size()));
        });

    VariableItemRange got =
        main->AllocateItemRange({tree.flow.get(), tree.sector.get(), tree.stock.get()});
    // Three keys were given but the events carry one item each: Stock exists and is not announced
    // again. The variables go in before the spaces.
    EXPECT_EQ(order, (Lines{"variables 1", "spaces 1"}));
    ASSERT_TRUE(got.Variables && got.Spaces);
    // The result covers old and new alike in the order of the keys, so Flow comes first and Stock
    // second even though Stock is the older one.
    EXPECT_EQ(&(*got.Variables)[0]->Key(), tree.flow.get());
    EXPECT_EQ((*got.Variables)[1], stock);
    EXPECT_TRUE((*got.Spaces)[0]->IsAllocated() && (*got.Spaces)[0]->IsActive());

    VariableItemRange again = main->GetItemRange({tree.stock.get(), tree.outer.get()});
    EXPECT_FALSE(again.Spaces);
    // A key without a variable gives a null entry instead of being skipped, so the positions still
    // match the keys.
    EXPECT_EQ(*again.Variables, (VariableRange{stock, nullptr}));
}

TEST_F(VariableSpaceTest, VariablesRunTheirLifeCyclePhaseByPhase) {
    VariableRange vars = *main->CreateItemRange({tree.stock.get(), tree.flow.get()}).Variables;
    Lines order;
    auto s1 = main->Variables().VariableRangeAdding().Subscribe(
        [&](const VariableRangeEventArgs&) { order.push_back("space adding"); });
    auto s2 = system.Variables().VariableRangeAdding().Subscribe(
        [&](const VariableRangeEventArgs&) { order.push_back("graph adding"); });
    auto s3 = main->Variables().VariableRangeAdded().Subscribe(
        [&](const VariableRangeEventArgs&) { order.push_back("space added"); });
    auto s4 = system.Variables().VariableRangeAdded().Subscribe(
        [&](const VariableRangeEventArgs&) { order.push_back("graph added"); });
    auto s5 = main->Variables().VariableRangeRemoved().Subscribe(
        [&](const VariableRangeEventArgs&) { order.push_back("space removed"); });
    auto s6 = system.Variables().VariableRangeRemoved().Subscribe(
        [&](const VariableRangeEventArgs&) { order.push_back("graph removed"); });

    system.journal.on = true;
    main->AddVariableRange(vars);
    // The space's events enclose the graph's: the space announces first and confirms last. On
    // removal, below, the graph again confirms before the space.
    EXPECT_EQ(order, (Lines{"space adding", "graph adding", "graph added", "space added"}));
    // Each phase finishes for the whole range before the next begins, so when Stock is reported as
    // activated, Flow has been through its activating hook too.
    EXPECT_EQ(system.journal.lines,
              (Lines{"activating Stock", "activating Flow", "activated Stock", "activated Flow"}));
    EXPECT_EQ(main->Variables().Count(), 2);
    EXPECT_EQ(system.Variables().Count(), 2);
    EXPECT_TRUE(vars[0]->IsIntegrated());

    order.clear();
    main->RemoveVariableRange(vars);
    EXPECT_EQ(order, (Lines{"graph removed", "space removed"}));
    EXPECT_EQ(main->Variables().Count(), 0);
    EXPECT_EQ(system.Variables().Count(), 0);
    EXPECT_FALSE(vars[0]->IsIntegrated() || vars[0]->IsActive());
}

TEST_F(VariableSpaceTest, DeallocatingKeepsAReferencedVariable) {
    VariableRange vars = *main->AllocateItemRange({tree.stock.get(), tree.flow.get()}).Variables;
    // One variable of the two is referenced. Deallocation clears the mark on both, removes the
    // free one, and leaves this one filed and active.
    vars[0]->IncReference();
    main->DeallocateVariableRange(vars);
    EXPECT_FALSE(vars[0]->IsAllocated() || vars[1]->IsAllocated());
    EXPECT_EQ(main->Variables().Item(tree.stock.get()), vars[0]);
    EXPECT_EQ(main->Variables().Item(tree.flow.get()), nullptr);
    EXPECT_TRUE(vars[0]->IsActive());
}

TEST_F(VariableSpaceTest, StateChangesReachTheSpaceAndTheGraphOnlyWhileIntegrated) {
    Lines order;
    auto s1 = main->CompleteChanged().Subscribe([&](VariableSpace&) { order.push_back("space"); });
    auto s2 = system.Spaces().SpaceCompleteChanged().Subscribe(
        [&](const VariableSpaceEventArgs&) { order.push_back("graph's spaces"); });
    // A change of a space is told to its own listeners first and to the graph's collection after
    // them.
    main->SetComplete();  // the binding completes a new space
    EXPECT_EQ(order, (Lines{"space", "graph's spaces"}));

    VariablePtr flow = main->CreateItem(*tree.flow).Variable;
    auto s3 = flow->ResolvedChanged().Subscribe([&](Variable&) { order.push_back("variable"); });
    auto s4 = system.Variables().VariableResolvedChanged().Subscribe(
        [&](const VariableEventArgs&) { order.push_back("graph's variables"); });
    auto s5 = main->Variables().VariableResolvedChanged().Subscribe(
        [&](const VariableEventArgs&) { order.push_back("space's variables"); });
    order.clear();
    flow->OnResolvedChanged();
    // The variable exists but has not been added, so its change stays with its own handlers
    // although both collections have subscribers.
    EXPECT_EQ(order, Lines{"variable"});
    main->AddVariable(flow);
    // Cleared again because adding the variable may itself raise events that are not the subject
    // here.
    order.clear();
    flow->OnResolvedChanged();
    // Once it is integrated, the same call goes outwards: the variable itself, then the graph's
    // collection, then the space's.
    EXPECT_EQ(order, (Lines{"variable", "graph's variables", "space's variables"}));
}

// ---- arguments ---------------------------------------------------------------

class VariableArgumentTest : public VariableSpaceTest {
protected:
    // Declared before the unit, which is a reference into this graph and is bound while the
    // fixture is being constructed.
    Lang::Computations::Testing::GraphTest comp;
    Lang::Computations::CompUnit& unit = comp.Unit("stock");
};

TEST_F(VariableArgumentTest, AVariableGetsAnArgumentOnlyForAUnitWithAParameter) {
    VariablePtr v = main->CreateItem(*tree.stock).Variable;
    // The unit is a field of the test class, so the tests hand it out by hand through this cast.
    auto& variable = static_cast<TestVariable&>(*v);
    main->AddVariable(v);
    EXPECT_EQ(v->Argument(), nullptr);  // no unit

    variable.unit = &unit;
    // Without an argument the call derives one from the unit. A missing unit and a unit without a
    // parameter both leave the variable with none.
    v->SetArgument();
    EXPECT_EQ(v->Argument(), nullptr);  // a unit without a parameter

    unit.SetParameter(Lang::Computations::CompParameter::FromInt(3));
    // Counting starts here, so the attempts above that produced nothing are left out and the first
    // real attachment counts as 1.
    int changed = 0;
    auto sub = system.Variables().VariableArgumentChanged().Subscribe(
        [&](const VariableEventArgs&) { ++changed; });
    v->SetArgument();
    VariableArgumentPtr a = v->Argument();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(changed, 1);
    EXPECT_TRUE(a->IsComplete() && a->IsActive() && a->IsIntegrated() && a->IsIncluded());
    EXPECT_EQ(a->ToString(), "Main.Stock");
    // The argument is found in the graph's and in the space's collection under the key of its
    // variable.
    EXPECT_EQ(system.Arguments().Item(tree.stock.get()), a);
    EXPECT_EQ(main->Arguments().Item(tree.stock.get()), a);

    // Re-attaching the same argument raises nothing.
    v->SetArgument(a);
    EXPECT_EQ(changed, 1);

    // Removing the variable drops its argument.
    main->RemoveVariable(v);
    // The variable has let go of its argument, but the local pointer still holds it, which is why
    // its states can be read below.
    EXPECT_EQ(v->Argument(), nullptr);
    EXPECT_FALSE(a->IsComplete() || a->IsActive() || a->IsIntegrated());
    EXPECT_EQ(system.Arguments().Count(), 0u);
    EXPECT_EQ(main->Arguments().Count(), 0u);
}

TEST_F(VariableArgumentTest, AttachingAndDetachingRunInOrder) {
    unit.SetParameter(Lang::Computations::CompParameter::FromInt(3));
    VariablePtr v = main->CreateItem(*tree.stock).Variable;
    // Set before the variable is added, because adding it already creates the first argument from
    // the unit.
    static_cast<TestVariable&>(*v).unit = &unit;
    main->AddVariable(v);
    VariableArgumentPtr first = v->Argument();
    ASSERT_NE(first, nullptr);
    v->SetArgument();  // a new argument for the recomputed unit
    VariableArgumentPtr second = v->Argument();
    // The call makes a new argument even though the unit has not changed, so replacing one can be
    // observed by simply calling it again.
    ASSERT_NE(second, first);

    Lines order;
    auto note = [&order](std::string what) {
        return [&order, what](const VariableArgumentEventArgs& e) {
            order.push_back(what + (e.Item().IsActive() ? " active" : " inactive"));
        };
    };
    std::vector<Base::Subscription> subs;
    subs.push_back(system.Arguments().ArgumentRemoving().Subscribe(note("graph removing")));
    subs.push_back(main->Arguments().ArgumentRemoved().Subscribe(note("space removed")));
    subs.push_back(system.Arguments().ArgumentAdding().Subscribe(note("graph adding")));
    subs.push_back(main->Arguments().ArgumentAdded().Subscribe(note("space added")));
    // Watches the argument that is about to be replaced, not the one that takes its place.
    subs.push_back(second->CompleteChanged().Subscribe([&](VariableArgument& a) {
        order.push_back(a.IsComplete() ? "old complete" : "old incomplete");
    }));
    subs.push_back(v->ArgumentChanged().Subscribe([&](Variable&) { order.push_back("changed"); }));
    v->SetArgument();
    // The old argument is fully detached before the new one comes in: active at removing, inactive
    // at removed, then incomplete. The new one is inactive at adding and active at added. The
    // variable reports its change last, when the exchange is done.
    EXPECT_EQ(order, (Lines{"graph removing active", "space removed inactive", "old incomplete",
                            "graph adding inactive", "space added active", "changed"}));
}

TEST_F(VariableArgumentTest, InclusionAndRenamesReachBothCollections) {
    unit.SetParameter(Lang::Computations::CompParameter::FromDouble(0.5));
    VariablePtr v = main->CreateItem(*tree.stock).Variable;
    static_cast<TestVariable&>(*v).unit = &unit;
    main->AddVariable(v);
    VariableArgumentPtr a = v->Argument();
    ASSERT_NE(a, nullptr);

    Lines order;
    std::vector<Base::Subscription> subs;
    subs.push_back(a->NameChanged().Subscribe(
        [&](VariableArgument& arg) { order.push_back("argument " + arg.ToString()); }));
    subs.push_back(system.Arguments().ArgumentRenamed().Subscribe(
        [&](const VariableArgumentEventArgs&) { order.push_back("graph renamed"); }));
    subs.push_back(main->Arguments().ArgumentRenamed().Subscribe(
        [&](const VariableArgumentEventArgs&) { order.push_back("space renamed"); }));
    tree.stock->SetName(Names::Name::FromText("Tank"));
    // The test raises the notification itself after renaming the node. The variable passes it to
    // its argument, whose text is already Main.Tank when the handlers run.
    v->OnNameChanged();
    EXPECT_EQ(order, (Lines{"argument Main.Tank", "graph renamed", "space renamed"}));

    order.clear();
    subs.push_back(a->IncludedChanged().Subscribe([&](VariableArgument& arg) {
        order.push_back(arg.IsIncluded() ? "included" : "excluded");
    }));
    subs.push_back(main->Arguments().ArgumentExcluding().Subscribe(
        [&](const VariableArgumentEventArgs&) { order.push_back("space excluding"); }));
    subs.push_back(system.Arguments().ArgumentExcluded().Subscribe(
        [&](const VariableArgumentEventArgs&) { order.push_back("graph excluded"); }));
    v->OnExcluded();
    // Excluding is announced while the argument is still included, and excluded follows its own
    // event. Listeners thus get one call before the change and one after it.
    EXPECT_EQ(order, (Lines{"space excluding", "excluded", "graph excluded"}));
}

// ---- ownership and cost --------------------------------------------------------

TEST_F(VariableSpaceTest, AnItemThatGoesInsideItsOwnNotificationLivesThroughIt) {
    // The pointer returned by the call is a temporary that ends with this statement, so from here
    // the test does not keep the variable alive.
    std::weak_ptr<Variable> weak = main->AllocateItem(*tree.stock).Variable;
    Variable& stock = *weak.lock();  // held only by the item's contexts
    // The allocated variable may be complete already; lowering it first makes the call below a
    // real change that raises the event.
    stock.UnsetComplete();
    auto sub = stock.CompleteChanged().Subscribe(
        [&](Variable& v) { main->RemoveVariable(main->Variables().Item(&v.Key())); });
    // The handler removes the variable and with it the last owner from outside, while this call is
    // still running on the object. The notification has to hold the object until it returns, and
    // then let it go, as the next check shows.
    stock.SetComplete();
    EXPECT_TRUE(weak.expired());
}

TEST_F(VariableSpaceTest, EventsWithoutHandlersCostNoAllocation) {
    auto make = [&] {
        // The count is read before the three items are destroyed. A result of 3 means that each
        // object and its shared ownership take a single allocation and that its events take none.
        TestSupport::AllocationCounter counter;
        auto v = MakeVariableItem<TestVariable>(*main, *tree.outer);
        auto s = MakeVariableItem<TestSpace>(system, *tree.sector, true);
        auto d = MakeVariableItem<TestDomain>(system, *tree.partA);
        return counter.Count();
    };
    EXPECT_EQ(make(), 3u);  // the three objects themselves

    VariablePtr flow = main->AllocateItem(*tree.flow).Variable;
    // Started after the variable has been allocated, so it measures the notifications alone. They
    // run through the variable, its space and the graph.
    TestSupport::AllocationCounter raising;
    flow->OnResolvedChanged();
    flow->OnPeriodDefinedChanged(2);
    main->OnDefinedChanged();
    system.OnDegeneratedChanged();
    main->Variables().OnVariableRenamed(*flow);
    EXPECT_EQ(raising.Count(), 0u);

    TestSupport::AllocationCounter subscribing;
    auto sub = flow->ResolvedChanged().Subscribe([](Variable&) {});
    // The counterpart of the zero above: the storage for handlers is allocated at the
    // subscription, and the counter does see such allocations.
    EXPECT_GT(subscribing.Count(), 0u);
}

}  // namespace
}  // namespace Corvanta::Variables::Testing
