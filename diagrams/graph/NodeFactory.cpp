/*
 * Makes nodes in two steps: the kind's UnsafeCreate builds a bare node around an id, then the node
 * either initialises its own contents or copies those of a source.
 */
#include "diagrams/graph/NodeFactory.h"

#include "diagrams/graph/Node.h"
#include "diagrams/id/Id.h"

namespace Corvanta::Diagrams::Graphs {

std::string NodeFactory::genId() {
    return Id::Gen();
}

NodePtr NodeFactory::Create() const {
    return Create(genId());
}

NodePtr NodeFactory::Create(const std::string& id) const {
    NodePtr node = UnsafeCreate(id);
    node->UnsafeInitContents();
    return node;
}

NodePtr NodeFactory::Copy(const Node& source) const {
    NodePtr node = UnsafeCreate(genId());
    node->UnsafeCopyContents(source);
    return node;
}

}  // namespace Corvanta::Diagrams::Graphs
