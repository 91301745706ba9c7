#include "simulation/Simulation.Zelmora.Experiments.Presentation/Panel/QtPanel.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <memory>
#include <utility>

#include "basis/base/Errors.h"

namespace Simulation::Zelmora::Experiments::Presentation {

QtResultPanel::QtResultPanel(QObject* receiver, Show show)
    : receiver_(receiver), show_(std::move(show)) {
    if (!receiver || !show_) throw Corvanta::Base::ArgumentNullException();
}

void QtResultPanel::Post(PanelContent content) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        throw Corvanta::Base::InvalidOperationException(
            "Cannot show the results without an application instance.");
    auto shared = std::make_shared<const PanelContent>(std::move(content));
    // The application object lives on the user-interface thread for the whole
    // session, so it carries the call there; the receiver is looked at only there.
    QMetaObject::invokeMethod(
        app,
        [receiver = receiver_, show = show_, shared] {
            if (receiver) show(*shared);
        },
        Qt::QueuedConnection);
}

}  // namespace Simulation::Zelmora::Experiments::Presentation
