// The editor's commands as the user reaches them after input: a copied pair
// of related nodes pasted twice.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "basis/actions/ActionLogger.h"
#include "diagrams/diagram/DiagramBuffer.h"
#include "diagrams/diagram/DiagramEditorModel.h"
#include "diagrams/graph/GraphTestSupport.h"
#include "diagrams/interaction/InputTestNodes.h"
#include "diagrams/operation/OperationModel.h"

namespace Corvanta::Diagrams::Controls {
namespace {

TEST(CommandsTest, PastingTwiceKeepsIdsUniqueAndOffsetsOnTheGridAndEachPasteUndoes) {
    Actions::ActionLogger history;
    Operations::OperationSetup setup = Operations::OperationSetup::Create(history);
    auto graph = std::make_shared<Graphs::Graph>("g");
    // The register and the context come from one setup built on history, so changes to the graph
    // can be undone through it.
    graph->SetOperationActionRegister(setup.Register);
    graph->SetActiveContext(setup.Context);
    std::unique_ptr<DiagramBuffer> buffer = DiagramBuffer::Create();
    DiagramEditorModel editor{*buffer};
    editor.Panel()->SetViewportSize(400, 300);

    auto a = Testing::MakeRecordingNode({10, 10, 40, 20});
    auto b = Testing::MakeRecordingNode({100, 60, 40, 20});
    const auto link = Graphs::Testing::Desc(Graphs::RelationType::Association);
    a->AddTarget(link, *b);
    graph->Nodes().AddRange({a, b});
    editor.Diagram().SetGraph(graph);
    graph->SelectedNodes().AddRange({a, b});
    // Forgets the setup steps, so that the two undos below take back the pastes.
    history.Clear();

    editor.Commander().Copy().Execute();
    // Starts with the source ids, so a pasted node that reused one of them would fail the insert
    // just as a repeated new id would.
    std::set<std::string> ids{a->Id(), b->Id()};
    for (int paste = 1; paste <= 2; ++paste) {
        editor.Commander().Paste().Execute();
        const auto nodes = graph->Nodes().ToVector();
        ASSERT_EQ(nodes.size(), 2u + 2u * paste);
        // The pasted pair is expected at the end of the node list in the order of the sources, so
        // pa stands for a and pb for b.
        auto* pa = static_cast<Testing::RecordingNode*>(nodes[nodes.size() - 2]);
        auto* pb = static_cast<Testing::RecordingNode*>(nodes[nodes.size() - 1]);
        EXPECT_TRUE(ids.insert(pa->Id()).second);
        EXPECT_TRUE(ids.insert(pb->Id()).second);
        const double dx = pa->geometry.place.X - 10, dy = pa->geometry.place.Y - 10;
        // The offset may be any multiple of 5; its size is left open on purpose by this check.
        EXPECT_EQ(std::fmod(dx, 5), 0) << dx;
        EXPECT_EQ(std::fmod(dy, 5), 0) << dy;
        // The sources lie at x 10 and 100, so the distance of 90 must survive the paste.
        EXPECT_EQ(pb->geometry.place.X - pa->geometry.place.X, 90);
        // The relation must join the two copies, not lead back to the source b.
        EXPECT_TRUE(pa->Relations().ContainsTarget(link, *pb));
    }
    // One undo takes back one whole paste: 6 nodes become 4, then 2, and the source pair keeps its
    // relation.
    history.Undo();
    EXPECT_EQ(graph->Nodes().Count(), 4u);
    history.Undo();
    EXPECT_EQ(graph->Nodes().Count(), 2u);
    EXPECT_TRUE(a->Relations().ContainsTarget(link, *b));
}

}  // namespace
}  // namespace Corvanta::Diagrams::Controls
