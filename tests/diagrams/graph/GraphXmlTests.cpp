/*
 * Checks that graphs survive being written to XML and read back, that a refused document leaves
 * its target graph as it was, and that undo and redo restore the written form. Graphs go out
 * through WriteGraph and come in through ReadGraph, and ErrorOf turns a thrown exception into text
 * to compare. The nodes are ValueNode objects, which the reader creates by looking up the factory
 * that the fixture registers first. HistoryGraphXmlTest adds an undo history and an operation
 * context shared by two graphs, and its tests often take the written XML as a snapshot of the
 * graph's state. The last tests cover the separate model output, as text and as XML.
 */
#include <gtest/gtest.h>

#include <map>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "basis/actions/ActionLogger.h"
#include "basis/base/Errors.h"
#include "basis/xml/XmlWriter.h"
#include "diagrams/graph/Graph.h"
#include "diagrams/graph/GraphTestSupport.h"
#include "diagrams/graph/GraphXml.h"
#include "diagrams/graph/ModelNode.h"
#include "diagrams/graph/NodeRegistry.h"
#include "diagrams/operation/OperationModel.h"
#include "diagrams/reader/XmlReaderPrimitive.h"

namespace Corvanta::Diagrams::Graphs {
namespace {

using namespace Testing;

// A node kind with one value of its own in the file.
class ValueNode : public TestNode {
public:
    using TestNode::TestNode;
    // Defined below ValueFactory, because its body returns the shared factory object and that type
    // is not yet declared here.
    const NodeFactory& Factory() const override;
    void WriteContents(Xml::XmlWriter& writer) const override {
        // The field is inherited from TestNode. The element name must match the one
        // InnerContentsReader looks for, or a written node could not be read back.
        writer.WriteElementInteger("value", value);
    }
    XmlReader<Unit> InnerContentsReader() override {
        // The parsed number is stored in the node as a side effect, and the reader itself yields
        // only Unit. The lambda captures a raw this, so the node must still exist when the reader
        // runs.
        return XmlReaderModule::Elem("value", XmlReaderModule::Map(
                                                  [this](std::int32_t v) {
                                                      value = v;
                                                      return Unit{};
                                                  },
                                                  XmlReaderPrimitive::ReadInt()));
    }
};

class ValueFactory : public NodeFactory {
public:
    // Documents carry this string in a node's name attribute, and the reader finds the factory by
    // it. It is static because the caller gets a reference.
    const std::string& QualifiedName() const override {
        static const std::string name = "Corvanta.Test.Value";
        return name;
    }
    NodePtr UnsafeCreate(const std::string& id) const override {
        return std::make_shared<ValueNode>(id);
    }
};

// One factory object serves the whole process, so the registry is given the same object that every
// ValueNode returns from Factory.
const ValueFactory& TheValueFactory() {
    static const ValueFactory factory;
    return factory;
}
const NodeFactory& ValueNode::Factory() const {
    return TheValueFactory();
}

std::string WriteGraph(Graph& graph) {
    std::string out;
    auto w = Xml::XmlWriter::ToBuffer(out);
    GraphWriter::Write(w, graph);
    // Closed before the string is returned, so that the result is not taken while the writer is
    // still open on it.
    w.Close();
    return out;
}

// Reads into an existing graph instead of making one, so tests can see what a read replaces or
// leaves alone. Errors leave as exceptions, which the refusal tests catch through ErrorOf.
void ReadGraph(Graph& graph, const std::string& xml) {
    auto s = XmlStream::FromString(xml);
    XmlReaderModule::Run(s, GraphReader::load(graph));
}

template <class F>
std::string ErrorOf(F f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    // No exception gives an empty string, so a document that is accepted by mistake fails the
    // comparison with its expected message.
    return "";
}

class GraphXmlTest : public ::testing::Test {
protected:
    // Runs before each test, so the same factory is registered again and again within one process.
    void SetUp() override { NodeRegistry::Register(TheValueFactory()); }
    std::shared_ptr<Graph> graph = std::make_shared<Graph>("6a1f0c2e-0000-4000-8000-000000000001");

    // The node belongs to no graph until a test adds it to one.
    std::shared_ptr<ValueNode> Value(const std::string& id, int v) {
        auto n = std::make_shared<ValueNode>(id);
        n->value = v;
        return n;
    }
};

TEST_F(GraphXmlTest, AnEmptyGraphWritesItsAttributesAndAnEmptyDescription) {
    graph->SetName(Names::Name::FromText("Main flow"));
    // The name "Main flow" appears twice: unchanged as text, and as the identifier "Main_flow" in
    // text-id. Lines end in CRLF and are indented with tabs, and a graph without nodes has neither
    // a nodes nor a relations element.
    EXPECT_EQ(WriteGraph(*graph),
              "<graph guid=\"6a1f0c2e-0000-4000-8000-000000000001\" text-id=\"Main_flow\" "
              "text=\"Main flow\" presentable=\"true\">\r\n\t<description/>\r\n</graph>");
    // Starts with another id, so that the id compared below must have come from the document.
    auto back = std::make_shared<Graph>("x");
    ReadGraph(*back, WriteGraph(*graph));
    EXPECT_EQ(back->Id(), graph->Id());
    EXPECT_EQ(back->GetName().Text(), "Main flow");
    EXPECT_EQ(back->Nodes().Count(), 0u);
}

TEST_F(GraphXmlTest, AttributesReadWithTheirDefaults) {
    struct Case {
        const char* attributes;
        const char* name;
        bool presentable;
    };
    // A missing text and an empty one both give the name "Module". Only the exact lower-case
    // "true" makes a graph presentable: "True" reads as false, and so does a missing attribute.
    for (const Case& c :
         {Case{"", "Module", false}, Case{" text=\"\" presentable=\"true\"", "Module", true},
          Case{" text=\"A\" presentable=\"True\"", "A", false},
          Case{" text=\"B\" presentable=\"false\"", "B", false}}) {
        auto g = std::make_shared<Graph>("x");
        ReadGraph(*g, std::string("<graph guid=\"id\"") + c.attributes +
                          "><description>line</description></graph>");
        EXPECT_EQ(g->GetName().Text(), c.name) << c.attributes;
        EXPECT_EQ(g->IsPresentable(), c.presentable) << c.attributes;
        EXPECT_EQ(g->Description(), "line");
    }
}

TEST_F(GraphXmlTest, MalformedContentsAreRefusedAndChangeNothing) {
    // A node already in the graph shows whether a failed read removed it or added some of its own.
    auto keep = Value("k", 1);
    graph->Nodes().AddRange({keep});
    const std::string node = "<node guid=\"a\" name=\"Corvanta.Test.Value\"/>";
    struct Case {
        std::string xml;
        std::string error;
    };
    // The failures come at different depths. Relations find their ends among the nodes already
    // read, so a relations section placed before the nodes fails on key a. Others fail on a bad
    // card, a missing name element, an unregistered node kind, a repeated id, a value that is no
    // number, a wrong root or XML that is not well formed. In several of them a good node has been
    // read before the error.
    const Case cases[] = {
        {"<graph guid=\"g\"><relations><associate source-guid=\"a\" target-guid=\"a\" card=\"*:*\">"
         "<name/></associate></relations><nodes>" +
             node + "</nodes></graph>",
         "The given key 'a' was not present in the dictionary."},
        {"<graph guid=\"g\"><nodes>" + node +
             "</nodes><relations><associate source-guid=\"a\" "
             "target-guid=\"a\" card=\"2:1\"><name/></associate></relations></graph>",
         "Illegal relation card 2:1"},
        {"<graph guid=\"g\"><nodes>" + node +
             "</nodes><relations><associate source-guid=\"a\" "
             "target-guid=\"a\" card=\"1:1\"/></relations></graph>",
         "Not found"},
        {"<graph guid=\"g\"><nodes><node guid=\"b\" "
         "name=\"Corvanta.Test.Nothing\"/></nodes></graph>",
         "Not found node Corvanta.Test.Nothing"},
        {"<graph guid=\"g\"><nodes>" + node + node + "</nodes></graph>",
         "An item with the same key has already been added. Key: a"},
        {"<graph guid=\"g\"><nodes>" + node, "Invalid input data\r\nExtra content at the end of the document, line 1."},
        {"<graph guid=\"g\"><nodes><node guid=\"c\" name=\"Corvanta.Test.Value\"><value>x</value>"
         "</node></nodes></graph>",
         "Input string was not in a correct format."},
        {"<diagram text=\"a\"/>", "Invalid input data"},
        {"<graph guid=\"g\"><nodes></graph>",
         "Invalid input data\r\nOpening and ending tag mismatch: nodes line 1 and graph, line 1."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorOf([&] { ReadGraph(*graph, c.xml); }), c.error) << c.xml;
        // Ids runs the node ids together without a separator, so "k" means that the one original
        // node is left.
        EXPECT_EQ(Ids(graph->Nodes().ToVector()), "k");
        EXPECT_EQ(graph->Id(), "6a1f0c2e-0000-4000-8000-000000000001");
    }
}

TEST_F(GraphXmlTest, ReadingIntoAFilledGraphReplacesItsNodesInOneOperation) {
    graph->Nodes().AddRange({Value("old", 1)});
    // Attached after the first AddRange, so that the first recorded call belongs to the read and
    // not to the setup.
    auto reg = std::make_shared<RecordingRegister>();
    graph->SetOperationActionRegister(reg);
    ReadGraph(*graph,
              "<graph guid=\"new\" text=\"N\">\n <description/>\n <nodes>\n  <node guid=\"a\" "
              "name=\"Corvanta.Test.Value\"><value>5</value></node>\n </nodes>\n</graph>");
    EXPECT_EQ(Ids(graph->Nodes().ToVector()), "a");
    // The cast holds because the document names Corvanta.Test.Value, whose factory creates
    // ValueNode objects.
    EXPECT_EQ(static_cast<ValueNode&>(*graph->Nodes().ToVector()[0]).value, 5);
    // An assertion that stops the test, since front and back on an empty vector are undefined.
    ASSERT_FALSE(reg->calls.empty());
    EXPECT_EQ(reg->calls.front(), "begin Reading Xml");
    EXPECT_EQ(reg->calls.back(), "end");
    // Back at zero, so every operation the read began was also ended.
    EXPECT_EQ(reg->open, 0);
}

TEST_F(GraphXmlTest, LegacyDiagramsGetNewIdsAndRenamedDescriptors) {
    auto g = std::make_shared<Graph>("x");
    auto s = XmlStream::FromString(
        "<diagram text=\"Old\"><nodes><node id=\"1\" name=\"Corvanta.Test.Value\"/>"
        "<node id=\"2\" name=\"Corvanta.Test.Value\"/></nodes><relations><associate "
        "source-id=\"1\" "
        "target-id=\"2\" card=\"*:1\"><name>Corvanta.SFM.AuxWithName</name></associate>"
        "</relations></diagram>");
    // The legacy form has a diagram root without an id of its own, and uses id, source-id and
    // target-id where the current form uses guid attributes.
    XmlReaderModule::Run(s, GraphReader::loadLegacy(*g));
    EXPECT_NE(g->Id(), "x");
    // A GUID in text form has 32 hex digits and 4 hyphens, which makes 36 characters.
    EXPECT_EQ(g->Id().size(), 36u);
    auto nodes = g->Nodes().ToVector();
    ASSERT_EQ(nodes.size(), 2u);
    // The id from the file is kept as the legacy id while the node gets a new one. The relation
    // was still resolved by the old ids, 1 and 2.
    EXPECT_EQ(nodes[0]->LegacyId(), std::optional<std::string>("1"));
    EXPECT_NE(nodes[0]->Id(), "1");
    EXPECT_EQ(nodes[0]->Relations()[0].Descriptor.Name(), "Corvanta.SFM.AuxiliaryWithName");
    EXPECT_EQ(g->GetName().Text(), "Old");
}

// A graph in a project window: its changes go into an undo history through
// the window's operation context, which a second graph shares.
class HistoryGraphXmlTest : public GraphXmlTest {
protected:
    void SetUp() override {
        GraphXmlTest::SetUp();
        for (Graph* g : {graph.get(), other.get()}) {
            g->SetOperationActionRegister(setup.Register);
            g->SetActiveContext(setup.Context);
        }
        // Added after the register is attached, so this change passes through the history as well,
        // beneath the steps a test makes later.
        other->Nodes().AddRange({Value("elsewhere", 2)});
    }
    // Must stay declared before setup, whose initializer uses it: members are initialized in the
    // order of their declaration.
    Actions::ActionLogger history;
    Operations::OperationSetup setup = Operations::OperationSetup::Create(history);
    std::shared_ptr<Graph> other = std::make_shared<Graph>("other");

    // The document is refused with that error, and the graph, the context
    // and the history are as they were.
    void ExpectRefused(const std::string& xml, const std::string& error, bool legacy = false) {
        // The written XML stands for the whole state of the graph. The two element counts would
        // show ids that a refused read had entered in the context and not taken out again.
        const std::string before = WriteGraph(*graph);
        const auto active = setup.Context->ActiveElements().size();
        const auto referenced = setup.Context->ReferencedElements().size();
        const bool couldUndo = history.CanUndo();
        EXPECT_EQ(ErrorOf([&] {
                      auto s = XmlStream::FromString(xml);
                      XmlReaderModule::Run(
                          s, legacy ? GraphReader::loadLegacy(*graph) : GraphReader::load(*graph));
                  }),
                  error)
            << xml;
        EXPECT_EQ(WriteGraph(*graph), before) << xml;
        EXPECT_EQ(setup.Context->ActiveElements().size(), active) << xml;
        EXPECT_EQ(setup.Context->ReferencedElements().size(), referenced) << xml;
        EXPECT_EQ(history.CanUndo(), couldUndo) << xml;
    }
};

// The graph's id comes first and the node's second; both are strings, so swapping them compiles
// and tests another case. The node has no value element, which the reader accepts.
std::string OneNode(const std::string& graphId, const std::string& nodeId) {
    return "<graph guid=\"" + graphId + "\"><nodes><node guid=\"" + nodeId +
           "\" name=\"Corvanta.Test.Value\"></node></nodes></graph>";
}

// An id the context knows for another element (the graph's own, another
// graph's, another graph's node) refuses the document before anything
// changes; the cancelled read neither throws from its scope nor stays open.
TEST_F(HistoryGraphXmlTest, IdsInUseRefuseTheDocumentUnchanged) {
    // Tried first on a graph without nodes and again in the table below once it holds one, so the
    // refusal is shown not to depend on the contents.
    ExpectRefused(OneNode("0", "0"), "The node id 0 is the id of its graph.");
    graph->Nodes().AddRange({Value("k", 1)});
    const std::string own = graph->Id();
    struct Case {
        std::string xml;
        std::string error;
    };
    // The id "other" belongs to the second graph and "elsewhere" to its node. Each is tried both
    // as a graph id and as a node id, because both kinds share one context.
    const Case cases[] = {
        {OneNode("0", "0"), "The node id 0 is the id of its graph."},
        {OneNode(own, own), "The node id " + own + " is the id of its graph."},
        {OneNode(own, "other"), "The id other is already in use by another element."},
        {OneNode("other", "a"), "The id other is already in use by another element."},
        {OneNode(own, "elsewhere"), "The id elsewhere is already in use by another element."},
        {OneNode("elsewhere", "a"), "The id elsewhere is already in use by another element."},
    };
    for (const Case& c : cases) ExpectRefused(c.xml, c.error);
    // The graph's own id is accepted again after all the refusals. The read is a single step in
    // the history, so one undo brings back k.
    ReadGraph(*graph, OneNode(own, "1"));
    EXPECT_EQ(Ids(graph->Nodes().ToVector()), "1");
    history.Undo();
    EXPECT_EQ(Ids(graph->Nodes().ToVector()), "k");
}

// Undoing a deletion puts the nodes back where they stood among the others,
// so that the saved diagram is the one before the deletion; redo takes them
// away again.
TEST_F(HistoryGraphXmlTest, UndoingADeletionPutsTheNodesBackInTheirPlaces) {
    struct Case {
        std::vector<std::string> deleted;
    };
    // Covers a node from the middle, the first, the last, two neighbours named in reverse order,
    // both ends together, and the whole graph.
    const Case cases[] = {{{"b"}}, {{"a"}}, {{"d"}}, {{"c", "b"}}, {{"d", "a"}}, {{"a", "b", "c", "d"}}};
    std::map<std::string, std::shared_ptr<ValueNode>> nodes;
    for (const char* id : {"a", "b", "c", "d"}) nodes[id] = Value(id, 1);
    graph->Nodes().AddRange({nodes["a"], nodes["b"], nodes["c"], nodes["d"]});
    const std::string before = WriteGraph(*graph);
    for (const Case& c : cases) {
        NodeRange deleted;
        for (const auto& id : c.deleted) deleted.push_back(nodes[id]);
        graph->Nodes().RemoveRange(deleted);
        history.Undo();
        EXPECT_EQ(Ids(graph->Nodes().ToVector()), "abcd") << c.deleted.size();
        EXPECT_EQ(WriteGraph(*graph), before);
        history.Redo();
        // Deleting c and b, for example, leaves 4 - 2 = 2 nodes.
        EXPECT_EQ(graph->Nodes().Count(), 4 - c.deleted.size());
        // Puts all four nodes back, so that the next case starts from the same graph.
        history.Undo();
    }
}

// The relations of a node that stays come back in their order too: the
// save writes a node's relations as they stand.
TEST_F(HistoryGraphXmlTest, UndoingADeletionGivesBackTheOrderOfTheRelations) {
    auto a = Value("a", 1), b = Value("b", 1), c = Value("c", 1);
    graph->Nodes().AddRange({a, b, c});
    a->Relations().Add(Relation(Desc(RelationType::Reference), *a, *b));
    a->Relations().Add(Relation(Desc(RelationType::Reference), *a, *c));
    const std::string before = WriteGraph(*graph);
    // Deleting b also takes the relation from a to b out of a's list, although a itself stays.
    graph->Nodes().RemoveRange({b});
    ASSERT_EQ(Ids(graph->Nodes().ToVector()), "ac");
    history.Undo();
    ASSERT_EQ(a->Relations().Count(), 2u);
    // The relation to b stood before the one to c. Had the undo appended it, the first target
    // would now be c.
    EXPECT_EQ(a->Relations()[0].Target, b.get());
    EXPECT_EQ(WriteGraph(*graph), before);
}

// Undoing the removal of one relation puts it back where it stood in both
// of its ends' lists, not at their ends; redo takes it away again.
TEST_F(HistoryGraphXmlTest, UndoingARelationsRemovalGivesItBackItsPlace) {
    auto a = Value("a", 1), b = Value("b", 1), c = Value("c", 1), d = Value("d", 1);
    graph->Nodes().AddRange({a, b, c, d});
    const RelationDescriptor to = Desc(RelationType::Reference),
                             from = Desc(RelationType::Reference, RelationCardinality::ManyToMany,
                                         "from");
    // The relations are chosen so that b and d each take part in two. In order's notation b's list
    // reads "ab db " and d's reads "db ad ", and putting ab back at the end would turn b's into
    // "db ab ".
    const Relation relations[] = {Relation(to, *a, *b), Relation(to, *a, *c),
                                  Relation(from, *d, *b), Relation(to, *a, *d)};
    // Adding through the source's list also enters the relation in the target's list.
    for (const Relation& r : relations) r.Source->Relations().Add(r);
    const std::string before = WriteGraph(*graph);
    // Lists the relations a node holds, whether it is their source or their target, so that the
    // place in the target's list is checked directly and not only through the XML.
    const auto order = [](Node& n) {
        std::string ids;
        for (const Relation& r : n.Relations()) ids += r.Source->Id() + r.Target->Id() + " ";
        return ids;
    };
    const std::string orderOfB = order(*b), orderOfD = order(*d);
    for (const Relation& r : relations) {
        r.Source->Relations().Remove(r);
        // Snapshot of the state without this relation, which the redo below must reproduce.
        const std::string removed = WriteGraph(*graph);
        history.Undo();
        EXPECT_EQ(WriteGraph(*graph), before) << r.Source->Id() << r.Target->Id();
        EXPECT_EQ(order(*b), orderOfB);
        EXPECT_EQ(order(*d), orderOfD);
        history.Redo();
        EXPECT_EQ(WriteGraph(*graph), removed);
        // Restores the relation, so that each pass removes just one from the full set.
        history.Undo();
    }
}

// A read that would take a new id (every legacy document does) while the
// history still refers to the graph's nodes is refused whole, and the graph
// still reads a good document afterwards.
TEST_F(HistoryGraphXmlTest, ANewIdWhileTheHistoryHoldsTheNodesIsRefusedWhole) {
    graph->Nodes().AddRange({Value("k", 1)});
    ASSERT_TRUE(history.CanUndo());
    const std::string own = graph->Id();
    const std::string error = "The graph cannot take the id new of the document while the undo "
                              "history refers to its nodes.";
    ExpectRefused(OneNode("new", "a"), error);
    // Repeated on purpose: the first refusal must leave nothing behind that would change the
    // outcome of the second.
    ExpectRefused(OneNode("new", "a"), error);
    const std::string legacy =
        "<diagram text=\"Old\"><nodes><node id=\"1\" name=\"Corvanta.Test.Value\"/></nodes>"
        "</diagram>";
    const std::string message = ErrorOf([&] {
        auto s = XmlStream::FromString(legacy);
        XmlReaderModule::Run(s, GraphReader::loadLegacy(*graph));
    });
    // The new id is generated, so only the start of the message is known. With position 0, rfind
    // can match only at the beginning, which makes this a test for a prefix.
    EXPECT_EQ(message.rfind("The graph cannot take the id ", 0), 0u) << message;
    EXPECT_EQ(graph->Id(), own);
    EXPECT_EQ(Ids(graph->Nodes().ToVector()), "k");

    // Keeping the graph's own id is allowed even though the history holds its nodes.
    ReadGraph(*graph, OneNode(own, "a"));
    EXPECT_EQ(Ids(graph->Nodes().ToVector()), "a");
    history.Undo();
    EXPECT_EQ(Ids(graph->Nodes().ToVector()), "k");
    // The first undo took back the read, and this one takes back the AddRange that brought in k.
    history.Undo();
    EXPECT_EQ(Ids(graph->Nodes().ToVector()), "");
    // With nothing of the graph left in the history, the new id is taken.
    auto fresh = std::make_shared<Graph>("fresh");
    // The second graph uses the same register and context, so the id is accepted under the same
    // conditions, except that the history holds no nodes of this graph.
    fresh->SetOperationActionRegister(setup.Register);
    fresh->SetActiveContext(setup.Context);
    ReadGraph(*fresh, OneNode("new", "a2"));
    EXPECT_EQ(fresh->Id(), "new");
}

// Undoing everything and redoing as many steps gives back the graph as it
// was written before the undos.
void ExpectRedoneAsWritten(Actions::ActionLogger& history, Graph& graph) {
    const std::string last = WriteGraph(graph);
    int undone = 0;
    // Counts the steps while emptying the undo side, including any made before the test's own, so
    // that exactly as many are redone.
    for (; history.CanUndo(); ++undone) history.Undo();
    for (int i = 0; i < undone; ++i) history.Redo();
    EXPECT_EQ(WriteGraph(graph), last);
}

// Taking back a relation to a part takes back only the relation: the part
// stood in the graph before and stays, so that redoing the steps before it
// does not find it gone or put it back twice.
TEST_F(HistoryGraphXmlTest, UndoingARelationLeavesItsPartInTheGraph) {
    for (RelationType type : {RelationType::Aggregation, RelationType::Composition}) {
        graph->Nodes().Clear();
        // Comes after the nodes are cleared, because that clearing is a change of its own and
        // would otherwise stay in the history as a step to undo.
        history.Clear();
        auto part = Value("part", 1), whole = Value("whole", 2);
        graph->Nodes().AddRange({part});
        // Added in a step separate from the part, so that undoing it removes the whole and leaves
        // the part.
        graph->Nodes().AddRange({whole});
        const std::string unrelated = WriteGraph(*graph);
        whole->Relations().Add(Relation(Desc(type, RelationCardinality::ManyToOne), *whole, *part));
        history.Undo();
        EXPECT_EQ(WriteGraph(*graph), unrelated) << static_cast<int>(type);
        // Takes back the step that added the whole, so only the part is left. The ids below
        // therefore read "part" followed by "later".
        history.Undo();
        // A new step drops the redo of the relation and of the whole.
        graph->Nodes().AddRange({Value("later", 3)});
        EXPECT_EQ(Ids(graph->Nodes().ToVector()), "partlater");
        ExpectRedoneAsWritten(history, *graph);
    }
}

// Relations taken away one step at a time come back where they stood in
// the lists of both their ends, whatever the order of the removals: the save
// writes a node's relations as they stand.
TEST_F(HistoryGraphXmlTest, UndoingRelationRemovalsGivesBackTheirOrder) {
    const std::vector<std::vector<std::string>> cases = {{"b"}, {"b", "c"}, {"c", "b"}, {"d", "b", "c"}};
    auto a = Value("a", 1), b = Value("b", 1), c = Value("c", 1), d = Value("d", 1), x = Value("x", 1);
    std::map<std::string, std::shared_ptr<ValueNode>> nodes{{"b", b}, {"c", c}, {"d", d}};
    graph->Nodes().AddRange({a, b, c, d, x});
    const auto reference = Desc(RelationType::Reference);
    // The map iterates in key order, so the targets in a's list and the sources in x's list both
    // come out as b, c, d. The checks on x at positions 0 and 2 rely on this.
    for (const auto& [id, n] : nodes) {
        a->Relations().Add(Relation(reference, *a, *n));
        n->Relations().Add(Relation(reference, *n, *x));  // x holds them as a target
    }
    const std::string before = WriteGraph(*graph);
    for (const auto& removed : cases) {
        for (const auto& id : removed) {
            // The relation is built anew instead of being taken from the list, so Remove has to
            // find it by its descriptor and ends.
            a->Relations().Remove(Relation(reference, *a, *nodes[id]));
            nodes[id]->Relations().Remove(Relation(reference, *nodes[id], *x));
        }
        // Each id caused two removals, each a step of its own: for d, b, c that makes 6 undos.
        for (std::size_t i = 0; i < 2 * removed.size(); ++i) history.Undo();
        EXPECT_EQ(WriteGraph(*graph), before) << removed.size() << " from " << removed.front();
        EXPECT_EQ(x->Relations()[0].Source, b.get()) << removed.size() << " from " << removed.front();
        EXPECT_EQ(x->Relations()[2].Source, d.get()) << removed.size() << " from " << removed.front();
    }
    ExpectRedoneAsWritten(history, *graph);
}

// A generated graph of a few hundred nodes and relations of every type and
// card, written and read back, is the same node by node and relation by
// relation.
TEST_F(GraphXmlTest, AGeneratedGraphRoundTrips) {
    // The fixed seed gives the same values and the same choice of ends on each run, so a failure
    // can be repeated.
    std::mt19937 random(7);
    NodeRange nodes;
    for (int i = 0; i < 300; ++i)
        nodes.push_back(Value(NodeFactory::genId(), static_cast<int>(random() % 1000) - 500));
    std::vector<Relation> relations;
    for (int i = 0; i < 400; ++i) {
        // Source and target are drawn independently, so a node may be related to itself and two
        // nodes may be joined more than once. About a third of the relations get an empty name,
        // and the others a name with characters that XML must escape.
        Node& s = *nodes[random() % nodes.size()];
        Node& t = *nodes[random() % nodes.size()];
        relations.emplace_back(
            RelationDescriptor(RelationCardinality::ManyToMany,
                               static_cast<RelationType>(random() % 5),
                               random() % 3 == 0 ? "" : "r<&>" + std::to_string(i % 7)),
            s, t);
    }
    graph->Nodes().AddGraph(nodes, relations);
    graph->SetName(Names::Name::FromText("Round trip"));
    // A line break and markup characters must come back unchanged as well.
    graph->SetDescription("two\nlines & <marks>");
    graph->SetIsPresentable(false);
    const std::string xml = WriteGraph(*graph);
    auto back = std::make_shared<Graph>("x");
    ReadGraph(*back, xml);
    EXPECT_EQ(back->GetName().Text(), "Round trip");
    EXPECT_EQ(back->Description(), "two\nlines & <marks>");
    EXPECT_FALSE(back->IsPresentable());
    auto a = graph->Nodes().ToVector();
    auto b = back->Nodes().ToVector();
    // Stops the test on a difference in size, since the loop indexes both vectors with the same i.
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i]->Id(), b[i]->Id());
        EXPECT_TRUE(a[i]->EquivalentContents(*b[i]));
        // The same relations; a node's list may hold them in another order,
        // since they come back grouped by source.
        auto listed = [](const Node& n) {
            std::vector<std::string> out;
            for (const Relation& r : n.Relations())
                out.push_back(r.Descriptor.ToString() + " " + r.Source->Id() + " " +
                              r.Target->Id());
            // Sorting drops the order but keeps repeated relations, so a lost duplicate still
            // shows up as a difference.
            std::sort(out.begin(), out.end());
            return out;
        };
        EXPECT_EQ(listed(*a[i]), listed(*b[i]));
    }
    // Comparing the second writing as text also checks the order in which nodes and relations are
    // saved, which the sorted lists above ignore.
    EXPECT_EQ(WriteGraph(*back), xml);
}

// A plain list for the model output, which follows the order of insertion. Lookup by name ignores
// its argument and finds nothing.
class NameSet : public Names::INameCollection {
public:
    std::vector<std::shared_ptr<Names::INamed>> items;
    std::size_t Count() const override { return items.size(); }
    std::shared_ptr<Names::INamed> Find(const Names::Name&) const override { return nullptr; }
    std::vector<std::shared_ptr<Names::INamed>> Items() const override { return items; }
};

// Has just enough behaviour to appear in the model output: its text. It reports an empty name,
// ignores renaming and hands out empty subscriptions.
class ModelItem : public Names::INamed, public IModelNode, public IModelObject {
public:
    explicit ModelItem(std::string text) : text_(std::move(text)) {}
    Names::NameContext& Context() override { return context_; }
    const Names::Name& GetName() const override { return Names::Name::Empty(); }
    void SetName(const Names::Name&) override {}
    Names::INameSpace* NameSpace() const override { return nullptr; }
    Base::Subscription NameProbing(Names::NameProbeHandler) override { return {}; }
    Base::Subscription NameChanging(Names::NameChangeHandler,
                                    Names::NameChangeChannel::Group) override {
        return {};
    }
    Base::Subscription NameChanged(Names::NameChangeHandler,
                                   Names::NameChangeChannel::Group) override {
        return {};
    }
    Base::Subscription NameSpaceChanged(Names::NameEventHandler) override { return {}; }
    // A non-null result marks the item as part of the model; LoneLabel returns null and is left
    // out of the output.
    const IModelObject* ModelOrNull() const override { return this; }
    // The element holds the equation without the text's line break.
    void WriteModel(Xml::XmlWriter& writer) const override {
        // Cuts at the first carriage return, so "x = 1;\r\n" is written as "x = 1;". Without one,
        // find returns npos and the whole text is kept.
        writer.WriteElementString("auxiliary", text_.substr(0, text_.find('\r')));
    }
    std::string ModelText() const override { return text_; }

private:
    std::string text_;
    Names::NameContext context_;
};

// A named item that stands for no variable model (a label whose node is gone).
class LoneLabel : public ModelItem {
public:
    LoneLabel() : ModelItem("") {}
    const IModelObject* ModelOrNull() const override { return nullptr; }
};

// Reports itself as modeling, which gives it model output, unlike the fixture's plain graph. The
// collection is a member of the graph, so the pointer from Subnames is valid only as long as the
// graph lives.
class ModelGraph : public Graph {
public:
    using Graph::Graph;
    NameSet names;
    bool IsModeling() const override { return true; }
    Names::INameCollection* Subnames() override { return &names; }
};

TEST_F(GraphXmlTest, ModelSectionAndModelText) {
    auto model = std::make_shared<ModelGraph>("m");
    model->SetName(Names::Name::FromText("Sales model"));
    model->SetDescription("first\n\nthird");
    // A variable's text ends with its line break, as the real ones do.
    model->names.items.push_back(std::make_shared<ModelItem>("x = 1;\r\n"));
    model->names.items.push_back(std::make_shared<ModelItem>("y = 2;\r\n"));
    std::string text;
    // In the text form each description line becomes a comment line, the empty one included. Each
    // item's text already ends in CRLF and another CRLF follows it, which gives the blank line
    // between items.
    GraphWriter::WriteModel(text, *model);
    EXPECT_EQ(text,
              "// first\r\n// \r\n// third\r\nmodule Sales_model {\r\n\r\nx = 1;\r\n\r\ny = 2;\r\n\r\n}  // "
              "Sales_model\r\n");
    std::string xml;
    auto w = Xml::XmlWriter::ToBuffer(xml);
    // In the XML form the description's bare line feeds come out as CRLF, and each item writes its
    // own element inside elements.
    GraphWriter::WriteModel(w, *model);
    w.Close();
    EXPECT_EQ(
        xml,
        "<module text-id=\"Sales_model\">\r\n\t<description>first\r\n\r\nthird</description>\r\n"
        "\t<elements>\r\n\t\t<auxiliary>x = 1;</auxiliary>\r\n\t\t<auxiliary>y = 2;</auxiliary>\r\n"
        "\t</elements>\r\n</module>");
    std::string plain;
    // The fixture's graph is not a ModelGraph, so nothing is added to the string.
    GraphWriter::WriteModel(plain, *graph);
    EXPECT_EQ(plain, "");
}

// A module that holds no variable model is written one way, whether its
// graph never had named items or still holds some that write nothing.
TEST_F(GraphXmlTest, AModuleWithoutVariablesIsWrittenAsOneWithoutNodes) {
    // Zero labels gives an empty collection; one or two give a collection whose items have no
    // model. All three must produce the same output.
    for (const int labels : {0, 1, 2}) {
        SCOPED_TRACE(labels);
        auto model = std::make_shared<ModelGraph>("m");
        model->SetName(Names::Name::FromText("Flows"));
        for (int i = 0; i < labels; ++i) model->names.items.push_back(std::make_shared<LoneLabel>());
        std::string xml;
        auto w = Xml::XmlWriter::ToBuffer(xml);
        GraphWriter::WriteModel(w, *model);
        w.Close();
        // The module closes itself: no elements element may be opened merely because the
        // collection has items.
        EXPECT_EQ(xml, "<module text-id=\"Flows\"/>");
        std::string text;
        GraphWriter::WriteModel(text, *model);
        EXPECT_EQ(text, "module Flows {\r\n\r\n}  // Flows\r\n");
    }
}

}  // namespace
}  // namespace Corvanta::Diagrams::Graphs
