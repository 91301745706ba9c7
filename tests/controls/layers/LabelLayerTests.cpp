/*
 * Checks the label layer's XML form, the names of its alignments, and its text events and logging.
 * Bare layers serve the tests of reading and writing, while nodes attached to a register show
 * which changes merge into one undo step. A text change passes a probing handler first, which can
 * refuse it before any other event is raised or anything is logged.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LayerTestSupport.h"
#include "controls/layers/LabelLayer.h"

namespace Corvanta::Diagrams::Layers {
namespace {

using Testing::Read;
using Testing::Written;

const Testing::TestNodeBuilder& LabelKind() {
    static const Testing::TestNodeBuilder kind({&LabelLayerBuilder::Instance()});
    return kind;
}

// A kind with a text and font of its own.
class NameLabel : public LabelLayer {
public:
    // Handed out by reference, so the string must outlive the call; the static keeps it for the
    // whole run.
    const std::string& DefaultText() const override {
        static const std::string text = "Name";
        return text;
    }
    const Environments::FontPtr& DefaultFont() const override {
        // Created once, so each call returns the same font object.
        static const Environments::FontPtr font =
            std::make_shared<const Environments::Font>("Tahoma", 9.0f);
        return font;
    }
};

TEST(LabelLayerTest, TheEmptyTextIsWrittenAndReadBack) {
    auto layer = LabelLayerBuilder::Instance().CreateLayer();
    auto& label = static_cast<LabelLayer&>(*layer);
    EXPECT_EQ(label.Text(), "Label");
    EXPECT_EQ(Written(label), "<node/>");
    // An empty text is not the default "Label", so it needs an element of its own. Leaving it out
    // would bring "Label" back on reading.
    label.SetText("");
    EXPECT_EQ(Written(label), "<node><label><text/></label></node>");
    auto other = LabelLayerBuilder::Instance().CreateLayer();
    EXPECT_TRUE(Read(*other, "<label><text/></label>"));
    EXPECT_EQ(static_cast<LabelLayer&>(*other).Text(), "");

    auto named = LayerBuilderOf<NameLabel>::Instance().CreateLayer();
    EXPECT_EQ(Written(*named), "<node/>");
    // Same name and size as the default font but another object, and it is written: the default is
    // recognised by identity, not by its values.
    static_cast<NameLabel&>(*named).SetFont(std::make_shared<const Environments::Font>("Tahoma", 9.0f));
    EXPECT_EQ(Written(*named),
              "<node><label><font><name>Tahoma</name><size>9</size></font></label></node>");
}

TEST(LabelLayerTest, ChildrenAreWrittenInOrderAndReadInAnyOrder) {
    LabelLayer label;
    label.UnsafeInitContents();
    EXPECT_TRUE(Read(label,
                     "<label><alignment>TopLeft</alignment><size>10; 20</size><text>x</text>"
                     "<text>second</text><font><name>Courier</name><size>8</size></font></label>"));
    // The first of the two text elements counts. The output below follows the layer's own order of
    // font, text, size and alignment, not that of the input.
    EXPECT_EQ(label.Text(), "x");
    EXPECT_EQ(label.Alignment(), LabelAlignment::TopLeft);
    EXPECT_EQ(Written(label),
              "<node><label><font><name>Courier</name><size>8</size></font><text>x</text>"
              "<size>10; 20</size><alignment>TopLeft</alignment></label></node>");
}

TEST(LabelLayerTest, AlignmentNamesAreExact) {
    LabelLayer label;
    label.UnsafeInitContents();
    try {
        // Names are matched with their case, and a wrong one throws an ArgumentException rather
        // than an XmlException.
        Read(label, "<label><alignment>middlecenter</alignment></label>");
        FAIL();
    } catch (const Base::ArgumentException& e) {
        EXPECT_STREQ(e.what(), "Invalid label alignment: middlecenter");
    }
    EXPECT_EQ(LabelAlignmentConverter::ToString(LabelAlignment::BottomRight), "BottomRight");
    EXPECT_THROW(LabelAlignmentConverter::ToString(static_cast<LabelAlignment>(9)),
                 Base::ArgumentException);
}

TEST(LabelLayerTest, TwoConsecutiveTextChangesUndoInOneStep) {
    Testing::AttachedNode a(LabelKind());
    auto& label = a.node->LayerAt<LabelLayer>(0);
    std::vector<std::string> events;
    auto s1 = label.TextChanging([&](Environments::ITextEntry&, const Environments::TextChangeArgs& e) {
        events.push_back("changing " + e.OldText() + ">" + e.NewText());
    });
    auto s2 = label.TextChanged([&](Environments::ITextEntry&, const Environments::TextChangeArgs& e) {
        events.push_back("changed " + e.NewText());
    });
    label.SetText("A");
    // Merges with the first change, leaving one entry from "Label" to "AB", so the undo skips "A".
    label.SetText("AB");
    EXPECT_EQ(a.Logged(), 1u);
    a.reg->log.Undo();
    EXPECT_EQ(label.Text(), "Label");
    a.reg->log.Redo();
    EXPECT_EQ(label.Text(), "AB");
    EXPECT_EQ(a.Logged(), 1u);
    EXPECT_EQ(events.front(), "changing Label>A");
    // Each of the two settings, the undo and the redo raises one changing and one changed event: 4
    // times 2 makes 8.
    EXPECT_EQ(events.size(), 8u);
}

TEST(LabelLayerTest, AProbingHandlersRefusalRaisesNothingAndLogsNothing) {
    Testing::AttachedNode a(LabelKind());
    auto& label = a.node->LayerAt<LabelLayer>(0);
    int events = 0;
    // The handler refuses whatever it is asked, so the setter leaves the text alone, and neither
    // the text's nor the layer's changing event is raised.
    auto refuse = label.TextProbing([](Environments::ITextEntry&, Environments::TextProbeArgs& e) {
        e.SetAccepted(false);
    });
    auto s1 = label.TextChanging([&](Environments::ITextEntry&, const Environments::TextChangeArgs&) { ++events; });
    auto s2 = label.LabelLayerChanging().Subscribe([&](LabelLayer&, LabelLayerMember) { ++events; });
    label.SetText("refused");
    EXPECT_EQ(label.Text(), "Label");
    EXPECT_EQ(events, 0);
    EXPECT_EQ(a.Logged(), 0u);
}

TEST(LabelLayerTest, AnEqualButDistinctFontIsAChangeAndFontChangesMergeOnlyUntilCaptured) {
    Testing::AttachedNode a(LabelKind());
    auto& label = a.node->LayerAt<LabelLayer>(0);
    label.SetFont(std::make_shared<const Environments::Font>("Arial", 13.0f));
    label.SetFont(std::make_shared<const Environments::Font>("Arial", 14.0f));
    // Two font changes in a row stay two entries here, unlike the two text changes above. Size,
    // colour and alignment then add one each, which makes 5.
    EXPECT_EQ(a.Logged(), 2u);
    label.SetSize({3, 4});
    label.SetColor(Primitives::ColorModule::Red());
    label.SetAlignment(LabelAlignment::TopRight);
    EXPECT_EQ(a.Logged(), 5u);
    for (int i = 0; i < 5; ++i) a.reg->log.Undo();
    // After five undos even the font is left out, so undo has put back the default font object
    // itself and not an equal one.
    EXPECT_EQ(Written(label), "<node/>");
    EXPECT_THROW(label.OnLabelLayerChanged(static_cast<LabelLayerMember>(5)), Base::ArgumentException);
}

}  // namespace
}  // namespace Corvanta::Diagrams::Layers
