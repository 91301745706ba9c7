#pragma once
// The node kinds by qualified name, and the reading and writing of the
// "node" element through them.  The registry is filled once at start-up,
// before any graph is read, and only read afterwards.
#include <map>
#include <string>

#include "basis/xml/XmlWriter.h"
#include "diagrams/graph/GraphEvents.h"
#include "diagrams/graph/NodeFactory.h"
#include "diagrams/reader/XmlReaderModule.h"

namespace Corvanta::Diagrams::Graphs {

namespace NodeRegistry {
// Process-wide; factories are stateless and live for the whole run.
std::map<std::string, const NodeFactory*>& Factories();
// Registers (or replaces) the factory under its qualified name.
void Register(const NodeFactory& factory);
}  // namespace NodeRegistry

namespace NodeReader {
// On a "node" element: the factory named by "name" ("Not found node " +
// name when none) reads a node with the id of "guid".
XmlReader<NodePtr> Read();
// The legacy form: a fresh id, the file's "id" kept as the legacy id.
XmlReader<NodePtr> ReadLegacy();
}  // namespace NodeReader

namespace NodeWriter {
// "node" with "guid" and "name", then the node kind's contents.
void Write(Xml::XmlWriter& writer, const Node& node);
}  // namespace NodeWriter

}  // namespace Corvanta::Diagrams::Graphs
