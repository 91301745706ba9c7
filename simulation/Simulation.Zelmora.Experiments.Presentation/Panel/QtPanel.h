#pragma once
// The widget layer of the panels: a posted arrangement becomes Qt widgets in
// the panel, on the user-interface thread.
//
// A panel is any QWidget; its layout becomes a QVBoxLayout holding one
// widget per element of the arrangement, top to bottom:
//   text block  -> QLabel (plain text, the font weight, margins as contents margins)
//   image       -> QLabel with the pixmap decoded from the PNG, fixed to its size plus margins
//   text box    -> read-only QPlainTextEdit without wrapping (inside a plain
//                  QWidget that keeps its margins when it has any)
//   grid        -> QWidget with a QGridLayout (rows and columns as defined,
//                  margins as the layout's contents margins)
// Widgets need a QApplication in the process.
#include <QPointer>
#include <QWidget>

#include "simulation/Simulation.Zelmora.Experiments.Presentation/Panel/PanelArrangement.h"

namespace Simulation::Zelmora::Experiments::Presentation {

namespace QtPanel {

// Removes every child of the panel's layout and adds the widgets of the
// arrangement.  Call on the user-interface thread.
void Arrange(QWidget& panel, const PanelArrangement& arrangement);

// The widget of one element, owned by `parent`.
QWidget* CreateWidget(const PanelElement& element, QWidget* parent);

}  // namespace QtPanel

// Posts arrangements to one panel: each Post queues the arrangement on the
// user-interface thread's event loop and returns at once.  A panel that is
// gone by then is left alone.
class QtPanelPoster final : public IPanelPoster {
public:
    explicit QtPanelPoster(QWidget* panel);

    // Throws InvalidOperationException when the process has no
    // QCoreApplication, whose event loop would run the arrangement.
    void Post(PanelArrangement arrangement) override;

private:
    QPointer<QWidget> panel_;
};

}  // namespace Simulation::Zelmora::Experiments::Presentation
