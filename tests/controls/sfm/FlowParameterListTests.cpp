/*
 * Tests how a channel and its inflow and outflow lists number, specialize, move and report flows,
 * and which steps they open on the stock. The fixture joins a TestStock, a TestChannel and a
 * subscription that stores the flags of each restructuring report as an integer. A test usually
 * picks the rules through Conveyor and Interactive before it adds flows, since adding already
 * applies them. It then checks priorities, order, steps and reports together, because one
 * operation should give one report and balanced steps. Tests that loop over cases build their own
 * stock and channel each time so that nothing carries over.
 */
#include <gtest/gtest.h>

#include <climits>

#include "basis/base/Errors.h"
#include "controls/sfm/FlowParameterChannel.h"
#include "tests/controls/sfm/FlowFixtures.h"

namespace Corvanta::SFM {
namespace {

using Testing::Priorities;
using Testing::Step;
using Testing::TestChannel;
using Testing::TestFlow;
using Testing::TestFlowEnd;
using Testing::TestStock;

class FlowListTest : public ::testing::Test {
protected:
    TestStock stock;
    TestChannel channel{stock};
    std::vector<std::unique_ptr<TestFlow>> flows;
    std::vector<int> reported;
    // Declared last because it needs the finished channel; it is also destroyed first, while the
    // channel and the vector its handler fills still exist.
    Base::Subscription sub = channel.ParameterRestructured(
        [this](void*, const FlowParameterFlagArgs& e) { reported.push_back(static_cast<int>(e.Flags())); });

    // A flow leaving the stock: its source end is an outflow.
    TestFlowEnd& NewFlow(const std::string& name, int priority = 0) {
        flows.push_back(std::make_unique<TestFlow>(name));
        // Both ends get the priority before either is in a list, so a test can use whichever end
        // it needs and the list sees the value on arrival.
        flows.back()->Source().SetParameterPriority(priority);
        flows.back()->Target().SetParameterPriority(priority);
        return flows.back()->Source();
    }
    // Tests also add these source ends as inflows; the type passed to Add decides which list takes
    // them.
    std::shared_ptr<IFlowParameter> End(const std::string& name, int priority = 0) {
        NewFlow(name, priority);
        return flows.back()->SourceParameter();
    }
};

TEST_F(FlowListTest, InteractiveConveyorOutflowsTakePrioritiesAndTheFreeSpecialities) {
    channel.Conveyor = true;
    for (const char* name : {"a", "b", "c", "d"}) channel.Add(FlowParameterType::Outflow, End(name));
    auto& out = channel.Outflows();
    // The flows arrive with priority 0 and are numbered by arrival, although outflows of a
    // conveyor are not prioritized, as the flag below shows.
    EXPECT_EQ(Priorities(out), (std::vector<int>{1, 2, 3, 4}));
    std::vector<FlowSpeciality> specialities;
    for (int i = 0; i < out.Count(); ++i) specialities.push_back(out.FlowAt(i).ParameterSpeciality());
    // Each flow takes the first speciality still free, so after three flows nothing is left and
    // the fourth gets None.
    EXPECT_EQ(specialities, (std::vector<FlowSpeciality>{FlowSpeciality::Outflow,
                                                         FlowSpeciality::LeakageFlow,
                                                         FlowSpeciality::Overflow,
                                                         FlowSpeciality::None}));
    EXPECT_TRUE(out.FlowAt(0).IsParameterSpecialized());
    EXPECT_FALSE(out.FlowAt(0).IsParameterPrioritized());
    // Priority and speciality are set within one step per added flow, so four flows give four
    // steps, not eight.
    EXPECT_EQ(stock.Started, std::vector<Step>(4, Step{"Setting up the flow properties", true}));
    EXPECT_EQ(stock.Depth, 0);
    // One report per Add: the values set while adding raise no reports of their own.
    EXPECT_EQ(reported, std::vector<int>(4, 6));
    EXPECT_EQ(stock.Invalidated, 4);
}

TEST_F(FlowListTest, AnAddedFlowComesAfterThePresentOnesWithoutWrapping) {
    channel.Conveyor = true;
    channel.Add(FlowParameterType::Inflow, End("a"));
    channel.Add(FlowParameterType::Inflow, End("b"));
    channel.Add(FlowParameterType::Inflow, End("c", 7));
    // a and b arrive with 0 and are placed behind the last flow, as 1 and 2. c brings 7, which
    // already lies behind 2, and keeps it.
    EXPECT_EQ(Priorities(channel.Inflows()), (std::vector<int>{1, 2, 7}));

    // A last priority of INT_MAX saturates instead of sorting the new flow first.
    channel.Inflows().FlowAt(2).SetParameterPriority(INT_MAX);
    channel.Add(FlowParameterType::Inflow, End("d"));
    EXPECT_EQ(Priorities(channel.Inflows()), (std::vector<int>{1, 2, INT_MAX, INT_MAX}));
    // c and d now share INT_MAX, so the priorities cannot tell them apart; the name shows that the
    // newcomer stands last among equals.
    EXPECT_EQ(Testing::Names(channel.Inflows()).back(), "d");
}

TEST_F(FlowListTest, RemovingClosesTheGapOnlyInAPrioritizedList) {
    struct Case {
        bool conveyor;
        int removed;
        std::vector<int> left;
    };
    // The flows start as 1, 2, 3. Removing the first leaves 2, 3 and removing the second leaves 1,
    // 3; a prioritized list turns both into 1, 2. Without the rule the remaining 2, 3 stay as they
    // are.
    for (const Case& c : {Case{true, 0, {1, 2}}, Case{true, 1, {1, 2}}, Case{false, 0, {2, 3}}}) {
        SCOPED_TRACE(testing::Message() << c.conveyor << " " << c.removed);
        TestStock s;
        TestChannel ch(s);
        ch.Conveyor = c.conveyor;
        std::vector<std::unique_ptr<TestFlow>> fs;
        for (int i = 0; i < 3; ++i) {
            fs.push_back(std::make_unique<TestFlow>(std::string(1, char('a' + i))));
            fs.back()->Target().SetParameterPriority(i + 1);
            ch.Add(FlowParameterType::Inflow, fs.back()->TargetParameter());
        }
        ch.Remove(FlowParameterType::Inflow, ch.Inflows().At(c.removed).get());
        EXPECT_EQ(Priorities(ch.Inflows()), c.left);
    }
}

TEST_F(FlowListTest, RemovingAnOutflowMakesItNonSpecializedAndAddingItBackSpecializesIt) {
    channel.Conveyor = true;
    auto end = End("a");
    channel.Add(FlowParameterType::Outflow, end);
    channel.Remove(FlowParameterType::Outflow, end.get());
    EXPECT_FALSE(end->IsParameterSpecialized());
    // Add opens its step under another text, so finding this one last shows that the removal
    // itself reset the flow.
    EXPECT_EQ(stock.Started.back(), (Step{"Making the flow parameter non-specialized", true}));
    channel.Add(FlowParameterType::Outflow, end);
    EXPECT_TRUE(end->IsParameterSpecialized());
    // Each call gives one report: 6 for adding, 10 for removing and 6 again. The change of the
    // specialized flag during removal is not reported separately.
    EXPECT_EQ(reported, (std::vector<int>{6, 10, 6}));
}

TEST_F(FlowListTest, PrioritizeRenumbersInUnchangedOrder) {
    // The two inputs need opposite directions. In 1, 1, 2 the numbers rise, and raising b to 2
    // first would tie it with c. In 5, 9, 12 they fall, and lowering c to 3 first would put it
    // ahead of a at 5.
    for (const auto& given : {std::vector<int>{1, 1, 2}, std::vector<int>{5, 9, 12}}) {
        TestStock s;
        // Keeps Add from renumbering, so the list really starts with the given ties and gaps.
        s.Interactive = false;
        TestChannel ch(s);
        std::vector<std::unique_ptr<TestFlow>> fs;
        for (int i = 0; i < 3; ++i) {
            fs.push_back(std::make_unique<TestFlow>(std::string(1, char('a' + i))));
            fs.back()->Target().SetParameterPriority(given[static_cast<std::size_t>(i)]);
            ch.Add(FlowParameterType::Inflow, fs.back()->TargetParameter());
        }
        int moved = 0;
        auto m = ch.Inflows().ParameterPriorityChanged(
            [&](void*, const Parameters::IndexedParameterReprioritizeArgs& e) {
                // Counts the changes that altered a position, so a flow that left its place for a
                // moment and came back is caught even though the final order looks right.
                moved += e.OldIndex() != e.NewIndex();
            });
        ch.Inflows().Prioritize();
        EXPECT_EQ(Priorities(ch.Inflows()), (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(Testing::Names(ch.Inflows()), (std::vector<std::string>{"a", "b", "c"}));
        EXPECT_EQ(moved, 0);
        // Prioritize opens its step even on a stock that is not interactive, and one step covers
        // all three flows.
        EXPECT_EQ(s.Started, (std::vector<Step>{{"Prioritizing the flow list", true}}));
    }
}

TEST_F(FlowListTest, MoveRenumbersTiedFlowsFirstAsOneStepOfItsOwn) {
    // Without interaction both flows keep priority 3, the tie that Move has to resolve.
    stock.Interactive = false;
    channel.Add(FlowParameterType::Inflow, End("a", 3));
    channel.Add(FlowParameterType::Inflow, End("b", 3));
    stock.Started.clear();
    channel.Inflows().Move(0, 1);
    EXPECT_EQ(Testing::Names(channel.Inflows()), (std::vector<std::string>{"b", "a"}));
    // The tie becomes a = 1 and b = 2, and the exchange then gives b = 1 and a = 2. Exchanging two
    // equal values would have changed nothing.
    EXPECT_EQ(Priorities(channel.Inflows()), (std::vector<int>{1, 2}));
    // Move starts a step of its own with append false; the renumbering runs inside it and appends.
    EXPECT_EQ(stock.Started, (std::vector<Step>{{"Moving the flow element", false},
                                                {"Prioritizing the flow list", true}}));
    EXPECT_EQ(stock.Depth, 0);

    // Isolated flows are only exchanged.
    stock.Started.clear();
    channel.Inflows().Move(0, 1);
    EXPECT_EQ(Testing::Names(channel.Inflows()), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(stock.Started, (std::vector<Step>{{"Moving the flow element", false}}));
}

TEST_F(FlowListTest, StepsReachTheStockOnlyWhileItsFlowsAreRegistered) {
    // Interactive stays true, so registration alone keeps the steps and the invalidation away from
    // the stock.
    stock.Registered = false;
    channel.Conveyor = true;
    channel.Add(FlowParameterType::Inflow, End("a"));
    channel.Inflows().Move(0, 0);
    EXPECT_TRUE(stock.Started.empty());
    // A completion without its start would show up here, so both halves of a step must obey the
    // same condition.
    EXPECT_EQ(stock.Completed, 0);
    EXPECT_EQ(stock.Invalidated, 0);
}

TEST_F(FlowListTest, ChangesOfAFlowReportTheirFlags) {
    channel.Add(FlowParameterType::Inflow, End("a"));
    channel.Add(FlowParameterType::Outflow, End("b"));
    reported.clear();
    // These refer to the ends themselves, which the flows keep alive, so in stays usable after it
    // has moved to the other list.
    IFlowParameter& in = channel.Inflows().FlowAt(0);
    IFlowParameter& out = channel.Outflows().FlowAt(0);
    in.SetParameterBidirectional(true);
    out.SetParameterBidirectional(true);
    in.SetParameterSpeciality(FlowSpeciality::Overflow);
    out.SetParameterSpeciality(FlowSpeciality::Overflow);
    in.SetParameterInverted(true);
    // The same change gives a different number for each list, 65 and 66 or 257 and 258. Inverting
    // moves the inflow to the outflows and is reported once, as 35, not as a removal followed by
    // an addition.
    EXPECT_EQ(reported, (std::vector<int>{65, 66, 257, 258, 35}));
    EXPECT_EQ(channel.Inflows().Count(), 0);
    EXPECT_EQ(channel.Outflows().Count(), 2);
    // The moved flow is followed in its new list only.
    reported.clear();
    in.SetParameterBidirectional(false);
    // A single 66 is the outflow number from above; a 65 beside it would mean that the inflow list
    // still listened.
    EXPECT_EQ(reported, (std::vector<int>{66}));
}

TEST_F(FlowListTest, NamingAFlowRestructuresRenamingItDoesNot) {
    std::vector<int> renamed;
    auto r = channel.ParameterRenamed(
        [&](void*, const FlowParameterFlagArgs& e) { renamed.push_back(static_cast<int>(e.Flags())); });
    NewFlow("");
    channel.Add(FlowParameterType::Outflow, flows.back()->SourceParameter());
    reported.clear();
    flows.back()->Rename("rate");
    flows.back()->Rename("other");
    // Both renames reach the rename event, but only the step from no name to "rate" also
    // restructures; "rate" to "other" does not.
    EXPECT_EQ(renamed, (std::vector<int>{18, 18}));
    EXPECT_EQ(reported, (std::vector<int>{18}));
}

TEST_F(FlowListTest, ANonInteractiveStockOnlySetsTheFlags) {
    stock.Interactive = false;
    channel.Conveyor = true;
    channel.Add(FlowParameterType::Outflow, End("a", 5));
    channel.Add(FlowParameterType::Outflow, End("b", 6));
    channel.Add(FlowParameterType::Inflow, End("c", 5));
    channel.Add(FlowParameterType::Inflow, End("d", 9));
    auto& out = channel.Outflows();
    EXPECT_TRUE(out.FlowAt(0).IsParameterSpecialized());
    // Being marked specialized and having a speciality are separate: the flag follows the rule
    // here while the value stays None.
    EXPECT_EQ(out.FlowAt(0).ParameterSpeciality(), FlowSpeciality::None);
    EXPECT_EQ(Priorities(out), (std::vector<int>{5, 6}));
    EXPECT_TRUE(channel.Inflows().FlowAt(0).IsParameterPrioritized());
    // Held in a variable so that the flow can still be examined after it has left the list.
    auto removed = out.At(0);
    channel.Remove(FlowParameterType::Outflow, removed.get());
    channel.Remove(FlowParameterType::Inflow, channel.Inflows().At(0).get());
    // With an interactive stock, removal clears this flag and closes gaps. Here the flag stays and
    // the remaining inflow keeps 9 instead of becoming 1.
    EXPECT_TRUE(FlowParameterList::Flow(*removed).IsParameterSpecialized());
    EXPECT_EQ(Priorities(channel.Inflows()), (std::vector<int>{9}));
    EXPECT_TRUE(stock.Started.empty());
}

TEST_F(FlowListTest, AStockTypeChangeAdjustsBothListsAndBackKeepsTheValues) {
    channel.Add(FlowParameterType::Inflow, End("a", 4));
    channel.Add(FlowParameterType::Inflow, End("b", 4));
    channel.Add(FlowParameterType::Outflow, End("c"));
    channel.Add(FlowParameterType::Outflow, End("d"));
    channel.SetConveyor(true);
    // Equal priorities are spread to 1, 2 as soon as the inflows become prioritized, without any
    // flow being added or moved.
    EXPECT_EQ(Priorities(channel.Inflows()), (std::vector<int>{1, 2}));
    EXPECT_TRUE(channel.Inflows().FlowAt(1).IsParameterPrioritized());
    EXPECT_EQ(channel.Outflows().FlowAt(0).ParameterSpeciality(), FlowSpeciality::Outflow);
    EXPECT_EQ(channel.Outflows().FlowAt(1).ParameterSpeciality(), FlowSpeciality::LeakageFlow);
    channel.SetConveyor(false);
    EXPECT_FALSE(channel.Inflows().FlowAt(1).IsParameterPrioritized());
    EXPECT_FALSE(channel.Outflows().FlowAt(0).IsParameterSpecialized());
    // Going back clears only the flags; the numbers and specialities given meanwhile remain.
    EXPECT_EQ(Priorities(channel.Inflows()), (std::vector<int>{1, 2}));
    EXPECT_EQ(channel.Outflows().FlowAt(1).ParameterSpeciality(), FlowSpeciality::LeakageFlow);
    EXPECT_EQ(stock.Depth, 0);
}

TEST(FlowSpecialityTest, TextsAreTheMemberNamesExactly) {
    for (FlowSpeciality s : {FlowSpeciality::None, FlowSpeciality::Outflow, FlowSpeciality::Overflow,
                             FlowSpeciality::LeakageFlow})
        EXPECT_EQ(FlowSpecialityConverter::FromString(FlowSpecialityConverter::ToString(s)), s);
    EXPECT_EQ(FlowSpecialityConverter::ToString(FlowSpeciality::LeakageFlow), "LeakageFlow");
    try {
        FlowSpecialityConverter::FromString("outflow");
        // Reached only if nothing was thrown; without it the test would pass silently in that
        // case.
        FAIL();
    } catch (const Base::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Invalid flow speciality: outflow");
    }
    EXPECT_THROW(FlowSpecialityConverter::ToString(static_cast<FlowSpeciality>(4)),
                 Base::InvalidOperationException);
}

TEST(FlowChannelTest, OnlyTheTwoTypesAreChannels) {
    TestStock stock;
    TestChannel channel(stock);
    // Compares addresses, because Item has to return the channel's own list and not an equal one.
    EXPECT_EQ(&channel.Item(FlowParameterType::Outflow), &channel.Outflows());
    EXPECT_THROW(channel.Item(static_cast<FlowParameterType>(3)), Base::ArgumentException);
    EXPECT_THROW(FlowParameterChannel::ToFlag(static_cast<FlowParameterType>(0)),
                 Base::ArgumentException);
}

}  // namespace
}  // namespace Corvanta::SFM
