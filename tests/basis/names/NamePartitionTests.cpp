/*
 * Exercises a partition, which marks parts of a name tree as activated, selected and included, and
 * raises paired before and after events while it does so. Selecting a name takes in everything
 * below it and activates its ancestors; taking it back releases ancestors that have no activated
 * branch left. Each test builds a state, attaches a PartitionLog and then compares the events or
 * the flags. Later tests change the tree under a live partition, copy, trace and nest replicas,
 * and end the partition's life.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PartitionLog.h"
#include "TestTree.h"
#include "basis/base/Errors.h"
#include "basis/names/NamePartition.h"

using namespace Corvanta::Names;
using namespace Corvanta::Names::Testing;
using Strings = std::vector<std::string>;

namespace {

// R holds A and C; A holds B and x; B holds v and w.
struct PartitionTest : ::testing::Test {
    // The members are initialised in this order, each node before its children and the partition
    // last. The partition is therefore destroyed first, while the root it was given as a raw
    // pointer still exists.
    std::shared_ptr<TreeNode> r = Node("R");
    std::shared_ptr<TreeNode> a = r->Add(Node("A"));
    std::shared_ptr<TreeNode> c = r->Add(Node("C"));
    std::shared_ptr<TreeNode> b = a->Add(Node("B"));
    std::shared_ptr<TreeItem> x = a->Add(Leaf("x"));
    std::shared_ptr<TreeItem> v = b->Add(Leaf("v"));
    std::shared_ptr<TreeItem> w = b->Add(Leaf("w"));
    NamePartition partition{r.get()};

    // Packs the three flags into fixed places: "asi" is a fully selected name, "a-i" an ancestor
    // that is merely on the way to one, and "---" a name outside the partition.
    std::string State(INamed* n) const {
        auto s = partition.Contains(n);
        return std::string(s.Activated ? "a" : "-") + (s.Selected ? "s" : "-") +
               (s.Included ? "i" : "-");
    }
};

TEST_F(PartitionTest, SelectingASubnameTwoLevelsDownActivatesItsAncestors) {
    PartitionLog log(partition);
    // Activation runs from R down to the range below B, with the completed events coming back in
    // reverse. Selection starts after that and touches B and its range alone, so R and A end as
    // "a-i".
    partition.Select(b.get());
    EXPECT_EQ(
        log.log,
        (Strings{"NameActivating R",         "NameIncluding R",         "SubnameActivating A",
                 "SubnameIncluding A",       "SubnameActivating B",     "SubnameIncluding B",
                 "SubrangeActivating [v,w]", "SubrangeIncluding [v,w]", "SubrangeIncluded [v,w]",
                 "SubrangeActivated [v,w]",  "SubnameIncluded B",       "SubnameActivated B",
                 "SubnameIncluded A",        "SubnameActivated A",      "NameIncluded R",
                 "NameActivated R",          "SubnameSelecting B",      "SubrangeSelecting [v,w]",
                 "SubrangeSelected [v,w]",   "SubnameSelected B"}));
    EXPECT_EQ(State(r.get()), "a-i");
    EXPECT_EQ(State(a.get()), "a-i");
    EXPECT_EQ(State(b.get()), "asi");
    EXPECT_EQ(State(v.get()), "asi");
    EXPECT_EQ(State(x.get()), "---");
    EXPECT_EQ(State(c.get()), "---");

    log.Clear();
    partition.Deactivate(b.get());
    ASSERT_FALSE(log.log.empty());
    EXPECT_EQ(log.log.front(), "SubnameDeselecting B");
    auto first = std::find(log.log.begin(), log.log.end(), "NameDeactivating R");
    ASSERT_NE(first, log.log.end());
    // Searches only the part before R starts deactivating: the deselection of B must be complete
    // by then. Getting first back would mean it was not found.
    EXPECT_EQ(std::find(log.log.begin(), first, "SubnameDeselected B") != first, true);
    EXPECT_EQ(log.log.back(), "NameDeactivated R");
    for (INamed* n : std::vector<INamed*>{r.get(), a.get(), b.get(), v.get(), w.get()})
        EXPECT_EQ(State(n), "---");
    // Once nothing is activated, the partition leaves nothing behind in the contexts of the tree's
    // names.
    EXPECT_TRUE(r->Context().empty());
    EXPECT_TRUE(v->Context().empty());
}

TEST_F(PartitionTest, UnselectingOneSubnameOfASelectedRootDeselectsTheRoot) {
    partition.Select(r.get());
    EXPECT_EQ(State(x.get()), "asi");
    PartitionLog log(partition);
    // R can't stay selected when one of its subnames is not, so it is deselected around A. Nothing
    // is deactivated, and C keeps its own selection.
    partition.Unselect(a.get());
    EXPECT_EQ(log.log,
              (Strings{"NameDeselecting R", "SubnameDeselecting A", "SubrangeDeselecting [B,x]",
                       "SubrangeDeselecting [v,w]", "SubrangeDeselected [v,w]",
                       "SubrangeDeselected [B,x]", "SubnameDeselected A", "NameDeselected R"}));
    EXPECT_EQ(State(r.get()), "a-i");
    EXPECT_EQ(State(a.get()), "a-i");
    EXPECT_EQ(State(v.get()), "a-i");
    EXPECT_EQ(State(c.get()), "asi");
}

TEST_F(PartitionTest, OperationsThatChangeNothingRaiseNothing) {
    partition.Select(b.get());
    PartitionLog log(partition);
    partition.Select(b.get());
    // A is activated as an ancestor of B but not selected, so there is nothing to take back.
    partition.Unselect(a.get());
    partition.Unselect(c.get());
    partition.Deactivate(c.get());
    partition.Deactivate(x.get());
    EXPECT_TRUE(log.log.empty());
    auto stranger = Leaf("stranger");
    // Asking about a name outside the tree gives the default result, while selecting it is an
    // error.
    EXPECT_EQ(partition.Contains(stranger.get()), NamePartitionResult{});
    EXPECT_THROW(partition.Select(stranger.get()), Corvanta::Base::ArgumentException);
}

TEST_F(PartitionTest, DeactivatingOneOfTwoBranchesLeavesTheOther) {
    partition.Select(v.get());
    partition.Select(x.get());
    PartitionLog log(partition);
    // A has two activated branches, B and x. Removing x brings its count from 2 to 1, so A and R
    // stay activated and raise no events.
    partition.Deactivate(x.get());
    EXPECT_EQ(log.log,
              (Strings{"SubnameDeselecting x", "SubnameDeselected x", "SubnameDeactivating x",
                       "SubnameExcluding x", "SubnameExcluded x", "SubnameDeactivated x"}));
    EXPECT_EQ(State(a.get()), "a-i");
    EXPECT_EQ(State(v.get()), "asi");
    EXPECT_EQ(partition.GetAgent(a.get())->ActivatedCount(), 1);
}

TEST_F(PartitionTest, FollowsTheTreeWhileInteractive) {
    partition.Select(b.get());
    PartitionLog log(partition);
    // Into an activated but unselected space: nothing.
    auto y = a->Add(Leaf("y"));
    EXPECT_TRUE(log.log.empty());
    EXPECT_EQ(State(y.get()), "---");
    // Into a selected space: a whole subtree is taken over.
    auto sub = Node("S");
    // The leaf is attached before S joins the tree, so a single addition has to bring in both
    // levels, within one replica.
    sub->Add(Leaf("s1"));
    int replicas = 0;
    auto rs = partition.ReplicaStarted([&](void*) { ++replicas; });
    b->Add(sub);
    EXPECT_EQ(replicas, 1);
    EXPECT_EQ(State(sub.get()), "asi");
    EXPECT_EQ(State(sub->List().At(0).get()), "asi");
    // The three are v, w and S; s1 counts towards S, not towards B.
    EXPECT_EQ(partition.GetAgent(b.get())->AsSpace()->SelectedCount(), 3);
    // Removing from a selected space keeps it selected.
    b->Remove(v);
    // Contains can still be asked about v after it left the tree; the fixture's pointer keeps the
    // object alive.
    EXPECT_EQ(State(v.get()), "---");
    EXPECT_EQ(State(b.get()), "asi");
    EXPECT_EQ(partition.GetAgent(b.get())->AsSpace()->SelectedCount(), 2);
    // Removing the last activated branch releases the ancestors that hang on it.
    a->Remove(b);
    EXPECT_EQ(State(b.get()), "---");
    // Neither x nor y was ever activated, so B was the last branch holding A, and A the last one
    // holding R.
    EXPECT_EQ(State(a.get()), "---");
    EXPECT_EQ(State(r.get()), "---");
}

TEST_F(PartitionTest, CopyMakesTheTargetEqual) {
    partition.Select(v.get());
    partition.Select(c.get());
    NamePartition target(r.get());
    // Gives the target something the source lacks, so that Copy has to remove as well as add.
    target.Select(x.get());
    partition.Copy(target);
    for (INamed* n :
         std::vector<INamed*>{r.get(), a.get(), b.get(), v.get(), w.get(), x.get(), c.get()})
        EXPECT_EQ(target.Contains(n), partition.Contains(n)) << n->GetName().Text();
    auto other = Node("R");
    // This root has the same name but is another object; Copy requires both partitions to stand on
    // the same root.
    NamePartition elsewhere(other.get());
    EXPECT_THROW(partition.Copy(elsewhere), Corvanta::Base::ArgumentException);
    PartitionLog log(partition);
    partition.Copy(partition);
    EXPECT_TRUE(log.log.empty());
}

// Records names reported singly as plain text and ranges in brackets, so the log shows which
// callback was used.
struct Tracer : INameTracer {
    Strings log;
    void NameTraced(NamePartition&, const NameEventArgs& e) override {
        log.push_back(e.Named()->GetName().Text());
    }
    void SubrangeTraced(NamePartition&, const SubnameRangeEventArgs& e) override {
        std::string s;
        // The comma is put before every name but the first: v and w give "v,w".
        for (INamed* n : e.Range()) s += (s.empty() ? "" : ",") + n->GetName().Text();
        log.push_back("[" + s + "]");
    }
};

TEST_F(PartitionTest, TracingShowsTheInclusionTopDownOrBottomUp) {
    partition.Select(b.get());
    Tracer down, up;
    partition.TraceIncluding(down);
    partition.TraceIncluded(up);
    // The root has no parent range and is reported alone. C and x are missing from the ranges
    // because they are not included.
    EXPECT_EQ(down.log, (Strings{"R", "[A]", "[B]", "[v,w]"}));
    EXPECT_EQ(up.log, (Strings{"[v,w]", "[B]", "[A]", "R"}));
}

TEST_F(PartitionTest, ReplicasNest) {
    Strings log;
    auto s1 = partition.ReplicaStarted([&](void*) { log.push_back("started"); });
    auto s2 = partition.ReplicaCompleted([&](void*) { log.push_back("completed"); });
    // The inner semi-replica raises no events of its own; listeners see one start and one
    // completion for the outer replica.
    partition.StartReplica();
    partition.StartSemiReplica();
    partition.CompleteSemiReplica();
    partition.CompleteReplica();
    EXPECT_EQ(log, (Strings{"started", "completed"}));
}

TEST_F(PartitionTest, DisposeEmptiesOnceAndItemAgentsHaveNoSubnames) {
    partition.Select(x.get());
    EXPECT_THROW(
        partition.FireSubname(PartitionEvent::Activating, SubnameEventArgs(v.get(), nullptr)),
        Corvanta::Base::InvalidOperationException);
    auto agent = partition.GetAgent(x.get());
    // x is a leaf, so its agent exists but has no space for subnames to hand out.
    EXPECT_THROW(agent->RequireSpace(), Corvanta::Base::NotSupportedException);
    partition.Dispose();
    EXPECT_TRUE(partition.IsDisposed());
    // A disposed partition can still be queried and reports no flags.
    EXPECT_EQ(State(r.get()), "---");
}

TEST(NamePartition, DestroyedPartitionLeavesTheTree) {
    auto r = Node("R");
    auto a = r->Add(Node("A"));
    {
        NamePartition partition(r.get());
        // Selecting the root marks A as well, so the destructor has something to release on both
        // names.
        partition.Select(r.get());
    }
    EXPECT_TRUE(r->Context().empty());
    EXPECT_TRUE(a->Context().empty());
    // The tree can change without a partition listening.
    a->Add(Leaf("z"));
}

}  // namespace
