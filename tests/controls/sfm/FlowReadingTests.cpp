// A flow read back from a file keeps the route the file holds while that
// route fits its ends, so that a project saves, reopens and saves again to
// the same bytes; a route that does not fit its ends is laid out again.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "diagrams/graph/GraphXml.h"
#include "tests/controls/sfm/SfmNodeFixture.h"

namespace Corvanta::SFM::Testing {
namespace {

using Connecting::PolygonalDescriptor;

struct FlowReading : SfmNodeTest {
    FlowReading() {
        graph->SetName(Names::Name::FromText("Module"));
        from = Stock("From", 100, 100);
        to = Stock("To", 500, 300);
        flow = Flow(*from, *to, "Pump");
        // The valve and its label on the handle, where reading puts them.
        auto* rate = dynamic_cast<RateNodeEntity*>(flow->RateNode());
        const Geometric::Point handle = flow->Manipulator().Location();
        const Geometric::Point at{handle.X - rate->Width() / 2, handle.Y - rate->Height() / 2};
        rate->SetLocation(at);
        dynamic_cast<Nodes::RectangleNode*>(rate->GetNamedNode())->SetLocation(at);
    }

    // The file text without its indentation.
    static std::string Saved(Graphs::Graph& g) {
        std::string xml;
        {
            auto writer = Xml::XmlWriter::ToBuffer(xml);
            Graphs::GraphWriter::Write(writer, g);
            writer.Close();
        }
        std::erase_if(xml, [](char c) { return c == '\n' || c == '\t' || c == '\r'; });
        return xml;
    }
    // The saved graph with the flow's route edited as a file could hold it
    // (an attached flow would lay such a route out again at once).
    std::string SavedWith(const std::function<void(PolygonalDescriptor&)>& edit) {
        PolygonalDescriptor d = flow->Polygon()->GetDescriptor();
        edit(d);
        auto loose = Make<FlowNodeEntity>(FlowNodeEntity::Kind());
        loose->PolygonalLayer().SetPolygon(std::make_shared<Connecting::PolygonalCurve>(d));
        std::string layer;
        {
            auto writer = Xml::XmlWriter::ToBuffer(layer);
            loose->PolygonalLayer().WriteContents(writer);
            writer.Close();
        }
        std::erase_if(layer, [](char c) { return c == '\n' || c == '\t' || c == '\r'; });
        std::string xml = Saved(*graph);
        const auto cut = [](const std::string& text) {
            const std::size_t from = text.find("<path>"), to = text.find("</path>");
            EXPECT_NE(from, std::string::npos);
            EXPECT_NE(to, std::string::npos);
            return std::pair{from, to + std::string("</path>").size()};
        };
        const auto [lf, lt] = cut(layer);
        const auto [gf, gt] = cut(xml);
        return xml.replace(gf, gt - gf, layer.substr(lf, lt - lf));
    }
    // The file read into a graph of its own, and that graph's flow.
    FlowNodeEntity* Reopen(const std::string& xml) {
        auto stream = Diagrams::XmlStream::FromString(xml);
        Diagrams::XmlReaderModule::Run(stream, Graphs::GraphReader::load(*copy));
        for (Graphs::Node* n : copy->Nodes().ToVector())
            if (auto* f = dynamic_cast<FlowNodeEntity*>(n)) return f;
        return nullptr;
    }

    std::shared_ptr<StockNodeEntity> from, to;
    std::shared_ptr<FlowNodeEntity> flow;
    std::shared_ptr<NT::TestModelGraph> copy = std::make_shared<NT::TestModelGraph>("g");
};

// The bend before the target's stub a hair off the stub's leg, as an undo
// can give a route back: the router would lay the stub again on the line
// from the attachment point to the bend, a hair away from where it is.
void BendOffTheStubsLeg(PolygonalDescriptor& d) {
    const std::size_t n = static_cast<std::size_t>(d.Count);
    ASSERT_GE(n, 7u);
    const std::size_t bend = n - 5, attach = n - 2;
    ASSERT_EQ(d.PointsX[bend + 1], d.PointsX[bend + 2]) << "no stub before the target";
    ASSERT_EQ(d.PointsY[bend + 1], d.PointsY[bend + 2]) << "no stub before the target";
    if (d.PointsY[bend] == d.PointsY[attach])
        d.PointsY[bend] += 1e-9;
    else
        d.PointsX[bend] += 1e-9;
}

TEST_F(FlowReading, AReopenedFlowSavesTheRouteItWasSavedWith) {
    struct Case {
        const char* Name;
        void (*Edit)(PolygonalDescriptor&);
    };
    const Case cases[] = {
        {"as routed", [](PolygonalDescriptor&) {}},
        {"with a bend off the stub's leg", BendOffTheStubsLeg},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::string saved = SavedWith(c.Edit);
        ASSERT_NE(Reopen(saved), nullptr);
        EXPECT_EQ(Saved(*copy), saved);
    }
}

// A route whose start is not at the source (a hand-edited file, or a
// stock moved without its flow) is laid out again on reading.
TEST_F(FlowReading, ARouteThatMissesItsEndsIsLaidOutAgain) {
    const std::string routed = Saved(*graph);
    const std::string saved = SavedWith([](PolygonalDescriptor& d) {
        d.PointsX[0] += 3;
        d.PointsX[1] += 3;
    });
    ASSERT_NE(saved, routed);
    ASSERT_NE(Reopen(saved), nullptr);
    EXPECT_EQ(Saved(*copy), routed);
}

}  // namespace
}  // namespace Corvanta::SFM::Testing
