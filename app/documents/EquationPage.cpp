#include "app/documents/EquationPage.h"

#include <QVBoxLayout>

#include <exception>

#include "app/documents/DiagramPage.h"
#include "basis/base/Guarded.h"
#include "controls/files/FilePickers.h"
#include "controls/project/FileSystem.h"
#include "controls/project/LoggingProject.h"
#include "controls/sfm/SfmModelTree.h"
#include "controls/shell/IProjectForm.h"

namespace Corvanta::Documents {

namespace {

EquationPage::PathChooser& Chooser() {
    static EquationPage::PathChooser chooser = [](QWidget* parent, const Projects::SaveFilePicker& picker) {
        return Files::PickSaveFile(parent, picker);
    };
    return chooser;
}

}  // namespace

const Base::StringTable& EquationPage::Texts() {
    static const Base::StringTable table("EquationPage", {
        {"exportNameText", "Export All Equations...", "Экспортировать все уравнения..."},
        {"printNameText", "Print All Equations...", "Напечатать все уравнения..."},
        {"exportNameTitle", "Export", "Экспорт"},
        {"defaultEquationExt", "txt", "txt"},
    });
    return table;
}

EquationPage::EquationPage(DiagramPage& page)
    : page_(&page), control_(ModelTree::MakeControl()), view_(new Models::ModelView(*control_)) {
    auto* layout = new QVBoxLayout(TabItem());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    selectedChanged_ = control_->SelectedNodeChanged().Subscribe(
        [this](ModelTree::ModelControl& control) { SetSelectedElement(control.SelectedNode()); });
    QObject::connect(view_, &Models::ModelView::NodeDoubleClicked, view_,
                     [this](ModelTree::ModelNode* node) { Base::Guarded([&] { NodeDoubleClicked(node); }); });
}

EquationPage::~EquationPage() {
    selectedChanged_ = {};
    // The view goes before the control it paints (Qt may have taken it).
    delete view_.data();
    selected_.reset();
}

std::string EquationPage::ExportName() const {
    return Texts().Text("exportNameText");
}
std::string EquationPage::PrintName() const {
    return Texts().Text("printNameText");
}
namespace {

// The node whose block holds the line (the innermost block, for a line of a
// nested one), or whose label a bare name line shows, so that the project
// window and the equation editor take the line for its variable; none for a
// line of anything else.
Diagrams::Graphs::Node* NodeOfLine(ModelTree::ModelNode* line) {
    for (ModelTree::ModelNode* n = line; n != nullptr; n = n->Parent()) {
        if (auto* block = dynamic_cast<ModelTree::VariableModelNode*>(n)) {
            auto* source = dynamic_cast<SFM::SystemNodeSource*>(&block->GetVariableModel());
            return source ? &source->Node() : nullptr;
        }
        if (auto* named = dynamic_cast<ModelTree::NamedModelNode*>(n)) {
            auto* label = dynamic_cast<Diagrams::Nodes::VariableModelProvider*>(named->Target());
            return label ? dynamic_cast<Diagrams::Graphs::Node*>(label->GetVariableModel()) : nullptr;
        }
    }
    return nullptr;
}

}  // namespace

Shell::DocumentElement EquationPage::SelectedElement() const {
    return Shell::DocumentElement::Of<ModelTree::ModelNode>(selected_.get())
        .Yielding<Diagrams::Graphs::Node>(NodeOfLine(selected_.get()));
}
QWidget* EquationPage::DisplayControl() const {
    return view_;
}

void EquationPage::SetSelectedElement(ModelTree::ModelNode* node) {
    if (node == selected_.get()) return;
    selected_ = node ? node->shared_from_this() : nullptr;
    SelectedElementChanged.Raise();
}

// The press that came first selected the line (or its block); a double
// click inside the selected block opens the editor on it.
void EquationPage::NodeDoubleClicked(ModelTree::ModelNode* node) {
    if (!selected_) return;
    for (ModelTree::ModelNode* n = node; n != nullptr; n = n->Parent()) {
        if (n == selected_.get()) {
            EditorCalled.Raise();
            return;
        }
    }
}

EquationPage::PathChooser EquationPage::SetPathChooser(PathChooser chooser) {
    PathChooser previous = std::move(Chooser());
    Chooser() = std::move(chooser);
    return previous;
}

void EquationPage::ExportModel(Shell::IProjectForm* form) {
    if (form == nullptr) return;
    const Projects::SaveFilePicker picker{Texts().Text("exportNameTitle"), Texts().Text("defaultEquationExt"), {}};
    std::optional<std::string> path = Chooser() ? Chooser()(form->TopLevel(), picker) : std::nullopt;
    if (!path || path->empty()) return;
    WriteModelText(*form, *path);
}

bool EquationPage::WriteModelText(Shell::IProjectForm& form, const std::string& path) {
    std::string failure;
    {
        Files::BusyCursor busy;
        try {
            Projects::LoggingProject* project = form.Project();
            if (project == nullptr) return false;
            std::string text;
            project->WriteModel(text);
            Projects::WriteFileAtomically(std::filesystem::path(path), text);
            return true;
        } catch (const std::exception& e) {
            failure = e.what();
        } catch (...) {
            failure = Base::DescribeError(std::current_exception()).Message;
        }
    }
    Shell::ShowMessage(form, failure);
    return false;
}

}  // namespace Corvanta::Documents
