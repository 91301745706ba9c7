#pragma once
// The result panel of the Qt application: a post crosses to the
// user-interface thread and is handed there to whatever shows the content
// (the chart drawings of the diagrams lay it out; this library makes no
// controls of its own).
#include <QPointer>
#include <functional>

#include "simulation/Simulation.Zelmora.Experiments.Presentation/PanelContent.h"

namespace Simulation::Zelmora::Experiments::Presentation {

// Each Post queues the content on the user-interface thread's event loop and
// returns at once; there it goes to `show` while `receiver` lives, and
// nowhere once the receiver is gone.  Make it on the user-interface thread;
// Post may be called from any thread.
class QtResultPanel final : public IResultPanel {
public:
    using Show = std::function<void(const PanelContent&)>;

    // Neither may be null.
    QtResultPanel(QObject* receiver, Show show);

    // Throws InvalidOperationException when the process has no
    // QCoreApplication, whose event loop would carry the content.
    void Post(PanelContent content) override;

private:
    QPointer<QObject> receiver_;
    Show show_;
};

}  // namespace Simulation::Zelmora::Experiments::Presentation
