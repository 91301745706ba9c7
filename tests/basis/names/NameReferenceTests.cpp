/*
 * Follows a reference that holds a path relative to a home item and keeps its target current while
 * the tree is renamed, emptied and refilled. The recording subclass writes its hooks to a log, and
 * the tests compare that log to fix both which announcements are made and their order. The fixture
 * puts the reference at A, so a path such as B.y is resolved by going up to T and down again. Most
 * tests clear the log after the setup so that it holds the events of one step.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestTree.h"
#include "basis/base/Errors.h"
#include "basis/names/NameReference.h"

using namespace Corvanta::Names;
using namespace Corvanta::Names::Testing;
using Corvanta::Base::AssertionException;
using Strings = std::vector<std::string>;

namespace {

// A reference that writes down its announcements and hooks.
class RecordingReference : public NameReference {
public:
    using NameReference::NameReference;
    Strings log;

protected:
    void OnPathAssigning() override { log.push_back("path assigning"); }
    void OnPathAssigned() override { log.push_back("path assigned"); }
    void OnPathChanging() override { log.push_back("path changing"); }
    // The path is read inside the hook, so the log proves that the new path is already in place
    // when the change is announced. A null path leaves just the trailing space.
    void OnPathChanged() override {
        log.push_back("path changed " + NamePath::ToString(Path().get()));
    }
    void OnTargetChanging() override { log.push_back("target changing"); }
    void OnTargetChanged() override {
        log.push_back("target changed " + (Target() ? Target()->GetName().Text() : "null"));
    }
    void SimulateReactivation() override { log.push_back("simulate reactivation"); }
    void SimulateInactivation(INamed* item) override {
        log.push_back("simulate inactivation " + item->GetName().Text());
    }
};

NamePathPtr P(const std::string& text) {
    return NamePath::FromString(text);
}

// The top item T holds the spaces A and B; B holds y.
struct NameReferenceTest : ::testing::Test {
    std::shared_ptr<TreeNode> t = Node("T");
    std::shared_ptr<TreeNode> a = t->Add(Node("A"));
    std::shared_ptr<TreeNode> b = t->Add(Node("B"));
    std::shared_ptr<TreeItem> y = b->Add(Leaf("y"));
    // Declared last, so it is destroyed first, while the tree it refers to by raw pointer still
    // exists.
    RecordingReference ref{a.get()};
};

TEST_F(NameReferenceTest, NewPathIsAnnouncedAroundItsTarget) {
    // The path has two names, so resolution starts one level above A, at T, and finds B and then
    // y.
    ref.SetPath(P("B.y"));
    EXPECT_EQ(ref.Target(), y.get());
    EXPECT_EQ(ref.log, (Strings{"path assigning", "path changing", "target changing",
                                "target changed y", "path changed B.y", "path assigned"}));
    ref.log.clear();
    // This is a new path object with equal names. Paths are compared by value, so nothing is
    // announced.
    ref.SetPath(P("B.y"));
    EXPECT_TRUE(ref.log.empty());

    auto z = a->Add(Leaf("z"));
    ref.SetPath(P("z"));
    EXPECT_EQ(ref.Target(), z.get());
    // The old target is let go before the new one is taken: listeners see null between y and z,
    // both inside the same path change.
    EXPECT_EQ(ref.log,
              (Strings{"path assigning", "path changing", "target changing", "target changed null",
                       "target changing", "target changed z", "path changed z", "path assigned"}));
    ref.log.clear();
    ref.SetPath(nullptr);
    EXPECT_EQ(ref.Target(), nullptr);
    EXPECT_EQ(ref.log, (Strings{"path assigning", "path changing", "target changing",
                                "target changed null", "path changed ", "path assigned"}));
}

TEST_F(NameReferenceTest, FollowsRenamesOnTheWayAndTheTargetLeavingAndComing) {
    ref.SetPath(P("B.y"));
    ref.log.clear();

    b->SetName(Name::FromText("C"));
    // The reference rewrites its path to keep leading to the same item, so the target hooks stay
    // silent.
    EXPECT_EQ(ref.log, (Strings{"path changing", "path changed C.y"}));
    EXPECT_EQ(ref.Target(), y.get());
    ref.log.clear();

    y->SetName(Name::FromText("w"));
    EXPECT_EQ(ref.log, (Strings{"path changing", "path changed C.w"}));
    // Gives the leaf its old name back, so that the path is C.y again and a later leaf named y can
    // match it.
    y->SetName(Name::FromText("y"));
    ref.log.clear();

    b->Remove(y);
    EXPECT_EQ(ref.Target(), nullptr);
    // Losing the target changes no path. The reference goes on waiting for the name, which is why
    // the leaf added next resolves at once.
    EXPECT_EQ(ref.log, (Strings{"target changing", "target changed null"}));
    ref.log.clear();

    auto y2 = b->Add(Leaf("y"));
    EXPECT_EQ(ref.Target(), y2.get());
    EXPECT_EQ(ref.log, (Strings{"target changing", "target changed y"}));
    ref.log.clear();

    // Another item taking the expected name resolves too, inside the hooks.
    b->Remove(y2);
    auto v = b->Add(Leaf("v"));
    ref.log.clear();
    // Here no item enters the space; the rename alone makes v match. The target change is
    // therefore bracketed by the two simulate hooks, unlike after an addition.
    v->SetName(Name::FromText("y"));
    EXPECT_EQ(ref.Target(), v.get());
    EXPECT_EQ(ref.log, (Strings{"simulate reactivation", "target changing", "target changed y",
                                "simulate inactivation y"}));
}

TEST_F(NameReferenceTest, ResolvesInNameSetsToo) {
    auto s = t->Add(Node("S", Holds::Set));
    ref.SetPath(P("S.q"));
    // A path that leads nowhere yet is kept without error, and the target stays null until q is
    // added.
    EXPECT_EQ(ref.Target(), nullptr);
    auto q = s->Add(Leaf("q"));
    EXPECT_EQ(ref.Target(), q.get());
    // A rename inside the set is refiled before the reference hears of it.
    q->SetName(Name::FromText("r"));
    EXPECT_EQ(NamePath::ToString(ref.Path().get()), "S.r");
    EXPECT_EQ(s->Set().Find(Name::FromText("r")), q);
}

TEST_F(NameReferenceTest, PathLengthDecidesHowFarUpItStarts) {
    auto own = a->Add(Leaf("own"));
    // One name is looked up in A itself; two names start at T, whose child A then matches the
    // first name. Both paths reach the same leaf.
    ref.SetPath(P("own"));
    EXPECT_EQ(ref.Target(), own.get());
    ref.SetPath(P("A.own"));
    EXPECT_EQ(ref.Target(), own.get());
    // From the top item, whose own name may lead the path.
    NameReference fromB(b.get());
    // Three names from B go past T, so the first name is compared with the top item's own name.
    fromB.SetPath(P("T.B.y"));
    EXPECT_EQ(fromB.Target(), y.get());
    NameReference top(t.get());
    top.SetPath(P("T.B"));
    EXPECT_EQ(top.Target(), b.get());
    // X is not the name of the top item, so resolution fails although T does hold a B.
    top.SetPath(P("X.B"));
    EXPECT_EQ(top.Target(), nullptr);
    // The top item taking the first name resolves the path.
    t->SetName(Name::FromText("X"));
    EXPECT_EQ(top.Target(), b.get());
}

TEST_F(NameReferenceTest, MovingASpaceOnTheWayReResolves) {
    auto d = t->Add(Node("D"));
    auto inner = d->Add(Leaf("k"));
    ref.SetPath(P("D.k"));
    ASSERT_EQ(ref.Target(), inner.get());
    // D leaves T for B: the path D.k no longer leads anywhere.
    t->List().Remove(d.get());
    // The path still starts at T, which no longer holds D. The local pointer keeps D alive between
    // its removal and this call.
    b->Add(d);
    EXPECT_EQ(ref.Target(), nullptr);
}

TEST_F(NameReferenceTest, InactivationNestsAndAnnouncesNothing) {
    ref.SetPath(P("B.y"));
    ref.log.clear();
    ref.Inactivate();
    ref.Inactivate();
    EXPECT_TRUE(ref.log.empty());
    b->Remove(y);
    auto y2 = b->Add(Leaf("y"));
    ref.Reactivate();
    // One of two inactivations is still open, so the reference keeps its old target even though
    // that item has left the tree. The fixture owns y, so the pointer stays valid.
    EXPECT_EQ(ref.Target(), y.get());
    EXPECT_TRUE(ref.log.empty());
    ref.Reactivate();
    EXPECT_EQ(ref.Target(), y2.get());
    // Only the last reactivation resolves again. It goes from the old target to the new one in one
    // change, without the null that an ordinary removal announces.
    EXPECT_EQ(ref.log, (Strings{"target changing", "target changed y"}));
    // A path is not set while inactive.
    ref.Inactivate();
    try {
        ref.SetPath(P("B"));
        // Reached only if nothing was thrown: it records a failure and leaves the test.
        FAIL();
    } catch (const AssertionException& e) {
        EXPECT_STREQ(e.what(), "Difference of activity");
    }
    ref.Reactivate();
}

TEST_F(NameReferenceTest, EmptyPathIsRefused) {
    try {
        // A path object without names is not the same as null: null clears the reference, this one
        // is rejected.
        ref.SetPath(std::make_shared<const NamePath>(std::vector<Name>{}));
        FAIL();
    } catch (const AssertionException& e) {
        EXPECT_STREQ(e.what(), "(value == null) || (value.Count > 0)");
    }
}

}  // namespace
