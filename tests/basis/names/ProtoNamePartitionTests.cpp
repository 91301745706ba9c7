/*
 * Checks how an editable copy of a partition works with the source it is bound to. Binding copies
 * the state in, edits stay in the copy until Synchronize writes them out, and MakeUnmodified drops
 * them. An unedited copy follows its source, an edited one becomes out of date instead. The
 * fixture puts source and copy over one tree, so their states can be compared item by item.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PartitionLog.h"
#include "TestTree.h"
#include "basis/base/Errors.h"
#include "basis/names/ProtoNamePartition.h"

using namespace Corvanta::Names;
using namespace Corvanta::Names::Testing;
using Corvanta::Base::ArgumentException;

namespace {

// R holds A and C; A holds x and y.
struct ProtoTest : ::testing::Test {
    std::shared_ptr<TreeNode> r = Node("R");
    std::shared_ptr<TreeNode> a = r->Add(Node("A"));
    std::shared_ptr<TreeNode> c = r->Add(Node("C"));
    std::shared_ptr<TreeItem> x = a->Add(Leaf("x"));
    std::shared_ptr<TreeItem> y = a->Add(Leaf("y"));
    NamePartition source{r.get()};
    ProtoNamePartition proto{r.get()};
    int modifiedChanges = 0;
    // The handler writes to modifiedChanges, so the subscription is declared last: it is made
    // after the counter and the copy, and destroyed before them.
    Corvanta::Base::Subscription sub = proto.ModifiedChanged([this](void*) { ++modifiedChanges; });

    std::vector<NamePartitionResult> States(const NamePartition& p) const {
        std::vector<NamePartitionResult> out;
        for (INamed* n : std::vector<INamed*>{r.get(), a.get(), c.get(), x.get(), y.get()})
            out.push_back(p.Contains(n));
        return out;
    }
};

TEST_F(ProtoTest, BindingCopiesTheStateIn) {
    source.Select(x.get());
    source.Select(c.get());
    int changing = 0;
    auto s = proto.SyncNamePartitionChanging([&](void*) { ++changing; });
    proto.SetSyncNamePartition(&source);
    EXPECT_EQ(States(proto), States(source));
    EXPECT_FALSE(proto.Modified());
    EXPECT_EQ(modifiedChanges, 0);
    // Binding the same source again is no change, so the count stays at 1.
    proto.SetSyncNamePartition(&source);
    EXPECT_EQ(changing, 1);

    // The other root is also called R, yet it is refused: the roots must be the same object, not
    // merely have equal names.
    auto other = Node("R");
    NamePartition elsewhere(other.get());
    EXPECT_THROW(proto.SetSyncNamePartition(&elsewhere), ArgumentException);
    EXPECT_THROW(proto.Synchronize(nullptr), ArgumentException);
    EXPECT_THROW(proto.Synchronize(&proto), ArgumentException);
}

TEST_F(ProtoTest, EditsSetModifiedOnceAndAreAppliedOnRequest) {
    proto.SetSyncNamePartition(&source);
    PartitionLog sourceLog(source);
    // With no edits to write, the source raises no event.
    proto.Synchronize();
    EXPECT_TRUE(sourceLog.log.empty());

    proto.Select(x.get());
    EXPECT_TRUE(proto.Modified());
    proto.Select(c.get());
    // Two edits but one notice: Modified goes from false to true at the first and stays there.
    // Synchronize turns it back, which makes 2.
    EXPECT_EQ(modifiedChanges, 1);
    EXPECT_FALSE(source.Contains(x.get()).Activated);

    proto.Synchronize();
    EXPECT_EQ(States(source), States(proto));
    EXPECT_FALSE(proto.Modified());
    EXPECT_EQ(modifiedChanges, 2);
}

TEST_F(ProtoTest, FollowsTheSourceWhileUntouched) {
    proto.SetSyncNamePartition(&source);
    source.Select(x.get());
    source.Select(y.get());
    EXPECT_EQ(States(proto), States(source));
    source.Unselect(y.get());
    source.Deactivate(x.get());
    EXPECT_EQ(States(proto), States(source));
    EXPECT_FALSE(proto.Modified());
    EXPECT_EQ(modifiedChanges, 0);
}

TEST_F(ProtoTest, SourceChangingUnderEditsMarksTheCopyOutOfDate) {
    proto.SetSyncNamePartition(&source);
    proto.Select(c.get());
    // Taken after the edit, so the later comparison shows that selecting x in the source did not
    // reach the copy.
    auto edited = States(proto);
    int outOfDate = 0;
    auto s = proto.OutOfDateChanged([&](void*) { ++outOfDate; });
    EXPECT_NO_THROW(source.Select(x.get()));
    EXPECT_TRUE(proto.IsOutOfDate());
    EXPECT_EQ(outOfDate, 1);
    EXPECT_EQ(States(proto), edited);
    EXPECT_TRUE(source.Contains(x.get()).Selected);
    // Reloading takes the source's state and drops the edits.
    proto.MakeUnmodified();
    EXPECT_FALSE(proto.IsOutOfDate());
    EXPECT_FALSE(proto.Modified());
    EXPECT_EQ(States(proto), States(source));
}

TEST_F(ProtoTest, DiscardAndApplyElsewhere) {
    proto.Select(x.get());
    // No source is bound yet, so dropping the edits leaves an empty copy.
    proto.MakeUnmodified();
    EXPECT_FALSE(proto.Contains(r.get()).Activated);
    EXPECT_FALSE(proto.Modified());

    proto.SetSyncNamePartition(&source);
    source.Select(c.get());
    NamePartition target(r.get());
    // The target starts with y selected; Synchronize replaces that with the copy's state, in which
    // c is selected, and binds the copy to the target.
    target.Select(y.get());
    proto.Synchronize(&target);
    EXPECT_EQ(proto.SyncNamePartition(), &target);
    EXPECT_EQ(States(target), States(source));
    // Now the copy follows the new source only.
    source.Select(x.get());
    EXPECT_FALSE(proto.Contains(x.get()).Activated);
    target.Select(x.get());
    EXPECT_TRUE(proto.Contains(x.get()).Selected);

    proto.SetSyncNamePartition(nullptr);
    EXPECT_FALSE(proto.Contains(r.get()).Activated);
}

}  // namespace
