#pragma once
// The application's start: the QApplication with the user-interface
// culture, Qt's own Russian texts, the Fusion style with a fixed light
// palette and the UI typeface; the registration of the node kinds, the
// tracers and the chart renderers; the project window and the main window
// around it; and, once the window is shown, the project file named on the
// command line (or three new diagrams).  main() and the smoke test both run
// it.
//
// Left out on purpose: a single-view lifetime (Qt has only windows here), a
// list of binding validators to prune and a view locator (the window is
// built in code).
#include <QIcon>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>

#include "basis/base/StringTable.h"

class QApplication;

namespace Corvanta::App {

class ProjectForm;

// "AppTitle": the product name in the user-interface language.
const Base::StringTable& StartupTexts();

// The fourteen node kinds in the engine's registry, the flow copying tracer
// in front of the copying tracers and the level deleting tracer in front
// of the deleting ones, and the chart renderers.  Only the first call does
// anything.
void RegisterModelKinds();

// ru-RU when the system's locale is Russian, else en-US, for this thread
// and as every thread's default; with Russian, Qt's own texts too (the
// translator stays installed while the application lives).  The culture's
// name.
std::string ApplyUserInterfaceCulture(QApplication& application);

// Fusion with a fixed light palette, the UI typeface at 12.5 px, and
// Liberation Sans for the labels of diagrams (drawn as Arial).
void ApplyLook(QApplication& application);

// The top-level window: it shows the project window's layout and passes
// its close request to the form.
class MainWindow final : public QWidget {
    Q_OBJECT
public:
    explicit MainWindow(ProjectForm& form);
    // The form's views stop following it before they go with the window.
    ~MainWindow() override;
    ProjectForm& Form() const noexcept { return form_; }
    // The application's icon (24, 48 and 96 pixels).
    static QIcon AppIcon();

private:
    ProjectForm& form_;
};

// What the smoke test does once the window is up (the loaded step has
// run): it may drive the window and quit the application.
using AfterLoad = std::function<void(ProjectForm& form, MainWindow& window)>;

// The whole application: returns the exit code of the event loop.
int RunApplication(int& argc, char** argv, const AfterLoad& afterLoad = {});

}  // namespace Corvanta::App
