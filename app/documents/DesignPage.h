#pragma once
// The "Diagram" sub-tab of a diagram tab: the editable canvas of the graph
// (a diagram editor, with the result charts' hosts on its panel) under its
// design toolbar.  It zooms in the panel's fixed steps between 0.3 and 6,
// offers the commander's cut, copy, paste, delete and select all, and asks
// for the editor on a double click unless editing is blocked (a label is
// being edited in place).
#include <QPointer>

#include <memory>
#include <string>
#include <vector>

#include "basis/base/Event.h"
#include "basis/base/StringTable.h"
#include "controls/shell/DocumentPage.h"
#include "diagrams/controls/DiagramEditor.h"
#include "app/documents/DesignToolBar.h"
#include "diagrams/graph/Graph.h"

namespace Corvanta::Documents {

class DiagramPage;

class DesignPage : public Shell::DocumentPageBase {
public:
    explicit DesignPage(DiagramPage& page);
    ~DesignPage() override;

    DiagramPage& Page() const noexcept { return *page_; }
    Diagrams::Controls::DiagramEditor& Editor() const noexcept { return *editor_; }
    Diagrams::Controls::DiagramCommander& Commander() const noexcept { return editor_->Commander(); }
    DesignToolBar& ToolBar() const noexcept { return *toolbar_; }

    bool CanScale() const override { return true; }
    bool CanScaleUp() const override;
    bool CanScaleDown() const override;
    bool CanCut() const override;
    bool CanCopy() const override;
    bool CanPaste() const override;
    bool CanDelete() const override;
    bool CanSelectAll() const override;
    std::string ExportName() const override;
    std::string PrintName() const override;
    double Scale() const override;
    Shell::DocumentElement SelectedElement() const override;
    Shell::DocumentElement HoverElement() const override { return {}; }
    QWidget* DisplayControl() const override;

    void Verify() override;
    // Back to the pointer tool.
    void Regulate() override;
    void Cut() override;
    void Copy() override;
    void Paste() override;
    void Delete() override;
    void SelectAll() override;
    void ScaleUp() override;
    void ScaleDown() override;

    static const Base::StringTable& Texts();

protected:
    // Around a change of the diagram's graph, with the graph before and
    // after it (none when the diagram shows none).
    virtual void OnGraphChanging(Diagrams::Graphs::Graph* graph) { (void)graph; }
    virtual void OnGraphChanged(Diagrams::Graphs::Graph* graph) { (void)graph; }
    // The graph the diagram shows, as of its last change.  Read it rather
    // than the editor's: the diagram drops its graph while Qt is already
    // destroying the editor (with the widget that held the tab).
    const std::shared_ptr<Diagrams::Graphs::Graph>& ShownGraph() const noexcept { return shown_; }

private:
    DiagramPage* page_;
    // Qt may delete them with their tab item's parent before the page goes.
    QPointer<Diagrams::Controls::DiagramEditor> editor_;
    QPointer<DesignToolBar> toolbar_;
    std::vector<Base::Subscription> subscriptions_;
    std::shared_ptr<Diagrams::Graphs::Graph> shown_;
};

}  // namespace Corvanta::Documents
