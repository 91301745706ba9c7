// What the editor windows (the equation editor, the chart's graph editor)
// build alike: the undo brackets' view of the editor, and the button row.
#pragma once

#include <QHBoxLayout>
#include <QPushButton>

#include <initializer_list>

#include "controls/project/LoggingProject.h"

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

}  // namespace Corvanta::Editors
