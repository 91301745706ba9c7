#pragma once
// The "Equations" sub-tab of a diagram tab: the model text of the graph as
// a tree of lines (the graph's "module" section with one block per
// variable).  It follows the selected line, asks for the equation editor on
// a double click, and exports the model text of the whole project.  The
// diagram page gives its navigator an adapter server over the shown graph.
//
// The export builds the whole text in memory and then replaces the chosen
// file atomically, so a failure leaves the old file as it was; any failure
// (the file that cannot be written included) is shown in a message popup.
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/models/ModelView.h"
#include "basis/base/StringTable.h"
#include "controls/modeltree/ModelControl.h"
#include "controls/project/ProjectWindow.h"
#include "controls/shell/DocumentPage.h"

namespace Corvanta::Documents {

class DiagramPage;

class EquationPage : public Shell::DocumentPageBase {
public:
    // Asks where to export; none when the user cancels.
    using PathChooser = std::function<std::optional<std::string>(QWidget* parent, const Projects::SaveFilePicker&)>;

    explicit EquationPage(DiagramPage& page);
    ~EquationPage() override;

    DiagramPage& Page() const noexcept { return *page_; }
    ModelTree::ModelControl& Control() const noexcept { return *control_; }
    Models::ModelView& View() const noexcept { return *view_; }

    bool CanExport() const override { return true; }
    std::string ExportName() const override;
    std::string PrintName() const override;
    Shell::DocumentElement SelectedElement() const override;
    Shell::DocumentElement HoverElement() const override { return {}; }
    QWidget* DisplayControl() const override;
    void Export(Shell::IProjectForm& form) override { ExportModel(&form); }

    ModelTree::ModelNode* SelectedNode() const noexcept { return selected_.get(); }
    void SetSelectedElement(ModelTree::ModelNode* node);

    // Nothing without a window; otherwise asks for the file and writes it.
    static void ExportModel(Shell::IProjectForm* form);
    // Writes the project's model text (UTF-8, no byte-order mark) into the
    // file; a failure is shown in the window's popup.  True when written.
    static bool WriteModelText(Shell::IProjectForm& form, const std::string& path);
    // The picker the export asks (the platform's save dialog by default);
    // returns the previous one.
    static PathChooser SetPathChooser(PathChooser chooser);

    static const Base::StringTable& Texts();

private:
    void NodeDoubleClicked(ModelTree::ModelNode* node);

    DiagramPage* page_;
    std::unique_ptr<ModelTree::ModelControl> control_;
    QPointer<Models::ModelView> view_;
    ModelTree::ModelNodePtr selected_;
    Base::Subscription selectedChanged_;
};

}  // namespace Corvanta::Documents
