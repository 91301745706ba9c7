#pragma once
// The widget layer of the panels: a posted arrangement becomes Qt widgets in
// the panel, on the user-interface thread.
//
// A panel is any QWidget; its layout becomes a QVBoxLayout holding one
// widget per control of the content, top to bottom:
//   text block  -> QLabel (plain text, the font weight, margins as contents margins)
//   image       -> QLabel with the pixmap decoded from the PNG, fixed to its size plus margins
//   text box    -> read-only QPlainTextEdit without wrapping (inside a plain
//                  QWidget that keeps its margins when it has any)
//   grid        -> QWidget with a QGridLayout of equal rows and columns
//                  holding a QLabel per cell, margins as the layout's contents margins
// Margins are rounded to whole pixels.  Widgets need a QApplication in the
// process.
#include <QPointer>
#include <QWidget>

#include <functional>

#include "simulation/Simulation.Zelmora.Experiments.Presentation/PanelContent.h"

namespace Simulation::Zelmora::Experiments::Presentation {

namespace QtPanel {

// Removes every child of the panel's layout and adds the widgets of the
// content.  Call on the user-interface thread.
void Arrange(QWidget& panel, const PanelContent& content);

// The widget of one control, owned by `parent`.
QWidget* CreateWidget(const PanelControl& control, QWidget* parent);

}  // namespace QtPanel

// The result panel over a widget: each Post queues the content on the
// user-interface thread's event loop and returns at once.  A widget that is
// gone by then is left alone.  Make it on the user-interface thread; Post
// may be called from any thread.
class QtResultPanel final : public IResultPanel {
public:
    using Show = std::function<void(const PanelContent&)>;

    // Arranges the posts in `panel` (QtPanel::Arrange); it must not be null.
    explicit QtResultPanel(QWidget* panel);
    // Hands each post to `show` on the user-interface thread while `receiver`
    // lives (a drawing that is no widget keeps its own); neither may be null.
    QtResultPanel(QObject* receiver, Show show);

    // Throws InvalidOperationException when the process has no
    // QCoreApplication, whose event loop would arrange the content.
    void Post(PanelContent content) override;

private:
    QPointer<QObject> receiver_;
    Show show_;
};

}  // namespace Simulation::Zelmora::Experiments::Presentation
