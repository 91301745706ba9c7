#include "diagrams/diagram/DiagramComponent.h"

namespace Corvanta::Diagrams::Controls {

IDiagramNode* IDiagramNode::Of(Graphs::Node& node) noexcept {
    return dynamic_cast<IDiagramNode*>(&node);
}

IDiagramNode* IDiagramNode::Of(Geometric::IGeometric& element) noexcept {
    auto* geometric = dynamic_cast<Graphs::GeometricComponent*>(&element);
    return geometric != nullptr ? Of(geometric->GetNode()) : nullptr;
}

void IDiagramNode::PrefetchAhead(const std::vector<IDiagramNode*>& nodes, std::size_t i) noexcept {
    constexpr std::size_t NodeAhead = 8;
    constexpr std::size_t PartsAhead = 4;
    if (i + NodeAhead < nodes.size()) Geometric::PrefetchLines(nodes[i + NodeAhead], 0, 64);
    if (i + PartsAhead >= nodes.size()) return;
    IDiagramNode& ahead = *nodes[i + PartsAhead];
    Graphs::Node& node = ahead.GraphNode();
    Geometric::PrefetchLines(&ahead.GeometricComponent(), 0, 320);
    Geometric::PrefetchLines(&ahead.DiagramComponent(), 0, 192);
    Geometric::PrefetchLines(&node, 0, 64);
    __builtin_prefetch(&node.Tags());
}

const DiagramEventArgs& DiagramEventArgs::Empty() {
    static const DiagramEventArgs empty;
    return empty;
}

void DiagramComponent::SetMouseCaptured(bool value) {
    if (value == mouseCaptured_) return;
    mouseCaptured_ = value;
    OnMouseCapturedChanged(DiagramEventArgs::Empty());
}

void DiagramComponent::SetFocused(bool value) {
    if (value == focused_) return;
    focused_ = value;
    OnFocusedChanged(DiagramEventArgs::Empty());
}

void DiagramComponent::SetContoured(bool value) {
    if (value == contoured_) return;
    contoured_ = value;
    OnContouredChanged(DiagramEventArgs::Empty());
}

void DiagramComponent::SetCursor(DiagramCursor cursor) {
    if (cursor == cursor_) return;
    cursor_ = cursor;
    OnCursorChanged(DiagramEventArgs::Empty());
}

}  // namespace Corvanta::Diagrams::Controls
