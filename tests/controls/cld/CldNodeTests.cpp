// The causal-loop kinds: the arrow's relations by the kind of its ends, its
// one polarity, the defaults of texts and polarities, and the kinds' names
// in the graph file.
#include <gtest/gtest.h>

#include "controls/cld/CldNodes.h"
#include "diagrams/diagram/DiagramBuffer.h"
#include "diagrams/diagram/DiagramEditorModel.h"
#include "diagrams/graph/GraphXml.h"
#include "diagrams/graph/NodeRegistry.h"
#include "tests/controls/sfm/SfmNodeFixture.h"

namespace Corvanta::CLD {
namespace {

using SFM::Testing::SfmNodeTest;
namespace NT = Diagrams::Nodes::Testing;

// Adds builders for texts and arrows to the stock-and-flow fixture, so a causal arrow can be tied
// to a stock as well as to a text.
struct CausalLoops : SfmNodeTest {
    // Runs anew for each test, because gtest builds a fresh fixture every time. Registration
    // therefore has to tolerate being repeated within one process.
    CausalLoops() { RegisterCausalLoopKinds(); }
    std::shared_ptr<TextNodeEntity> Text(double left, double top) {
        auto t = Make<TextNodeEntity>(TextNodeEntity::Kind());
        // The size is fixed, so a test only picks the corner: texts at left 0 and left 200 span 0
        // to 60 and 200 to 260 and don't overlap.
        t->SetRectangle(left, top, 60, 20);
        Add(t);
        return t;
    }
    std::shared_ptr<ArrowNodeEntity> Arrow(Graphs::Node& from, Graphs::Node& to) {
        auto a = Make<ArrowNodeEntity>(ArrowNodeEntity::Kind());
        Add(a);
        // The ends are set once the arrow is in the graph, so the relations are made on a node
        // that the graph already holds.
        a->SetSourceNode(&from);
        a->SetTargetNode(&to);
        return a;
    }
    // Matches descriptor and end together. An end related under another descriptor gives false,
    // which the negative check on the stock needs.
    static bool Relates(const ArrowNodeEntity& arrow, const Graphs::RelationDescriptor& d, const Graphs::Node& end) {
        return arrow.Relations().ContainsTarget(d, end);
    }
    // Counts by the factory's qualified name, not by C++ class, so the causal-loop polarity and
    // the stock-and-flow one are told apart.
    int CountOf(const char* kind) const {
        int n = 0;
        for (const auto& node : graph->Nodes().ToVector())
            if (node->Factory().QualifiedName() == kind) ++n;
        return n;
    }
};

TEST_F(CausalLoops, TheArrowRelatesByTheKindOfItsEnds) {
    auto text = Text(0, 0);
    auto stock = Stock("S", 200, 0);
    auto toStock = Arrow(*text, *stock);
    EXPECT_TRUE(Relates(*toStock, ArrowNode::ArrowFromText(), *text));
    EXPECT_TRUE(Relates(*toStock, ArrowNode::ArrowToImage(), *stock));
    EXPECT_FALSE(Relates(*toStock, ArrowNode::ArrowToText(), *stock));

    auto other = Text(0, 200);
    auto between = Arrow(*text, *other);
    EXPECT_TRUE(Relates(*between, ArrowNode::ArrowFromText(), *text));
    EXPECT_TRUE(Relates(*between, ArrowNode::ArrowToText(), *other));
    // Completes the four end relations: the earlier arrows covered from text, to image and to
    // text, and this one starts at a stock.
    auto fromStock = Arrow(*stock, *other);
    EXPECT_TRUE(Relates(*fromStock, ArrowNode::ArrowFromImage(), *stock));

    // The descriptors, compared by value.
    const struct {
        // The table refers to the descriptors instead of copying them, so the accessors must
        // return objects that outlive the loop.
        const Graphs::RelationDescriptor& d;
        const char* name;
        Graphs::RelationType type;
        const char* card;
        bool source, target;
    } cases[] = {
        {ArrowNode::ArrowFromImage(), "Corvanta.CLD.ArrowFromImage", Graphs::RelationType::Association, "*:1", true, false},
        {ArrowNode::ArrowFromText(), "Corvanta.CLD.ArrowFromText", Graphs::RelationType::Association, "*:1", true, false},
        {ArrowNode::ArrowToImage(), "Corvanta.CLD.ArrowToImage", Graphs::RelationType::Association, "*:1", false, true},
        {ArrowNode::ArrowToText(), "Corvanta.CLD.ArrowToText", Graphs::RelationType::Association, "*:1", false, true},
        {ArrowNode::ArrowWithPolarity(), "Corvanta.CLD.ArrowWithPolarity", Graphs::RelationType::Additive, "1:1", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.d.Name(), c.name);
        EXPECT_EQ(c.d.Type(), c.type) << c.name;
        // The cardinalities agree with the arrows above: one text serves two arrows (*:1), while
        // the polarity relation is one to one.
        EXPECT_EQ(c.d.CardText(), c.card) << c.name;
        // A new object with the same tag, type and name. If the arrow compared descriptors by
        // address, the rows expecting true would fail.
        const Graphs::RelationDescriptor copy(c.d.Tag(), c.d.Type(), c.d.Name());
        // The polarity row expects false here and on the next line, so a polarity is not mistaken
        // for an end of the arrow.
        EXPECT_EQ(toStock->IsSourceDescriptor(copy), c.source) << c.name;
        EXPECT_EQ(toStock->IsTargetDescriptor(copy), c.target) << c.name;
    }
    EXPECT_EQ(toStock->Geometry().Z(), 5);
}

TEST_F(CausalLoops, AnArrowGetsOnePolarityOnce) {
    auto arrow = Arrow(*Text(0, 0), *Text(200, 0));
    // Nothing is laid out or shown here, so the test raises normalizing itself and expects the
    // polarity to exist as soon as the call returns.
    arrow->TriggerNormalizing(Graphs::EventArgs::Empty());
    auto* polarity = dynamic_cast<PolarityNodeEntity*>(arrow->PolarityNode());
    ASSERT_NE(polarity, nullptr);
    EXPECT_TRUE(arrow->Relations().ContainsTarget(ArrowNode::ArrowWithPolarity(), *polarity));
    arrow->TriggerNormalizing(Graphs::EventArgs::Empty());
    // The second pass must find the first polarity again. The pointer check alone would miss a
    // spare node left in the graph, hence the count as well.
    EXPECT_EQ(arrow->PolarityNode(), polarity);
    EXPECT_EQ(CountOf(CldKinds::Polarity), 1);
    EXPECT_EQ(CountOf(SFM::SfmKinds::Polarity), 0);
    EXPECT_EQ(polarity->Geometry().Z(), 19);
}

TEST_F(CausalLoops, TextsAndPolaritiesHaveTheirOwnLayers) {
    // The nodes in this test are made but not added to the graph, so the values checked are those
    // a node has from its creation.
    auto text = Make<TextNodeEntity>(TextNodeEntity::Kind());
    EXPECT_EQ(text->LabelLayer().Text(), "Label");
    EXPECT_EQ(text->LabelLayer().Font()->Name(), "Arial");
    EXPECT_EQ(text->LabelLayer().Font()->Size(), 13.0f);
    EXPECT_TRUE(text->LabelInitialized());
    EXPECT_FALSE(text->ShapeLayer().IsBordered());
    EXPECT_FALSE(text->ShapeLayer().IsFilled());
    EXPECT_EQ(text->ShapeLayer().ShapeType(), Layers::ShapeType::Rectangle);
    // The text reuses the stock-and-flow shape layer, whereas the polarity below has a label layer
    // class of its own.
    EXPECT_NE(dynamic_cast<SFM::TextShapeLayer*>(&text->ShapeLayer()), nullptr);

    auto polarity = Make<PolarityNodeEntity>(PolarityNodeEntity::Kind());
    EXPECT_EQ(polarity->LabelLayer().Text(), "+/-");
    // Both sides are dereferenced to compare the colours themselves, not whether they are the same
    // object.
    EXPECT_EQ(*polarity->LabelLayer().Color(), *Diagrams::Primitives::ColorModule::Black());
    EXPECT_EQ(polarity->LabelLayer().Font()->Size(), 13.0f);
    EXPECT_FALSE(polarity->LabelInitialized());
    EXPECT_NE(dynamic_cast<PolarityLabelLayer*>(&polarity->LabelLayer()), nullptr);
    // Not the stock-and-flow sign, which is red.
    auto sfm = Make<SFM::PolarityNodeEntity>(SFM::PolarityNodeEntity::Kind());
    EXPECT_NE(*sfm->LabelLayer().Color(), *polarity->LabelLayer().Color());
}

// Placing a node as the toolbox does, on a shown diagram whose panel
// offers a label box.
struct PlacedCausalLoops : ::testing::Test {
    // The graph gets its actions, context and solution, and the panel its size and box host,
    // before SetGraph joins the two. A node placed later then finds everything in position.
    PlacedCausalLoops() {
        RegisterCausalLoopKinds();
        graph->SetOperationActionRegister(setup.Register);
        graph->SetActiveContext(setup.Context);
        graph->SetSolutionOrNull(std::make_shared<NT::NoSolution>());
        editor.Panel()->SetViewportSize(400, 300);
        editor.Panel()->SetLabelBoxHost(&host);
        editor.Diagram().SetGraph(graph);
    }
    // The body runs before any member is destroyed, so the diagram lets go of the graph while the
    // graph, buffer and host are still alive.
    ~PlacedCausalLoops() override { editor.Diagram().SetGraph(nullptr); }
    template <class N>
    std::shared_ptr<N> Place(const Graphs::NodeFactory& kind) {
        // N must be the class that the kind creates; otherwise the cast gives null and the next
        // line has no node to work on.
        auto n = std::dynamic_pointer_cast<N>(kind.Create());
        n->SetRectangle(100, 100, 60, 20);
        graph->Prototypes().AddRange({n});
        // Placing takes two steps: the node enters the graph as a prototype with its rectangle
        // set, then clearing the flag turns it into an ordinary node.
        n->SetIsPrototype(false);
        return n;
    }
    // The order of the members matters: setup is built from history and editor from buffer.
    // Destruction runs backwards, so the editor goes first and the host last.
    NT::RecordingBoxHost host;
    NT::MeasurerScope measure;
    Actions::ActionLogger history;
    Diagrams::Operations::OperationSetup setup = Diagrams::Operations::OperationSetup::Create(history);
    std::shared_ptr<NT::TestModelGraph> graph = std::make_shared<NT::TestModelGraph>("g");
    std::unique_ptr<Diagrams::Controls::DiagramBuffer> buffer = Diagrams::Controls::DiagramBuffer::Create();
    Diagrams::Controls::DiagramEditorModel editor{*buffer};
};

TEST_F(PlacedCausalLoops, ANewTextOpensItsLabelBoxAndANewPolarityDoesNot) {
    auto text = Place<TextNodeEntity>(TextNodeEntity::Kind());
    EXPECT_EQ(host.opened, 1);
    EXPECT_EQ(host.request.Text, "Label");
    // Closes the text's box before the next placing. The count stays at 1, so a box opened by the
    // polarity would raise it to 2.
    text->RemoveLabelBox();
    auto polarity = Place<PolarityNodeEntity>(PolarityNodeEntity::Kind());
    EXPECT_EQ(host.opened, 1);
    EXPECT_EQ(polarity->LabelLayer().Text(), "+/-");
}

TEST_F(CausalLoops, TheKindsRoundTripThroughTheGraphFile) {
    auto a = Text(0, 0);
    // Only the source text gets its own label. Reading "Births" back later shows both that labels
    // are kept and that the arrow's ends were not swapped.
    a->LabelLayer().SetText("Births");
    auto b = Text(200, 0);
    auto arrow = Arrow(*a, *b);
    // Creates the polarity, so that the file also holds that node and its relation to the arrow.
    arrow->TriggerNormalizing(Graphs::EventArgs::Empty());
    std::string xml;
    {
        // The writer is closed and gone by the end of this block, before the buffer is searched.
        auto writer = Xml::XmlWriter::ToBuffer(xml);
        Graphs::GraphWriter::Write(writer, *graph);
        writer.Close();
    }
    for (const char* name : {"Corvanta.CLD.Text", "Corvanta.CLD.Arrow", "Corvanta.CLD.Polarity"})
        EXPECT_NE(xml.find(std::string("name=\"") + name + "\""), std::string::npos) << name << "\n" << xml;
    for (const char* name : {"Corvanta.CLD.ArrowFromText", "Corvanta.CLD.ArrowToText", "Corvanta.CLD.ArrowWithPolarity"})
        EXPECT_NE(xml.find(std::string("<name>") + name + "</name>"), std::string::npos) << name << "\n" << xml;
    const auto& registered = Graphs::NodeRegistry::Factories();
    // Compares addresses: the name used in the file must lead to the very factory object that Kind
    // returns.
    EXPECT_EQ(registered.at(CldKinds::Text), &TextNodeEntity::Kind());
    EXPECT_EQ(registered.at(CldKinds::Polarity), &PolarityNodeEntity::Kind());
    EXPECT_EQ(registered.at(CldKinds::Arrow), &ArrowNodeEntity::Kind());

    // Starts as a separate graph, so the nodes counted below come from reading the text, not from
    // the graph that was written.
    auto copy = std::make_shared<Diagrams::Nodes::Testing::TestModelGraph>("g");
    auto stream = Diagrams::XmlStream::FromString(xml);
    Diagrams::XmlReaderModule::Run(stream, Graphs::GraphReader::load(*copy));
    int texts = 0, arrows = 0, polarities = 0;
    ArrowNodeEntity* read = nullptr;
    for (Graphs::Node* n : copy->Nodes().ToVector()) {
        if (dynamic_cast<TextNodeEntity*>(n)) ++texts;
        if (dynamic_cast<PolarityNodeEntity*>(n)) ++polarities;
        if (auto* r = dynamic_cast<ArrowNodeEntity*>(n)) {
            ++arrows;
            read = r;
        }
    }
    EXPECT_EQ(texts, 2);
    EXPECT_EQ(arrows, 1);
    // One polarity after reading means that the stored one was taken up and no second one was made
    // beside it.
    EXPECT_EQ(polarities, 1);
    ASSERT_NE(read, nullptr);
    auto* source = dynamic_cast<TextNodeEntity*>(read->SourceNode());
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->LabelLayer().Text(), "Births");
    EXPECT_NE(dynamic_cast<TextNodeEntity*>(read->TargetNode()), nullptr);
    EXPECT_NE(dynamic_cast<PolarityNodeEntity*>(read->PolarityNode()), nullptr);
}

}  // namespace
}  // namespace Corvanta::CLD
