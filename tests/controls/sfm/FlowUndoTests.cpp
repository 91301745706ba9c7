// Undo gives back a flow exactly where it was: deleting or cutting the
// flow, one of its stocks or both, pasting a copy, placing a flow, ending
// it in empty space or moving its stock, then undoing, must give back the
// graph's file text byte for byte, and redoing the text that undo took
// away.  The valve sits off the pipe's middle, once bent through by the
// user and once aside from a pipe that never went through it.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "diagrams/graph/DeletingManager.h"
#include "diagrams/graph/GraphXml.h"
#include "tests/controls/sfm/SfmNodeFixture.h"

namespace Corvanta::SFM::Testing {
namespace {

enum class Valve { Bent, Aside };
void PrintTo(Valve v, std::ostream* os) {
    *os << (v == Valve::Bent ? "bent" : "aside");
}

struct FlowUndo;

struct Edit {
    const char* Name;
    // What the user does to the graph; the fixture names the nodes.
    std::function<void(FlowUndo&)> Apply;
    friend void PrintTo(const Edit& e, std::ostream* os) { *os << e.Name; }
};

struct FlowUndo : SfmNodeTest, ::testing::WithParamInterface<std::tuple<Edit, Valve>> {
    FlowUndo() {
        from = Stock("From", 100, 100);
        to = Stock("To", 500, 300);
        flow = Flow(*from, *to, "Pump");
        rate = dynamic_cast<RateNodeEntity*>(flow->RateNode());
        if (std::get<1>(GetParam()) == Valve::Bent) {
            // Placed by the user: the pipe bends through the valve.
            rate->SetIsSelected(true);
            rate->SetLocation({350, 120});
            rate->SetIsSelected(false);
        } else {
            rate->SetLocation({420, 40});
        }
    }

    std::string Saved() const {
        std::string xml;
        {
            auto writer = Xml::XmlWriter::ToBuffer(xml);
            Graphs::GraphWriter::Write(writer, *graph);
            writer.Close();
        }
        return xml;
    }
    void Select(std::initializer_list<Graphs::Node*> nodes) {
        for (Graphs::Node* n : nodes) n->SetIsSelected(true);
    }
    void Delete(std::initializer_list<Graphs::Node*> nodes) {
        Select(nodes);
        graph->SelectedNodes().Delete();
    }
    // What the diagram's copy does: the selection copied into the
    // clipboard's own graph.
    void Copy(std::initializer_list<Graphs::Node*> nodes) {
        Select(nodes);
        auto [copies, relations] =
            Graphs::CopyingManager::Copy(*graph, graph->SelectedNodes().ToVector(),
                                         [](const Graphs::Node& n) { return n.IsSelected(); });
        clipboard->Nodes().AddGraph(copies, relations);
    }
    void Cut(std::initializer_list<Graphs::Node*> nodes) {
        Copy(nodes);
        graph->SelectedNodes().Delete();
    }
    void Paste() {
        graph->SelectedNodes().Clear();
        auto [copies, relations] = Graphs::CopyingManager::Copy(
            *clipboard, clipboard->Nodes().ToVector(), [](const Graphs::Node&) { return true; });
        graph->Nodes().AddGraph(copies, relations);
    }

    std::shared_ptr<StockNodeEntity> from, to;
    std::shared_ptr<FlowNodeEntity> flow;
    RateNodeEntity* rate = nullptr;
    std::shared_ptr<NT::TestModelGraph> clipboard =
        std::make_shared<NT::TestModelGraph>("clipboard");
};

const Edit kEdits[] = {
    {"DeleteTheFlow", [](FlowUndo& t) { t.Delete({t.flow.get()}); }},
    {"DeleteTheFlowWithItsValveAndLabel",
     [](FlowUndo& t) {
         t.Delete({t.flow.get(), t.rate, t.rate->GetNamedNode()});
     }},
    {"DeleteTheSourceStock", [](FlowUndo& t) { t.Delete({t.from.get()}); }},
    {"DeleteTheTargetStock", [](FlowUndo& t) { t.Delete({t.to.get()}); }},
    {"DeleteBothStocks",
     [](FlowUndo& t) {
         t.Delete({t.from.get(), t.to.get()});
     }},
    {"DeleteTheTargetStocksLabel", [](FlowUndo& t) { t.Delete({t.to->GetNamedNode()}); }},
    {"DeleteEverything",
     [](FlowUndo& t) {
         t.Delete({t.from.get(), t.to.get(), t.flow.get()});
     }},
    {"CutTheFlow",
     [](FlowUndo& t) {
         t.Cut({t.flow.get(), t.rate, t.rate->GetNamedNode()});
     }},
    {"CutTheSourceStock",
     [](FlowUndo& t) {
         t.Cut({t.from.get(), t.from->GetNamedNode()});
     }},
    {"CutEverything",
     [](FlowUndo& t) {
         t.Cut({t.from.get(), t.to.get(), t.flow.get()});
     }},
    {"PasteTheFlowWithItsStocks",
     [](FlowUndo& t) {
         t.Copy({t.from.get(), t.to.get(), t.flow.get(), t.rate});
         t.Paste();
     }},
    {"PasteTheFlowAlone",
     [](FlowUndo& t) {
         t.Copy({t.flow.get(), t.rate});
         t.Paste();
     }},
    {"PlaceAnotherFlow",
     [](FlowUndo& t) {
         t.graph->StartAction("placing a flow");
         auto other = t.Flow(*t.to, *t.from, "Back");
         dynamic_cast<RateNodeEntity*>(other->RateNode())->SetLocation({200, 400});
         t.graph->CompleteAction();
     }},
    {"EndTheFlowInEmptySpace", [](FlowUndo& t) { t.flow->SkipTargetAt(700, 80, false); }},
    {"MoveTheTargetStock",
     [](FlowUndo& t) {
         t.to->SetLocation({560, 420});
     }},
};

TEST_P(FlowUndo, UndoGivesBackTheGraphAndRedoWhatUndoTookAway) {
    const std::string before = Saved();
    const std::size_t steps = history.Actions().size();
    std::get<0>(GetParam()).Apply(*this);
    const std::string after = Saved();
    ASSERT_NE(after, before);
    ASSERT_GT(history.Actions().size(), steps);
    history.Undo();
    EXPECT_EQ(Saved(), before);
    ASSERT_TRUE(history.CanRedo());
    history.Redo();
    EXPECT_EQ(Saved(), after);
}

INSTANTIATE_TEST_SUITE_P(Edits, FlowUndo,
                         ::testing::Combine(::testing::ValuesIn(kEdits),
                                            ::testing::Values(Valve::Bent, Valve::Aside)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).Name) +
                                    (std::get<1>(info.param) == Valve::Bent ? "_ValveBent"
                                                                            : "_ValveAside");
                         });

using FlowFollowing = SfmNodeTest;

// The route still follows a stock that the user moves, and the valve the
// route, in the same step.
TEST_F(FlowFollowing, AMovedStockTakesTheRouteAndTheValveAlong) {
    auto from = Stock("From", 100, 100);
    auto to = Stock("To", 500, 300);
    auto flow = Flow(*from, *to, "Pump");
    auto* rate = dynamic_cast<RateNodeEntity*>(flow->RateNode());
    rate->SetLocation({420, 40});
    const auto end = [&] { return flow->Polygon()->PointAtIndex(flow->Polygon()->Count() - 1); };
    const Connecting::PointD before = end();
    to->SetLocation({560, 420});
    const Connecting::PointD moved = end();
    EXPECT_FALSE(moved.X == before.X && moved.Y == before.Y);
    const Geometric::Point handle = flow->Manipulator().Location();
    EXPECT_NEAR(rate->Left() + rate->Width() / 2, handle.X, 1e-6);
    EXPECT_NEAR(rate->Top() + rate->Height() / 2, handle.Y, 1e-6);
}

}  // namespace
}  // namespace Corvanta::SFM::Testing
