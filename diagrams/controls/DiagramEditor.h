#pragma once
// The diagram control as the application uses it: a DiagramPanel over a
// DiagramEditorModel (the shown diagram with its drawing, commands and
// paged bounding).  Create() builds the whole web; the input behaviours are
// started on it where marked.
#include <memory>
#include <vector>

#include "basis/base/Event.h"
#include "diagrams/controls/DiagramPanel.h"
#include "diagrams/diagram/DiagramEditorModel.h"
#include "diagrams/interaction/DiagramExpanding.h"

namespace Corvanta::Diagrams::Controls {

class DiagramEditor : public DiagramPanel {
    Q_OBJECT

public:
    using EditorEvent = Base::Event<DiagramEditor&>;

    // A complete editor over the clipboard (DiagramBuffer::Instance() when
    // null), focusable.
    static DiagramEditor* Create(QWidget* parent = nullptr, DiagramBuffer* buffer = nullptr);

    DiagramEditorModel& EditorModel() const noexcept { return *editor_; }
    Controls::Diagram& Diagram() const noexcept { return editor_->Diagram(); }
    DiagramCommander& Commander() const noexcept { return editor_->Commander(); }
    const Printing::PageLayout& PageLayout() const noexcept { return editor_->PageLayout(); }
    // The paged bounding's layout changed (sender: this editor).
    EditorEvent& PageLayoutChanged() noexcept { return pageLayoutChanged_; }
    // The edge scrolling of drags (its expander stops with the editor).
    const DiagramExpanding& Expanding() const noexcept { return *expanding_; }
    ~DiagramEditor() override;

private:
    DiagramEditor(std::shared_ptr<DiagramEditorModel> editor, QWidget* parent);
    void StartBehaviours();

    DiagramEditorModel* editor_;
    EditorEvent pageLayoutChanged_;
    Base::Subscription pageLayoutSubscription_;
    Base::Subscription measurer_;
    std::shared_ptr<IDiagramDispatcher> threadDispatcher_;
    std::unique_ptr<DiagramExpanding> expanding_;
    std::vector<Base::Subscription> behaviours_;
};

}  // namespace Corvanta::Diagrams::Controls
