/*
 * Fills a menu from the window's current project and passes the picked entry to the projector of
 * the project's solution, where a null sub-model stands for the entire model. Rebuild() runs when
 * the form changes and again on each aboutToShow, so the check marks come from the projector and
 * not from earlier clicks. The handlers look up the project and its projector anew when an entry
 * is picked, because either may have changed since the menu was built.
 */
#include "controls/editors/SubdomainMenuItem.h"

#include <QAction>
#include <QMenu>

#include "basis/base/Guarded.h"
#include "controls/project/LoggingProject.h"
#include "controls/shell/IProjectForm.h"

namespace Corvanta::Editors {

namespace {

// Null without a project or a solution; the callers then disable the entries or ignore the pick.
Projects::IVariableSystemProjector* ProjectorOf(Projects::LoggingProject* project) {
    if (!project || !project->Solution()) return nullptr;
    return project->Solution()->SystemProjector();
}

}  // namespace

const Base::StringTable& SubdomainMenuItem::Texts() {
    static const Base::StringTable table("SubdomainMenuItem", {
        {"entireModelText", "Entire Model", "Вся модель"},
        {"editSubdomainText", "Edit Sub-Models...", "Изменить подмодели..."},
    });
    return table;
}

SubdomainMenuItem::SubdomainMenuItem(QObject* parent)
    : QObject(parent), menu_(std::make_unique<QMenu>()) {
    connect(menu_.get(), &QMenu::aboutToShow, this, [this] { Base::Guarded([this] { Rebuild(); }); });
}

// The menu is destroyed as a member, before the QObject base would drop the connections, so they
// are cut here first.
SubdomainMenuItem::~SubdomainMenuItem() { disconnect(menu_.get(), nullptr, this, nullptr); }

Projects::LoggingProject* SubdomainMenuItem::Project() const {
    return form_ ? form_->Project() : nullptr;
}

// ProjectFormChanging goes out while ProjectForm() still gives the old form, ProjectFormChanged
// once the entries belong to the new one. The form is not owned.
void SubdomainMenuItem::SetProjectForm(Shell::IProjectForm* form) {
    if (form == form_) return;
    Q_EMIT ProjectFormChanging();
    form_ = form;
    Rebuild();
    Q_EMIT ProjectFormChanged();
}

void SubdomainMenuItem::Rebuild() {
    menu_->clear();
    Projects::LoggingProject* project = Project();
    if (!project) return;
    Projects::IVariableSystemProjector* projector = ProjectorOf(project);
    // Without a projector this is null too, so "Entire Model" is then checked but disabled, like
    // the sub-model entries.
    const Projects::Subdomain* projected = projector ? projector->ProjectedSubdomain() : nullptr;

    QAction* entire = menu_->addAction(QString::fromStdString(Texts().Text("entireModelText")));
    entire->setCheckable(true);
    entire->setChecked(projected == nullptr);
    entire->setEnabled(projector != nullptr);
    // The entries hold the form, not the project: the project that is asked
    // is the one the window has when the entry is picked.
    connect(entire, &QAction::triggered, this, [this] {
        Base::Guarded([this] {
            if (auto* p = ProjectorOf(Project())) p->SetProjectedSubdomain(nullptr);
        });
    });

    Projects::SubdomainCollection& subdomains = project->Subdomains();
    if (subdomains.Count() != 0) menu_->addSeparator();
    for (int i = 0; i < static_cast<int>(subdomains.Count()); ++i) {
        std::shared_ptr<Projects::Subdomain> subdomain = subdomains.SubdomainAt(i);
        QAction* entry =
            menu_->addAction(QString::fromStdString(subdomain->GetName().CanonicalText()));
        entry->setCheckable(true);
        entry->setChecked(projected == subdomain.get());
        entry->setEnabled(projector != nullptr);
        // A weak reference, so that an open or stale menu does not keep a removed sub-model alive
        // until the next rebuild.
        std::weak_ptr<Projects::Subdomain> weak = subdomain;
        connect(entry, &QAction::triggered, this, [this, weak] {
            Base::Guarded([this, &weak] {
                std::shared_ptr<Projects::Subdomain> s = weak.lock();
                Projects::LoggingProject* p = Project();
                // A sub-model can outlive its removal from the project, or the window may have
                // another project by now. IndexOf() is negative in both cases and the pick is
                // dropped.
                if (!s || !p || p->Subdomains().IndexOf(s.get()) < 0) return;
                if (auto* projector = ProjectorOf(p)) projector->SetProjectedSubdomain(s.get());
            });
        });
    }

    menu_->addSeparator();
    QAction* edit = menu_->addAction(QString::fromStdString(Texts().Text("editSubdomainText")));
    connect(edit, &QAction::triggered, this, [this] {
        Base::Guarded([this] {
            if (form_) form_->ActivateSubdomainEditor();
        });
    });
}

}  // namespace Corvanta::Editors
