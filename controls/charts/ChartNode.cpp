/*
 * Gives a chart node its host on the panel that shows it, and draws the node's header and
 * selection outline. A DiagramChanged event detaches a host left on another panel and then tries
 * to attach one; host_ and hostPanel_ are set and cleared together. OnChartChanged is called after
 * either step, once host_ has its new state. Rectangle changes move the host, and a selection
 * change asks for a new rendering.
 */
#include "controls/charts/GraphNode.h"
#include "diagrams/diagram/Diagram.h"
#include "diagrams/rendering/Layering.h"

namespace Corvanta::Charts {

namespace Controls = Diagrams::Controls;

namespace {

int BasicZ(const ChartNode& node) {
    return Controls::RenderingZOrderModule::ZIndex(node.Geometry().Z(), Controls::RenderingZOrder::BasicZOrder);
}

// Shows the shape made by make, and removes it when disposed.
template <class Make>
Controls::Renderable Element(Make make) {
    // make runs when the shape is shown, so it reads the node's rectangle as it is then. The
    // disposer shares ownership of the shape but keeps only a reference to the canvas, so it must
    // run while the canvas still exists.
    return Controls::Rendering::FromDelegate([make](Controls::Canvas& canvas) {
        std::shared_ptr<Controls::Element> shown = make();
        canvas.Add(shown);
        return Base::Subscription([&canvas, shown] { Controls::Control::removeProbablyLast(*shown, canvas); });
    });
}

}  // namespace

ChartNode::~ChartNode() {
    // Not done through DetachChart, which would call OnChartChanged on a node being destroyed.
    if (host_) host_->Remove();
}

void ChartNode::OnConstructed() {
    ResultNode::OnConstructed();
    diagramChanged_ = DiagramComponent().DiagramChanged().Subscribe(
        [this](Controls::DiagramComponent&, const Controls::DiagramNodeRangeEventArgs&) {
            // A host on a panel that no longer shows the node goes first.
            if (host_ && hostPanel_ != GetDiagramPanel()) DetachChart();
            AttachChart();
        });
}

std::unique_ptr<Controls::DiagramComponent> ChartNode::CreateDiagramComponent() {
    return std::make_unique<SubDiagramComponent>(*this);
}

Controls::IDiagramPanel* ChartNode::GetDiagramPanel() const {
    Controls::Diagram* diagram = const_cast<ChartNode*>(this)->DiagramComponent().DiagramOrNull();
    return diagram ? diagram->DiagramPanelOrNull() : nullptr;
}

void ChartNode::AttachChart() {
    if (host_) return;
    Controls::IDiagramPanel* panel = GetDiagramPanel();
    IChartHostFactory* factory = ChartHosts::Find(panel);
    // Without a factory the node stays without a host until a later call finds one.
    if (!factory) return;
    host_ = factory->CreateHost(HostBounds(Rectangle()), BasicZ(*this),
                                static_cast<SubDiagramComponent&>(DiagramComponent()).Provider());
    if (!host_) return;
    hostPanel_ = panel;
    OnChartChanged();
}

void ChartNode::DetachChart() {
    if (!host_) return;
    // host_ is emptied before the calls below, so OnChartChanged finds no host.
    std::unique_ptr<IChartHost> host = std::move(host_);
    hostPanel_ = nullptr;
    host->Remove();
    OnChartChanged();
}

void ChartNode::OnRectangleNodeChanged(Nodes::RectangleNodeMember member) {
    ResultNode::OnRectangleNodeChanged(member);
    if (host_) host_->SetBounds(HostBounds(Rectangle()));
}

void ChartNode::OnSelectedChanged(const Graphs::EventArgs& e) {
    ResultNode::OnSelectedChanged(e);
    // Render draws the outline only for a selected node, so it has to run again.
    DiagramComponent().Invalidate();
}

Controls::Renderable ChartNode::SubDiagramComponent::Render() {
    if (!chart_->IsSelected()) return Controls::Rendering::Combine(Controls::Rendering::Zero(), RenderHeader());
    return Controls::Rendering::Combine(Controls::Rendering::Zero(),
                                        Controls::Rendering::Combine(RenderOutline(), RenderHeader()));
}

Controls::Renderable ChartNode::SubDiagramComponent::RenderHeader() {
    return Element([this]() -> std::shared_ptr<Controls::Element> {
        const ChartNode& n = *chart_;
        // A node 20 high gets a header of 7; one 4 high gets 4.5, which, starting 0.5 above the
        // node, ends at its bottom.
        const double height = std::min(7.0, n.Height() + 0.5);
        auto header = Controls::RectangleShape::Create({n.Left() - 0.5, n.Top() - 0.5, n.Width() + 1, height});
        header->SetTag(static_cast<const Controls::IDiagramNodeProvider*>(&provider_));
        header->SetZIndex(BasicZ(n));
        const Controls::UiColor blue = Controls::UiColor::FromArgb(0xFF, 0, 0, 0xFF);
        header->SetFill(blue);
        header->SetStroke(blue);
        header->SetStrokeThickness(2);
        return header;
    });
}

Controls::Renderable ChartNode::SubDiagramComponent::RenderOutline() {
    return Element([this]() -> std::shared_ptr<Controls::Element> {
        const ChartNode& n = *chart_;
        auto outline =
            Controls::RectangleShape::Create({n.Left() - 0.5, n.Top() - 0.5, n.Width() + 1, n.Height() + 1});
        outline->SetZIndex(BasicZ(n));
        outline->SetFill(std::nullopt);
        outline->SetStroke(Controls::UiColor::FromArgb(0xFF, 0, 0, 0));
        outline->SetStrokeThickness(1);
        outline->SetStrokeDashArray({3, 3});
        return outline;
    });
}

}  // namespace Corvanta::Charts
