/*
 * Exercises a plot layer through its XML form, its events and its undo log. Free-standing layers
 * come from NewLayer and are compared by the text that Written returns, while the logging tests
 * use a layer attached to a node of ChartKind. Reading is tested as an overlay on the values
 * already there: elements that are missing keep the old value, and a bad element must leave the
 * earlier values in place. The undo tests count log entries before and after each step, so the
 * order of the setter, Undo and Redo calls matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basis/base/Errors.h"
#include "controls/charts/PlotLayer.h"
#include "controls/layers/LayerTestSupport.h"

using namespace Corvanta::Charts;
using namespace Corvanta::Diagrams::Layers;
using Corvanta::Base::ArgumentException;
using Corvanta::Base::Exception;
using Corvanta::Base::FormatException;
using Corvanta::Base::InvalidOperationException;
using Corvanta::Base::OverflowException;
using Corvanta::Base::XmlException;
using Corvanta::Environments::Template;
using Testing::AttachedNode;
using Testing::Read;
using Testing::TestNodeBuilder;
using Testing::Written;

namespace {

// Built once on first use and shared by the tests that attach a node. The plot layer's builder is
// the sole entry, which is why those tests find the layer at index 0.
const TestNodeBuilder& ChartKind() {
    static const TestNodeBuilder kind({&PlotLayerBuilder::Instance()}, "Corvanta.Test.Chart");
    return kind;
}

// Ownership moves straight from the builder's pointer to the returned one. The cast is unchecked,
// so it holds as long as this builder creates PlotLayer objects.
std::unique_ptr<PlotLayer> NewLayer() {
    return std::unique_ptr<PlotLayer>(static_cast<PlotLayer*>(PlotLayerBuilder::Instance().CreateLayer().release()));
}

TEST(PlotLayerTest, DefaultsWriteNothingAndEachMemberWritesOnlyWhenItDiffers) {
    auto layer = NewLayer();
    EXPECT_EQ(layer->Title(), "Untitled");
    EXPECT_TRUE(layer->ShowMarks());
    EXPECT_TRUE(layer->ShowGrid());
    EXPECT_EQ(Written(*layer), "<node/>");

    // A setter call to run on a fresh layer, and the text expected inside the node element
    // afterwards.
    struct Case {
        std::function<void(PlotLayer&)> set;
        std::string xml;
    };
    // The title has three written forms: the default "Untitled" writes nothing, an empty string
    // writes an empty title element, and no title at all writes no-title. Merging the last two
    // would lose the difference on reading.
    const std::vector<Case> cases = {
        {[](PlotLayer& l) { l.SetTitle(""); }, "<plot><title/></plot>"},
        {[](PlotLayer& l) { l.SetTitle(std::nullopt); }, "<plot><no-title/></plot>"},
        {[](PlotLayer& l) { l.SetDataStep(5); }, "<plot><data-step>5</data-step></plot>"},
        {[](PlotLayer& l) { l.SetPlotType(PlotType::LastValueStats); },
         "<plot><type>LastValueStatistics</type></plot>"},
        {[](PlotLayer& l) {
             // The setters run in a different order from the expected elements: marks and grid are
             // set first but written last. The layer fixes the order of the output, not the
             // caller.
             l.SetShowMarks(false);
             l.SetShowGrid(false);
             l.SetTemplate(Template("xaml", "<a & b>"));
             l.SetTitle("T");
         },
         "<plot><template format=\"xaml\">&lt;a &amp; b&gt;</template><title>T</title>"
         "<show-marks>false</show-marks><show-grid>false</show-grid></plot>"},
    };
    for (const Case& k : cases) {
        auto written = NewLayer();
        k.set(*written);
        EXPECT_EQ(Written(*written), "<node>" + k.xml + "</node>");
        // Reading it back gives the same values.
        auto read = NewLayer();
        // Read takes the plot element itself, without the node element that Written puts around
        // it.
        ASSERT_TRUE(Read(*read, k.xml));
        EXPECT_EQ(read->Title(), written->Title()) << k.xml;
        EXPECT_EQ(read->Template(), written->Template());
        EXPECT_EQ(read->PlotType(), written->PlotType());
        EXPECT_EQ(read->DataStep(), written->DataStep());
        EXPECT_EQ(read->ShowMarks(), written->ShowMarks());
        EXPECT_EQ(read->ShowGrid(), written->ShowGrid());
    }
    // Naming the default explicitly still writes nothing, because the value decides and not the
    // fact that a setter ran.
    layer->SetTitle("Untitled");
    EXPECT_EQ(Written(*layer), "<node/>");
}

TEST(PlotLayerTest, ReadingTakesTheFirstOfEachChildAndTheOlderNames) {
    auto layer = NewLayer();
    // A foreign element is reported by a false result, not by an exception.
    EXPECT_FALSE(Read(*layer, "<curve/>"));
    // Table wins over XYChart because it comes first. The older name "marked" fills the same slot
    // as show-marks, so its false beats the later true, and template likewise beats no-template.
    // Unknown children are skipped and spaces around the number are ignored.
    ASSERT_TRUE(Read(*layer,
                     "<plot><type>Table</type><type>XYChart</type><marked>false</marked>"
                     "<unknown><x/></unknown><show-marks>true</show-marks><data-step> -7 </data-step>"
                     "<template format=\"f\">t</template><no-template/></plot>"));
    EXPECT_EQ(layer->PlotType(), PlotType::Table);
    EXPECT_FALSE(layer->ShowMarks());
    EXPECT_EQ(layer->DataStep(), -7);
    EXPECT_EQ(layer->Template(), Template("f", "t"));
    EXPECT_EQ(layer->Title(), "Untitled");  // not named: kept

    // An empty plot element counts as read but resets nothing, so Table from the previous read
    // stays.
    ASSERT_TRUE(Read(*layer, "<plot/>"));
    EXPECT_EQ(layer->PlotType(), PlotType::Table);
    // The spaced display text is accepted as well as the compact one.
    ASSERT_TRUE(Read(*layer, "<plot><type>Last Value Table</type></plot>"));
    EXPECT_EQ(layer->PlotType(), PlotType::LastValueTable);
}

// Hand-edited elements fail with their own error and leave the layer whole.
TEST(PlotLayerTest, BadElementsFailAndLeaveTheLayerAsItWas) {
    // The kind argument is passed for its type alone: decltype turns it into the class that the
    // caught error is cast to, so a derived error passes too. The message has to start with the
    // given text, which leaves room for details after it.
    auto expectFails = [](const std::string& xml, const std::string& message, auto kind) {
        auto layer = NewLayer();
        // A title other than the default shows both kinds of damage, a title overwritten by the
        // new text and one reset to "Untitled".
        layer->SetTitle("kept");
        try {
            Read(*layer, xml);
            ADD_FAILURE() << "no error for " << xml;
        } catch (const Exception& e) {
            EXPECT_NE(dynamic_cast<const decltype(kind)*>(&e), nullptr) << xml << ": " << e.what();
            EXPECT_EQ(std::string(e.what()).find(message), 0u) << e.what();
        }
        EXPECT_EQ(layer->Title(), "kept") << xml;
        EXPECT_EQ(layer->PlotType(), PlotType::TimeSeries) << xml;
        EXPECT_EQ(layer->DataStep(), 0) << xml;
    };
    // The valid title stands before the bad type, so this fails if values are stored as they are
    // parsed instead of after the whole element has been read.
    expectFails("<plot><title>new</title><type>Foo</type></plot>", "Invalid plot type: Foo",
                InvalidOperationException());
    // The step must fit a signed 16-bit number, -32768 to 32767. These are the first values
    // outside each end, then one too large even for 32 bits, which must still count as an overflow
    // and not as bad format.
    expectFails("<plot><type>Table</type><data-step>32768</data-step></plot>", "Invalid data step",
                OverflowException());
    expectFails("<plot><data-step>-32769</data-step></plot>", "Invalid data step", OverflowException());
    expectFails("<plot><data-step>99999999999</data-step></plot>", "Invalid data step", OverflowException());
    expectFails("<plot><data-step>five</data-step></plot>", "Invalid data step", FormatException());
    expectFails("<plot><type>Table</type><show-grid>no</show-grid></plot>", "Invalid boolean", XmlException());
    expectFails("<plot><title>" + std::string(PlotLayer::MaxTitleLength + 1, 'x') + "</title></plot>",
                "Invalid title", XmlException());
    // The text alone is not enough for a template: here the format attribute is missing.
    expectFails("<plot><template>t</template></plot>", "Invalid template", XmlException());

    auto layer = NewLayer();
    // The largest accepted step, one below the failing 32768.
    ASSERT_TRUE(Read(*layer, "<plot><data-step>32767</data-step></plot>"));
    EXPECT_EQ(layer->DataStep(), 32767);
}

TEST(PlotLayerTest, ChangesRaiseEventsAroundTheChangeAndUndoLogsNothingNew) {
    AttachedNode a(ChartKind());
    auto& layer = a.node->LayerAt<PlotLayer>(0);
    std::vector<std::string> events;
    auto s1 = layer.PlotLayerChanging().Subscribe([&](PlotLayer& l, PlotLayerMember m) {
        events.push_back("changing " + std::to_string(static_cast<int>(m)) + " " + l.Title().value_or("none"));
    });
    auto s2 = layer.PlotLayerChanged().Subscribe([&](PlotLayer& l, PlotLayerMember m) {
        events.push_back("changed " + std::to_string(static_cast<int>(m)) + " " + l.Title().value_or("none"));
    });
    // Setting the current value is no change. It logs nothing, and the event list checked below
    // would show it if it had raised anything.
    layer.SetTitle("Untitled");
    EXPECT_EQ(a.Logged(), 0u);
    layer.SetTitle("Sales");
    // The first event still sees the old title and the second sees the new one. Member 2 is the
    // title.
    EXPECT_EQ(events, (std::vector<std::string>{"changing 2 Untitled", "changed 2 Sales"}));
    EXPECT_EQ(a.Logged(), 1u);
    a.reg->log.Undo();
    EXPECT_EQ(layer.Title(), "Untitled");
    // Undo moves the position in the log but neither adds nor removes an entry, so the count stays
    // 1 and Redo can follow.
    EXPECT_EQ(a.Logged(), 1u);
    a.reg->log.Redo();
    EXPECT_EQ(layer.Title(), "Sales");

    layer.SetTemplate(Template("f", "t"));
    layer.SetTitle(std::nullopt);
    layer.SetDataStep(3);
    // One entry for "Sales" plus three new ones. The three Undo calls take back the step, the
    // title and the template in that order, which stops at "Sales" and not at the default.
    EXPECT_EQ(a.Logged(), 4u);
    a.reg->log.Undo();
    a.reg->log.Undo();
    a.reg->log.Undo();
    EXPECT_EQ(layer.Title(), "Sales");
    EXPECT_FALSE(layer.Template().has_value());
    EXPECT_EQ(layer.DataStep(), 0);
    EXPECT_EQ(a.Logged(), 4u);
}

TEST(PlotLayerTest, CopyAndAnUnknownMember) {
    auto a = NewLayer();
    a->SetPlotType(PlotType::XYChart);
    a->SetTitle(std::nullopt);
    auto b = NewLayer();
    b->UnsafeCopyContents(*a);
    EXPECT_EQ(Written(*b), Written(*a));
    // Takes the copied type and missing title back to the defaults, shown by the empty node.
    b->UnsafeInitContents();
    EXPECT_EQ(Written(*b), "<node/>");

    AttachedNode n(ChartKind());
    auto& layer = n.node->LayerAt<PlotLayer>(0);
    auto& logging = static_cast<PlotLayerLogging&>(layer.Log());
    try {
        // No setter can pass a member number outside the enumeration, so the logging object is
        // called directly with 6.
        logging.LogChanging(static_cast<PlotLayerMember>(6));
        ADD_FAILURE();
    } catch (const ArgumentException& e) {
        EXPECT_STREQ(e.what(), "Invalid plot layer member: 6");
    }
}

}  // namespace
