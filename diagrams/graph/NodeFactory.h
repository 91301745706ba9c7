#pragma once
// The factory of one node kind: its qualified name (the "name" attribute of
// the node element in files) and the making of its nodes.  Factories are
// stateless and live for the whole run.
#include <memory>
#include <string>

#include "diagrams/graph/GraphEvents.h"

namespace Corvanta::Diagrams::Graphs {

class NodeFactory {
public:
    virtual ~NodeFactory() = default;
    virtual const std::string& QualifiedName() const = 0;
    // A node of the kind with the given id and nothing else.
    virtual NodePtr UnsafeCreate(const std::string& id) const = 0;

    // A new lower-case GUID text: the id of every node made from scratch or
    // copied.
    static std::string genId();
    // A node with a fresh id (or the given one) and the kind's initial contents.
    NodePtr Create() const;
    NodePtr Create(const std::string& id) const;
    // A node with a fresh id and the contents of source.
    NodePtr Copy(const Node& source) const;
};

}  // namespace Corvanta::Diagrams::Graphs
