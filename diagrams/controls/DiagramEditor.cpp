#include "diagrams/controls/DiagramEditor.h"

#include "diagrams/canvas/QtTextMeasurer.h"
#include "diagrams/interaction/DiagramManager.h"
#include "diagrams/interaction/DiagramPaging.h"

namespace Corvanta::Diagrams::Controls {

DiagramEditor::DiagramEditor(std::shared_ptr<DiagramEditorModel> editor, QWidget* parent)
    : DiagramPanel(editor->Panel(), editor, parent), editor_(editor.get()) {
    pageLayoutSubscription_ = editor_->PageLayoutChanged().Subscribe(
        [this](DiagramEditorModel&) { pageLayoutChanged_.Raise(*this); });
}

DiagramEditor::~DiagramEditor() {
    // The behaviours go before the model they follow; the expander stops.
    behaviours_.clear();
    expanding_.reset();
    measurer_.Dispose();
}

void DiagramEditor::StartBehaviours() {
    // Subscription order is handler order: a press reaches expanding and
    // the behaviours in this order, before any input routing added later.
    // The page numbers are measured as the toolkit will draw them.
    measurer_ = Measure::Install(std::make_shared<QtTextMeasurer>());
    threadDispatcher_ = std::make_shared<QtDiagramDispatcher>(this);
    expanding_ = DiagramExpanding::start(editor_->Panel(),
                                         DiagramExpanding::ThreadRunner(threadDispatcher_));
    IDiagramPanel& panel = *editor_->Panel();
    behaviours_.push_back(DiagramPaging::start(panel, editor_->PagedBounding()));
    behaviours_.push_back(DiagramManager::makeClickable(panel));
    behaviours_.push_back(DiagramManager::makeUnclickable(panel));
    behaviours_.push_back(DiagramManager::makeSelectable(panel));
    behaviours_.push_back(DiagramManager::makeMovable(panel));
}

DiagramEditor* DiagramEditor::Create(QWidget* parent, DiagramBuffer* buffer) {
    // 1 to 3: the spatial collections, the bounding and the paged bounding,
    // then the diagram, content, view and panel model wired to each other.
    auto model = buffer != nullptr ? std::make_shared<DiagramEditorModel>(*buffer)
                                   : std::make_shared<DiagramEditorModel>();
    auto* editor = new DiagramEditor(std::move(model), parent);
    // 4: expanding, paging with the paged bounding, clickable, unclickable,
    // selectable, movable.
    editor->StartBehaviours();
    // 5: focusable (the panel passes its focus on to the viewport).
    editor->setFocusPolicy(Qt::StrongFocus);
    return editor;
}

}  // namespace Corvanta::Diagrams::Controls
