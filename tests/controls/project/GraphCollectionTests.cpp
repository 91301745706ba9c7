#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "basis/actions/Action.h"
#include "basis/actions/ActionLogger.h"
#include "basis/base/Errors.h"
#include "controls/project/GraphCollection.h"
#include "controls/project/ModelGraph.h"
#include "controls/project/NodeInitializator.h"
#include "controls/project/ProjectTestSupport.h"
#include "diagrams/graph/GraphTestSupport.h"
#include "diagrams/graph/GraphXml.h"

using namespace Corvanta::Projects;
using namespace Corvanta::Projects::Testing;
using Corvanta::Actions::ActionLogger;
using Corvanta::Base::XmlException;
using Corvanta::Diagrams::Graphs::EventArgs;
using Corvanta::Diagrams::Graphs::Graph;
using Corvanta::Names::Name;
using Corvanta::Xml::XmlReader;
namespace GraphTesting = Corvanta::Diagrams::Graphs::Testing;

namespace {

std::shared_ptr<Graph> Plain(const std::string& id, const std::string& text) {
    auto g = std::make_shared<Graph>(id);
    g->SetName(Name::FromText(text));
    return g;
}

std::string GraphElement(const std::string& id, const std::string& text) {
    auto g = Plain(id, text);
    return Written([&](auto& w) { Corvanta::Diagrams::Graphs::GraphWriter::Write(w, *g); });
}

std::string Section(std::initializer_list<std::pair<const char*, const char*>> graphs) {
    std::string text = "<graphs>";
    for (const auto& [id, name] : graphs) text += GraphElement(id, name);
    return text + "</graphs>";
}

// Records the order of the collection's notifications, the two without
// public subscription included.
class RecordingCollection : public GraphCollection {
public:
    Strings calls;
    std::vector<Corvanta::Base::Subscription> subs;
    RecordingCollection() : GraphCollection(std::make_shared<GraphBuilder>()) {
        auto rec = [this](const char* what) { return [this, what](auto&&...) { calls.push_back(what); }; };
        subs.push_back(NameProbing(rec("NameProbing")));
        subs.push_back(NameChanging(rec("NameChanging")));
        subs.push_back(NameChanged(rec("NameChanged")));
        subs.push_back(NameMoved(rec("NameMoved")));
        subs.push_back(NameAdded(rec("NameAdded")));
        subs.push_back(NameRemoved(rec("NameRemoved")));
        subs.push_back(GraphRenamed(rec("GraphRenamed")));
        subs.push_back(GraphMoved(rec("GraphMoved")));
        subs.push_back(GraphAdded(rec("GraphAdded")));
        subs.push_back(GraphRemoved(rec("GraphRemoved")));
    }

protected:
    void OnGraphProbing(GraphProbeArgs& e) override {
        calls.push_back("GraphProbing");
        EXPECT_EQ(e.Subject()->GetName().Text(), "a");
    }
    void OnGraphRenaming(const GraphRenameArgs&) override { calls.push_back("GraphRenaming"); }
};

struct GraphCollectionTest : ::testing::Test {
    GraphCollection graphs{std::make_shared<GraphBuilder>()};
    std::string ReadError(const std::string& text) {
        try {
            auto reader = XmlReader::FromString(text);
            graphs.ReadXml(reader);
        } catch (const XmlException& e) {
            return e.what();
        }
        return "no error";
    }
};

TEST_F(GraphCollectionTest, NoGraphsWriteNothing) {
    EXPECT_EQ(Written([&](auto& w) { graphs.WriteXml(w); }), "");
    EXPECT_EQ(Written([&](auto& w) { graphs.WriteModel(w); }), "");
    std::string text;
    graphs.WriteModel(text);
    EXPECT_EQ(text, "");
}

TEST_F(GraphCollectionTest, PlainGraphsWriteTheirElementsAndAnEmptyModel) {
    graphs.Add(Plain("g1", "Diagram 1"));
    graphs.Add(Plain("g2", "Diagram 2"));
    EXPECT_EQ(Flat(Written([&](auto& w) { graphs.WriteModel(w); })),
              "<!-- The following section is auto-generated. Do not edit this! --><model/>");
    EXPECT_EQ(Flat(Written([&](auto& w) { graphs.WriteXml(w); })),
              "<graphs>" + Flat(GraphElement("g1", "Diagram 1")) +
                  Flat(GraphElement("g2", "Diagram 2")) + "</graphs>");
    std::string text;
    graphs.WriteModel(text);
    EXPECT_EQ(text, "\r\n\r\n");
}

TEST_F(GraphCollectionTest, ModelGraphsWriteTheirModules) {
    graphs.Add(std::make_shared<ModelGraph>("m"));
    graphs.GraphAt(0)->SetName(Name::FromText("Flows"));
    EXPECT_EQ(Flat(Written([&](auto& w) { graphs.WriteModel(w); })),
              "<!-- The following section is auto-generated. Do not edit this! -->"
              "<model><module text-id=\"Flows\"/></model>");
}

TEST_F(GraphCollectionTest, ReadingReplacesTheGraphsAndStaysInsideTheSection) {
    graphs.Add(Plain("old", "Old"));
    auto reader = XmlReader::FromString("<project>" + Section({{"g1", "A"}, {"g2", "B"}}) +
                                        "<next/></project>");
    reader.ReadStartElement("project");
    ASSERT_TRUE(graphs.ReadXml(reader));
    EXPECT_EQ(Texts(graphs), (Strings{"A", "B"}));
    EXPECT_EQ(graphs.GraphAt(1)->Id(), "g2");
    ASSERT_TRUE(reader.Read());
    EXPECT_TRUE(reader.IsStartElement("next"));

    auto empty = XmlReader::FromString("<graphs/>");
    ASSERT_TRUE(graphs.ReadXml(empty));
    EXPECT_EQ(graphs.Count(), 0u);
    auto other = XmlReader::FromString("<subdomains/>");
    EXPECT_FALSE(graphs.ReadXml(other));
}

TEST_F(GraphCollectionTest, ARepeatedNameFailsAndTheGraphsBeforeItStay) {
    EXPECT_EQ(ReadError(Section({{"g1", "A"}, {"g2", "B"}, {"g3", "A"}})),
              "The repeated graph name: A");
    EXPECT_EQ(Texts(graphs), (Strings{"A", "B"}));

    std::string many = "<graphs>";
    const std::string one = GraphElement("g", "Same");
    for (int i = 0; i < 2000; ++i) many += one;
    EXPECT_EQ(ReadError(many + "</graphs>"), "The repeated graph name: Same");

    std::string deep = "<graphs><graph guid=\"g\" text=\"a\">";
    for (int i = 0; i < 1200; ++i) deep += "<x>";
    EXPECT_EQ(ReadError(deep), "Invalid input data\r\nThe document is nested deeper than 1000 elements.");
}

TEST_F(GraphCollectionTest, TheLegacySectionGivesEveryGraphANewId) {
    auto reader = XmlReader::FromString(
        "<diagrams><diagram text=\"Old one\"/><diagram text=\"Old two\"/></diagrams>");
    ASSERT_TRUE(graphs.ReadLegacyXml(reader));
    EXPECT_EQ(Texts(graphs), (Strings{"Old one", "Old two"}));
    EXPECT_EQ(graphs.GraphAt(0)->Id().size(), 36u);
    EXPECT_NE(graphs.GraphAt(0)->Id(), graphs.GraphAt(1)->Id());
}

TEST(LoggingGraphCollection, ALoggedReadIsOneClearingGroupAndOneAdditionPerGraph) {
    ActionLogger logger;
    LoggingGraphCollection graphs(std::make_shared<GraphBuilder>(), logger);
    graphs.Add(Plain("old", "Old"));
    logger.Clear();
    auto reader = XmlReader::FromString(Section({{"g1", "A"}, {"g2", "B"}}));
    ASSERT_TRUE(graphs.ReadXml(reader));
    EXPECT_EQ(History(logger),
              (Strings{"Clearing the graphs", "Remove name Old at index 0", "Closing",
                       "Add new name A at index 0", "Add new name B at index 1"}));
    logger.Undo();
    logger.Undo();
    logger.Undo();
    EXPECT_EQ(Texts(graphs), (Strings{"Old"}));
}

TEST(GraphNotices, TheGraphsOwnNoticeComesFirstBeforeAChangeAndLastAfterIt) {
    RecordingCollection graphs;
    graphs.Add(Plain("g1", "a"));
    graphs.Add(Plain("g2", "b"));
    EXPECT_EQ(graphs.calls, (Strings{"NameAdded", "GraphAdded", "NameAdded", "GraphAdded"}));
    graphs.calls.clear();
    graphs.GraphAt(0)->SetName(Name::FromText("c"));
    EXPECT_EQ(graphs.calls, (Strings{"GraphProbing", "NameProbing", "GraphRenaming",
                                     "NameChanging", "NameChanged", "GraphRenamed"}));
    graphs.calls.clear();
    graphs.Move(0, 1);
    graphs.RemoveAt(0);
    EXPECT_EQ(graphs.calls, (Strings{"NameMoved", "GraphMoved", "NameRemoved", "GraphRemoved"}));
}

struct ModelGraphTest : ::testing::Test {
    std::shared_ptr<ModelGraph> graph = std::make_shared<ModelGraph>("m");
    std::shared_ptr<NamedNode> tank = std::make_shared<NamedNode>("n1", "Tank");
    void SetUp() override { graph->SetName(Name::FromText("Flows")); }
};

TEST_F(ModelGraphTest, AGraphAndItsNodesShareOneSpaceOfNames) {
    bool joinedFirst = true;
    auto s = graph->GetSubnames().RangeAdded(
        [&](void*, const Corvanta::Names::NameRangeEventArgs&) {
            joinedFirst = graph->Nodes().Count() != 0;
        });
    graph->Nodes().AddRange({tank});
    EXPECT_FALSE(joinedFirst);  // the name entered before the node joined
    EXPECT_TRUE(graph->GetSubnames().Contains(Name::FromText("Tank")));
    EXPECT_EQ(graph->Subnames(), &graph->GetSubnames());
    EXPECT_TRUE(graph->IsModeling());

    graph->SetName(Name::FromText("Tank"));
    EXPECT_EQ(graph->GetName().Text(), "Flows");
    tank->SetName(Name::FromText("Flows"));
    EXPECT_EQ(tank->GetName().Text(), "Tank");
    tank->SetName(Name::FromText("Pool"));
    EXPECT_EQ(tank->GetName().Text(), "Pool");

    graph->Nodes().RemoveRange({tank});
    EXPECT_EQ(graph->GetSubnames().Count(), 0u);
    graph->SetName(Name::FromText("Pool"));
    EXPECT_EQ(graph->GetName().Text(), "Pool");
}

TEST_F(ModelGraphTest, EnteringTheSolutionTwiceCompletesTheSpaceOnce) {
    auto solution = std::make_shared<FakeSolution>();
    graph->SetSolutionOrNull(solution);
    graph->TriggerSolutionEnter(EventArgs::Empty());
    graph->TriggerSolutionEnter(EventArgs::Empty());
    EXPECT_EQ(solution->asked, 1);
    EXPECT_EQ(solution->space->set, 1);
    EXPECT_EQ(graph->VariableSpace(), solution->space);
    graph->TriggerSolutionLeave(EventArgs::Empty());
    graph->TriggerSolutionLeave(EventArgs::Empty());
    EXPECT_EQ(solution->space->unset, 1);
    EXPECT_EQ(graph->VariableSpace(), nullptr);
}

TEST_F(ModelGraphTest, ASolutionThatIsNotTheProjectsIsLeftAlone) {
    struct Other : Corvanta::Diagrams::Graphs::ISolution {
        Corvanta::Names::INameSpace* ProjectNameSpace() const override { return nullptr; }
    };
    graph->SetSolutionOrNull(std::make_shared<Other>());
    graph->TriggerSolutionEnter(EventArgs::Empty());
    EXPECT_EQ(graph->VariableSpace(), nullptr);
}

TEST(LoggingGraph, LogsThroughTheRegisterAndTellsItsRecords) {
    auto reg = std::make_shared<GraphTesting::RecordingRegister>();
    auto context = std::make_shared<GraphTesting::TableContext>();
    LoggingGraphBuilder builder(reg, context);
    auto made = builder.CreateGraph("lg");
    auto graph = std::dynamic_pointer_cast<LoggingGraph>(made);
    ASSERT_TRUE(graph);
    EXPECT_EQ(context->FindActive("lg"), made);
    // The graph logs through its own channel into the register.
    EXPECT_EQ(&graph->OperationActionRegister()->ActionLogger(), reg.get());

    Strings records;
    auto s1 = graph->RecordStarted([&](void* sender, const Corvanta::Actions::ActionEventArgs&) {
        records.push_back(sender == graph.get() ? "started" : "?");
    });
    auto s2 = graph->RecordCompleted([&](void* sender, const Corvanta::Actions::ActionEventArgs&) {
        records.push_back(sender == graph.get() ? "completed" : "?");
    });
    graph->Recorder().Log(std::make_shared<Corvanta::Actions::OpenAction>("Moving"));
    graph->Recorder().Log(std::make_shared<Corvanta::Actions::CloseAction>());
    EXPECT_EQ(records, (Strings{"started", "completed"}));
    EXPECT_EQ(reg->calls, (Strings{"action", "action"}));

    // A group that a node opens through the register, and an action of a
    // node alone, are records of the graph too; nested groups make one.
    records.clear();
    reg->calls.clear();
    graph->BeginOperation("Moving");
    graph->BeginOperation("Inner");
    graph->Log(std::shared_ptr<Corvanta::Actions::IAction>(std::make_shared<Corvanta::Actions::OpenAction>("x")));
    graph->Log(std::shared_ptr<Corvanta::Actions::IAction>(std::make_shared<Corvanta::Actions::CloseAction>()));
    graph->EndOperation();
    graph->EndOperation();
    EXPECT_EQ(records, (Strings{"started", "completed"}));
    EXPECT_EQ(reg->calls, (Strings{"begin Moving", "begin Inner", "action", "action", "end", "end"}));
    graph->Log(std::shared_ptr<Corvanta::Actions::IAction>(std::make_shared<Corvanta::Actions::OpenAction>("y")));
    graph->CancelOperation();
    graph->Log(std::shared_ptr<Corvanta::Actions::IAction>(std::make_shared<Corvanta::Actions::Action>()));
    EXPECT_EQ(records, (Strings{"started", "completed", "started", "completed", "started", "completed"}));
    EXPECT_EQ(reg->open, -1);  // the break went to the register as a cancel
    // While the register drops the graph's actions, they start no record.
    reg->logging[static_cast<int>(Corvanta::Diagrams::Operations::OperationLevel::InnerLevel)] = false;
    graph->Log(std::shared_ptr<Corvanta::Actions::IAction>(std::make_shared<Corvanta::Actions::Action>()));
    EXPECT_EQ(records.size(), 6u);
}

class RecordingInitializator : public NodeInitializator {
public:
    Strings initialized;

protected:
    void Initialize(Corvanta::Diagrams::Graphs::Node& node) override {
        initialized.push_back(node.Id());
    }
};

TEST(NodeInitializator, FollowsThePrototypesOfEachGraphOnce) {
    auto graph = std::make_shared<ModelGraph>("m");
    auto first = std::make_shared<NamedNode>("p1", "a");
    auto second = std::make_shared<NamedNode>("p2", "b");
    graph->Prototypes().Add(*first);
    RecordingInitializator watcher;
    watcher.Graphs().Add(graph);
    watcher.Graphs().Add(graph);
    EXPECT_EQ(watcher.Graphs().Count(), 1u);
    graph->Prototypes().Add(*second);  // joins later, followed too

    first->SetIsPrototype(false);
    second->SetIsPrototype(false);
    EXPECT_EQ(watcher.initialized, (Strings{"p1", "p2"}));

    auto other = std::make_shared<ModelGraph>("o");
    watcher.Graphs().Remove(other.get());  // not registered: nothing
    EXPECT_EQ(watcher.Graphs().Count(), 1u);
    watcher.Graphs().Remove(graph.get());
    auto third = std::make_shared<NamedNode>("p3", "c");
    graph->Prototypes().Add(*third);
    third->SetIsPrototype(false);
    EXPECT_EQ(watcher.initialized, (Strings{"p1", "p2"}));
}

}  // namespace
