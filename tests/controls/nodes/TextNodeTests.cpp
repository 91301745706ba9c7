/*
 * Checks nodes that carry text: how they size and draw it, edit it in a box, use it as a name, and
 * follow a named variable from a reference. The main fixture puts a modelling graph with a
 * solution and a real history into an editor, so a label change runs through measuring, the name
 * set and the log at once. The reference fixture builds on it with a variable, its name label and
 * a reflection that refers to it. Steps are checked by the resulting geometry, by the texts of the
 * history entries and by undoing and redoing them.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "basis/base/Errors.h"
#include "basis/base/InvalidCastException.h"
#include "basis/xml/XmlReader.h"
#include "basis/xml/XmlWriter.h"
#include "diagrams/diagram/DiagramEditorModel.h"
#include "diagrams/operation/OperationModel.h"
#include "support/StringTableCheck.h"
#include "TextNodeTestSupport.h"

namespace Corvanta::Diagrams::Nodes {
namespace {

using namespace Testing;
using Names::Name;
using Names::NamePath;

// A modelling graph in a solution over a real history, shown by an editor
// whose panel offers a recording box host.
struct TextNodeTest : ::testing::Test {
    // The graph gets its register, context and solution, and the panel its box host, before the
    // graph is shown. Nodes added later therefore find logging, names and label boxes ready.
    TextNodeTest() {
        graph->SetOperationActionRegister(setup.Register);
        graph->SetActiveContext(setup.Context);
        graph->SetSolutionOrNull(std::make_shared<NoSolution>());
        editor.Panel()->SetViewportSize(400, 300);
        editor.Panel()->SetLabelBoxHost(&host);
        editor.Diagram().SetGraph(graph);
    }
    // The body of a destructor runs before the members are destroyed, so the diagram lets go of
    // the graph while editor, graph and history all still exist.
    ~TextNodeTest() override { editor.Diagram().SetGraph(nullptr); }

    template <class N, class K>
    std::shared_ptr<N> Add(const K& kind, Geometric::Rect r) {
        // The rectangle is set before the node enters the graph, so the node is already in place
        // when it is added.
        auto n = Make<N>(kind);
        n->SetRectangle(r.X, r.Y, r.Width, r.Height);
        graph->Nodes().AddRange({n});
        return n;
    }
    // A prototype placed by the user, as the toolbox places one.
    template <class N, class K>
    std::shared_ptr<N> Place(const K& kind, Geometric::Rect r) {
        // The node first joins the prototypes and becomes a real node when the flag is cleared.
        // Tests that expect a label or a reference node to appear by itself use this way in; those
        // that supply one by hand use Add.
        auto n = Make<N>(kind);
        n->SetRectangle(r.X, r.Y, r.Width, r.Height);
        graph->Prototypes().AddRange({n});
        n->SetIsPrototype(false);
        return n;
    }
    // The texts of the history's entries from the given one on.
    std::vector<std::string> Entries(std::size_t from = 0) const {
        // Passing the earlier length of the history yields just the entries made since then. A
        // start at or past the end gives an empty list.
        std::vector<std::string> out;
        for (std::size_t i = from; i < history.Actions().size(); ++i)
            out.push_back(history.Actions()[i]->ToString());
        return out;
    }
    static bool Has(const std::vector<std::string>& v, const std::string& s) {
        return std::find(v.begin(), v.end(), s) != v.end();
    }

    RecordingBoxHost host;  // outlives the nodes whose boxes it records
    MeasurerScope measure;
    // Members are constructed in the order they are declared, so the history has to precede the
    // setup created over it, and the buffer the editor that refers to it.
    Actions::ActionLogger history;
    Operations::OperationSetup setup = Operations::OperationSetup::Create(history);
    std::shared_ptr<TestModelGraph> graph = std::make_shared<TestModelGraph>("g");
    std::unique_ptr<Controls::DiagramBuffer> buffer = Controls::DiagramBuffer::Create();
    Controls::DiagramEditorModel editor{*buffer};
};

// ---- calibration ----

TEST_F(TextNodeTest, CalibrationFitsTheLabelAndTheNodeToTheText) {
    measure.measurer->sizes = {{"short", {60, 20}}, {"a long text", {260, 20}}};
    auto n = Add<TestLabelNode>(LabelKind(), {100, 100, 200, 40});
    // The label starts at 100 by 20, a size that fits neither text, so both steps below show that
    // the stored size is replaced.
    n->LabelLayer().SetSize({100, 20});

    // A node larger than both keeps its extent and stores the new size.
    n->LabelLayer().SetText("short");
    EXPECT_EQ(n->Rectangle(), (Geometric::Rect{100, 100, 200, 40}));
    EXPECT_EQ(n->LabelLayer().Size(), (Utils::SizeD{60, 20}));

    // A wider text widens it about its centre (no owner).
    n->LabelLayer().SetText("a long text");
    // The centre lies at x = 100 + 200 / 2 = 200, and a width of 260 then starts at 200 - 130 =
    // 70. The text is 20 high and fits into the height of 40, which stays as it was.
    EXPECT_EQ(n->Rectangle(), (Geometric::Rect{70, 100, 260, 40}));
    EXPECT_EQ(n->LabelLayer().Size(), (Utils::SizeD{260, 20}));

    // An empty text changes nothing.
    n->LabelLayer().SetText("");
    EXPECT_EQ(n->Rectangle(), (Geometric::Rect{70, 100, 260, 40}));
    EXPECT_EQ(n->LabelLayer().Size(), (Utils::SizeD{260, 20}));
}

TEST_F(TextNodeTest, ALabelRightOfItsOwnerGrowsAwayFromIt) {
    measure.measurer->sizes = {{"a long text", {260, 20}}};
    auto owner = Add<TestBindingNode>(BindingKind(), {0, 100, 50, 40});
    auto n = Make<TestNamedNode>(NamedKind());
    n->SetRectangle(100, 100, 200, 40);
    owner->AddTarget(TestNameRelation(), *n);
    // The owner ends at x = 50 and the label starts at 100 on the same height, so it counts as
    // lying to the right. The check below has a meaning just under this condition.
    ASSERT_EQ(n->GetOrientation(), RectangleNodeOrientation::Right);
    n->LabelLayer().SetText("a long text");
    // The left edge stays at 100 and all 60 extra units go to the right. Without an owner the same
    // growth moves the left edge to 70.
    EXPECT_EQ(n->Rectangle(), (Geometric::Rect{100, 100, 260, 40}));
}

TEST_F(TextNodeTest, ThePreferredSizeIsRoundedUpToTheGrid) {
    measure.measurer->sizes = {{"x", {61.2, 18.4}}, {"y", {55, 20}}};
    auto n = Make<TestLabelNode>(LabelKind());
    // Sizes go up to the next multiple of 5: 61.2 becomes 65 and 18.4 becomes 20. A size already
    // on the grid, such as 55 by 20, is left alone.
    EXPECT_EQ(n->GetPreferredSize("x"), (Geometric::Size{65, 20}));
    EXPECT_EQ(n->GetPreferredSize("y"), (Geometric::Size{55, 20}));
    // A border of 3 adds (3 + 1) / 2 = 2 on every side.
    n->ShapeLayer().SetIsBordered(true);
    n->ShapeLayer().SetBorderWeight(3);
    EXPECT_EQ(n->MeasureOffset(), 2);
    // The offset is added on both sides before rounding: 55 + 4 = 59 becomes 60, and 20 + 4 = 24
    // becomes 25.
    EXPECT_EQ(n->GetPreferredSize("y"), (Geometric::Size{60, 25}));
    // A value outside the enumeration is refused with an exception rather than mapped to some
    // default alignment.
    EXPECT_THROW(LabelNode::GetHorizontalAlignment(static_cast<Layers::LabelAlignment>(9)),
                 Base::ArgumentException);
}

TEST_F(TextNodeTest, TheTextIsDrawnByTheAlignmentInsideTheNode) {
    auto n = Add<TestLabelNode>(LabelKind(), {100, 100, 200, 40});
    n->LabelLayer().SetText("abc");  // 30 x 20, so 30 x 20 on the grid
    n->LabelLayer().SetAlignment(Layers::LabelAlignment::BottomRight);
    auto canvas = Controls::Canvas::Create();
    auto shown = n->DiagramComponent().Render().Show(*canvas);
    // A fatal check, because the next line takes the first element and would have nothing to read
    // on an empty canvas.
    ASSERT_EQ(canvas->Count(), 1u);
    const auto& text = dynamic_cast<const Controls::TextShape&>(*canvas->At(0));
    EXPECT_EQ(text.Text(), "abc");
    // The node ends at x = 300 and y = 140. A text of 30 by 20 in its bottom right corner
    // therefore starts at 270, 120.
    EXPECT_EQ(text.Left(), 270);
    EXPECT_EQ(text.Top(), 120);
    EXPECT_EQ(text.Alignment(), Controls::TextAlignment::Right);
}

TEST(TextNodeTextsTest, TheOperationTextsHaveBothLanguages) {
    EXPECT_TRUE(TestSupport::IsComplete(LabelNode::Texts(), {"adjustingLabelSize", "adjustingRectangle"}));
    EXPECT_TRUE(TestSupport::IsComplete(
        ReferenceNode::Texts(), {"binding", "unbinding", "assigning", "nickname", "updating", "creating",
                                 "recreating", "reactivating", "inactivating", "nothing"}));
}

// ---- the label box ----

TEST(TrimTest, UnicodeWhiteSpaceGoesFromBothEnds) {
    // The white space at the end includes characters of more than one byte, so trimming has to
    // work on whole characters.
    EXPECT_EQ(TrimWhiteSpace(" \t Tank\xC2\xA0 \xE2\x80\x83"), "Tank");
    // Blanks between words belong to the text and stay.
    EXPECT_EQ(TrimWhiteSpace("\xC2\xA0 a b \n"), "a b");
    EXPECT_EQ(TrimWhiteSpace(" \xC2\xA0 "), "");
    // A multi-byte character that is not white space has to come through with all its bytes.
    EXPECT_EQ(TrimWhiteSpace("\xE4\xB8\xAD"), "\xE4\xB8\xAD");
}

TEST_F(TextNodeTest, TheBoxAppliesTheTrimmedTextDiscardsOnEscapeAndIgnoresBlanks) {
    auto n = Add<TestTextNode>(TextKind(), {100, 100, 60, 20});
    Controls::DiagramCommander& commander = editor.Commander();
    // The rows run on the same node, so each expected label builds on the row before. The
    // discarded and the blank input both leave "Tank", and the last row shows that the node can
    // still be edited after them.
    const struct {
        const char* typed;
        bool apply;
        const char* label;
    } cases[] = {
        {"  Tank\xC2\xA0", true, "Tank"},
        {"Other", false, "Tank"},
        {" \xC2\xA0 ", true, "Tank"},
        {"Pump", true, "Pump"},  // losing the focus applies likewise
    };
    for (const auto& c : cases) {
        // The point 110, 110 lies inside the node, which covers 100 to 160 by 100 to 120.
        Pointer p(110, 110, Controls::MouseButtons::Left);
        n->DiagramComponent().DoubleClick(p.args);
        EXPECT_TRUE(p.event.Handled);
        ASSERT_NE(host.open, nullptr) << c.typed;
        EXPECT_TRUE(n->LabelEditing());
        // The editor's commands are blocked for as long as the box is open, so that a key meant
        // for the text does not edit the diagram.
        EXPECT_TRUE(commander.BlocksEdit());
        host.Type(c.typed);
        if (c.apply)
            host.Apply();
        else
            host.Cancel();
        // Applying and cancelling both have to destroy the box, and its destructor is what clears
        // this pointer.
        EXPECT_EQ(host.open, nullptr) << c.typed;
        EXPECT_FALSE(n->LabelEditing());
        EXPECT_FALSE(commander.BlocksEdit()) << c.typed;
        EXPECT_EQ(n->LabelLayer().Text(), c.label) << c.typed;
    }
}

TEST_F(TextNodeTest, WhileTheBoxIsOpenTheNodeDrawsNoTextAndNoHandles) {
    auto n = Add<TestTextNode>(TextKind(), {100, 100, 60, 20});
    n->SetIsSelected(true);
    auto& component = dynamic_cast<LabelNode::SubDiagramComponent&>(n->DiagramComponent());
    // Each call draws on a fresh canvas, contents first and then the selection, so the count does
    // not include elements from an earlier call.
    auto drawn = [&] {
        auto canvas = Controls::Canvas::Create();
        auto a = component.Render().Show(*canvas);
        auto b = component.RenderSelection().Show(*canvas);
        return Painted(*canvas).size();
    };
    EXPECT_EQ(drawn(), 9u);  // the text and eight handles
    n->CreateLabelBox();
    EXPECT_EQ(host.request.Text, "Label");
    EXPECT_EQ(host.request.FontFamily, "Arial");
    EXPECT_EQ(host.request.FontPixelSize, 13);
    EXPECT_EQ(drawn(), 0u);
    EXPECT_FALSE(component.IsLeftResizable());

    // A second double-click refreshes the open box from the label.
    host.Type("Changed");
    // "Changed" has 7 characters and measures 70, wider than the node. The box grows about the
    // node's centre at 130 and so starts at 130 - 35 = 95.
    EXPECT_EQ(host.open->bounds, (Geometric::Rect{95, 100, 70, 20}));
    n->CreateLabelBox();
    EXPECT_EQ(host.opened, 1);
    // The typed text was not applied, so the refresh puts back the text the label still has.
    EXPECT_EQ(host.open->text, "Label");
    EXPECT_EQ(host.open->focused, 2);

    // A node that goes with its box open resumes the commands.
    n->SetIsSelected(false);
    graph->Nodes().RemoveRange({n});
    // Undo could bring the node back, so the history has to let go of it too. With the records
    // cleared and the last pointer here reset, the node is destroyed and takes its box with it.
    history.Clear();
    n.reset();
    EXPECT_EQ(host.open, nullptr);
    EXPECT_FALSE(editor.Commander().BlocksEdit());
}

// A new variable's box opens with its kind's text before the name is made
// unique; the box must show the text the label ends up with.
TEST_F(TextNodeTest, TheOpenBoxFollowsTheLabelsText) {
    auto n = Add<TestTextNode>(TextKind(), {100, 100, 60, 20});
    n->CreateLabelBox();
    ASSERT_NE(host.open, nullptr);
    EXPECT_EQ(host.open->text, "Label");
    n->LabelLayer().SetText("Label 2");
    ASSERT_NE(host.open, nullptr);
    EXPECT_EQ(host.open->text, "Label 2");
    // Nothing was typed, so Apply sends back what the box shows. A box that had kept its first
    // text would turn the label back into "Label" here.
    host.Apply();
    EXPECT_EQ(n->LabelLayer().Text(), "Label 2");
    // With the box closed, a text change opens nothing.
    n->LabelLayer().SetText("Label 3");
    EXPECT_EQ(host.open, nullptr);
    EXPECT_EQ(host.opened, 1);
}

TEST_F(TextNodeTest, WithoutAPanelNoBoxOpens) {
    auto n = Make<TestTextNode>(TextKind());
    // The node is in no graph and so has no panel to ask for a box. The call has to end quietly
    // without entering the editing state.
    n->CreateLabelBox();
    EXPECT_EQ(host.opened, 0);
    EXPECT_FALSE(n->LabelEditing());
}

// ---- names ----

TEST_F(TextNodeTest, ANamedNodeRenamesThroughItsLabelAndRefusesEmptyBases) {
    auto n = Add<TestNamedNode>(NamedKind(), {100, 100, 50, 20});
    ASSERT_TRUE(n->IsNameActive());
    // The node had no active name before it entered the graph, so the old name in the first event
    // is empty.
    EXPECT_EQ(n->renames, (std::vector<std::string>{">Label"}));
    EXPECT_EQ(n->GetName(), Name::FromText("Label"));
    // The set returns the name interface of the node, so the node is cast to the same base before
    // the addresses are compared.
    EXPECT_EQ(graph->names.Find(Name::FromText("Label")).get(), static_cast<Names::INamed*>(n.get()));

    n->LabelLayer().SetText("Tank 2");
    EXPECT_EQ(n->GetName().Text(), "Tank 2");
    EXPECT_EQ(n->renames.back(), "Label>Tank 2");
    EXPECT_NE(graph->names.Find(Name::FromText("Tank 2")), nullptr);

    // No letters at all: the encoded base is empty.
    for (const char* refused : {"12", "3"}) {
        // A refused text is replaced by the last valid one, so the label and the name cannot drift
        // apart.
        n->LabelLayer().SetText(refused);
        EXPECT_EQ(n->LabelLayer().Text(), "Tank 2") << refused;
    }
    n->SetName(Name::FromText("Pump"));
    EXPECT_EQ(n->LabelLayer().Text(), "Pump");

    // The graph's names refuse a name another node holds.
    auto other = Make<TestNamedNode>(NamedKind());
    // The second node gets a name of its own before it enters, so the only clash in this test is
    // the one made on purpose below.
    other->LabelLayer().SetText("Basin");
    graph->Nodes().AddRange({other});
    other->LabelLayer().SetText("Pump");
    // The clash raises no exception towards the caller. Label and name both return to "Basin".
    EXPECT_EQ(other->LabelLayer().Text(), "Basin");
    EXPECT_EQ(other->GetName().Text(), "Basin");

    // Outside a graph there is no name space to check against, so the name is inactive. Setting it
    // throws and must leave the label text as it was.
    auto loose = Make<TestNamedNode>(NamedKind());
    EXPECT_FALSE(loose->IsNameActive());
    EXPECT_EQ(loose->NameOrNull(), nullptr);
    EXPECT_THROW(loose->SetName(Name::FromText("X")), Base::InvalidOperationException);
    EXPECT_EQ(loose->LabelLayer().Text(), "Label");
}

TEST(NamedNodeKindTest, TheLabelMustBeTheSecondLayer) {
    static const KindOf<TestNamedNode> oneLayer("Corvanta.Test.OneLayer",
                                                {&Layers::ShapeLayerBuilder::Instance()});
    // The kind has a shape layer alone, so index 1, where the label is looked up, does not exist.
    // The mistake shows as soon as a node is made and not at its first use.
    EXPECT_THROW(oneLayer.Create(), Base::IndexOutOfRangeException);
}

// ---- binding ----

TEST_F(TextNodeTest, ANewVariableGetsItsLabelUnderItWithTheBoxOpen) {
    auto v = Place<TestBindingNode>(BindingKind(), {100, 100, 40, 30});
    NamedNode* label = v->GetNamedNode();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetBindingNode(), v.get());
    // The variable's centre is at x = 100 + 40 / 2 = 120, and a label of width 50 centred there
    // starts at 95. Its top is 6 below the variable's lower edge: 100 + 30 + 6 = 136.
    EXPECT_EQ(label->Width(), 50);
    EXPECT_EQ(label->Left(), 95);
    EXPECT_EQ(label->Top(), 136);
    EXPECT_FALSE(label->IsPrototype());
    EXPECT_TRUE(label->IsNameActive());
    // The label of a newly placed variable goes straight into editing, and this box is the one
    // that the next two calls type into and close.
    EXPECT_TRUE(label->LabelEditing());
    host.Type("Tank");
    host.Apply();
    EXPECT_EQ(label->GetName().Text(), "Tank");

    // Selecting the variable selects the label, not the other way round.
    label->SetIsSelected(true);
    EXPECT_FALSE(v->IsSelected());
    label->SetIsSelected(false);
    v->SetIsSelected(true);
    EXPECT_TRUE(label->IsSelected());
    v->SetIsSelected(false);
    // Deselecting the variable does not reach the label either, so the label has to be deselected
    // on its own.
    EXPECT_TRUE(label->IsSelected());
}

// A selected label shows its handles and answers to them by its resizable
// flags alone, whether its variable is selected with it or not; only while
// its text is edited has it none.
TEST_F(TextNodeTest, ASelectedLabelShowsItsHandlesAloneAndWithItsVariable) {
    auto v = Place<TestBindingNode>(BindingKind(), {100, 100, 40, 30});
    NamedNode* label = v->GetNamedNode();
    ASSERT_NE(label, nullptr);
    auto& component = dynamic_cast<FrameNode::SubDiagramComponent&>(label->DiagramComponent());
    // Handles are recognised as rectangles 6 wide. The kind is compared first, which is what makes
    // the static cast in the same condition valid.
    const auto handles = [&] {
        std::size_t n = 0;
        for (const PaintedElement& p : Painted(editor.Content().BasicContent()))
            if (p.element->Kind() == Controls::ElementKind::Rectangle &&
                static_cast<const Controls::BoxShape*>(p.element)->Width() == 6)
                ++n;
        return n;
    };
    // Moves the pointer to the middle of the left edge and reads the state. It then moves to the
    // centre of the label, so that a hover left over from one call cannot satisfy the next.
    const auto hoverWest = [&] {
        Pointer p(label->Left(), label->Top() + 0.5 * label->Height());
        component.MouseMove(p.args);
        const ResizingState s = component.State();
        Pointer away(label->Left() + 0.5 * label->Width(), label->Top() + 0.5 * label->Height());
        component.MouseMove(away.args);
        return s;
    };

    // Its text still in the box: no handles.
    ASSERT_TRUE(label->LabelEditing());
    EXPECT_FALSE(component.IsLeftResizable());
    host.Type("T");
    host.Apply();
    ASSERT_FALSE(label->LabelEditing());

    v->SetIsSelected(true);
    ASSERT_TRUE(label->IsSelected());
    // Eight handles belong to each selected node, so 16 means that neither node hides its own in
    // favour of the other.
    EXPECT_EQ(handles(), 16u);  // the variable's and the label's
    EXPECT_TRUE(component.IsLeftResizable());
    EXPECT_EQ(hoverWest(), ResizingState::HoverW);

    v->SetIsSelected(false);  // the label stays selected, now on its own
    ASSERT_TRUE(label->IsSelected());
    EXPECT_EQ(handles(), 8u);
    EXPECT_EQ(hoverWest(), ResizingState::HoverW);

    // Selecting the variable while the label is already selected has to lead to the same state as
    // the first time.
    v->SetIsSelected(true);
    EXPECT_EQ(handles(), 16u);
    EXPECT_EQ(hoverWest(), ResizingState::HoverW);
}

TEST_F(TextNodeTest, ReplacingTheLabelUnbindsTheOldOneFirst) {
    auto v = Add<TestBindingNode>(BindingKind(), {100, 100, 40, 30});
    auto a = Make<TestNamedNode>(NamedKind());
    auto b = Make<TestNamedNode>(NamedKind());
    b->LabelLayer().SetText("Other");
    v->AddTarget(TestNameRelation(), *a);
    ASSERT_EQ(v->GetNamedNode(), a.get());
    std::vector<std::string> seen;
    // The handlers read the binding when the event arrives, so the entries show what a listener
    // would see at that moment and not the final state.
    auto s1 = a->BindingNodeChanged().Subscribe([&](NamedNode& n, const Graphs::EventArgs&) {
        seen.push_back(n.GetBindingNode() ? "a bound" : "a unbound");
    });
    auto s2 = b->BindingNodeChanged().Subscribe([&](NamedNode& n, const Graphs::EventArgs&) {
        seen.push_back(n.GetBindingNode() ? "b bound" : "b unbound");
    });
    v->hooks.clear();
    v->AddTarget(TestNameRelation(), *b);  // one to one: replaces the relation to a
    // The old label is free before the new one is bound, so no listener sees two labels bound to
    // the same variable.
    EXPECT_EQ(seen, (std::vector<std::string>{"a unbound", "b bound"}));
    EXPECT_EQ(v->GetNamedNode(), b.get());
    EXPECT_EQ(a->GetBindingNode(), nullptr);

    // The same label again, or a relation of another descriptor: nothing.
    v->hooks.clear();
    // Setting the label that is already set has to return before either hook runs.
    v->SetNamedNode(b.get());
    EXPECT_TRUE(v->hooks.empty());
    auto c = Make<TestNamedNode>(NamedKind());
    c->LabelLayer().SetText("Third");
    // This relation also starts at the variable, but its descriptor is not the one for names, so
    // the bound label stays.
    v->AddTarget(Graphs::RelationDescriptor::NewOneToOne(Graphs::RelationType::Association, "x"), *c);
    EXPECT_EQ(v->GetNamedNode(), b.get());
}

TEST_F(TextNodeTest, ANameRelationToANodeThatIsNoLabelIsRefusedBeforeItIsAdded) {
    auto v = Add<TestBindingNode>(BindingKind(), {100, 100, 40, 30});
    auto picture = Add<TestImageNode>(ImageKind(), {0, 0, 10, 10});
    EXPECT_THROW(v->AddTarget(TestNameRelation(), *picture), Base::InvalidCastException);
    // Both ends are checked, because a relation added first and refused afterwards could leave a
    // trace on one of them.
    EXPECT_EQ(v->Relations().Count(), 0u);
    EXPECT_EQ(picture->Relations().Count(), 0u);
    // The reflection applies the same rule to the relation that leads to its reference node.
    auto r = Add<TestReflectionNode>(ReflectionKind(), {0, 50, 10, 10});
    EXPECT_THROW(r->AddTarget(ReferenceNode::ReflectionRelation(), *picture),
                 Base::InvalidCastException);
    EXPECT_EQ(r->Relations().Count(), 0u);
}

// ---- references ----

std::string Write(const Graphs::Node& node) {
    std::string out;
    {
        // The writer lives in a block of its own, so it is closed and destroyed before the output
        // is flattened.
        auto writer = Xml::XmlWriter::ToBuffer(out);
        writer.WriteStartElement("node");
        node.WriteContents(writer);
        writer.WriteEndElement();
        writer.Close();
    }
    std::string flat;
    // Spaces are kept, since names such as "Sub model" contain them.
    for (char c : out)
        if (c != '\r' && c != '\n' && c != '\t') flat += c;
    return flat;
}

TEST_F(TextNodeTest, AReferenceWritesItsPathAsOneTextPerName) {
    auto ref = Make<TestReferenceNode>(ReferenceKind());
    // A reference without a path writes no element at all, not an empty one.
    EXPECT_EQ(Write(*ref).find("ref-node"), std::string::npos);
    ref->AssignPath(std::make_shared<const NamePath>(
        std::vector<Name>{Name::FromText("Sub model"), Name::FromText("Tank 2")}));
    const std::string xml = Write(*ref);
    EXPECT_NE(xml.find("<ref-node><text>Sub model</text><text>Tank 2</text></ref-node>"),
              std::string::npos)
        << xml;

    // In a path the names are joined by dots and a space inside a name becomes an underscore, so
    // the texts "A" and "B c" give "A.B_c". An empty element and one with unknown children both
    // read as no path.
    for (const auto& [element, path] : std::vector<std::pair<std::string, std::string>>{
             {"<ref-node><text>A</text><text>B c</text></ref-node>", "A.B_c"},
             {"<ref-node/>", ""},
             {"<ref-node><other/></ref-node>", ""}}) {
        auto read = Make<TestReferenceNode>(ReferenceKind());
        Xml::XmlReader reader = Xml::XmlReader::FromString(element);
        reader.MoveToContent();
        EXPECT_TRUE(read->ReadInnerContents(reader));
        EXPECT_EQ(NamePath::ToString(read->CurrentPath().get()), path) << element;
    }
}

// The constructor of the base fixture has already run, so graph, history and box host are in place
// here. The label gets its text and then joins the variable, which also brings it into the graph's
// names. Only after that can the path "Tank" find it and the creator copy the pair.
struct ReferenceTest : TextNodeTest {
    ReferenceTest() {
        variable = Add<TestBindingNode>(BindingKind(), {100, 100, 40, 30});
        tank = Make<TestNamedNode>(NamedKind());
        tank->LabelLayer().SetText("Tank");
        tank->SetRectangle(95, 136, 50, 20);
        variable->AddTarget(TestNameRelation(), *tank);
        Names::NameReference chosen(graph.get());
        chosen.SetPath(NamePath::FromName(Name::FromText("Tank")));
        EXPECT_EQ(chosen.Target(), static_cast<Names::INamed*>(tank.get()));
        reflection = ReferenceNodeCreator::Create(*graph, chosen, {300, 100}, ReferenceKind(),
                                                  ReflectionKind());
        reference = reflection->GetReferenceNode();
    }
    std::shared_ptr<TestBindingNode> variable;
    std::shared_ptr<TestNamedNode> tank;
    std::shared_ptr<ReflectionNode> reflection;
    // A borrowed pointer taken from the reflection; the fixture does not keep this node alive
    // itself.
    ReferenceNode* reference = nullptr;
};

TEST_F(ReferenceTest, TheCreatorMakesBothNodesLikeTheVariableAndBindsTheOrigin) {
    ASSERT_NE(reference, nullptr);
    EXPECT_TRUE(reference->IsBound());
    EXPECT_EQ(reference->NameReferenceOrNull()->Target(), static_cast<Names::INamed*>(tank.get()));
    EXPECT_TRUE(reflection->IsResolved());
    // The legend of the path, in a label as wide as its text, centred on the
    // variable label's place moved with the reflection.
    EXPECT_EQ(reference->LabelLayer().Text(), "\"Tank\"");
    EXPECT_EQ(reflection->Center(), (Geometric::Point{300, 100}));
    // The reflection's centre is 180 to the right of the variable's and 15 above it, which moves
    // the label's centre from 120 to 300 and its top from 136 to 121. The quoted text has 6
    // characters and is 60 wide, so the left edge is 300 - 30 = 270.
    EXPECT_EQ(reference->Rectangle(), (Geometric::Rect{270, 121, 60, 20}));
    EXPECT_EQ(reflection->ShapeLayer().BorderStyle(), Primitives::DashStyleModule::Dot());
    // The origin relation leads from the reference node to the name label it resolves to, not to
    // the variable itself.
    EXPECT_TRUE(reference->Relations().Contains(
        Graphs::Relation(ReferenceNode::OriginRelation(), *reference, *tank)));
    const auto entries = Entries();
    EXPECT_TRUE(Has(entries, "Creating a reference...")) << ::testing::PrintToString(entries);

    // Selecting the reflection selects its reference node.
    reflection->SetIsSelected(true);
    EXPECT_TRUE(reference->IsSelected());
}

TEST_F(ReferenceTest, ANicknameFollowsARenameOfTheVariable) {
    reference->LabelLayer().SetText("Tank (copy)");
    const std::size_t before = history.Actions().size();
    tank->LabelLayer().SetText("Basin");
    // The nickname contains the old name, so that part is exchanged and the user's addition stays.
    EXPECT_EQ(reference->LabelLayer().Text(), "Basin (copy)");
    EXPECT_TRUE(Has(Entries(before), "Changing the reference nickname (append)"))
        << ::testing::PrintToString(Entries(before));
}

TEST_F(ReferenceTest, ANewPathIsOneMergedChangeAndTheSamePathNone) {
    auto pump = Add<TestNamedNode>(NamedKind(), {0, 0, 50, 20});
    pump->LabelLayer().SetText("Pump");
    // Adding and renaming the pump has made entries of its own, so the count is taken after both.
    std::size_t before = history.Actions().size();
    reference->AssignPath(reference->CurrentPath());
    EXPECT_EQ(history.Actions().size(), before);

    reference->AssignPath(NamePath::FromName(Name::FromText("Pump")));
    const auto entries = Entries(before);
    EXPECT_TRUE(Has(entries, "Assigning the reference")) << ::testing::PrintToString(entries);
    // Path, target and label text all change, yet the history may hold a single change record for
    // the reference.
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "ReferenceNodeChange"), 1);
    EXPECT_EQ(reference->LabelLayer().Text(), "\"Pump\"");
    EXPECT_TRUE(reference->Relations().ContainsTarget(ReferenceNode::OriginRelation(), *pump));
}

TEST_F(ReferenceTest, DeletingTheVariableRemovesTheOriginAndUndoAddsItBack) {
    const Graphs::Relation origin(ReferenceNode::OriginRelation(), *reference, *tank);
    ASSERT_TRUE(reference->Relations().Contains(origin));
    // The variable and its label go in one step, so a single Undo has to bring back both nodes
    // together with the origin relation.
    graph->Nodes().RemoveGraph({variable, tank});
    EXPECT_FALSE(reference->Relations().Contains(origin));
    // The reference keeps its path and merely loses its target, which is why the reflection turns
    // unresolved instead of disappearing.
    EXPECT_EQ(reference->NameReferenceOrNull()->Target(), nullptr);
    EXPECT_FALSE(reflection->IsResolved());
    history.Undo();
    EXPECT_TRUE(reference->Relations().Contains(origin));
    EXPECT_EQ(reference->NameReferenceOrNull()->Target(), static_cast<Names::INamed*>(tank.get()));
    EXPECT_TRUE(reflection->IsResolved());
}

TEST_F(ReferenceTest, LeavingTheSolutionKeepsThePathAndACopyCarriesItWhole) {
    graph->TriggerSolutionLeave(Graphs::EventArgs::Empty());
    EXPECT_FALSE(reference->IsBound());
    // The name reference gives up its path on leaving, while the node keeps one of its own. That
    // copy is what CurrentPath returns and what is still written to XML.
    EXPECT_EQ(reference->NameReferenceOrNull()->Path(), nullptr);
    EXPECT_EQ(NamePath::ToString(reference->CurrentPath().get()), "Tank");
    EXPECT_NE(Write(*reference).find("<ref-node><text>Tank</text></ref-node>"), std::string::npos);

    // The copy's path is absolute: it is reduced again where it enters.
    graph->SetName(Name::FromText("Diagram 1"));
    auto copy = Make<TestReferenceNode>(ReferenceKind());
    copy->UnsafeCopyContents(*reference);
    // The copy's path starts with the graph's name, "Diagram 1", whose space becomes an
    // underscore. The node it was copied from reports "Tank" alone.
    EXPECT_EQ(NamePath::ToString(copy->CurrentPath().get()), "Diagram_1.Tank");
    EXPECT_EQ(copy->LabelLayer().Text(), reference->LabelLayer().Text());
}

TEST_F(ReferenceTest, ARenameThatResolvesTheReferenceIsBracketedForItsUndo) {
    reference->AssignPath(NamePath::FromName(Name::FromText("Pump")));
    // No node is called "Pump" yet, so the reference has a path but no target, and the rename
    // below is what resolves it.
    ASSERT_EQ(reference->NameReferenceOrNull()->Target(), nullptr);
    EXPECT_FALSE(reflection->IsResolved());
    const std::size_t before = history.Actions().size();
    tank->LabelLayer().SetText("Pump");
    EXPECT_EQ(reference->NameReferenceOrNull()->Target(), static_cast<Names::INamed*>(tank.get()));
    EXPECT_TRUE(reflection->IsResolved());
    const auto entries = Entries(before);
    // The two entries stand around the rename, so that undoing and redoing it takes the reference
    // through both of them.
    EXPECT_TRUE(Has(entries, "Reactivating the reference to Pump...")) << ::testing::PrintToString(entries);
    EXPECT_TRUE(Has(entries, "Inactivating the reference to Pump...")) << ::testing::PrintToString(entries);
    history.Undo();
    EXPECT_EQ(tank->LabelLayer().Text(), "Tank");
    // After the undo the reference has to be active again and simply without a target, the state
    // it had before the rename.
    EXPECT_TRUE(reference->NameReferenceOrNull()->IsActive());
    EXPECT_EQ(reference->NameReferenceOrNull()->Target(), nullptr);
    history.Redo();
    EXPECT_EQ(reference->NameReferenceOrNull()->Target(), static_cast<Names::INamed*>(tank.get()));
}

TEST_F(ReferenceTest, AReactivationTakesInTheInactivationThatFollowsIt) {
    using Record = ReferenceNode::InternalNameReference;
    Record& names = *reference->NameReferenceOrNull();
    // The records are made directly and not by an operation, so that their merging can be checked
    // apart from the history.
    Record::Reactivation opening(names);
    Record::Inactivation closing(names);
    EXPECT_EQ(opening.ToString(), "Reactivating the reference to Tank...");
    EXPECT_EQ(closing.ToString(), "Inactivating the reference to Tank...");
    EXPECT_TRUE(opening.IsPrepend());
    EXPECT_TRUE(closing.IsAppend());
    ASSERT_TRUE(opening.CanInclude(closing));
    opening.Include(closing);
    // The two are opposite steps with nothing between them, so together they amount to no change.
    // Both count as empty afterwards, and the text of the merged record changes to match.
    EXPECT_TRUE(opening.IsEmpty());
    EXPECT_TRUE(closing.IsEmpty());
    EXPECT_EQ(opening.ToString(), "Nothing");
}

TEST_F(TextNodeTest, ANewReflectionPutsItsReferenceNodeAboveIt) {
    auto r = Place<TestReflectionNode>(ReflectionKind(), {100, 100, 40, 30});
    ReferenceNode* ref = r->GetReferenceNode();
    ASSERT_NE(ref, nullptr);
    EXPECT_EQ(ref->Size(), (Geometric::Size{50, 20}));
    EXPECT_EQ(ref->Left(), 95);
    // The node sits 6 above the reflection: 100 - 6 - 20 = 74. Its left edge is 120 - 25 = 95,
    // centred like a variable's label, which goes below instead.
    EXPECT_EQ(ref->Top(), 74);
    EXPECT_EQ(host.opened, 0);  // a reference opens no box

    // Detaching the reflection forgets its reference node, with one event each.
    int changing = 0, changed = 0;
    auto s1 = r->ReferenceNodeChanging().Subscribe(
        [&](ReflectionNode&, const Graphs::EventArgs&) { ++changing; });
    auto s2 = r->ReferenceNodeChanged().Subscribe(
        [&](ReflectionNode&, const Graphs::EventArgs&) { ++changed; });
    // The counters were set up after the placement, so they show the detaching alone.
    r->SetIsAttached(false);
    EXPECT_EQ(r->GetReferenceNode(), nullptr);
    EXPECT_EQ(changing, 1);
    EXPECT_EQ(changed, 1);
}

}  // namespace
}  // namespace Corvanta::Diagrams::Nodes
