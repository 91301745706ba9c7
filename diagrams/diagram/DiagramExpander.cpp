/*
 * Run only loops and posts; the queued Expand reads scale, centre and step afresh, so a changed DX
 * counts from the next step.
 */
#include "diagrams/diagram/DiagramExpander.h"

namespace Corvanta::Diagrams::Controls {

void DiagramExpander::Expand() {
    const auto panel = panel_.lock();
    if (!panel) return;
    const double s = panel->Transform().Scale;
    const Geometric::Point c = panel->VisibleDiagramCenter();
    // At scale 2, a DX of 15 shifts the centre by 15 diagram units.
    panel->SetVisibleDiagramCenter({c.X + 2 * DX() / s, c.Y + 2 * DY() / s});
    OnExpanded();
}

void DiagramExpander::Run(IDiagramDispatcher& dispatcher, const Sleep& sleep) {
    std::weak_ptr<DiagramExpander> self = weak_from_this();
    while (running_.load()) {
        dispatcher.Post([self] {
            if (auto expander = self.lock()) expander->Expand();
        });
        sleep(StepInterval);
    }
    // Holds the panel, not the expander, so the alignment outlives the expander.
    dispatcher.Post([panel = panel_] {
        if (auto p = panel.lock()) p->AlignVisibleDiagram();
    });
}

}  // namespace Corvanta::Diagrams::Controls
