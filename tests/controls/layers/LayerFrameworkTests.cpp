/*
 * Checks how a layered node treats its layers: the builders a kind lists decide which layers a
 * node gets and in which order they are written. Nodes made from a kind are written, read back,
 * copied and reset, mostly with the XML as the measure. AttachedNode puts a node into a graph
 * whose actions go to a real undo log, so the number of logged actions shows which changes are
 * recorded, merged or dropped. Layers are fetched by their index in the builder list, so the index
 * and the type given to LayerAt must both agree with the kind.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LayerTestSupport.h"
#include "controls/layers/CurveLayer.h"
#include "controls/layers/DescriptiveLayer.h"
#include "controls/layers/ImageLayer.h"
#include "controls/layers/LabelLayer.h"
#include "controls/layers/PolygonalLayer.h"
#include "controls/layers/ShapeLayer.h"

namespace Corvanta::Diagrams::Layers {
namespace {

using Testing::AttachedNode;
using Testing::TestNodeBuilder;

const TestNodeBuilder& CurveKind() {
    // Static because each node made by the kind keeps a plain pointer to it as its factory; the
    // kind has to outlive the nodes.
    static const TestNodeBuilder kind({&CurveLayerBuilder::Instance(),
                                       &DescriptiveLayerBuilder::Instance()});
    return kind;
}

std::string Contents(const Graphs::Node& node) {
    std::string out;
    auto w = Xml::XmlWriter::ToBuffer(out);
    w.WriteStartElement("node");
    node.WriteContents(w);
    w.WriteEndElement();
    w.Close();
    std::string flat;
    // Drops line breaks and tabs so that the expected strings need no indentation. It would drop
    // them from element text as well, so test values must not contain them.
    for (char c : out)
        if (c != '\r' && c != '\n' && c != '\t') flat += c;
    return flat;
}

TEST(LayeredNodeTest, AKindWithoutBuildersHasNoLayers) {
    static const TestNodeBuilder bare({});
    auto node = std::static_pointer_cast<LayeredNode>(bare.Create());
    EXPECT_EQ(node->LayerCount(), 0u);
    EXPECT_EQ(Contents(*node), "<node/>");
    auto copy = bare.Copy(*node);
    AttachedNode attached(bare);
    EXPECT_EQ(attached.Logged(), 0u);
}

TEST(LayeredNodeTest, LayersAreMadeInBuilderOrderWrittenInOrderAndReadByTheFirstThatTakes) {
    auto node = std::static_pointer_cast<LayeredNode>(CurveKind().Create());
    ASSERT_EQ(node->LayerCount(), 2u);
    auto& curve = node->LayerAt<CurveLayer>(0);
    auto& text = node->LayerAt<DescriptiveLayer>(1);
    EXPECT_EQ(curve.Color(), Primitives::ColorModule::Black());  // defaults initialised
    curve.SetWeight(3);
    text.SetDescription("why");
    const std::string xml = Contents(*node);
    // Of the curve only the weight differs from its default, so the colour and the other values
    // leave no element. The curve comes first because its builder does.
    EXPECT_EQ(xml,
              "<node><curve><weight>3</weight></curve><description>why</description></node>");

    auto reader = Xml::XmlReader::FromString(xml);
    auto read = XmlReaderModule::Run(reader, node->ReadContents());
    (void)read;
    // A fresh node starts from the defaults, so weight 3 and "why" can only have come through the
    // reader. In the first node both were already set before reading.
    auto other = std::static_pointer_cast<LayeredNode>(CurveKind().Create());
    auto r2 = Xml::XmlReader::FromString(xml);
    XmlReaderModule::Run(r2, other->ReadContents());
    EXPECT_EQ(other->LayerAt<CurveLayer>(0).Weight(), 3);
    EXPECT_EQ(other->LayerAt<DescriptiveLayer>(1).Description(), "why");
}

TEST(LayeredNodeTest, ACopyTakesEveryLayerAndInitialisingResetsThem) {
    auto node = std::static_pointer_cast<LayeredNode>(CurveKind().Create());
    node->LayerAt<CurveLayer>(0).SetHead(false);
    node->LayerAt<DescriptiveLayer>(1).SetDescription("d");
    auto copy = std::static_pointer_cast<LayeredNode>(CurveKind().Copy(*node));
    EXPECT_FALSE(copy->LayerAt<CurveLayer>(0).Head());
    EXPECT_EQ(copy->LayerAt<DescriptiveLayer>(1).Description(), "d");
    // Resets the copy alone: its head goes from false back to the default true and its description
    // from "d" to empty.
    copy->UnsafeInitContents();
    EXPECT_TRUE(copy->LayerAt<CurveLayer>(0).Head());
    EXPECT_EQ(copy->LayerAt<DescriptiveLayer>(1).Description(), "");
    // Layers do not enter the equivalence of nodes.
    EXPECT_TRUE(copy->EquivalentContents(*node));

    static const TestNodeBuilder other({&DescriptiveLayerBuilder::Instance()});
    auto mismatch = other.Create();
    // The copy has two layers and the other node one, so the layers cannot be paired and the
    // copying is refused with an exception.
    EXPECT_THROW(copy->UnsafeCopyContents(*mismatch), Base::ArgumentException);
}

TEST(LayeredNodeTest, ALayerOfANodeNeverAttachedRaisesItsEventsButLogsNothing) {
    auto node = std::static_pointer_cast<LayeredNode>(CurveKind().Create());
    auto& curve = node->LayerAt<CurveLayer>(0);
    std::vector<std::string> seen;
    auto s1 = curve.CurveLayerChanging().Subscribe(
        [&](CurveLayer&, CurveLayerMember m) { seen.push_back("changing " + std::to_string(int(m))); });
    auto s2 = curve.CurveLayerChanged().Subscribe(
        [&](CurveLayer&, CurveLayerMember m) { seen.push_back("changed " + std::to_string(int(m))); });
    curve.SetWeight(2);
    curve.SetWeight(2);  // equal: nothing
    // The 1 is the numeric value of the member for the weight. The pair appears once although
    // SetWeight ran twice.
    EXPECT_EQ(seen, (std::vector<std::string>{"changing 1", "changed 1"}));
    EXPECT_EQ(curve.LoggerOrNull(), nullptr);
}

TEST(LayeredNodeTest, ChangesOfAnAttachedNodeAreUndoneAndTheReplayLogsNothingNew) {
    AttachedNode a(CurveKind());
    auto& curve = a.node->LayerAt<CurveLayer>(0);
    int events = 0;
    auto s = curve.CurveLayerChanged().Subscribe([&](CurveLayer&, CurveLayerMember) { ++events; });
    curve.SetWeight(2);
    curve.SetWeight(3);
    curve.SetWeight(4);
    EXPECT_EQ(a.Logged(), 3u);  // weight actions merge only until their new value is captured
    curve.SetAlpha({0.1, 0.2});
    curve.SetAlpha({0.3, 0.4});
    curve.SetAlpha({0.5, 0.6});
    EXPECT_EQ(a.Logged(), 4u);  // the alpha actions always merge
    a.reg->log.Undo();
    // The three alpha changes are one action, so a single undo goes from {0.5, 0.6} past the
    // values between to the default.
    EXPECT_EQ(curve.Alpha(), CurveLayer::DefaultAlpha());
    EXPECT_EQ(a.Logged(), 4u);
    a.reg->log.Undo();
    EXPECT_EQ(curve.Weight(), 3);
    EXPECT_EQ(a.Logged(), 4u);
    a.reg->log.Redo();
    EXPECT_EQ(curve.Weight(), 4);
    // Six setter calls, two undos and one redo raise nine events: a replay notifies listeners like
    // an edit but adds no action to the log.
    EXPECT_EQ(events, 6 + 3);
    EXPECT_EQ(a.Logged(), 4u);
}

TEST(LayeredNodeTest, AnEqualButDistinctColourIsAChangeAndAnEqualValueIsNone) {
    AttachedNode a(CurveKind());
    auto& curve = a.node->LayerAt<CurveLayer>(0);
    curve.SetColor(Primitives::ColorModule::Black());
    EXPECT_EQ(a.Logged(), 0u);
    // Colours are compared by pointer, not by components. The shared black set above is the object
    // the layer already holds, whereas this new object with the same components counts as a change
    // and is written out.
    curve.SetColor(std::make_shared<const Primitives::Color>(0, 0, 0, 1));
    EXPECT_EQ(a.Logged(), 1u);
    EXPECT_EQ(Testing::Written(curve), "<node><curve><color><r>0</r><g>0</g><b>0</b><a>1</a></color></curve></node>");
}

TEST(LayeredNodeTest, ADetachedNodeKeepsItsHandlerAndItsLogDropsTheChanges) {
    AttachedNode a(CurveKind());
    auto& curve = a.node->LayerAt<CurveLayer>(0);
    // Removing the node leaves the layer's logger and its handler in place, so the later change
    // still has a logger to go to; it just does not reach the undo log.
    a.graph->Nodes().RemoveRange({a.node});
    ASSERT_NE(curve.LoggerOrNull(), nullptr);
    EXPECT_TRUE(curve.LoggerOrNull()->HasHandler());
    curve.SetWeight(5);
    EXPECT_EQ(a.Logged(), 0u);
}

TEST(LayeredNodeTest, AnUnknownMemberNamesTheKind) {
    AttachedNode a(CurveKind());
    auto& curve = a.node->LayerAt<CurveLayer>(0);
    try {
        // 9 is no member of the enumeration. The exception text carries the number, so the cast
        // value has to survive up to the message.
        curve.OnCurveLayerChanging(static_cast<CurveLayerMember>(9));
        FAIL();
    } catch (const Base::ArgumentException& e) {
        EXPECT_STREQ(e.what(), "Invalid curve layer member: 9");
    }
}

TEST(LayeredNodeTest, AnActionWhoseLayerHasGoneReappliesNothing) {
    // Declared outside the block so that the action outlives the graph, the log, the node and the
    // layer, which all go at the closing brace.
    std::shared_ptr<Actions::IAction> kept;
    {
        AttachedNode a(CurveKind());
        auto& curve = a.node->LayerAt<CurveLayer>(0);
        auto sub = curve.Log().ActionHappened(
            [&](void*, const Actions::ActionEventArgs& e) { kept = e.GetAction(); });
        curve.SetWeight(7);
        a.graph->Nodes().RemoveRange({a.node});
    }
    ASSERT_NE(kept, nullptr);
    // The action has to notice by itself that its layer is gone. Undo then does nothing, and the
    // text falls back to the general "Action".
    EXPECT_NO_THROW(kept->Undo());
    EXPECT_EQ(kept->ToString(), "Action");
}

TEST(DescriptiveLayerTest, AnEmptyDescriptionReadsAsEmptyAndIsNotWritten) {
    DescriptiveLayer layer;
    EXPECT_EQ(Testing::Written(layer), "<node/>");
    // Taking an element and having a value are separate: an empty element is accepted, which Read
    // reports as true, yet the layer still writes nothing afterwards.
    EXPECT_TRUE(Testing::Read(layer, "<description/>"));
    EXPECT_EQ(layer.Description(), "");
    EXPECT_EQ(Testing::Written(layer), "<node/>");
    EXPECT_TRUE(Testing::Read(layer, "<description>a &amp; b</description>"));
    // The entity is decoded on reading and escaped again on writing, so the file text comes back
    // unchanged.
    EXPECT_EQ(Testing::Written(layer), "<node><description>a &amp; b</description></node>");
    EXPECT_FALSE(Testing::Read(layer, "<label/>"));
}

}  // namespace
}  // namespace Corvanta::Diagrams::Layers

namespace Corvanta::Diagrams::Layers {
namespace {

const TestNodeBuilder& SixLayerKind() {
    // This order is the order of writing that the test below expects; moving a builder changes the
    // expected XML.
    static const TestNodeBuilder kind(
        {&ShapeLayerBuilder::Instance(), &LabelLayerBuilder::Instance(),
         &ImageLayerBuilder::Instance(), &CurveLayerBuilder::Instance(),
         &PolygonalLayerBuilder::Instance(), &DescriptiveLayerBuilder::Instance()});
    return kind;
}

TEST(LayeredNodeTest, ContentsWithAllSixLayersReadInAnyOrderAndWriteInBuilderOrder) {
    // The elements stand in roughly the reverse of the builder order, and fill and shape, which
    // belong to one layer, arrive as two separate elements. The unknown element with a child of
    // its own must be passed over whole, without upsetting the reader.
    const std::string xml =
        "<node><description>d</description><polygon><path><p>0; 0</p><dp>10; 0</dp></path>"
        "</polygon><curve><head>false</head></curve><picture><scaled>false</scaled></picture>"
        "<label><text>Tank</text></label><fill><defined>true</defined></fill>"
        "<shape><type>Circular</type></shape><unknown><x/></unknown></node>";
    auto node = std::static_pointer_cast<LayeredNode>(SixLayerKind().Create());
    auto reader = Xml::XmlReader::FromString(xml);
    XmlReaderModule::Run(reader, node->ReadContents());
    const std::string written = Contents(*node);
    EXPECT_EQ(written,
              "<node><shape><type>Circular</type></shape><fill><defined>true</defined></fill>"
              "<label><text>Tank</text></label><picture><scaled>false</scaled></picture>"
              "<curve><head>false</head></curve><polygon><path><p>0; 0</p><dp>10; 0</dp></path>"
              "</polygon><description>d</description></node>");
    // Comparing the written text covers all six layers at once, since each of them holds a value
    // that differs from its default.
    auto copy = SixLayerKind().Copy(*node);
    EXPECT_EQ(Contents(*copy), written);
}

}  // namespace
}  // namespace Corvanta::Diagrams::Layers
