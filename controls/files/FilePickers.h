#pragma once
// The project file's pickers as Qt file dialogs, and the wait cursor while
// a file is saved or opened.  The project window answers the file
// commands' picker requests (Projects::IProjectWindow) with these.
#include <QFileDialog>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>

#include "controls/project/ProjectWindow.h"

namespace Corvanta::Files {

// The platform's own dialogs, or Qt's (tests, and platforms without one).
enum class DialogKind { Native, Qt };

// A save dialog with the title, the default suffix (added to a name typed
// without one) and the suggested name selected.
std::unique_ptr<QFileDialog> MakeSaveDialog(QWidget* parent, const Projects::SaveFilePicker& picker,
                                            DialogKind kind = DialogKind::Native);
// An open dialog for one existing file of the one type, filtered as
// "TypeName (Pattern)".
std::unique_ptr<QFileDialog> MakeOpenDialog(QWidget* parent, const Projects::OpenFilePicker& picker,
                                            DialogKind kind = DialogKind::Native);

// The chosen file of an accepted dialog as a local file path (never an
// escaped URL path); none when it was cancelled or chose nothing.
std::optional<std::string> ChosenPath(const QFileDialog& dialog);

// The dialogs run modally.
std::optional<std::string> PickSaveFile(QWidget* parent, const Projects::SaveFilePicker& picker,
                                        DialogKind kind = DialogKind::Native);
std::optional<std::string> PickOpenFile(QWidget* parent, const Projects::OpenFilePicker& picker,
                                        DialogKind kind = DialogKind::Native);

// The wait cursor over the whole application while alive; the cursor shown
// before comes back when it goes, on every way out.
class BusyCursor {
public:
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace Corvanta::Files
