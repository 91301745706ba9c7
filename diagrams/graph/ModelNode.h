#pragma once
// What the model section and the model text need of a modeling graph's
// nodes: the model object of a node that carries a variable.
#include <string>

namespace Corvanta::Xml {
class XmlWriter;
}

namespace Corvanta::Diagrams::Graphs {

class IModelObject {
public:
    virtual ~IModelObject() = default;
    // The model element of the node ("auxiliary", "stock" and so on).
    virtual void WriteModel(Xml::XmlWriter& writer) const = 0;
    // The node's piece of the model text.
    virtual std::string ModelText() const = 0;
};

// Implemented by the named items of a modeling graph's name set that are
// model nodes.
class IModelNode {
public:
    virtual ~IModelNode() = default;
    // Null when the node has no model object now.
    virtual const IModelObject* ModelOrNull() const = 0;
};

}  // namespace Corvanta::Diagrams::Graphs
