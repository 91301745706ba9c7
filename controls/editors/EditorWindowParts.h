// What the editor windows (the equation editor, the chart's graph editor)
// build alike: the undo brackets' view of the editor, the button row, and
// how the window stands to the main window that owns it.
#pragma once

#include <QEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QWidget>

#include <initializer_list>

#include "controls/project/LoggingProject.h"
#include "controls/shell/UiParts.h"

namespace Corvanta::Editors {

// The editor as the undo brackets see it. The history can keep it longer
// than the editor lives; once forgotten it does nothing.
template <class Editor>
class EditorTracking final : public Projects::IModificationTracking {
public:
    explicit EditorTracking(Editor& editor) : editor_(&editor) {}
    void SuspendModification() override {
        if (editor_) editor_->SuspendModification();
    }
    void ResumeModification() override {
        if (editor_) editor_->ResumeModification();
    }
    void Forget() noexcept { editor_ = nullptr; }

private:
    Editor* editor_;
};

// OK, Cancel and Apply at the right, none of them taking Enter.
inline QHBoxLayout* EditorButtonRow(std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    row->setContentsMargins(8, 8, 8, 8);
    row->addStretch(1);
    for (QPushButton* b : buttons) {
        b->setAutoDefault(false);
        b->setContentsMargins(2, 2, 2, 2);
        row->addWidget(b);
    }
    return row;
}

// OK applies and asks to close, Cancel discards and asks to close, Apply
// applies.
template <class Editor>
void ConnectEditorButtons(Editor* editor, QPushButton* ok, QPushButton* cancel, QPushButton* apply) {
    QObject::connect(ok, &QPushButton::clicked, editor, Ui::Guard([editor] {
                         editor->ApplyChanges();
                         Q_EMIT editor->OKCommand();
                     }));
    QObject::connect(cancel, &QPushButton::clicked, editor, Ui::Guard([editor] {
                         editor->ResetChanges();
                         Q_EMIT editor->CancelCommand();
                     }));
    QObject::connect(apply, &QPushButton::clicked, editor, Ui::Guard([editor] { editor->ApplyChanges(); }));
}

// Shown as a window of its own, or inside whatever holds it.
inline bool OwnVisible(const QWidget& editor) {
    const QWidget* top = editor.window();
    return top == &editor ? !editor.isHidden() : editor.isVisibleTo(top);
}

// The events after which an editor rereads what it shows.
inline bool IsVisibilityEvent(const QEvent& event) {
    switch (event.type()) {
    case QEvent::ShowToParent:
    case QEvent::HideToParent:
    case QEvent::Show:
    case QEvent::Hide: return true;
    default: return false;
    }
}

// A window with unapplied edits stays open while its main window is shown.
inline bool HoldsItsEdits(const QWidget& window, bool modified) {
    const QWidget* owner = window.parentWidget();
    return modified && owner && owner->isVisible();
}

// Centred on the main window, when that is shown.
inline void CentreOnOwner(QWidget& window) {
    const QWidget* owner = window.parentWidget();
    if (!owner || !owner->isVisible()) return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(owner->frameGeometry().center());
    window.move(frame.topLeft());
}

// The main window comes forward as the editor's window goes.
inline void ReturnToOwner(QWidget& window) {
    if (QWidget* owner = window.parentWidget()) {
        owner->raise();
        owner->activateWindow();
    }
}

}  // namespace Corvanta::Editors
