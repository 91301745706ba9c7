/*
 * Keeps one host factory per diagram panel, keyed by the panel's address, and works out the part
 * of a node left for its host. A panel must be uninstalled before it goes, since the registry
 * holds only its address.
 */
#include "controls/charts/ChartHost.h"

#include <algorithm>
#include <unordered_map>

namespace Corvanta::Charts {

namespace {

using Registry = std::unordered_map<const Diagrams::Controls::IDiagramPanel*, std::shared_ptr<IChartHostFactory>>;

Registry& Factories() {
    static Registry registry;
    return registry;
}

}  // namespace

namespace ChartHosts {

void Install(const Diagrams::Controls::IDiagramPanel& panel, std::shared_ptr<IChartHostFactory> factory) {
    Factories()[&panel] = std::move(factory);
}

void Uninstall(const Diagrams::Controls::IDiagramPanel* panel) { Factories().erase(panel); }

IChartHostFactory* Find(const Diagrams::Controls::IDiagramPanel* panel) {
    if (!panel) return nullptr;
    const auto it = Factories().find(panel);
    return it == Factories().end() ? nullptr : it->second.get();
}

}  // namespace ChartHosts

// A node at Y 10 with height 20 gives top 17 and height 13; with height 5 the top stops at 15 and
// the height is 0.
Geometric::Rect HostBounds(const Geometric::Rect& node) {
    const double bottom = node.Y + node.Height;
    const double top = std::min(node.Y + 7, bottom);
    return {node.X, top, node.Width, bottom - top};
}

const Presentation::ResultPanelPtr& DiscardingResultPanel::Instance() {
    static const Presentation::ResultPanelPtr panel = std::make_shared<DiscardingResultPanel>();
    return panel;
}

}  // namespace Corvanta::Charts
