// The model tree's control: the child collections and their deferred
// renumbering, selection and the shading of a block, the navigator that
// builds the tree from an adapter server and follows it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "basis/base/Errors.h"
#include "basis/names/adapters/AdapterServer.h"
#include "controls/modeltree/ModelControl.h"
#include "controls/modeltree/ModelLines.h"
#include "tests/controls/modeltree/ModelTreeTestSupport.h"

namespace Corvanta::ModelTree::Testing {
namespace {

using Variables::Testing::Diagram;
using Variables::Testing::Module;

// The line comes back with no parent and no control, so each test decides when it is attached.
std::shared_ptr<TextModelNode> Line(const std::string& text) {
    auto line = Make<TextModelNode>();
    line->SetText(text);
    return line;
}

// Member order matters here. `counting` subscribes to `control` and captures `this`, so it is
// declared after the control and the counter it uses, and is destroyed before both.
class ModelControlTest : public ::testing::Test {
protected:
    std::unique_ptr<ModelControl> control = MakeControl();
    MultipleModelNode& Root() { return control->RootNode(); }
    int selectionChanges = 0;
    Base::Subscription counting = control->SelectedNodeChanged().Subscribe([this](ModelControl&) { ++selectionChanges; });
};

TEST_F(ModelControlTest, ChildrenTakeTheirPositionsAndTheOwnersControl) {
    auto block = Make<MultipleModelNode>();
    auto a = Line("a"), b = Line("b"), c = Line("c");
    block->Children().Add(a);
    block->Children().Add(c);
    // Inserting at 1 puts b between a and c, so c belongs at 2. Only b is checked while the block
    // is detached, because the shifted siblings may lag until the block is attached; c is checked
    // after that.
    block->Children().Insert(1, b);
    EXPECT_EQ(b->Index(), 1);
    EXPECT_EQ(a->GetModelControl(), nullptr);
    Root().Children().Add(block);
    EXPECT_EQ(c->GetModelControl(), control.get());
    EXPECT_EQ(c->Index(), 2);
    EXPECT_EQ(block->Children().IndexOf(*c), 2);
    // IndexOf looks at direct children only: c is a grandchild of the root, so the answer is -1
    // and not a position within the block.
    EXPECT_EQ(Root().Children().IndexOf(*c), -1);
    block->Children().RemoveAt(0);
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_EQ(a->Index(), -1);
    EXPECT_EQ(a->GetModelControl(), nullptr);
    // The block is attached and no bracket is open, so the removal renumbers at once and c goes
    // from 2 to 1.
    EXPECT_EQ(c->Index(), 1);
    Root().Children().RemoveAt(0);
    // Only the block was taken from the root, yet c loses its control too, because detaching
    // reaches the whole subtree.
    EXPECT_EQ(c->GetModelControl(), nullptr);
}

TEST_F(ModelControlTest, ErrorsLeaveTheTreeAsItWas) {
    auto line = Line("x");
    // A text line has no children of its own, but still hands out a collection. It reads as empty
    // and refuses additions with NotSupportedException and positions with ArgumentException.
    ModelNodeCollection& none = line->ContentNodes();
    EXPECT_EQ(none.Count(), 0);
    EXPECT_THROW(none.Add(Line("y")), Base::NotSupportedException);
    EXPECT_THROW(none.Insert(0, Line("y")), Base::NotSupportedException);
    EXPECT_THROW(none.Item(0), Base::ArgumentException);
    EXPECT_THROW(none.RemoveAt(0), Base::ArgumentException);
    EXPECT_THROW(none.ReIndex(0, 0), Base::ArgumentException);
    Root().Children().Add(line);
    // With one child, Insert accepts 0 and 1, where 1 appends, so 2 is the first bad position.
    // RemoveAt and Item accept only 0.
    EXPECT_THROW(Root().Children().Insert(2, Line("y")), Base::ArgumentOutOfRangeException);
    EXPECT_THROW(Root().Children().RemoveAt(1), Base::ArgumentOutOfRangeException);
    EXPECT_THROW(Root().Children().Item(-1), Base::ArgumentOutOfRangeException);
    // The refused calls must have changed nothing, neither the count nor the index of the child
    // already there.
    EXPECT_EQ(Root().Children().Count(), 1);
    EXPECT_EQ(line->Index(), 0);
}

TEST_F(ModelControlTest, AnEmptyCollectionAllocatesNoList) {
    MultipleModelNode node;
    EXPECT_FALSE(node.Children().HasList());
    int seen = 0;
    // Iterating must work without a list behind the collection, and must not create one as a side
    // effect.
    for ([[maybe_unused]] const auto& child : node.Children()) ++seen;
    EXPECT_EQ(seen, 0);
    EXPECT_FALSE(node.Children().HasList());
    node.Children().SetCapacity(0);
    EXPECT_FALSE(node.Children().HasList());
    node.Children().SetCapacity(5);
    EXPECT_GE(node.Children().Capacity(), 5);
}

TEST_F(ModelControlTest, ClearRenumbersOnceAndReIndexOntoItselfRaisesNothing) {
    auto block = Make<MultipleModelNode>();
    Root().Children().Add(block);
    for (int i = 0; i < 50; ++i) block->Children().Add(Line("l" + std::to_string(i)));
    // Both counters are read after the 50 additions, so the checks below measure only what ReIndex
    // and Clear do.
    const auto before = control->RenumberingCount();
    const auto version = control->DisplayVersion();
    block->Children().ReIndex(3, 3);
    EXPECT_EQ(control->RenumberingCount(), before);
    EXPECT_EQ(control->DisplayVersion(), version);

    // A move renumbers once, the moved child and the shifted ones included.
    auto moved = block->Children().Item(2);
    // The target is the position after the move: the child from 2 ends at 40, and those from 3 to
    // 40 each shift down by one. All of that may cost a single renumbering.
    block->Children().ReIndex(2, 40);
    EXPECT_EQ(control->RenumberingCount(), before + 1);
    for (int i = 0; i < block->Children().Count(); ++i) EXPECT_EQ(block->Children().Item(i)->Index(), i);
    EXPECT_EQ(moved->Index(), 40);
    // Moving back to the front shifts the children from 0 to 39 up by one, so the lowest stale
    // position is the target here, where in the move before it was the source.
    block->Children().ReIndex(40, 0);
    EXPECT_EQ(block->Children().Item(0), moved);
    EXPECT_EQ(block->Children().Item(3)->Index(), 3);

    const auto beforeClear = control->RenumberingCount();
    block->Children().Clear();
    // Clearing 50 children counts as one renumbering, not one per child removed.
    EXPECT_EQ(control->RenumberingCount(), beforeClear + 1);
    EXPECT_EQ(block->Children().Count(), 0);
    // Whatever brackets the operations opened on the control must be closed again, or later
    // changes would stay deferred.
    EXPECT_EQ(control->UpdateCount(), 0);
}

TEST_F(ModelControlTest, AnInsertionInsideABracketRenumbersFromTheLowestStalePositionWhenItCloses) {
    auto block = Make<MultipleModelNode>();
    Root().Children().Add(block);
    for (int i = 0; i < 5; ++i) block->Children().Add(Line("l"));
    const auto before = control->RenumberingCount();
    // While the bracket is open, insertions only note the lowest position from which indexes are
    // wrong; the renumbering itself waits for EndUpdate.
    block->BeginUpdate();
    block->Children().Insert(3, Line("x"));
    block->Children().Insert(1, Line("y"));
    // After both insertions the order is l0, y, l1, l2, x, l3, l4. Position 5 holds l3, which
    // still reports the index 3 it had before the bracket.
    EXPECT_EQ(block->Children().Item(5)->Index(), 3);  // still stale
    // The stale position is the lower of the two insertion points, 3 and 1. Keeping the later or
    // the higher one by mistake would leave some children unnumbered.
    EXPECT_EQ(block->StalePosition(), 1);
    // The block sits at 0 in the root, and the root is marked stale at that same position although
    // its own children have not moved.
    EXPECT_EQ(Root().StalePosition(), 0);
    block->EndUpdate();
    EXPECT_EQ(control->RenumberingCount(), before + 1);
    EXPECT_EQ(block->StalePosition(), -1);
    for (int i = 0; i < 7; ++i) EXPECT_EQ(block->Children().Item(i)->Index(), i);
}

TEST_F(ModelControlTest, AppendingRenumbersNothingButAStaleSubtreeIsRenumberedWhenAttached) {
    auto block = Make<MultipleModelNode>();
    Root().Children().Add(block);
    const auto before = control->RenumberingCount();
    for (int i = 0; i < 5; ++i) block->Children().Add(Line("l"));
    // An appended child takes the old count as its index and shifts no sibling, so nothing becomes
    // stale.
    EXPECT_EQ(control->RenumberingCount(), before);
    EXPECT_EQ(block->StalePosition(), -1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(block->Children().Item(i)->Index(), i);

    // Built apart with an insertion in the middle: its positions lag until
    // it is attached, even when it is appended.
    auto detached = Make<MultipleModelNode>();
    auto inner = Make<MultipleModelNode>();
    detached->Children().Add(inner);
    for (int i = 0; i < 3; ++i) inner->Children().Add(Line("m"));
    inner->Children().Insert(0, Line("first"));
    // The third "m" was appended at 2 and pushed to 3 by the insertion at the front, but still
    // reports 2 because no control is there to renumber it.
    EXPECT_EQ(inner->Children().Item(3)->Index(), 2);
    block->Children().Add(detached);
    // One renumbering repairs the whole attached subtree, although the stale children lie a level
    // below the node that was added.
    EXPECT_EQ(control->RenumberingCount(), before + 1);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(inner->Children().Item(i)->Index(), i);
    EXPECT_EQ(detached->StalePosition(), -1);
    EXPECT_EQ(inner->StalePosition(), -1);
}

// Insertions, removals and moves at random places, inside and outside
// brackets and at two levels, against a plain list: a position freed by a
// removal is taken again by a later insertion, and every child still ends
// at its own position once the bracket closes.
TEST_F(ModelControlTest, RandomChangesEndWithEveryChildAtItsPosition) {
    auto block = Make<MultipleModelNode>();
    Root().Children().Add(block);
    std::vector<ModelNodePtr> expected;
    std::vector<std::shared_ptr<MultipleModelNode>> inners;
    unsigned seed = 12345;
    // A fixed seed makes each run repeat the same sequence, so a failure can be reproduced.
    // Unsigned arithmetic wraps by definition, and the shift drops the low bits, which vary least
    // in such a generator. The bound must be above zero, since it is the divisor.
    auto next = [&](int bound) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % static_cast<unsigned>(bound));
    };
    // An ASSERT inside a lambda returns from the lambda only, so the loop that calls this must ask
    // HasFatalFailure to stop at the first broken round.
    auto check = [&] {
        ASSERT_EQ(block->Children().Count(), static_cast<int>(expected.size()));
        for (int i = 0; i < block->Children().Count(); ++i) {
            const ModelNodePtr& child = block->Children().Item(i);
            ASSERT_EQ(child, expected[static_cast<std::size_t>(i)]);
            ASSERT_EQ(child->Index(), i);
            ASSERT_EQ(block->Children().IndexOf(*child), i);
            ASSERT_EQ(child->Parent(), block.get());
        }
        // A block taken out lags behind until it is attached again.
        for (const auto& inner : inners) {
            if (inner->Parent() != block.get()) continue;
            for (int i = 0; i < inner->Children().Count(); ++i) ASSERT_EQ(inner->Children().Item(i)->Index(), i);
        }
        ASSERT_EQ(block->StalePosition(), -1);
    };
    for (int round = 0; round < 200; ++round) {
        const bool bracket = next(2) == 0;
        if (bracket) block->BeginUpdate();
        // Without a bracket a round makes one change, so every single change is checked on its
        // own. With one it makes 1 to 6, whose stale positions have to be merged. The step count
        // is drawn once, in the initialiser.
        for (int step = 0, steps = bracket ? 1 + next(6) : 1; step < steps; ++step) {
            const int count = static_cast<int>(expected.size());
            const int what = next(10);
            // Half the draws insert, three in ten remove, one in ten moves and one in ten inserts
            // into an inner block. An empty list always inserts, because next(0) would divide by
            // zero.
            if (what < 5 || count == 0) {
                // The bound is count + 1 so that appending at the end can be drawn too.
                const int at = next(count + 1);
                ModelNodePtr node = Line("l");
                if (next(4) == 0) {
                    auto inner = Make<MultipleModelNode>();
                    // Each line goes in at the front while the inner block is detached, so with
                    // two or more lines it arrives with stale indexes that its attachment has to
                    // repair.
                    for (int i = 0, n = next(4); i < n; ++i) inner->Children().Insert(0, Line("m"));
                    inners.push_back(inner);
                    node = inner;
                }
                block->Children().Insert(at, node);
                expected.insert(expected.begin() + at, node);
            } else if (what < 8) {
                const int at = next(count);
                // This copy keeps the node alive after both lists have dropped it, so its parent
                // and index can still be read.
                ModelNodePtr removed = expected[static_cast<std::size_t>(at)];
                block->Children().RemoveAt(at);
                expected.erase(expected.begin() + at);
                EXPECT_EQ(removed->Parent(), nullptr);
                EXPECT_EQ(removed->Index(), -1);
            } else if (what < 9) {
                const int from = next(count), to = next(count);
                block->Children().ReIndex(from, to);
                // The plain list mirrors ReIndex by erasing first and inserting second, so `to`
                // counts in the list without the moved node. Moving 1 to 3 in a, b, c, d gives a,
                // c, d, b.
                ModelNodePtr moved = expected[static_cast<std::size_t>(from)];
                expected.erase(expected.begin() + from);
                expected.insert(expected.begin() + to, moved);
            } else if (!inners.empty()) {
                auto& inner = inners[static_cast<std::size_t>(next(static_cast<int>(inners.size())))];
                // Inner blocks that were taken out stay in `inners` but are left unchanged; the
                // draw then does nothing.
                if (inner->Parent() == block.get()) inner->Children().Insert(next(inner->Children().Count() + 1), Line("n"));
            }
        }
        if (bracket) block->EndUpdate();
        check();
        if (HasFatalFailure()) return;
    }
}

TEST_F(ModelControlTest, AChildThatOutlivesItsParentKeepsItsLastPosition) {
    auto block = Make<MultipleModelNode>();
    auto kept = Line("kept");
    block->Children().Add(Line("a"));
    block->Children().Add(Line("b"));
    block->Children().Add(kept);
    block.reset();
    EXPECT_EQ(kept->Parent(), nullptr);
    // Destroying the parent clears the parent pointer but leaves the index at 2, whereas RemoveAt
    // resets it to -1.
    EXPECT_EQ(kept->Index(), 2);
}

// A line whose attachment takes a later sibling away, as a kind that
// rebuilds its block's lines may.
class RemovingLine : public TextModelNode {
public:
    std::weak_ptr<ModelNode> removed;

protected:
    void OnModelControlChanged() override {
        TextModelNode::OnModelControlChanged();
        // The hook also runs when the control is taken away, and then there is nothing to remove.
        if (!GetModelControl()) return;
        auto& siblings = Parent()->Children();
        // The weak pointer lets the test see whether the node is released without keeping it
        // alive. The last sibling must not be this line itself, or it would remove itself.
        removed = siblings.Item(siblings.Count() - 1);
        siblings.RemoveAt(siblings.Count() - 1);
    }
};

TEST_F(ModelControlTest, ANodeTakenAwayWhileTheTreeIsAttachedIsNeitherVisitedNorLost) {
    auto block = Make<MultipleModelNode>();
    auto remover = Make<RemovingLine>();
    auto later = Make<MultipleModelNode>();
    auto inside = Line("inside");
    int attachments = 0;
    auto watch = inside->ModelControlChanged().Subscribe([&](ModelNode&) { ++attachments; });
    later->Children().Add(inside);
    block->Children().Add(remover);
    // The test gives up its own reference here; otherwise the node could not expire after the
    // removal.
    block->Children().Add(std::move(later));
    Root().Children().Add(block);
    EXPECT_EQ(block->Children().Count(), 1);
    EXPECT_EQ(remover->GetModelControl(), control.get());
    // The taken node is released once the attachment is over; nothing below
    // it was attached.
    EXPECT_TRUE(remover->removed.expired());
    EXPECT_EQ(attachments, 0);
    EXPECT_EQ(inside->GetModelControl(), nullptr);
    // `inside` survives through the test's pointer, but its parent was destroyed with the removed
    // block.
    EXPECT_EQ(inside->Parent(), nullptr);
}

TEST_F(ModelControlTest, ANodeAlreadySelectedBecomesTheSelectionWhenAddedUnderAnAttachedNode) {
    auto line = Line("a");
    line->SetIsSelected(true);
    auto detached = Make<MultipleModelNode>();
    detached->Children().Add(line);
    // The flag alone selects nothing: neither the line nor its parent has a control yet.
    EXPECT_EQ(control->SelectedNode(), nullptr);
    auto block = Make<MultipleModelNode>();
    Root().Children().Add(block);
    auto other = Line("b");
    other->SetIsSelected(true);
    block->Children().Add(other);
    EXPECT_EQ(control->SelectedNode(), other.get());
    // Taking over the already selected node raises one change, from no selection to `other`.
    EXPECT_EQ(selectionChanges, 1);
}

TEST_F(ModelControlTest, RemovingTheSubtreeOfTheSelectionClearsIt) {
    FakeVariableNode variable("a", "1");
    auto block = MakeBlock(variable);
    auto section = Make<SectionModelNode>(nullptr, "module");
    section->ContentNodes().Add(block);
    Root().Children().Add(section);
    control->SetSelectedNode(&block->BodyNode());
    EXPECT_EQ(block->Background(), ModelNodeBrushes::SelectionBrush);
    EXPECT_EQ(selectionChanges, 1);
    // The section is two levels above the selected body line, so the control must recognise a
    // selection anywhere inside the removed subtree.
    Root().Children().RemoveAt(0);
    EXPECT_EQ(control->SelectedNode(), nullptr);
    EXPECT_EQ(selectionChanges, 2);
    EXPECT_FALSE(block->BodyNode().IsSelected());
    // The block is still held by the test, so its shading has to be cleared explicitly and does
    // not vanish with the node.
    EXPECT_EQ(block->Background(), std::nullopt);
}

TEST_F(ModelControlTest, ALineInsideABlockShadesItAndALineOutsideClearsIt) {
    FakeVariableNode a("a", "1"), b("b", "2");
    auto blockA = MakeBlock(a), blockB = MakeBlock(b);
    auto outside = Line("module  {");
    Root().Children().Add(outside);
    Root().Children().Add(blockA);
    Root().Children().Add(blockB);
    control->SetSelectedNode(&blockA->BodyNode());
    EXPECT_EQ(blockA->Background(), 0xFFE3F0FBu);
    EXPECT_EQ(blockB->Background(), std::nullopt);
    // The selection moves between two lines of the same block, so the shading must survive the
    // change.
    control->SetSelectedNode(&blockA->StateLine());
    EXPECT_EQ(blockA->Background(), 0xFFE3F0FBu);
    control->SetSelectedNode(outside.get());
    EXPECT_EQ(blockA->Background(), std::nullopt);
    EXPECT_TRUE(outside->IsSelected());
    EXPECT_FALSE(blockA->StateLine().IsSelected());
    control->SetSelectedNode(outside.get());
    // Three changes so far: body line, state line and outside line. Selecting the outside line
    // again is not counted.
    EXPECT_EQ(selectionChanges, 3);
    control->SetSelectedNode(nullptr);
    EXPECT_FALSE(outside->IsSelected());
    EXPECT_EQ(selectionChanges, 4);
}

TEST_F(ModelControlTest, PressingABlockSelectsItOrMarksItUntilItIsAttached) {
    FakeVariableNode a("a", "1");
    auto block = MakeBlock(a);
    EXPECT_TRUE(block->OnPressed());
    EXPECT_TRUE(block->IsSelected());
    // Without a control the press can only set the node's own flag. Adding the block then turns
    // the flag into the control's selection and shades it.
    EXPECT_EQ(control->SelectedNode(), nullptr);
    Root().Children().Add(block);
    EXPECT_EQ(control->SelectedNode(), block.get());
    EXPECT_EQ(block->Background(), ModelNodeBrushes::SelectionBrush);
}

// ---- the navigator ----

class NavigatorTest : public ModelControlTest {
protected:
    void SetUp() override {
        diagram = std::make_shared<Diagram>("Main");
        module = diagram->Add(std::make_shared<Module>("Mod"));
        x = diagram->Add(std::make_shared<LabelNode>("x"));
        y = diagram->Add(std::make_shared<LabelNode>("y"));
        plain = module->AddNode("p");
        server = std::make_unique<Names::Adapters::AdapterServer>(*diagram);
        server->Activate();
    }
    // The control belongs to the base fixture and outlives the members of this one. The navigator
    // must let go of the server before `server` and `diagram` are destroyed.
    void TearDown() override { control->Navigator().SetAdapterServer(nullptr); }

    std::shared_ptr<Diagram> diagram;
    std::shared_ptr<Module> module;
    std::shared_ptr<LabelNode> x, y;
    std::shared_ptr<Variables::Testing::TreeNode> plain;
    std::unique_ptr<Names::Adapters::AdapterServer> server;
};

TEST_F(NavigatorTest, BuildsTheTreeOfTheServerAndFindsNodesByTarget) {
    control->Navigator().SetAdapterServer(server.get());
    ASSERT_EQ(Root().Children().Count(), 1);
    ModelNode* entry = control->Navigator().EntryNode();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(Root().Children().Item(0).get(), entry);
    // The name set's order: Mod, x, y.
    EXPECT_EQ(TextsOf(*entry), (std::vector<std::string>{"module Main {", "module Mod {", "p;", "}",
                                                         "x = 1;", "y = 1;", "}"}));
    auto* block = dynamic_cast<VariableModelNode*>(control->Navigator().GetNodeByTarget(y.get()));
    ASSERT_NE(block, nullptr);
    // The lookup takes the named object, while the block shows the variable that object carries,
    // so the two are compared through `variable`.
    EXPECT_EQ(&block->GetVariableModel(), &y->variable);
    EXPECT_EQ(block->GetModelControl(), control.get());
    EXPECT_EQ(control->Navigator().GetNodeByTarget(nullptr), nullptr);
    Variables::Testing::TreeNode stray("stray");
    EXPECT_EQ(control->Navigator().GetNodeByTarget(&stray), nullptr);
    // An unknown target gives null, which can be passed straight on and means no selection.
    control->SetSelectedNode(control->Navigator().GetNodeByTarget(&stray));
    EXPECT_EQ(control->SelectedNode(), nullptr);
}

TEST_F(NavigatorTest, FollowsAdditionsRemovalsAndRenames) {
    control->Navigator().SetAdapterServer(server.get());
    ModelNode& entry = *control->Navigator().EntryNode();
    auto z = diagram->Add(std::make_shared<LabelNode>("w"));
    // The new label sorts between Mod and x, so its line follows the three lines of Mod and the
    // opening line: index 4.
    EXPECT_EQ(TextsOf(entry)[4], "w = 1;");
    module->AddNode("q");
    EXPECT_EQ(TextsOf(entry)[3], "q;");
    plain->SetName(Names::Name::FromText("pp"));
    EXPECT_EQ(TextsOf(entry)[2], "pp;");
    // A rename in a name set moves the node to its new place (the label's
    // stand-in variable keeps its own name).
    x->SetName(Names::Name::FromText("z"));
    // The renamed label now sorts after y, so its line moves to the end while its text still reads
    // x.
    EXPECT_EQ(TextsOf(entry), (std::vector<std::string>{"module Main {", "module Mod {", "pp;", "q;", "}", "w = 1;",
                                                        "y = 1;", "x = 1;", "}"}));
    for (const auto& child : entry.ContentNodes())
        EXPECT_EQ(entry.ContentNodes().IndexOf(*child), child->Index());
    ModelNode* zNode = control->Navigator().GetNodeByTarget(z.get());
    control->SetSelectedNode(zNode);
    diagram->Remove(z);
    EXPECT_EQ(control->SelectedNode(), nullptr);
    EXPECT_EQ(control->Navigator().GetNodeByTarget(z.get()), nullptr);
    // The tree had nine lines, and removing the label took exactly one away.
    EXPECT_EQ(TextsOf(entry).size(), 8u);
    // Positions stay right after the range events.
    for (const auto& child : entry.ContentNodes())
        EXPECT_EQ(entry.ContentNodes().IndexOf(*child), child->Index());
}

TEST_F(NavigatorTest, ReplacingTheServerRemovesTheRootsChildrenBeforeTheOldNodesAreReleased) {
    control->Navigator().SetAdapterServer(server.get());
    std::weak_ptr<ModelNode> oldEntry = control->Navigator().EntryNodePtr();
    std::vector<std::string> log;
    auto watch = control->DisplayChanged().Subscribe([&](ModelControl&) {
        // The empty log limits this to the first notification with an empty root. At that moment
        // the old entry must still exist undisposed, which shows that the tree is emptied before
        // its nodes are released.
        if (Root().Children().Count() == 0 && log.empty()) {
            auto node = oldEntry.lock();
            log.push_back(node && !node->IsDisposed() ? "emptied before release" : "released first");
        }
    });
    auto other = std::make_shared<Diagram>("Other");
    other->Add(std::make_shared<LabelNode>("k"));
    Names::Adapters::AdapterServer second(*other);
    second.Activate();
    control->Navigator().SetAdapterServer(&second);
    EXPECT_EQ(log, std::vector<std::string>{"emptied before release"});
    EXPECT_TRUE(oldEntry.expired());
    ASSERT_EQ(Root().Children().Count(), 1);
    EXPECT_EQ(TextsOf(Root()), (std::vector<std::string>{"module Other {", "k = 1;", "}"}));
    // `second` is local and is destroyed before TearDown runs, so the navigator has to be detached
    // from it here.
    control->Navigator().SetAdapterServer(nullptr);
    EXPECT_EQ(Root().Children().Count(), 0);
}

TEST_F(NavigatorTest, ARangeIsPlacedFromTheNodesLastMadeForItAndAReleaseMeanwhileIsHonoured) {
    // The navigator's hooks called by hand, in the orders a server could.
    class Hooks : public ModelNavigator {
    public:
        using ModelNavigator::ActivateRange;
        using ModelNavigator::Initiate;
        using ModelNavigator::InitiateRange;
        using ModelNavigator::Release;
    };
    Names::Adapters::Adapter& top = server->Root();
    const Names::Adapters::AdapterRange range = top.Subadapters().Items();
    ASSERT_EQ(range.size(), 3u);
    auto body = [&](Hooks& hooks) {
        std::vector<ModelNode*> nodes;
        for (const auto& child : hooks.NodeOf(top)->ContentNodes()) nodes.push_back(child.get());
        return nodes;
    };
    // The children go before their parent. In the second case below, the first adapter has already
    // been released, so Release must also accept an adapter that no longer has a node.
    auto releaseAll = [&](Hooks& hooks) {
        for (const auto& a : range) hooks.Release(*a);
        hooks.Release(top);
    };
    {
        Hooks hooks;
        hooks.Initiate(top);
        hooks.InitiateRange(top, range);
        // Holding the first node keeps its address from being reused, so the comparison below
        // really tells the two nodes apart.
        const ModelNodePtr first = hooks.NodeOf(*range[1]);
        hooks.InitiateRange(top, range);
        ASSERT_NE(hooks.NodeOf(*range[1]), first);
        // Initiating the range twice replaces its nodes. Activation must place the second set, in
        // range order, and none of the first.
        hooks.ActivateRange(top, range);
        EXPECT_EQ(body(hooks), (std::vector<ModelNode*>{hooks.NodeOf(*range[0]).get(), hooks.NodeOf(*range[1]).get(),
                                                        hooks.NodeOf(*range[2]).get()}));
        releaseAll(hooks);
    }
    {
        Hooks hooks;
        hooks.Initiate(top);
        hooks.InitiateRange(top, range);
        std::weak_ptr<ModelNode> released = hooks.NodeOf(*range[0]);
        hooks.Release(*range[0]);
        // Between the two calls nothing but the navigator may own the node, so releasing the
        // adapter must destroy it.
        EXPECT_TRUE(released.expired());
        hooks.ActivateRange(top, range);
        // Activation skips the released adapter and keeps the other two in order.
        EXPECT_EQ(body(hooks), (std::vector<ModelNode*>{hooks.NodeOf(*range[1]).get(), hooks.NodeOf(*range[2]).get()}));
        releaseAll(hooks);
    }
}

TEST_F(NavigatorTest, TheEntryIsPlacedOnlyOnceItsSubtreeIsBuilt) {
    int placed = -1;
    auto watch = control->DisplayChanged().Subscribe([&](ModelControl&) {
        // Only the first notification with a filled root counts. -1 means it has not come yet, so
        // a missing notification fails the test too.
        if (placed >= 0 || Root().Children().Count() == 0) return;
        placed = 0;
        // The casts give the list one element type, since labels and tree nodes are different
        // classes.
        for (Names::INamed* target : {static_cast<Names::INamed*>(x.get()), static_cast<Names::INamed*>(y.get()),
                                      static_cast<Names::INamed*>(plain.get())})
            if (ModelNode* node = control->Navigator().GetNodeByTarget(target); node && node->Parent()) ++placed;
    });
    control->Navigator().SetAdapterServer(server.get());
    // x, y and the node nested in the module must all have a parent by then. A lower number would
    // mean that the entry was shown before its subtree was complete.
    EXPECT_EQ(placed, 3);
}

}  // namespace
}  // namespace Corvanta::ModelTree::Testing
