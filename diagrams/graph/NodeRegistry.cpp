/*
 * Finds the factory for a "node" element by its "name" attribute and lets the new node read the
 * rest of the element itself; writing goes the opposite way. Both readers are chains of Bind, so
 * an attribute is read first and the step after it is built from its value.
 */
#include "diagrams/graph/NodeRegistry.h"

#include "basis/base/Errors.h"
#include "diagrams/graph/Node.h"

namespace Corvanta::Diagrams::Graphs {

using namespace XmlReaderModule;
using namespace XmlReaderBuilder;

namespace NodeRegistry {

// The map is built on the first call, so registering during static initialisation works in
// whatever order the files are initialised.
std::map<std::string, const NodeFactory*>& Factories() {
    static std::map<std::string, const NodeFactory*> factories;
    return factories;
}

void Register(const NodeFactory& factory) {
    Factories()[factory.QualifiedName()] = &factory;
}

}  // namespace NodeRegistry

namespace {

const NodeFactory& FactoryNamed(const std::optional<std::string>& name) {
    // An absent name is looked up as the empty string and ends in the same error, unless a factory
    // has that name.
    const std::string text = name.value_or("");
    auto& factories = NodeRegistry::Factories();
    auto it = factories.find(text);
    if (it == factories.end()) throw Base::XmlException("Not found node " + text);
    return *it->second;
}

// A node without its id cannot be read; dropping it silently would lose it.
const std::string& Required(const std::optional<std::string>& value) {
    if (!value) throw Base::XmlException();
    return *value;
}

}  // namespace

namespace NodeReader {

XmlReader<NodePtr> Read() {
    return Bind(Attr("name"), [](std::optional<std::string> name) {
        const NodeFactory& factory = FactoryNamed(name);
        // The captured reference is to the registered factory, not to a local, so it outlives the
        // outer lambda.
        return Bind(Attr("guid"), [&factory](std::optional<std::string> guid) {
            NodePtr node = factory.Create(Required(guid));
            return node->ReadContents();
        });
    });
}

// Reading the same element twice gives two nodes with different ids but the same legacy id.
XmlReader<NodePtr> ReadLegacy() {
    return Bind(Attr("name"), [](std::optional<std::string> name) {
        const NodeFactory& factory = FactoryNamed(name);
        return Bind(Attr("id"), [&factory](std::optional<std::string> id) {
            NodePtr node = factory.Create(NodeFactory::genId());
            node->SetLegacyId(Required(id));
            return node->ReadContents();
        });
    });
}

}  // namespace NodeReader

namespace NodeWriter {

void Write(Xml::XmlWriter& writer, const Node& node) {
    writer.WriteStartElement("node");
    writer.WriteAttributeString("guid", node.Id());
    writer.WriteAttributeString("name", node.Factory().QualifiedName());
    node.WriteContents(writer);
    writer.WriteEndElement();
}

}  // namespace NodeWriter

}  // namespace Corvanta::Diagrams::Graphs
