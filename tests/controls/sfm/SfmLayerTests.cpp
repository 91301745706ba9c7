/*
 * Covers the layers that hold the stored state of flows and stocks: what they write and read as
 * XML, what they log for undo and which events they raise, and in what order. A flow layer keeps
 * its values by source and target end, while its adapter shows the same values as outflow and
 * inflow, exchanged when the flow is inverted; several tests change the one and watch the other.
 * Layers made straight from a builder serve the XML and event tests, and layers on an attached
 * node those that need an action log. The last tests check the defaults each builder gives its
 * layers and the step texts.
 */
#include <gtest/gtest.h>

#include "basis/actions/Action.h"
#include "basis/base/Errors.h"
#include "controls/sfm/FlowLayer.h"
#include "controls/sfm/SfmLayers.h"
#include "controls/sfm/StockLayer.h"
#include "controls/layers/DescriptiveLayer.h"
#include "controls/sfm/FlowParameterList.h"
#include "support/StringTableCheck.h"
#include "tests/controls/layers/LayerTestSupport.h"

namespace Corvanta::SFM {
namespace {

namespace LT = Diagrams::Layers::Testing;

// The builder hands back a base pointer, so ownership is released and taken up again under the
// concrete type. The cast is unchecked and holds only while this builder makes FlowLayer objects.
std::unique_ptr<FlowLayer> NewFlowLayer() {
    auto layer = FlowLayerBuilder::Instance().CreateLayer();
    return std::unique_ptr<FlowLayer>(static_cast<FlowLayer*>(layer.release()));
}

TEST(FlowLayerTest, WritesOnlyTheMembersThatDifferFromTheDefaults) {
    auto layer = NewFlowLayer();
    EXPECT_TRUE(layer->IsBidirectional());
    // A layer at its defaults writes no flow element at all, not an empty one.
    EXPECT_EQ(LT::Written(*layer), "<node/>");
    layer->SetBidirectional(false);
    EXPECT_EQ(LT::Written(*layer), "<node><flow><bidirectional>false</bidirectional></flow></node>");

    auto target = NewFlowLayer();
    target->SetTargetPriority(2);
    target->SetTargetSpeciality(FlowSpeciality::Overflow);
    // The bidirectional member is absent here because this layer still has its default of true.
    EXPECT_EQ(LT::Written(*target),
              "<node><flow><target-priority>2</target-priority>"
              "<target-speciality>Overflow</target-speciality></flow></node>");

    // Read back into a fresh layer, and copied.
    auto back = NewFlowLayer();
    ASSERT_TRUE(LT::Read(*back, "<flow><target-priority>2</target-priority>"
                               "<target-speciality>Overflow</target-speciality></flow>"));
    EXPECT_EQ(back->TargetPriority(), 2);
    EXPECT_EQ(back->TargetSpeciality(), FlowSpeciality::Overflow);
    auto copy = NewFlowLayer();
    // The copy is compared by its XML with the layer first written, which closes the round from
    // writing through reading to copying.
    copy->UnsafeCopyContents(*back);
    EXPECT_EQ(LT::Written(*copy), LT::Written(*target));
    // Initialising must bring back every default, or the member that kept its value would show up
    // in the XML.
    copy->UnsafeInitContents();
    EXPECT_EQ(LT::Written(*copy), "<node/>");
}

TEST(FlowLayerTest, ReadingTakesTheFirstOfEachChildAndSkipsTheRest) {
    auto layer = NewFlowLayer();
    // A foreign element is refused by returning false, not by throwing; exceptions are kept for a
    // flow element with bad contents.
    EXPECT_FALSE(LT::Read(*layer, "<stock/>"));
    // The first "inverted" child says true and the second false, so the outcome shows which one
    // counted. The unknown child between them does not stop the reading, and "1" is accepted as
    // true.
    ASSERT_TRUE(LT::Read(*layer, "<flow><inverted>true</inverted><other>x</other>"
                                "<inverted>false</inverted><source-prioritized>1</source-prioritized>"
                                "</flow>"));
    EXPECT_TRUE(layer->IsInverted());
    EXPECT_TRUE(layer->IsSourcePrioritized());
    EXPECT_TRUE(layer->IsBidirectional());  // no child: kept
    // Reading does not reset the layer first: an empty flow element is accepted and the value read
    // before it stays. Callers that want defaults for missing children must start from a fresh
    // layer.
    ASSERT_TRUE(LT::Read(*layer, "<flow/>"));
    EXPECT_TRUE(layer->IsInverted());
}

// Each text opens with a valid "inverted" child before the bad one, so a reader that applied
// values as it met them would leave the layer inverted. The bad values are a word that is no
// boolean, 2147483648, which is one more than a 32-bit signed integer holds, a number with a
// trailing letter, and a speciality in the wrong case.
TEST(FlowLayerTest, MalformedChildrenFailAndLeaveTheLayerAsItWas) {
    for (const char* xml :
         {"<flow><inverted>true</inverted><bidirectional>yes</bidirectional></flow>",
          "<flow><inverted>true</inverted><source-priority>2147483648</source-priority></flow>",
          "<flow><inverted>true</inverted><target-priority>1x</target-priority></flow>",
          "<flow><inverted>true</inverted><source-speciality>outflow</source-speciality></flow>"}) {
        SCOPED_TRACE(xml);
        auto layer = NewFlowLayer();
        // The priority 5 is neither the default 0 nor a value in the texts, so it reveals a reset
        // as well as a partial read.
        layer->SetTargetPriority(5);
        EXPECT_THROW(LT::Read(*layer, xml), Base::Exception);
        EXPECT_FALSE(layer->IsInverted());
        EXPECT_EQ(layer->TargetPriority(), 5);
    }
}

TEST(StockLayerTest, WritesAndReadsTheTypeByItsExactName) {
    auto made = StockLayerBuilder::Instance().CreateLayer();
    auto& layer = static_cast<StockLayer&>(*made);
    EXPECT_EQ(layer.StockType(), StockType::Reservoir);
    EXPECT_EQ(LT::Written(layer), "<node/>");
    layer.SetStockType(StockType::Conveyer);
    EXPECT_EQ(LT::Written(layer), "<node><stock><type>Conveyer</type></stock></node>");
    // The unknown child is skipped and the first type wins: Oven is taken and Queue ignored.
    ASSERT_TRUE(LT::Read(layer, "<stock><x/><type>Oven</type><type>Queue</type></stock>"));
    EXPECT_EQ(layer.StockType(), StockType::Oven);
    try {
        // Names are matched with their case, so "conveyer" fails although "Conveyer" is a type.
        // The message must quote the text as it was read, and the layer keeps Oven.
        LT::Read(layer, "<stock><type>conveyer</type></stock>");
        FAIL();
    } catch (const Base::InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "Invalid stock type: conveyer");
    }
    EXPECT_EQ(layer.StockType(), StockType::Oven);
    // A number that is no named stock type has no text, and asking for one throws instead of
    // writing something that could not be read back.
    EXPECT_THROW(StockTypeConverter::ToString(static_cast<StockType>(4)),
                 Base::InvalidOperationException);
}

TEST(StockLayerTest, EachTypeChangeIsAGroupOfItsOwnAndUndoRestoresIt) {
    LT::TestNodeBuilder kind({&StockLayerBuilder::Instance()});
    LT::AttachedNode a(kind);
    auto& layer = a.node->LayerAt<StockLayer>(0);
    std::vector<StockType> changed;
    auto sub = layer.StockLayerChanged().Subscribe(
        [&](StockLayer& l, StockLayerMember) { changed.push_back(l.StockType()); });
    // The layer starts as Reservoir, so the second call returns it to where it began. The two
    // changes must still stay apart in the log and not cancel out or merge.
    layer.SetStockType(StockType::Queue);
    layer.SetStockType(StockType::Reservoir);
    int groups = 0;
    // Each group in the log begins with an open action, so counting those counts the groups.
    for (const auto& action : a.reg->log.Actions())
        if (auto* open = dynamic_cast<const Actions::OpenAction*>(action.get())) {
            EXPECT_EQ(open->ToString(), "Changing the stock type");
            ++groups;
        }
    EXPECT_EQ(groups, 2);
    std::size_t logged = a.Logged();
    // One undo takes back only the second change, from Reservoir to Queue.
    a.reg->log.Undo();
    EXPECT_EQ(layer.StockType(), StockType::Queue);
    EXPECT_EQ(a.Logged(), logged);  // the undo logs nothing new
    // The third entry comes from the undo: it raises the changed event like an ordinary change, so
    // listeners stay in step with the layer.
    EXPECT_EQ(changed, (std::vector<StockType>{StockType::Queue, StockType::Reservoir,
                                               StockType::Queue}));
}

TEST(FlowLayerTest, TheCurrentValueLogsAndRaisesNothing) {
    // The order of the builders fixes the indexes used below: the flow layer is 0 and the stock
    // layer 1.
    LT::TestNodeBuilder kind({&FlowLayerBuilder::Instance(), &StockLayerBuilder::Instance()});
    LT::AttachedNode a(kind);
    auto& flow = a.node->LayerAt<FlowLayer>(0);
    auto& stock = a.node->LayerAt<StockLayer>(1);
    int raised = 0;
    auto s1 = flow.FlowLayerChanging().Subscribe([&](FlowLayer&, FlowLayerMember) { ++raised; });
    auto s2 = stock.StockLayerChanging().Subscribe([&](StockLayer&, StockLayerMember) { ++raised; });
    // These three calls set the values a new layer already has: bidirectional, priority 0 and
    // Reservoir. Setting an equal value must be free of effects, or it would leave undo steps that
    // change nothing.
    flow.SetBidirectional(true);
    flow.SetSourcePriority(0);
    stock.SetStockType(StockType::Reservoir);
    EXPECT_EQ(raised, 0);
    EXPECT_EQ(a.Logged(), 0u);

    // Two changes of the same member are two steps: undo goes from 4 to 3 and then to 0, and a
    // single redo stops at 3.
    flow.SetSourcePriority(3);
    flow.SetSourcePriority(4);
    EXPECT_EQ(raised, 2);
    a.reg->log.Undo();
    EXPECT_EQ(flow.SourcePriority(), 3);
    a.reg->log.Undo();
    EXPECT_EQ(flow.SourcePriority(), 0);
    a.reg->log.Redo();
    EXPECT_EQ(flow.SourcePriority(), 3);
}

// Inverting exchanges what the adapter calls inflow and outflow, so it reports only those pairs
// whose two ends differ. The changed events come in the reverse order of the changing ones, as
// nested scopes would close.
TEST(FlowAdapterTest, InvertingReportsTheExchangedPairsBeforeAndInReverseAfter) {
    using A = FlowAdapterMember;
    auto layer = NewFlowLayer();
    FlowAdapter& adapter = layer->Adapter();
    std::vector<std::pair<char, A>> seen;
    auto c = adapter.FlowAdapterChanging().Subscribe(
        [&](FlowAdapter&, A m) { seen.push_back({'-', m}); });
    auto d = adapter.FlowAdapterChanged().Subscribe(
        [&](FlowAdapter&, A m) { seen.push_back({'+', m}); });
    layer->SetInverted(true);  // equal ends: nothing
    // Direction is no member of the adapter, so changing it reaches only the layer's own
    // listeners.
    layer->SetBidirectional(false);
    EXPECT_TRUE(seen.empty());

    // The flow is turned back before its ends are made unequal, so that the next inversion has
    // something to exchange.
    layer->SetInverted(false);
    layer->SetSourcePrioritized(true);
    layer->SetTargetSpeciality(FlowSpeciality::Overflow);
    seen.clear();
    layer->SetInverted(true);
    // The source is prioritized and the target is not, and the target's speciality alone was
    // changed, so these two pairs are reported. The priorities and the specialized flags are equal
    // at both ends and stay out of the list.
    EXPECT_EQ(seen, (std::vector<std::pair<char, A>>{{'-', A::IsInflowPrioritized},
                                                     {'-', A::IsOutflowPrioritized},
                                                     {'-', A::InflowSpeciality},
                                                     {'-', A::OutflowSpeciality},
                                                     {'+', A::OutflowSpeciality},
                                                     {'+', A::InflowSpeciality},
                                                     {'+', A::IsOutflowPrioritized},
                                                     {'+', A::IsInflowPrioritized}}));
    // Inverted, the target end is the outflow end.
    EXPECT_EQ(adapter.OutflowSpeciality(), FlowSpeciality::Overflow);
    seen.clear();
    // A write through the adapter lands on the target member, because the flow is inverted at this
    // point, and is reported as one outflow change with no inflow event.
    adapter.SetOutflowSpeciality(FlowSpeciality::Outflow);
    EXPECT_EQ(layer->TargetSpeciality(), FlowSpeciality::Outflow);
    EXPECT_EQ(seen, (std::vector<std::pair<char, A>>{{'-', A::OutflowSpeciality},
                                                     {'+', A::OutflowSpeciality}}));
}

TEST(FlowAdapterTest, ConvertMapsTheEndMembersByDirection) {
    using L = FlowLayerMember;
    using A = FlowAdapterMember;
    // One layer member with the adapter member it stands for on a straight and on an inverted
    // flow.
    struct Case {
        L member;
        A straight;
        A inverted;
    };
    // Straight, the source end is the outflow end and the target end the inflow end; inverted, the
    // two change places. For example, SourcePriority maps to OutflowPriority, then to
    // InflowPriority.
    for (const Case& c : {Case{L::IsSourcePrioritized, A::IsOutflowPrioritized, A::IsInflowPrioritized},
                          Case{L::IsTargetPrioritized, A::IsInflowPrioritized, A::IsOutflowPrioritized},
                          Case{L::SourcePriority, A::OutflowPriority, A::InflowPriority},
                          Case{L::TargetPriority, A::InflowPriority, A::OutflowPriority},
                          Case{L::IsSourceSpecialized, A::IsOutflowSpecialized, A::IsInflowSpecialized},
                          Case{L::IsTargetSpecialized, A::IsInflowSpecialized, A::IsOutflowSpecialized},
                          Case{L::SourceSpeciality, A::OutflowSpeciality, A::InflowSpeciality},
                          Case{L::TargetSpeciality, A::InflowSpeciality, A::OutflowSpeciality}}) {
        EXPECT_EQ(FlowAdapter::Convert(c.member, false), c.straight);
        EXPECT_EQ(FlowAdapter::Convert(c.member, true), c.inverted);
    }
    // The inversion itself belongs to neither end, so it has no adapter member and converting it
    // throws.
    EXPECT_THROW(FlowAdapter::Convert(L::IsInverted, false), Base::InvalidOperationException);
}

// The events nest: the layer opens and closes the change, and the adapter's pair lies inside it.
// An adapter listener can therefore rely on the layer's listeners having been warned first.
TEST(FlowLayerTest, TheLayerThenTheAdapterAreToldBeforeAndTheReverseAfter) {
    auto layer = NewFlowLayer();
    std::vector<std::string> order;
    auto a = layer->FlowLayerChanging().Subscribe([&](FlowLayer&, FlowLayerMember) { order.push_back("layer-"); });
    auto b = layer->FlowLayerChanged().Subscribe([&](FlowLayer&, FlowLayerMember) { order.push_back("layer+"); });
    auto c = layer->Adapter().FlowAdapterChanging().Subscribe(
        [&](FlowAdapter&, FlowAdapterMember) { order.push_back("adapter-"); });
    auto d = layer->Adapter().FlowAdapterChanged().Subscribe(
        [&](FlowAdapter&, FlowAdapterMember) { order.push_back("adapter+"); });
    layer->SetTargetPriority(1);
    EXPECT_EQ(order, (std::vector<std::string>{"layer-", "adapter-", "adapter+", "layer+"}));
}

TEST(SfmLayerBuilderTest, BuildersMakeLayersOfTheirOwnClass) {
    // The layer is a temporary that dies at the end of the statement, so only whether the cast
    // succeeded is looked at, never the pointer itself.
    EXPECT_NE(dynamic_cast<LinkCurveLayer*>(LinkCurveLayerBuilder::Instance().CreateLayer().get()),
              nullptr);
    EXPECT_EQ(&FlowLayerBuilder::Instance(), &FlowLayerBuilder::Instance());
}

}  // namespace
}  // namespace Corvanta::SFM

namespace Corvanta::SFM {
namespace {

namespace LT = Diagrams::Layers::Testing;
using Diagrams::Layers::ShapeLayer;
using Diagrams::Layers::ShapeType;

// Returns four components, alpha last, so that colors are compared by value and not by pointer.
std::vector<double> Rgb(const Diagrams::Primitives::ColorPtr& c) {
    return {c->Red(), c->Green(), c->Blue(), c->Alpha()};
}

// The model flag stands for a whole set of defaults: a filled white shape with an opaque blue
// border of weight 2. The text kind alone lacks it, and is expected unbordered and unfilled, with
// weight 1, black and light gray still stored.
TEST(SfmLayerBuilderTest, ShapeLayersTakeTheirKindsDefaults) {
    struct Case {
        const char* name;
        const Diagrams::Layers::ILayerBuilder* builder;
        ShapeType type;
        bool model;
        bool dotted;
    };
    for (const Case& c :
         {Case{"auxiliary", &AuxiliaryShapeLayerBuilder::Instance(), ShapeType::Ellipsis, true, false},
          Case{"boundary", &BoundaryShapeLayerBuilder::Instance(), ShapeType::Ellipsis, true, false},
          Case{"rate", &RateShapeLayerBuilder::Instance(), ShapeType::Ellipsis, true, false},
          Case{"reflection", &ReflectionShapeLayerBuilder::Instance(), ShapeType::Rectangle, true, true},
          Case{"stock", &StockShapeLayerBuilder::Instance(), ShapeType::Rectangle, true, false},
          Case{"text", &TextShapeLayerBuilder::Instance(), ShapeType::Rectangle, false, false}}) {
        SCOPED_TRACE(c.name);
        auto made = c.builder->CreateLayer();
        auto& layer = dynamic_cast<ShapeLayer&>(*made);
        EXPECT_EQ(layer.ShapeType(), c.type);
        EXPECT_EQ(layer.IsBordered(), c.model);
        EXPECT_EQ(layer.BorderWeight(), c.model ? 2 : 1);
        EXPECT_EQ(Rgb(layer.BorderColor()),
                  (c.model ? std::vector<double>{0, 0, 1, 1} : std::vector<double>{0, 0, 0, 1}));
        // An empty dash list means a solid line; of these kinds only the reflection is dashed, 3
        // on and 3 off.
        EXPECT_EQ(layer.BorderStyle()->Dash(),
                  (c.dotted ? std::vector<std::int32_t>{3, 3} : std::vector<std::int32_t>{}));
        EXPECT_EQ(layer.IsFilled(), c.model);
        EXPECT_EQ(Rgb(layer.FillColor()), (c.model ? std::vector<double>{1, 1, 1, 1}
                                                   : Rgb(Diagrams::Primitives::ColorModule::LightGray())));
        EXPECT_EQ(LT::Written(layer), "<node/>");  // its defaults are its own
    }
}

// The three label kinds share the font and differ in text and color. Since each must write an
// empty node, the text a kind starts with is never stored, and changing such a default would
// change how files saved with it read.
TEST(SfmLayerBuilderTest, LabelLayersTakeTheirKindsDefaults) {
    struct Case {
        const Diagrams::Layers::ILayerBuilder* builder;
        std::string text;
        std::vector<double> color;
    };
    for (const Case& c : {Case{&NameLabelLayerBuilder::Instance(), "Variable", {0, 0, 1, 1}},
                          Case{&PolarityLabelLayerBuilder::Instance(), "+/-", {1, 0, 0, 1}},
                          Case{&ReferenceLabelLayerBuilder::Instance(), "Reference", {0, 0, 1, 1}}}) {
        SCOPED_TRACE(c.text);
        auto made = c.builder->CreateLayer();
        auto& layer = dynamic_cast<Diagrams::Layers::LabelLayer&>(*made);
        EXPECT_EQ(layer.Text(), c.text);
        EXPECT_EQ(Rgb(layer.Color()), c.color);
        EXPECT_EQ(layer.Font()->Name(), "Arial");
        EXPECT_EQ(layer.Font()->Size(), 13.0f);
        EXPECT_EQ(LT::Written(layer), "<node/>");
    }
}

// A layer's index is its place in the kind's builder list, so inserting a builder before the stock
// layer would shift it away from 3.
TEST(SfmLayerBuilderTest, AStockKindFindsItsStockLayerAtIndexThree) {
    LT::TestNodeBuilder kind({&StockShapeLayerBuilder::Instance(), &StockImageLayerBuilder::Instance(),
                              &Diagrams::Layers::DescriptiveLayerBuilder::Instance(),
                              &StockLayerBuilder::Instance()});
    auto node = std::static_pointer_cast<Diagrams::Layers::LayeredNode>(kind.Create());
    EXPECT_EQ(node->LayerAt<StockLayer>(3).StockType(), StockType::Reservoir);
    // The layer is fetched as a plain image layer and then cast, which shows that the stock's own
    // image class was made and not just its base.
    EXPECT_NE(dynamic_cast<StockImageLayer*>(&node->LayerAt<Diagrams::Layers::ImageLayer>(1)), nullptr);
    EXPECT_NE(dynamic_cast<FlowPolygonalLayer*>(FlowPolygonalLayerBuilder::Instance().CreateLayer().get()),
              nullptr);
    EXPECT_NE(dynamic_cast<BoundaryImageLayer*>(BoundaryImageLayerBuilder::Instance().CreateLayer().get()),
              nullptr);
}

}  // namespace
}  // namespace Corvanta::SFM

namespace Corvanta::SFM {
namespace {

// The keys are repeated here by hand, so a renamed text key has to be changed in this list as
// well.
TEST(SfmTextsTest, StepAndGroupTextsAreCompleteInBothLanguages) {
    EXPECT_TRUE(TestSupport::IsComplete(StockLayerLogging::Texts(), {"changingStockType"}));
    EXPECT_TRUE(TestSupport::IsComplete(
        FlowParameterList::Texts(),
        {"settingUp", "unspecializing", "prioritizing", "prioritizingTail", "specializing", "moving",
         "updatingPrioritization", "updatingSpecialization"}));
}

}  // namespace
}  // namespace Corvanta::SFM
