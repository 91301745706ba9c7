/*
 * Creates a node's two components in the second construction phase and records whether a connector
 * is attached.
 */
#include "controls/nodes/BasicNode.h"

namespace Corvanta::Diagrams::Nodes {

std::vector<Graphs::Component*> BasicNode::Components() const {
    if (!geometric_) return {};
    return {geometric_.get(), diagram_.get()};
}

void BasicNode::OnConstructed() {
    LayeredNode::OnConstructed();
    geometric_ = CreateGeometricComponent();
    diagram_ = CreateDiagramComponent();
}

// The flag changes before the event is raised, so handlers already see the new state.
bool ConnectableNode::Connect(Connecting::IConnecting&) {
    isConnected_ = true;
    OnConnected(Graphs::EventArgs::Empty());
    return isConnected_;
}

void ConnectableNode::Disconnect(Connecting::IConnecting&) {
    isConnected_ = false;
    OnDisconnected(Graphs::EventArgs::Empty());
}

}  // namespace Corvanta::Diagrams::Nodes
