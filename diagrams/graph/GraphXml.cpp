/*
 * Writes a graph to XML and reads it back in a current and a legacy form, and gives out the module
 * of a modeling graph as XML or as text. Reading has two stages: the readers collect nodes,
 * relations and description into a shared ReadGraph, then Apply checks the ids and puts the result
 * into the graph in one operation. Relations are first read as records of id strings and resolved
 * among the nodes already read, so nodes have to come before the relations that name them. Both
 * forms share the same readers, steered by a legacy flag.
 */
#include "diagrams/graph/GraphXml.h"

#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "basis/base/Errors.h"
#include "diagrams/graph/Graph.h"
#include "diagrams/graph/Node.h"
#include "diagrams/graph/ModelNode.h"
#include "diagrams/graph/NodeRegistry.h"
#include "diagrams/graph/Scopes.h"
#include "diagrams/id/Id.h"

namespace Corvanta::Diagrams::Graphs {

using namespace XmlReaderModule;
using namespace XmlReaderBuilder;

namespace RelationWriter {

// Takes the ends as bare ids, so that a relation can be written without its nodes at hand; the
// other overload fills the ids in from the nodes.
void Write(Xml::XmlWriter& writer, const std::string& sourceId, const std::string& targetId,
           const RelationDescriptor& descriptor) {
    writer.WriteStartElement(ElementName(descriptor.Type()));
    writer.WriteAttributeString("source-guid", sourceId);
    writer.WriteAttributeString("target-guid", targetId);
    writer.WriteAttributeString("card", descriptor.CardText());
    // The name element is written even when the name is empty, because ReadInner looks for one
    // inside the relation element.
    writer.WriteStartElement("name");
    if (!descriptor.Name().empty()) writer.WriteString(descriptor.Name());
    writer.WriteEndElement();
    writer.WriteEndElement();
}

void Write(Xml::XmlWriter& writer, const Relation& relation) {
    Write(writer, relation.Source->Id(), relation.Target->Id(), relation.Descriptor);
}

}  // namespace RelationWriter

namespace {

// Accepts just the four texts written out here, so "1:*" gives OneToMany. A missing attribute
// counts as an empty text and throws like an unknown one.
RelationCardinality CardOf(const std::optional<std::string>& text) {
    const std::string card = text.value_or("");
    if (card == "1:1") return RelationCardinality::OneToOne;
    if (card == "1:*") return RelationCardinality::OneToMany;
    if (card == "*:1") return RelationCardinality::ManyToOne;
    if (card == "*:*") return RelationCardinality::ManyToMany;
    throw Base::Exception("Illegal relation card " + card);
}

// Older files named one descriptor differently.
std::string LegacyName(std::string name) {
    if (name == "Corvanta.SFM.AuxWithName") return "Corvanta.SFM.AuxiliaryWithName";
    return name;
}

// Reads the attributes first and the name child last, nested so that the innermost step sees the
// values of the outer ones. The lambdas capture by copy because they run after this call has
// returned. A missing end id becomes an empty string here and is judged only when Contents looks
// it up.
XmlReader<RelationRecord> ReadInner(RelationType type, bool legacy) {
    const char* sourceAttr = legacy ? "source-id" : "source-guid";
    const char* targetAttr = legacy ? "target-id" : "target-guid";
    return Bind(Attr(sourceAttr), [=](std::optional<std::string> source) {
        return Bind(Attr(targetAttr), [=](std::optional<std::string> target) {
            return Bind(Attr("card"), [=](std::optional<std::string> card) {
                RelationCardinality cardinality = CardOf(card);
                return Map(
                    [=](std::string name) {
                        return RelationRecord{
                            RelationDescriptor(
                                cardinality, type,
                                legacy ? LegacyName(std::move(name)) : std::move(name)),
                            source.value_or(""), target.value_or("")};
                    },
                    FindContents(Elem("name", Text())));
            });
        });
    });
}

// Builds one alternative for each relation type, with the element name deciding the type. The
// first alternative replaces the Skip start value and the later ones are joined on with |.
XmlReader<RelationRecord> AnyRelation(bool legacy) {
    XmlReader<RelationRecord> reader = XmlReaderModule::Skip<RelationRecord>();
    bool first = true;
    for (RelationType t :
         {RelationType::Composition, RelationType::Aggregation, RelationType::Additive,
          RelationType::Association, RelationType::Reference}) {
        auto one = Elem(std::string(ElementName(t)), ReadInner(t, legacy));
        reader = first ? one : std::move(reader) | std::move(one);
        first = false;
    }
    return reader;
}

// What a graph element holds once it has been read.
struct ReadGraph {
    // Keyed by the id that the document's relations use: the node's own id, or in the legacy form
    // its legacy id, while the node itself goes into the graph under Id().
    std::unordered_map<std::string, NodePtr> byId;
    NodeRange nodes;
    std::vector<Relation> relations;
    std::string description;
};

// The results go into the ReadGraph, not into the Unit that the reader yields. The lambdas hold
// the shared pointer, so the ReadGraph lives as long as the reader that fills it.
XmlReader<Unit> Contents(std::shared_ptr<ReadGraph> read, bool legacy) {
    auto node = Elem("node", Map(
                                 [read, legacy](NodePtr n) {
                                     const std::string key = legacy ? *n->LegacyId() : n->Id();
                                     // emplace leaves the map as it was when the key is present,
                                     // so a second node with the same id ends the read instead of
                                     // replacing the first.
                                     if (!read->byId.emplace(key, n).second)
                                         throw Base::ArgumentException(
                                             "An item with the same key has already been added. "
                                             "Key: " +
                                             key);
                                     read->nodes.push_back(std::move(n));
                                     return Unit{};
                                 },
                                 legacy ? NodeReader::ReadLegacy() : NodeReader::Read()));
    auto relation = Map(
        [read](RelationRecord r) {
            // Ends resolve only among the nodes of this document, not among those the graph
            // already holds, since Apply takes the latter out.
            auto lookup = [&](const std::string& id) -> Node& {
                auto it = read->byId.find(id);
                if (it == read->byId.end())
                    throw Base::KeyNotFoundException("The given key '" + id +
                                                     "' was not present in the dictionary.");
                return *it->second;
            };
            Node& source = lookup(r.SourceId);
            Node& target = lookup(r.TargetId);
            // Only the relation value is made here; its ends are joined later, when Apply hands
            // the list to AddGraph. Until then the nodes are kept alive by the ReadGraph.
            read->relations.emplace_back(std::move(r.Descriptor), source, target);
            return Unit{};
        },
        AnyRelation(legacy));
    auto description = Elem("description", Map(
                                               [read](std::string text) {
                                                   read->description = std::move(text);
                                                   return Unit{};
                                               },
                                               Text()));
    auto nodes = Elem("nodes", XmlReaderModule::Contents(node));
    auto relations = Elem("relations", XmlReaderModule::Contents(relation));
    // Only the current form takes a description child. The legacy form leaves the field empty, and
    // Apply does not pass it on to the graph in that case.
    auto child = legacy ? std::move(nodes) | std::move(relations)
                        : std::move(description) | std::move(nodes) | std::move(relations);
    return XmlReaderModule::Contents(std::move(child));
}

// A missing and an empty text both give "Module", so the name parsed in Apply never starts from an
// empty text.
std::string NameText(const std::optional<std::string>& text) {
    return text && !text->empty() ? *text : std::string("Module");
}

[[noreturn]] void ThrowIdInUse(const std::string& id) {
    throw Base::ArgumentException("The id " + id + " is already in use by another element.");
}

// The steps of a read register the graph and its nodes with the operation
// context under their ids, and the context refuses an id it knows for
// another element; refused half-way, the graph would be left changed with
// the history open.  So every such conflict refuses the document here,
// before anything changes.
void CheckIds(Graph& graph, const std::string& id, const ReadGraph& read) {
    // The graph and its nodes share one id space, so this clash is refused even when the graph has
    // no active context and the remaining checks are skipped.
    for (const NodePtr& n : read.nodes)
        if (n->Id() == id)
            throw Base::ArgumentException("The node id " + id + " is the id of its graph.");
    const std::shared_ptr<Operations::IOperationContext> context = graph.ActiveContext();
    if (!context) return;
    // Tells whether an active element is a model node of this graph. Those are the nodes Apply
    // removes before it adds the new ones, so their ids come free in time; prototypes stay, and so
    // do not count.
    const auto ownNode = [&graph](const std::shared_ptr<Operations::IOperationElement>& e) {
        const auto* node = dynamic_cast<const Node*>(e.get());
        return node != nullptr && node->GraphOrNull() == &graph && !node->IsPrototype();
    };
    // Reading a document back into the graph that already has its id skips this block, so undo
    // history that refers to the nodes is no obstacle there.
    if (id != graph.Id()) {
        if (context->FindActive(id) || context->FindReferenced(id)) ThrowIdInUse(id);
        // Taking a new id loads the nodes again under it, but what the undo
        // history holds of them stays under the old one.
        std::vector<Node*> present = graph.Nodes().ToVector();
        for (Node* p : graph.Prototypes().ToVector()) present.push_back(p);
        // A loaded node accounts for one reference, added in Node::OnLoadedEvent. A count of 1 can
        // therefore move to the new graph id, while 2 means that something else still holds the
        // node under the old one.
        for (Node* n : present)
            if (context->ReferenceCount(n->Id()) > 1)
                throw Base::InvalidOperationException(
                    "The graph cannot take the id " + id +
                    " of the document while the undo history refers to its nodes.");
    }
    for (const NodePtr& n : read.nodes) {
        const std::string& nid = n->Id();
        const auto active = context->FindActive(nid);
        // An id in active use is acceptable only if its holder is about to be removed from this
        // same graph.
        if (active && !ownNode(active)) ThrowIdInUse(nid);
        const auto referenced = context->FindReferenced(nid);
        if (!referenced) continue;
        if (dynamic_cast<const Node*>(referenced.get()) == nullptr) ThrowIdInUse(nid);
        // What is left once the graph's own node of that id has gone must
        // be a node of this graph, under the id the graph takes.
        const int left = context->ReferenceCount(nid) - (active ? 1 : 0);
        if (left > 0 && context->ReferencedParentId(nid) != std::optional<std::string>(id))
            ThrowIdInUse(nid);
    }
}

// Second stage of both readers. The order matters: parse the name, check the ids, and only then
// open the operation, so that those refusals leave the graph untouched. A null presentable marks
// the legacy form, for which the presentable flag and the description keep their present values.
void Apply(Graph& graph, const std::string& id, const std::string& text, const ReadGraph& read,
           const bool* presentable) {
    // Made before anything changes: a name that does not parse refuses the
    // element with the graph as it was.
    const Names::Name name = Names::Name::FromText(text);
    CheckIds(graph, id, read);
    OperationScope<Graph> scope(graph, std::string("Reading Xml"), false);
    {
        // Taking the file's id re-registers the graph and its nodes under it;
        // that is no change of the diagram, and logged it could not be undone
        // (its replay would look for the graph under the id it no longer has).
        SuspensionScope<Graph> suspension(graph, Operations::OperationLevel::InnerLevel);
        graph.SetId(id);
    }
    // Shared pointers to the present nodes, collected before the removal so that they stay alive
    // through it. ToVector gives a separate list, so the collection can change afterwards.
    NodeRange old;
    for (Node* n : graph.Nodes().ToVector()) old.push_back(n->shared_from_this());
    // Old nodes go before new ones come, because both sets may use the same ids, as when a graph
    // is read back from its own document.
    graph.Nodes().RemoveGraph(old);
    graph.Nodes().AddGraph(read.nodes, read.relations);
    graph.SetName(name);
    if (presentable != nullptr) {
        graph.SetIsPresentable(*presentable);
        graph.SetDescription(read.description);
    }
    scope.End();
}

}  // namespace

namespace RelationReader {
XmlReader<RelationRecord> Read() {
    return AnyRelation(false);
}
XmlReader<RelationRecord> ReadLegacy() {
    return AnyRelation(true);
}
}  // namespace RelationReader

namespace GraphWriter {

// An empty list writes no element at all, so no nodes and no relations give no output.
void WriteContents(Xml::XmlWriter& writer, const std::vector<Node*>& nodes,
                   const std::vector<Relation>& relations) {
    if (!nodes.empty()) {
        writer.WriteStartElement("nodes");
        for (Node* n : nodes) NodeWriter::Write(writer, *n);
        writer.WriteEndElement();
    }
    if (!relations.empty()) {
        writer.WriteStartElement("relations");
        for (const Relation& r : relations) RelationWriter::Write(writer, r);
        writer.WriteEndElement();
    }
}

void Write(Xml::XmlWriter& writer, Graph& graph) {
    writer.WriteStartElement("graph");
    writer.WriteAttributeString("guid", graph.Id());
    // The canonical text is for other users of the document: load takes the name from the "text"
    // attribute and does not read this one.
    writer.WriteAttributeString("text-id", graph.GetName().CanonicalText());
    writer.WriteAttributeString("text", graph.GetName().Text());
    writer.WriteAttributeString("presentable", graph.IsPresentable() ? "true" : "false");
    writer.WriteStartElement("description");
    if (!graph.Description().empty()) writer.WriteString(graph.Description());
    writer.WriteEndElement();
    std::vector<Node*> nodes = graph.Nodes().ToVector();
    // A relation is taken only while its source node is being visited, so one that also stands in
    // its target's list is not written twice.
    std::vector<Relation> relations;
    for (Node* n : nodes)
        for (const Relation& r : n->Relations())
            if (r.Source == n) relations.push_back(r);
    WriteContents(writer, nodes, relations);
    writer.WriteEndElement();
}

namespace {
// Calls f with the model of each named item that has one, in the order of Items(). Items that are
// not model nodes, nodes without a model at the moment and a graph without a name collection are
// passed over silently.
template <class F>
void ForEachModel(Graph& graph, F f) {
    Names::INameCollection* names = graph.Subnames();
    if (names == nullptr) return;
    for (const auto& item : names->Items()) {
        auto* node = dynamic_cast<const IModelNode*>(item.get());
        if (node == nullptr) continue;
        if (const IModelObject* model = node->ModelOrNull()) f(*model);
    }
}
}  // namespace

void WriteModel(Xml::XmlWriter& writer, Graph& graph) {
    if (!graph.IsModeling()) return;
    writer.WriteStartElement("module");
    writer.WriteAttributeString("text-id", graph.GetName().CanonicalText());
    // Unlike in Write, an empty description leaves no element behind.
    if (!graph.Description().empty()) writer.WriteElementString("description", graph.Description());
    // "elements" only around what it holds: a graph whose named items
    // stand for no variable model (a label or reference whose node is gone)
    // writes its module as one that never had nodes, so the same document
    // is written the same way whatever its history.
    bool open = false;
    ForEachModel(graph, [&](const IModelObject& model) {
        if (!open) writer.WriteStartElement("elements");
        open = true;
        model.WriteModel(writer);
    });
    if (open) writer.WriteEndElement();
    writer.WriteEndElement();
}

void WriteModel(std::string& text, Graph& graph) {
    if (!graph.IsModeling()) return;
    static constexpr const char* kLine = "\r\n";
    const std::string& description = graph.Description();
    if (!description.empty()) {
        std::size_t start = 0;
        for (;;) {
            // Each line of the description becomes its own comment line: "a\nb" gives "// a" and
            // "// b". At the last line find returns npos, and substr cuts the oversized length to
            // what remains. A description that ends in a line break gives one more, empty comment
            // line.
            std::size_t end = description.find('\n', start);
            text += "// " + description.substr(start, end - start) + kLine;
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }
    const std::string name = graph.GetName().CanonicalText();
    text += "module " + name + " {" + kLine;
    // A variable's text ends with its own line break.
    ForEachModel(graph, [&](const IModelObject& model) {
        text += kLine;
        text += model.ModelText();
    });
    // With no models the text is the module line, one blank line and the closing line.
    text += kLine;
    text += "}  // " + name + kLine;
}

}  // namespace GraphWriter

namespace GraphReader {

// The graph is held by plain pointer and has to outlive the returned reader. Attributes are read
// from outside in, then the contents, and Apply comes last.
XmlReader<Unit> load(Graph& graph) {
    Graph* target = &graph;
    return Elem(
        "graph", Bind(Attr("guid"), [target](std::optional<std::string> guid) {
            return Bind(Attr("text"), [target, guid](std::optional<std::string> text) {
                return Bind(
                    Attr("presentable"), [target, guid, text](std::optional<std::string> p) {
                        return Delay([target, guid, text, p] {
                            // Made inside the delayed step, so that a reader run twice does not
                            // find the nodes of its first run and take them for duplicates.
                            auto read = std::make_shared<ReadGraph>();
                            return Bind(Contents(read, false), [target, guid, text, p, read](Unit) {
                                // Checked once the contents are read but before Apply, so a
                                // document without a guid fails with the graph unchanged.
                                if (!guid) throw Base::XmlException();
                                // Only the exact text "true" counts; a missing attribute or
                                // another spelling gives false.
                                const bool presentable = p && *p == "true";
                                Apply(*target, *guid, NameText(text), *read, &presentable);
                                return Zero();
                            });
                        });
                    });
            });
        }));
}

XmlReader<Unit> loadLegacy(Graph& graph) {
    Graph* target = &graph;
    return Elem("diagram", Delay([target] {
                    // Generated within Delay, so the id belongs to a run of the reader and not to
                    // its construction. As it is a new id, CheckIds goes through its changed-id
                    // block and refuses if the undo history still refers to the graph's present
                    // nodes.
                    const std::string id = Id::Gen();
                    return Bind(Attr("text"), [target, id](std::optional<std::string> text) {
                        auto read = std::make_shared<ReadGraph>();
                        return Bind(Contents(read, true), [target, id, text, read](Unit) {
                            Apply(*target, id, NameText(text), *read, nullptr);
                            return Zero();
                        });
                    });
                }));
}

}  // namespace GraphReader

}  // namespace Corvanta::Diagrams::Graphs
