/*
 * Tests a list that holds editable copies of a flow list, here the inflows of a conveyor with
 * flows a, b and c. SetSyncParameters binds the copy, which follows its source as long as it has
 * no edits. Edits stay in the copy until Synchronize writes them to the real flows, where they
 * appear in each flow's Log, or until ResetUnmodified drops them. If the source changes under
 * edits, the copy is only marked out of date and keeps them; either call then reloads it.
 */
#include <gtest/gtest.h>

#include "basis/base/Errors.h"
#include "controls/sfm/FlowProtoParameter.h"
#include "tests/controls/sfm/FlowFixtures.h"

namespace Corvanta::SFM {
namespace {

using Testing::Names;
using Testing::Priorities;
using Testing::Stored;
using Testing::TestChannel;
using Testing::TestFlow;
using Testing::TestStock;

class FlowProtoTest : public ::testing::Test {
protected:
    FlowProtoTest() {
        channel.Conveyor = true;
        for (const char* name : {"a", "b", "c"}) {
            flows.push_back(std::make_unique<TestFlow>(name));
            channel.Add(FlowParameterType::Inflow, flows.back()->TargetParameter());
        }
        // Adding numbered the flows 1 to 3 and opened steps. Both records are cleared so that
        // later entries come from the test alone.
        for (auto& f : flows) f->Log.clear();
        stock.Started.clear();
    }
    FlowParameterList& Source() { return channel.Inflows(); }
    // Not part of the constructor, so a test can subscribe to the copy before it is first loaded.
    void Bind() { copy.SetSyncParameters(&Source()); }

    TestStock stock;
    TestChannel channel{stock};
    std::vector<std::unique_ptr<TestFlow>> flows;
    // Declared after the channel and therefore destroyed before it, while the list it is bound to
    // still exists.
    FlowProtoParameterList copy;
};

TEST_F(FlowProtoTest, ABoundCopyHoldsUnmodifiedCopiesInTheSourceOrder) {
    int changes = 0;
    auto m = copy.ModifiedChanged([&] { ++changes; });
    Bind();
    ASSERT_EQ(copy.Count(), 3);
    EXPECT_EQ(Names(copy), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(Priorities(copy), (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(copy.IsPrioritized());
    EXPECT_FALSE(copy.IsSpecialized());
    for (int i = 0; i < 3; ++i) {
        FlowProtoParameter& item = copy.ProtoAt(i);
        EXPECT_FALSE(item.Modified());
        EXPECT_TRUE(item.IsParameterPrioritized());
        // Each item points to the very end it was copied from, and its parent to the flow of that
        // end, so writing back needs no search by name.
        EXPECT_EQ(item.SyncParameter().get(), Source().At(i).get());
        EXPECT_EQ(item.Parent().SyncParameter(), flows[static_cast<std::size_t>(i)].get());
    }
    EXPECT_FALSE(copy.Modified());
    // The subscription came before Bind, so loading three items must not raise the event even for
    // a moment.
    EXPECT_EQ(changes, 0);
    copy.Synchronize();  // nothing to write
    for (auto& f : flows) EXPECT_TRUE(f->Log.empty());
}

TEST_F(FlowProtoTest, MoveMarksTheCopyAndBothItemsAndResetRestoresTheSource) {
    Bind();
    copy.Move(0, 1);
    EXPECT_EQ(Names(copy), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_TRUE(copy.Modified());
    EXPECT_TRUE(copy.ProtoAt(0).Modified());
    // The move exchanges the priorities of a and b, so exactly these two items differ from their
    // sources; c keeps 3 and stays unmodified.
    EXPECT_TRUE(copy.ProtoAt(1).Modified());
    EXPECT_TRUE(copy.ProtoAt(1).Parent().Modified());
    EXPECT_FALSE(copy.ProtoAt(2).Modified());
    EXPECT_TRUE(stock.Started.empty());  // the copy opens no steps
    EXPECT_EQ(Names(Source()), (std::vector<std::string>{"a", "b", "c"}));

    copy.ResetUnmodified();
    EXPECT_EQ(Names(copy), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(Priorities(copy), (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(copy.Modified());
    EXPECT_FALSE(copy.ProtoAt(0).Modified());
    EXPECT_FALSE(copy.ProtoAt(0).Parent().Modified());
}

TEST_F(FlowProtoTest, SynchronizeWritesTheNewPrioritiesIntoTheFlows) {
    Bind();
    copy.Move(0, 1);
    copy.Synchronize();
    // One entry per changed flow: a goes from 1 straight to 2 and b from 2 to 1, without values in
    // between. The end is "target" because the inflows were added through it, and c is not written
    // at all.
    EXPECT_EQ(flows[0]->Log, (std::vector<Stored>{{"target", "priority", 2}}));
    EXPECT_EQ(flows[1]->Log, (std::vector<Stored>{{"target", "priority", 1}}));
    EXPECT_TRUE(flows[2]->Log.empty());
    EXPECT_EQ(Names(Source()), (std::vector<std::string>{"b", "a", "c"}));
    EXPECT_FALSE(copy.Modified());
    // Bound again: the copy follows the source once more.
    Source().FlowAt(2).SetParameterPriority(9);
    EXPECT_EQ(Priorities(copy), (std::vector<int>{1, 2, 9}));
    EXPECT_FALSE(copy.Modified());
}

TEST_F(FlowProtoTest, AnUnmodifiedCopyFollowsTheStockWithoutBecomingModified) {
    Bind();
    flows[1]->Target().SetParameterBidirectional(true);
    EXPECT_TRUE(copy.ProtoAt(1).IsParameterBidirectional());
    auto extra = std::make_unique<TestFlow>("d");
    channel.Add(FlowParameterType::Inflow, extra->TargetParameter());
    EXPECT_EQ(Names(copy), (std::vector<std::string>{"a", "b", "c", "d"}));
    channel.Remove(FlowParameterType::Inflow, flows[0]->TargetParameter().get());
    EXPECT_EQ(Names(copy), (std::vector<std::string>{"b", "c", "d"}));
    // Removing a renumbered the source, and the copy has to take over those numbers too, not just
    // lose an item.
    EXPECT_EQ(Priorities(copy), Priorities(Source()));
    channel.SetConveyor(false);
    EXPECT_FALSE(copy.IsPrioritized());
    EXPECT_FALSE(copy.Modified());
    EXPECT_FALSE(copy.ProtoAt(0).Modified());
}

TEST_F(FlowProtoTest, ANewSourceEmptiesTheCopyFirst) {
    Bind();
    copy.Move(0, 1);
    // Starts at -1 so that an event that was never raised differs from one raised with an empty
    // list.
    int countWhenChanging = -1;
    auto c = copy.SyncParametersChanging([&] { countWhenChanging = copy.Count(); });
    copy.SetSyncParameters(&channel.Outflows());
    EXPECT_EQ(countWhenChanging, 0);
    EXPECT_EQ(copy.Count(), 0);
    // The outflow list is empty, so the flag comes from the list itself and not from its items.
    EXPECT_TRUE(copy.IsSpecialized());
    EXPECT_FALSE(copy.Modified());
    copy.SetSyncParameters(nullptr);
    EXPECT_FALSE(copy.IsSpecialized());
    EXPECT_FALSE(copy.Modified());
    // The released source is no longer followed.
    auto extra = std::make_unique<TestFlow>("d");
    channel.Add(FlowParameterType::Outflow, extra->SourceParameter());
    EXPECT_EQ(copy.Count(), 0);
}

TEST_F(FlowProtoTest, ASourceChangeUnderEditsMarksTheCopyOutOfDateInsteadOfThrowing) {
    Bind();
    copy.Move(0, 1);
    int outOfDate = 0;
    auto o = copy.OutOfDateChanged([&] { ++outOfDate; });
    // A later subscriber of the source still sees the whole change.
    int seen = 0;
    auto later = Source().ParameterAdded([&](void*, const auto&) { ++seen; });
    auto extra = std::make_unique<TestFlow>("d");
    EXPECT_NO_THROW(channel.Add(FlowParameterType::Inflow, extra->TargetParameter()));
    EXPECT_EQ(seen, 1);
    EXPECT_TRUE(copy.IsOutOfDate());
    EXPECT_EQ(Names(copy), (std::vector<std::string>{"b", "a", "c"}));  // the edits stay
    // A value changed under an edited item, and a flow removed under the edits.
    EXPECT_NO_THROW(flows[0]->Target().SetParameterSpeciality(FlowSpeciality::Overflow));
    EXPECT_NO_THROW(channel.Remove(FlowParameterType::Inflow, flows[2]->TargetParameter().get()));
    // c has left the source but stays in the edited copy until the copy is written or reset.
    EXPECT_EQ(copy.Count(), 3);

    copy.Synchronize();
    EXPECT_FALSE(copy.IsOutOfDate());
    EXPECT_FALSE(copy.Modified());
    // Removing c moved d up to 3, and the copy wrote b = 1 and a = 2, which gives b, a, d. The
    // item for c has no place left in the source and does not bring it back.
    EXPECT_EQ(Names(Source()), (std::vector<std::string>{"b", "a", "d"}));
    // Reloaded: the flow that came meanwhile is there, the removed one is not.
    EXPECT_EQ(Names(copy), Names(Source()));
    // Raised once when the copy fell out of date and once when Synchronize cleared it; the two
    // further source changes in between added nothing.
    EXPECT_EQ(outOfDate, 2);
}

TEST_F(FlowProtoTest, ResetOfAnOutOfDateCopyReloadsTheSource) {
    Bind();
    copy.Move(1, 2);
    auto extra = std::make_unique<TestFlow>("d");
    channel.Add(FlowParameterType::Inflow, extra->TargetParameter());
    ASSERT_TRUE(copy.IsOutOfDate());
    copy.ResetUnmodified();
    EXPECT_FALSE(copy.IsOutOfDate());
    // Undoing the move alone would give a, b, c; d shows that the items were read from the source
    // again.
    EXPECT_EQ(Names(copy), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(Priorities(copy), Priorities(Source()));
}

TEST_F(FlowProtoTest, ACopyOfACopyMarksItsSourceModifiedWhenWrittenBack) {
    Bind();
    FlowProtoParameterList second;
    second.SetSyncParameters(&copy);
    EXPECT_EQ(Names(second), (std::vector<std::string>{"a", "b", "c"}));
    second.Move(0, 2);
    second.Synchronize();
    EXPECT_TRUE(copy.Modified());
    // Move exchanges two places, so a and c trade 1 and 3 while b stays; shifting the items along
    // would give b, c, a.
    EXPECT_EQ(Names(copy), (std::vector<std::string>{"c", "b", "a"}));
    // Writing back goes one level only: the real flows stay as they were until copy itself is
    // synchronized.
    EXPECT_EQ(Names(Source()), (std::vector<std::string>{"a", "b", "c"}));
    second.SetSyncParameters(nullptr);
}

TEST_F(FlowProtoTest, AnItemThatIsNeitherEndOfItsFlowCannotBeCopied) {
    // Names a flow as its parent although that flow returns two other objects as its source and
    // target.
    class Stray final : public FlowParameter {
    public:
        explicit Stray(TestFlow& f) : flow_(&f) {}
        NamePathPtr ParameterName() const override { return nullptr; }
        INamed* ParameterTarget() const override { return nullptr; }
        IFlowParentParameter* ParameterParent() const override { return flow_; }

    private:
        TestFlow* flow_;
    } stray(*flows[0]);
    EXPECT_THROW(FlowProtoParameterList::CreatePrototype(stray), Base::InvalidOperationException);
}

TEST_F(FlowProtoTest, TheFlowCopyFollowsTheNameOfItsFlow) {
    Bind();
    FlowProtoParameter& item = copy.ProtoAt(0);
    std::vector<std::string> renames;
    auto r = item.ParameterRenamed([&](void*, const Parameters::ParameterRenameArgs& e) {
        renames.push_back(Names::NamePath::ToString(e.NewName().get()));
    });
    flows[0]->Rename("z");
    // The flow tells its source, its target and its own subscribers, yet the item passes on a
    // single rename.
    EXPECT_EQ(renames, (std::vector<std::string>{"z"}));
    EXPECT_EQ(Names(copy).back(), "c");  // same priority order: the name does not move it
    // Releasing the flow copy releases its item as well: the name came from the flow, so both name
    // and source end become null.
    item.Parent().SetSyncParameter(nullptr);
    EXPECT_EQ(item.ParameterName(), nullptr);
    EXPECT_EQ(item.SyncParameter(), nullptr);
}

}  // namespace
}  // namespace Corvanta::SFM
