/*
 * Wraps the sub-model editor in a dialog and leads Escape, the title-bar close and the close after
 * OK or Cancel through reject(). If that lets the window go, QDialog emits finished and the host
 * unbinds the editor and leaves the isolation, but keeps the hidden window for the next
 * Activate(). Changes of the editor's Modified() go to the project window's isolation for as long
 * as the editor has a form.
 */
#include "controls/editors/SubdomainForm.h"

#include <QShowEvent>
#include <QVBoxLayout>

#include "basis/base/Guarded.h"
#include "controls/editors/EditorWindowParts.h"
#include "controls/shell/FormIsolation.h"
#include "controls/shell/IProjectForm.h"

namespace Corvanta::Editors {

const Base::StringTable& SubdomainForm::Texts() {
    static const Base::StringTable table("SubdomainForm", {
        {"subdomainFormText", "Sub-Model Editor", "Редактор подмоделей"},
    });
    return table;
}

SubdomainForm::SubdomainForm(QWidget* owner)
    : QDialog(owner, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      editor_(new SubdomainEditor) {
    setModal(false);
    setWindowTitle(QString::fromStdString(Texts().Text("subdomainFormText")));
    auto* content = new QVBoxLayout(this);
    content->setContentsMargins(0, 0, 0, 0);
    content->addWidget(editor_);
    connect(editor_, &SubdomainEditor::OKCommand, this,
            [this] { Base::Guarded([this] { CloseToOwner(); }); });
    connect(editor_, &SubdomainEditor::CancelCommand, this,
            [this] { Base::Guarded([this] { CloseToOwner(); }); });
    connect(editor_, &SubdomainEditor::ModifiedChanged, this,
            [this] { Base::Guarded([this] { OnModifiedChanged(); }); });
}

// The editor is a child widget, deleted by the QWidget destructor after this class's part is gone;
// a signal from it then would run the lambdas on a destroyed form.
SubdomainForm::~SubdomainForm() { disconnect(editor_, nullptr, this, nullptr); }

void SubdomainForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Base::Guarded([this] { editor_->SetActive(isVisible()); });
}

void SubdomainForm::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // A minimized window stays visible for Qt and keeps its edits.
    Base::Guarded([this] { editor_->SetActive(isVisible()); });
}

// Edits hold the window open only while the project window is visible. Without a form the dialog's
// owner is asked instead.
bool SubdomainForm::RefusesClosing() const {
    if (!editor_->Modified()) return false;
    Shell::IProjectForm* form = editor_->ProjectForm();
    QWidget* main = form ? form->TopLevel() : parentWidget();
    return main && main->isVisible();
}

void SubdomainForm::reject() {
    if (RefusesClosing()) return;
    QDialog::reject();
}

// close() ends in reject(), so the window stays if the editor still reports Modified() here.
void SubdomainForm::CloseToOwner() {
    ReturnToOwner(*this);
    close();
}

void SubdomainForm::OnModifiedChanged() {
    if (Shell::IProjectForm* form = editor_->ProjectForm())
        form->Isolation().FollowEdits(this, editor_->Modified(),
                                      "The sub-model editor cannot isolate the project window: another "
                                      "window isolates it.");
}

// The window is null here if its owner was destroyed first and took it along. Otherwise Close()
// needs form_ to be still alive.
SubdomainFormHost::~SubdomainFormHost() {
    if (!window_) return;
    Close();
    delete window_.data();
}

void SubdomainFormHost::Activate() {
    if (!window_) {
        window_ = new SubdomainForm(form_.TopLevel());
        QObject::connect(window_.data(), &QDialog::finished, window_.data(),
                         [this] { Base::Guarded([this] { Close(); }); });
    }
    // Bound before show(), so that showEvent() activates an editor that already has its form.
    window_->Editor().SetProjectForm(&form_);
    form_.Isolation().Add(window_);
    window_->show();
    window_->raise();
    window_->activateWindow();
}

void SubdomainFormHost::Close() {
    if (!window_) return;
    Shell::FormIsolation& isolation = form_.Isolation();
    // Left before the unbinding: once the editor has no form, OnModifiedChanged() no longer
    // reaches the isolation.
    isolation.Remove(window_);
    isolation.Release(window_.data());
    window_->Editor().SetProjectForm(nullptr);
    window_->hide();
}

}  // namespace Corvanta::Editors
