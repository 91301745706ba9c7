#include "diagrams/controls/DiagramEditor.h"

namespace Corvanta::Diagrams::Controls {

DiagramEditor::DiagramEditor(std::shared_ptr<DiagramEditorModel> editor, QWidget* parent)
    : DiagramPanel(editor->Panel(), editor, parent), editor_(editor.get()) {
    pageLayoutSubscription_ = editor_->PageLayoutChanged().Subscribe(
        [this](DiagramEditorModel&) { pageLayoutChanged_.Raise(*this); });
}

DiagramEditor* DiagramEditor::Create(QWidget* parent, DiagramBuffer* buffer) {
    // 1 to 3: the spatial collections, the bounding and the paged bounding,
    // then the diagram, content, view and panel model wired to each other.
    auto model = buffer != nullptr ? std::make_shared<DiagramEditorModel>(*buffer)
                                   : std::make_shared<DiagramEditorModel>();
    auto* editor = new DiagramEditor(std::move(model), parent);
    // 4: the behaviours start here, in this order: expanding, paging with
    // the paged bounding, clickable, unclickable, selectable, movable.
    // 5: focusable (the panel passes its focus on to the viewport).
    editor->setFocusPolicy(Qt::StrongFocus);
    return editor;
}

}  // namespace Corvanta::Diagrams::Controls
