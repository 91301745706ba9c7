#pragma once
// The graph element of the project file: its writer and its readers (the
// current "graph" form and the legacy "diagram" form), the relation
// elements, and the model section and model text of a modeling graph.
#include <string>
#include <vector>

#include "basis/xml/XmlWriter.h"
#include "diagrams/graph/GraphEvents.h"
#include "diagrams/graph/Relation.h"
#include "diagrams/reader/XmlReaderModule.h"

namespace Corvanta::Diagrams::Graphs {

// A relation as read, before its ends are resolved.
struct RelationRecord {
    RelationDescriptor Descriptor;
    std::string SourceId;
    std::string TargetId;
};

namespace RelationWriter {
void Write(Xml::XmlWriter& writer, const std::string& sourceId, const std::string& targetId,
           const RelationDescriptor& descriptor);
void Write(Xml::XmlWriter& writer, const Relation& relation);
}  // namespace RelationWriter

namespace RelationReader {
// Any of the five relation elements, with "source-guid" and "target-guid"
// (the legacy form: "source-id", "target-id").
XmlReader<RelationRecord> Read();
XmlReader<RelationRecord> ReadLegacy();
}  // namespace RelationReader

namespace GraphWriter {
// "graph" with guid, text-id, text, presentable, the description, then the
// nodes and the relations (each once, from its source).
void Write(Xml::XmlWriter& writer, Graph& graph);
// "nodes" when there are nodes, "relations" when there are relations.
void WriteContents(Xml::XmlWriter& writer, const std::vector<Node*>& nodes,
                   const std::vector<Relation>& relations);
// The "module" element of a modeling graph; nothing for a plain graph.
void WriteModel(Xml::XmlWriter& writer, Graph& graph);
// The model text of a modeling graph, appended to text; lines end in CR LF.
void WriteModel(std::string& text, Graph& graph);
}  // namespace GraphWriter

namespace GraphReader {
// A "graph" element read into the graph: nothing changes until the whole
// element has been read; then the graph's nodes are replaced in one
// operation "Reading Xml".
XmlReader<Unit> load(Graph& graph);
// A legacy "diagram" element, with new ids for the graph and its nodes.
XmlReader<Unit> loadLegacy(Graph& graph);
}  // namespace GraphReader

}  // namespace Corvanta::Diagrams::Graphs
