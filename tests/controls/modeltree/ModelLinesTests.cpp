// The line kinds: their texts, the changes they follow while attached (and
// only then), the colours and state lines of a variable block, both
// languages, and the layout the view draws from.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "basis/base/CultureInfo.h"
#include "controls/modeltree/ModelControl.h"
#include "controls/modeltree/ModelLayout.h"
#include "controls/modeltree/ModelLines.h"
#include "tests/basis/data/TableTestSupport.h"
#include "tests/controls/modeltree/ModelTreeTestSupport.h"
#include "tests/support/StringTableCheck.h"

namespace Corvanta::ModelTree::Testing {
namespace {

// The fixture builds one detached block over one fake variable for each test. Members initialise
// in declaration order, so a has to stand before block, whose initialiser takes it. Nothing is in
// the tree until a test calls Attach.
class ModelLinesTest : public ::testing::Test {
protected:
    std::unique_ptr<ModelControl> control = MakeControl();
    FakeVariableNode a{"a", "b + 1"};
    std::shared_ptr<VariableModelNode> block = MakeBlock(a);
    // Adding the block to the root is what attaches it: its lines subscribe to the variable and
    // work out their texts then, not when the block is made.
    void Attach() { control->RootNode().Children().Add(block); }
    // Clearing the root takes the block out of the tree but doesn't destroy it, as the fixture's
    // own pointer still holds it. The same block can therefore be attached again.
    void Detach() { control->RootNode().Children().Clear(); }
    // The cast is unchecked. It holds because MakeBlock gives the block an equation line as its
    // body; a block with another kind of body must not be read through this helper.
    TextModelNode& Equation() { return static_cast<TextModelNode&>(block->BodyNode()); }
};

TEST_F(ModelLinesTest, AnAuxiliaryShowsItsAssignmentAndFollowsARenameAtOnce) {
    Attach();
    EXPECT_EQ(Equation().Text(), "a = b + 1;");
    a.Rename("alpha");
    EXPECT_EQ(Equation().Text(), "alpha = b + 1;");
    // An empty expression is shown as a question mark, so the line still reads as an assignment.
    a.SetExpression("");
    EXPECT_EQ(Equation().Text(), "alpha = ?;");
}

TEST_F(ModelLinesTest, OnlyAttachedLinesListenToTheModelAndADetachedLineKeepsItsText) {
    EXPECT_EQ(a.AttachedListeners(), 0u);
    // Even the first text waits for attaching: a line that was never in the tree is empty although
    // its variable already has a name and an expression.
    EXPECT_EQ(Equation().Text(), "");
    Attach();
    // Expression and table of the equation line and of the attribute line,
    // the rename, the description, the variable's two and the projection's four.
    EXPECT_EQ(a.AttachedListeners(), 11u);
    Detach();
    EXPECT_EQ(a.AttachedListeners(), 0u);
    // The consistency subscription survives the detaching, which is why AttachedListeners leaves
    // it out and it is checked by itself here.
    EXPECT_EQ(a.issueChanged.HandlerCount(), 1u);
    // Nobody hears this change, so the old text stays. The second Attach must read the source
    // afresh rather than wait for another event, or the line would go on showing b + 1.
    a.SetExpression("c");
    EXPECT_EQ(Equation().Text(), "a = b + 1;");
    Attach();
    EXPECT_EQ(Equation().Text(), "a = c;");
}

TEST_F(ModelLinesTest, ASectionWithoutATargetShowsTwoBlanksBeforeTheBrace) {
    // With a null target there is nothing to print between the keyword and the brace, yet the
    // blanks on both sides of that place remain.
    auto section = Make<SectionModelNode>(nullptr, "module");
    control->RootNode().Children().Add(section);
    EXPECT_EQ(TextsOf(*section), (std::vector<std::string>{"module  {", "}"}));
    section->SetKeyword("reservoir");
    EXPECT_EQ(static_cast<TextModelNode&>(*section->Head()).Text(), "reservoir  {");
    EXPECT_EQ(section->Keyword(), "reservoir");
    // Children put into a section land between its head and its tail.
    section->ContentNodes().Add(block);
    // The block brings its comment, attribute, consistency and state lines along too. They are
    // empty here and TextsOf leaves empty lines out, so just the equation shows up between head
    // and tail.
    EXPECT_EQ(TextsOf(*section), (std::vector<std::string>{"reservoir  {", "a = b + 1;", "}"}));
    // The parent is the section's inner body, not the section itself; code that climbs from a
    // block to its section has one more level to pass.
    EXPECT_EQ(block->Parent(), section->Body().get());
}

TEST_F(ModelLinesTest, CommentAndAttributeLinesComeAndGo) {
    Attach();
    // These lines are there from the start and belong to the block. Coming and going means that
    // their text turns from empty to filled and back, not that nodes are added or removed.
    EXPECT_EQ(block->CommentLine().Text(), "");
    EXPECT_EQ(block->AttributeLine().Text(), "");
    a.SetDescription("the level");
    EXPECT_EQ(block->CommentLine().Text(), "/* the level */");
    Data::TableDescriptor bounded;
    // Of the four numbers, 10 ends up in the first printed range and 1 in the second, which gives
    // [0, 10]x[0, 1].
    bounded.Bounds = {0, 0, 10, 1};
    a.SetTable(Data::Testing::MakeTable({}, bounded));
    EXPECT_EQ(block->AttributeLine().Text(), "[<graph (range=[0, 10]x[0, 1])>]");
    a.SetTable(nullptr);
    EXPECT_EQ(block->AttributeLine().Text(), "");
    a.SetDescription("");
    EXPECT_EQ(block->CommentLine().Text(), "");
}

TEST_F(ModelLinesTest, TheStateLineTellsAnUndefinedThenAnUnresolvedVariable) {
    // Both flags are down at once to fix the precedence: the undefined message wins, and the
    // unresolved one appears after the variable has become defined. No event is needed yet, since
    // Attach reads the flags itself.
    a.projection->defined = false;
    a.projection->resolved = false;
    Attach();
    EXPECT_EQ(block->StateLine().Text(), "   ^^^ the variable is not defined");
    // The flag is a plain field and tells nobody of its change. The matching event has to be
    // raised after the assignment, because the block reads the flag back while it handles the
    // event.
    a.projection->defined = true;
    a.projection->definedChanged.Raise();
    EXPECT_EQ(block->StateLine().Text(), "   ^^^ the variable cannot be resolved");
    a.projection->resolved = true;
    a.projection->resolvedChanged.Raise();
    EXPECT_EQ(block->StateLine().Text(), "");
}

TEST_F(ModelLinesTest, ColoursFollowTheProjection) {
    struct Case {
        bool projected, included;
        Argb comment, attribute, body;
    };
    // The last row settles which flag counts more: a variable that is included but not projected
    // is light gray, so the missing projection is looked at before the inclusion.
    const Case cases[] = {
        {true, true, Colours::Green, Colours::Blue, Colours::Black},
        {true, false, Colours::Gray, Colours::Gray, Colours::Gray},
        {false, true, Colours::LightGray, Colours::LightGray, Colours::LightGray},
    };
    a.SetIssue("x is used but not linked");
    // An undefined variable gives the state line something to say. Without it the text would be
    // empty in each row and the check on the projected flag at the end of the loop would fail.
    a.projection->defined = false;
    Attach();
    // One attached block runs through all rows, so each row also shows that the colours of the row
    // before are replaced.
    for (const Case& c : cases) {
        a.projection->projected = c.projected;
        a.projection->included = c.included;
        a.projection->enabled.Raise();
        a.projection->includedChanged.Raise();
        EXPECT_EQ(block->CommentLine().Foreground(), c.comment);
        EXPECT_EQ(block->AttributeLine().Foreground(), c.attribute);
        EXPECT_EQ(Equation().Foreground(), c.body);
        // The two warning lines keep their own colours whatever the projection says; graying them
        // with the rest would break these checks.
        EXPECT_EQ(block->ConsistencyLine().Foreground(), Colours::Orange);
        EXPECT_EQ(block->StateLine().Foreground(), Colours::Red);
        // Absent from the projected sub-model: no state line.
        EXPECT_EQ(block->StateLine().Text().empty(), !c.projected);
    }
}

TEST_F(ModelLinesTest, ALineAddedToAColouredBodyTakesItsColour) {
    auto body = Make<MultipleModelNode>();
    // The body is a container that is still empty when the block is attached and coloured. The
    // colour therefore has to be remembered and handed to lines that arrive later.
    auto outer = Make<VariableModelNode>(a, body);
    a.projection->included = false;
    control->RootNode().Children().Add(outer);
    auto late = Make<TextModelNode>();
    body->Children().Add(late);
    EXPECT_EQ(late->Foreground(), Colours::Gray);
}

TEST_F(ModelLinesTest, AConsistencyIssueShowsBehindFiveBlanksAndCarets) {
    // The block isn't attached here, and still the text changes: the issue is followed for the
    // block's whole life.
    a.SetIssue("x is not linked");
    EXPECT_EQ(block->ConsistencyLine().Text(), "     ^^^ x is not linked");
    a.SetIssue("");
    EXPECT_EQ(block->ConsistencyLine().Text(), "");
}

TEST_F(ModelLinesTest, ANewVariableMovesTheBlockToItsProjector) {
    Attach();
    // This second pointer keeps the old projection alive after the swap, so that its listeners can
    // be counted.
    auto old = a.projection;
    auto next = std::make_shared<FakeProjection>();
    next->projected = false;
    // The fake raises its changing event before the swap and its changed event after it. The block
    // has to drop the four old subscriptions and take four new ones, then recolour from the new
    // flags.
    a.SetProjection(next);
    EXPECT_EQ(old->Listeners(), 0u);
    EXPECT_EQ(next->Listeners(), 4u);
    EXPECT_EQ(Equation().Foreground(), Colours::LightGray);
    EXPECT_EQ(block->GetName(), Names::Name::FromText("a"));
    a.SetProjection(nullptr);
    EXPECT_EQ(next->Listeners(), 0u);
    // Having no projection at all is not the same as a projection without a variable: the first
    // gives the plain black, the second light gray.
    EXPECT_EQ(Equation().Foreground(), Colours::Black);
    EXPECT_EQ(block->GetName(), Names::Name());
}

TEST_F(ModelLinesTest, ABlockKeepsASourceMadeForIt) {
    auto source = std::make_shared<FakeVariableNode>("s", "2");
    std::weak_ptr<FakeVariableNode> weak = source;
    // The block gets the shared pointer and becomes an owner of the source, while the equation
    // line gets a mere reference. The line thus relies on the block to keep the source alive.
    auto held = Make<VariableModelNode>(source, Make<AssignmentModelNode>(*source));
    source.reset();
    control->RootNode().Children().Add(held);
    EXPECT_EQ(static_cast<TextModelNode&>(held->BodyNode()).Text(), "s = 2;");
    // The tree and held both own the block, so both must let go before the source can expire.
    control->RootNode().Children().Clear();
    held.reset();
    EXPECT_TRUE(weak.expired());
}

TEST_F(ModelLinesTest, ALineOfABlockOutlivesItsBlockAndTheBlockItsWeakPointers) {
    // The block and its own lines share one piece of memory: each must stay
    // whole while anything holds it, whichever goes first.
    auto source = std::make_shared<FakeVariableNode>("s", "2");
    auto held = Make<VariableModelNode>(source, Make<AssignmentModelNode>(*source));
    // The comment line is a member of the block's family, yet it can be owned by itself. This
    // pointer keeps the line whole without keeping the block alive, as the expired weak pointer
    // shows below.
    std::shared_ptr<TextModelNode> comment = std::static_pointer_cast<TextModelNode>(held->CommentLine().shared_from_this());
    std::weak_ptr<VariableModelNode> weak = held;
    source->SetDescription("kept");
    control->RootNode().Children().Add(held);
    control->RootNode().Children().Clear();
    held.reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(comment->Text(), "/* kept */");
    comment->SetText("alone");
    EXPECT_EQ(comment->Text(), "alone");
    comment.reset();

    // A weak pointer to the block outlives the block and its lines.
    held = Make<VariableModelNode>(source, Make<AssignmentModelNode>(*source));
    weak = held;
    held.reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(weak.lock(), nullptr);
    weak.reset();
}

TEST_F(ModelLinesTest, ABlocksOwnLinesSitBesideIt) {
    // What the room of a block is worked out from must hold: all four
    // lines in the block's piece of memory, none on the heap.
    const auto* start = reinterpret_cast<const unsigned char*>(block.get());
    for (const ModelNode* line : {static_cast<const ModelNode*>(&block->CommentLine()),
                                  static_cast<const ModelNode*>(&block->AttributeLine()),
                                  static_cast<const ModelNode*>(&block->ConsistencyLine()),
                                  static_cast<const ModelNode*>(&block->StateLine())}) {
        const auto* at = reinterpret_cast<const unsigned char*>(line);
        // Strictly greater, because the block itself stands at the start of the memory. The upper
        // check compares where a line begins with the end of the room.
        EXPECT_GT(at, start);
        EXPECT_LT(at, start + VariableModelNode::ArenaBytes);
    }
}

TEST(NodeArenaTest, WhatDoesNotFitGoesToTheHeapAndEverythingIsGivenBack) {
    // Sizes from none to more than the room: the arena, the heap, or both.
    for (std::size_t room : {std::size_t{0}, ArenaRoom<TextModelNode>, 3 * ArenaRoom<TextModelNode>}) {
        std::vector<std::shared_ptr<TextModelNode>> lines;
        {
            // The hold ends with the inner scope while the lines live on, so memory taken from the
            // arena must stay until its last line is gone.
            const NodeArena::Hold arena(room);
            for (int i = 0; i < 3; ++i) {
                lines.push_back(MakeIn<TextModelNode>(arena.get()));
                lines.back()->SetText("line " + std::to_string(i));
            }
        }
        // Given back out of order, the arena's own last.
        lines.erase(lines.begin() + 1);
        EXPECT_EQ(lines[0]->Text(), "line 0");
        EXPECT_EQ(lines[1]->Text(), "line 2");
        lines.clear();
    }
}

TEST_F(ModelLinesTest, TheStateLinesSpeakRussian) {
    EXPECT_TRUE(TestSupport::IsComplete(VariableModelNodeTexts::Texts(),
                                        {"variableUndefinedText", "variableUnresolvedText"}));
    // The culture is shared beyond this test and is put back at the end. The checks between are
    // EXPECT, which go on after a failure; an ASSERT could return early and leave Russian set for
    // later tests.
    const auto saved = Base::CultureInfo::CurrentUICulture();
    Base::CultureInfo::SetCurrentUICulture(Base::CultureInfo::GetCultureInfo("ru-RU"));
    a.projection->defined = false;
    Attach();
    EXPECT_EQ(block->StateLine().Text(), "   ^^^ переменная не определена");
    a.projection->defined = true;
    a.projection->resolved = false;
    // Raising the defined event alone is enough for the unresolved text, so its handler works out
    // the whole state line and not just the undefined part.
    a.projection->definedChanged.Raise();
    EXPECT_EQ(block->StateLine().Text(), "   ^^^ переменная не может быть разрешена");
    Base::CultureInfo::SetCurrentUICulture(saved);
}

// ---- layout ----

TEST_F(ModelLinesTest, TheLayoutIndentsPadsAndSkipsEmptyLines) {
    auto section = Make<SectionModelNode>(nullptr, "module");
    section->ContentNodes().Add(block);
    control->RootNode().Children().Add(section);
    a.SetIssue("bad");
    // The measure is made up to keep the numbers independent of fonts: 6 units for each byte and a
    // height of 10.
    ModelLayout layout([](const std::string& text) { return TextSize{static_cast<int>(text.size()) * 6, 10}; });
    layout.Build(control->RootNode());
    const auto& lines = layout.Lines();
    ASSERT_EQ(lines.size(), 4u);  // head, equation, issue, tail
    const int h = 18;
    // Root Tab 24; the section's body 24 more; the block's padding 3 and Tab 24.
    EXPECT_EQ(lines[0].X, 24);
    EXPECT_EQ(lines[0].Y, 0);
    EXPECT_EQ(lines[1].X, 24 + 24 + 3 + 24);
    // The head takes 18 and the block's upper padding 3, so the equation starts at 21.
    EXPECT_EQ(lines[1].Y, h + 3);
    // The equation has ten characters: 60 units of text and 8 more, 68 in all.
    EXPECT_EQ(lines[1].Width, 8 + 6 * 10);
    EXPECT_EQ(lines[2].Y, 2 * h + 3);
    // Head 18, padding 3, two lines of 18 and padding 3 again put the tail at 60. The block's
    // empty lines take no height.
    EXPECT_EQ(lines[3].Y, 3 * h + 6);
    EXPECT_EQ(layout.ContentHeight(), 4 * h + 6);
    EXPECT_TRUE(layout.Blocks().empty());

    // Hits: a line, the padding of the block, nothing below.
    EXPECT_EQ(layout.HitTest(100, h + 4), &Equation());
    // The point (60, 19) lies between the block's top at 18 and its first line at 21, so the block
    // itself is hit.
    EXPECT_EQ(layout.HitTest(60, h + 1), block.get());
    EXPECT_EQ(layout.HitTest(0, 1000), nullptr);
    // The layout is a snapshot: a new selection shows after the next Build. Selecting a line
    // highlights the block around it, not the line alone.
    control->SetSelectedNode(&Equation());
    layout.Build(control->RootNode());
    ASSERT_EQ(layout.Blocks().size(), 1u);
    EXPECT_EQ(layout.Blocks()[0].Node, block.get());
    EXPECT_EQ(layout.Blocks()[0].Y, h);
    EXPECT_EQ(layout.Blocks()[0].Height, 2 * h + 6);
    EXPECT_EQ(layout.Blocks()[0].Background, ModelNodeBrushes::SelectionBrush);

    auto [first, last] = layout.VisibleLines(h + 5, 2 * h + 4);
    EXPECT_EQ(first, 1u);
    EXPECT_EQ(last, 3u);
}

}  // namespace
}  // namespace Corvanta::ModelTree::Testing
