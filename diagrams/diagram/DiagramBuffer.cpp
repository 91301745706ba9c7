#include "diagrams/diagram/DiagramBuffer.h"

#include "basis/names/Name.h"

namespace Corvanta::Diagrams::Controls {

DiagramBuffer::DiagramBuffer()
    : graph_(std::make_shared<Graphs::Graph>("buffer")), diagram_(nullptr, collections_) {
    graph_->SetName(Names::Name::FromText("buffer"));
    diagram_.SetGraph(graph_);
}

std::unique_ptr<DiagramBuffer> DiagramBuffer::Create() {
    return std::unique_ptr<DiagramBuffer>(new DiagramBuffer());
}

DiagramBuffer& DiagramBuffer::Instance() {
    static const std::unique_ptr<DiagramBuffer> instance = Create();
    return *instance;
}

void DiagramBuffer::Clear() {
    const auto nodes = graph_->Nodes().ToVector();
    if (nodes.empty()) return;
    Graphs::NodeRange range;
    for (Graphs::Node* n : nodes) range.push_back(n->shared_from_this());
    graph_->Nodes().RemoveGraph(range);
}

}  // namespace Corvanta::Diagrams::Controls
