#pragma once
// Where the renderers of a chart node show their output.  The node is
// Qt-free: it asks the host factory installed for the panel that shows its
// diagram for a host at its rectangle, gives the host's result panel to the
// providers and keeps the host at its rectangle.  The Qt side
// (controls/chartview) installs a factory on each diagram panel; a diagram
// shown in no panel, or in one without a factory, gets no host.
#include <memory>

#include "diagrams/geometric/Geometric.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/PanelContent.h"

namespace Corvanta::Diagrams::Controls {
class IDiagramPanel;
class IDiagramNodeProvider;
}  // namespace Corvanta::Diagrams::Controls

namespace Corvanta::Charts {

namespace Presentation = Simulation::Zelmora::Experiments::Presentation;
namespace Geometric = Diagrams::Geometric;

// The area of one chart on one panel.
class IChartHost {
public:
    virtual ~IChartHost() = default;
    // What the renderers post to; it outlives the host, and posts that
    // arrive after Remove go nowhere.
    virtual const Presentation::ResultPanelPtr& Panel() const = 0;
    // The host's rectangle in diagram units.
    virtual void SetBounds(const Geometric::Rect& bounds) = 0;
    // Takes the host off its panel and drops what was shown in it.
    virtual void Remove() = 0;
};

class IChartHostFactory {
public:
    virtual ~IChartHostFactory() = default;
    // A new, empty host at the rectangle (diagram units), at the Z index of
    // the node's drawing, which it keeps; `node` names the chart, as the tag
    // of its drawing.
    virtual std::unique_ptr<IChartHost> CreateHost(const Geometric::Rect& bounds, int zIndex,
                                                   const Diagrams::Controls::IDiagramNodeProvider& node) = 0;
};

namespace ChartHosts {
// The factory of a panel, until it is uninstalled (UI thread only).
void Install(const Diagrams::Controls::IDiagramPanel& panel, std::shared_ptr<IChartHostFactory> factory);
void Uninstall(const Diagrams::Controls::IDiagramPanel* panel);
// Null for no panel or a panel without a factory.
IChartHostFactory* Find(const Diagrams::Controls::IDiagramPanel* panel);
}  // namespace ChartHosts

// The host rectangle of a node rectangle: below the 7 units of the header,
// never above the node's bottom.
Geometric::Rect HostBounds(const Geometric::Rect& node);

// A result panel that drops every post: what the providers of a chart
// without a host draw into.
class DiscardingResultPanel final : public Presentation::IResultPanel {
public:
    void Post(Presentation::PanelContent) override {}
    static const Presentation::ResultPanelPtr& Instance();
};

}  // namespace Corvanta::Charts
