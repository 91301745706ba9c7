#pragma once
// The menu through which the user picks what a run simulates, the entire
// model or one sub-model, and opens the sub-model editor.  Its entries are
// made again each time it opens, so they show the project's sub-models and
// the projection as they are then.  The project window places Menu() in
// its menu bar.
#include <QObject>

#include <memory>

#include "basis/base/StringTable.h"

class QMenu;

namespace Corvanta::Projects {
class LoggingProject;
}

namespace Corvanta::Shell {
class IProjectForm;
}

namespace Corvanta::Editors {

class SubdomainMenuItem : public QObject {
    Q_OBJECT
public:
    explicit SubdomainMenuItem(QObject* parent = nullptr);
    ~SubdomainMenuItem() override;

    static const Base::StringTable& Texts();

    QMenu* Menu() const noexcept { return menu_.get(); }

    Shell::IProjectForm* ProjectForm() const noexcept { return form_; }
    // The current form again does nothing; another one rebuilds the entries.
    void SetProjectForm(Shell::IProjectForm* form);
    // The form's project, or null.
    Projects::LoggingProject* Project() const;

    // "Entire Model", then (with sub-models) a separator and one entry per
    // sub-model, then a separator and "Edit Sub-Models...".  Without a
    // project the menu is empty.
    void Rebuild();

Q_SIGNALS:
    void ProjectFormChanging();
    void ProjectFormChanged();

private:
    std::unique_ptr<QMenu> menu_;
    Shell::IProjectForm* form_ = nullptr;
};

}  // namespace Corvanta::Editors
