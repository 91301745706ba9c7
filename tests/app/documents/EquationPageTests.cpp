#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "DocumentTestSupport.h"
#include "app/documents/DesignToolBar.h"
#include "controls/shell/PopupControls.h"
#include "support/StringTableCheck.h"

namespace Corvanta::Documents::Testing {
namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Answers the export's picker with a path, counting the questions.
struct ChooserScope {
    explicit ChooserScope(std::optional<std::string> answer) {
        previous = EquationPage::SetPathChooser([this, answer](QWidget*, const Projects::SaveFilePicker& p) {
            ++asked;
            picker = p;
            return answer;
        });
    }
    ~ChooserScope() { EquationPage::SetPathChooser(std::move(previous)); }
    EquationPage::PathChooser previous;
    int asked = 0;
    Projects::SaveFilePicker picker;
};

TEST(EquationPageTest, DoubleClickOnTheSelectedLineOpensTheEditor) {
    DocumentWorld w;
    w.Activate();
    auto a = w.AddGraph("A", {"x", "y"});
    EquationPage& equations = w.Page(0).EquationSubPage();
    equations.SetDisplayed(true);
    int calls = 0;
    auto sub = w.table->EditorCalled.Subscribe([&] { ++calls; });
    auto* x = equations.Control().Navigator().GetNodeByTarget(a->Subnames()->Find(Names::Name::FromText("x")).get());
    ASSERT_NE(x, nullptr);
    // A double click with nothing selected, then a click that selects.
    Q_EMIT equations.View().NodeDoubleClicked(x);
    EXPECT_EQ(calls, 0);
    equations.Control().SetSelectedNode(x);
    EXPECT_EQ(w.table->SelectedElement().As<ModelTree::ModelNode>(), x);
    EXPECT_EQ(calls, 0);
    Q_EMIT equations.View().NodeDoubleClicked(x);
    EXPECT_EQ(calls, 1);
    // A double click on another line than the selected one opens nothing.
    auto* y = equations.Control().Navigator().GetNodeByTarget(a->Subnames()->Find(Names::Name::FromText("y")).get());
    Q_EMIT equations.View().NodeDoubleClicked(y);
    EXPECT_EQ(calls, 1);
}

// The project window and the equation editor take a selected line for the
// variable it shows (here the bare name line of a stock's label); the
// element itself stays the line.
TEST(EquationPageTest, TheSelectedLineYieldsTheNodeOfItsVariable) {
    DocumentWorld w;
    auto a = w.AddGraph("A", {"x"});
    auto level = w.Stock(*a, "Level", 100, 100);
    w.Activate();
    EquationPage& equations = w.Page(0).EquationSubPage();
    equations.SetDisplayed(true);
    const auto lineOf = [&](const char* name) {
        return equations.Control().Navigator().GetNodeByTarget(a->Subnames()->Find(Names::Name::FromText(name)).get());
    };
    ModelTree::ModelNode* stockLine = lineOf("Level");
    ASSERT_NE(stockLine, nullptr);
    equations.Control().SetSelectedNode(stockLine);
    const Shell::DocumentElement selected = w.table->SelectedElement();
    EXPECT_EQ(selected.As<ModelTree::ModelNode>(), stockLine);
    EXPECT_EQ(selected.As<Diagrams::Graphs::Node>(), level.get());
    EXPECT_EQ(selected.Identity(), stockLine);
    // A node of no stock-and-flow kind, and no selection: no node.
    equations.Control().SetSelectedNode(lineOf("x"));
    EXPECT_NE(w.table->SelectedElement().As<ModelTree::ModelNode>(), nullptr);
    EXPECT_EQ(w.table->SelectedElement().As<Diagrams::Graphs::Node>(), nullptr);
    equations.Control().SetSelectedNode(nullptr);
    EXPECT_EQ(w.table->SelectedElement().As<Diagrams::Graphs::Node>(), nullptr);
}

TEST(EquationPageTest, ExportWritesEveryDiagramWithoutAByteOrderMark) {
    DocumentWorld w;
    w.Activate();
    auto a = w.AddGraph("A");
    auto b = w.AddGraph("B");
    w.Auxiliary(*a, "Rate", 100, 100);
    w.Stock(*b, "Level", 200, 100);
    QTemporaryDir dir;
    const std::string path = dir.filePath("model.txt").toStdString();
    ChooserScope chooser(path);
    w.Page(0).InnerTable().TabControl()->setCurrentIndex(1);
    ASSERT_TRUE(w.table->CanExport());
    w.table->SelectedDocument()->Export(w.form);
    EXPECT_EQ(chooser.asked, 1);
    EXPECT_EQ(chooser.picker.Title, "Export");
    EXPECT_EQ(chooser.picker.DefaultExtension, "txt");
    EXPECT_TRUE(chooser.picker.SuggestedName.empty());

    std::string expected;
    w.project->WriteModel(expected);
    const std::string written = ReadFile(path);
    EXPECT_EQ(written, expected);
    EXPECT_NE(written.find("Rate"), std::string::npos);
    EXPECT_NE(written.find("Level"), std::string::npos);
    ASSERT_GE(written.size(), 3u);
    EXPECT_NE(written.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(w.form.Current<Shell::MessageControl>(), nullptr);
}

TEST(EquationPageTest, CancelledExportWritesNothing) {
    DocumentWorld w;
    w.AddGraph("A");
    ChooserScope chooser(std::nullopt);
    EquationPage::ExportModel(&w.form);
    EXPECT_EQ(chooser.asked, 1);
    EXPECT_EQ(w.form.Current<Shell::MessageControl>(), nullptr);
    EquationPage::ExportModel(nullptr);
    EXPECT_EQ(chooser.asked, 1);
}

// The file that cannot be written is reported, and an existing file is
// either replaced whole or left as it was.
TEST(EquationPageTest, ExportFailureIsShownAndLeavesTheOldFile) {
    DocumentWorld w;
    w.AddGraph("A");
    QTemporaryDir dir;
    const std::string missing = dir.filePath("no/such/folder/model.txt").toStdString();
    EXPECT_FALSE(EquationPage::WriteModelText(w.form, missing));
    auto* message = w.form.Current<Shell::MessageControl>();
    ASSERT_NE(message, nullptr);
    EXPECT_FALSE(message->TextBlock()->text().isEmpty());
    EXPECT_FALSE(std::filesystem::exists(missing));
    message->OkButton()->click();

    // A folder in the file's place cannot be replaced: it stays.
    const std::string folder = dir.filePath("taken").toStdString();
    std::filesystem::create_directory(folder);
    std::ofstream(folder + "/keep") << "old";
    EXPECT_FALSE(EquationPage::WriteModelText(w.form, folder));
    EXPECT_NE(w.form.Current<Shell::MessageControl>(), nullptr);
    EXPECT_EQ(ReadFile(folder + "/keep"), "old");
}

TEST(EquationPageTest, StringTablesAreComplete) {
    EXPECT_TRUE(TestSupport::IsComplete(EquationPage::Texts(),
                                        {"exportNameText", "printNameText", "exportNameTitle", "defaultEquationExt"}));
    EXPECT_TRUE(TestSupport::IsComplete(DesignPage::Texts(), {"exportNameText", "printNameText"}));
    EXPECT_TRUE(TestSupport::IsComplete(DiagramPage::Texts(), {"diagramText", "equationText"}));
    EXPECT_TRUE(TestSupport::IsComplete(DiagramTable::Texts(), {"closeText", "hiddenText", "nameText"}));
    EXPECT_TRUE(TestSupport::IsComplete(DiagramTableMenu::Texts(), {"newDiagramText", "renameText", "deleteText",
                                                                    "moveToLeftText", "moveToRightText"}));
    EXPECT_TRUE(TestSupport::IsComplete(DesignToolBar::Texts()));
    EXPECT_EQ(DesignToolBar::Texts().Entries().size(), 9u);
}

// For a person to look at: with CORVANTA_SCREENSHOT_DIR set (run under
// xvfb-run with QT_QPA_PLATFORM=xcb), writes a diagram tab with a few nodes
// and its Equations sub-tab as PNG files there.
TEST(EquationPageTest, Screenshot) {
    const QString out = qEnvironmentVariable("CORVANTA_SCREENSHOT_DIR");
    if (out.isEmpty()) GTEST_SKIP() << "CORVANTA_SCREENSHOT_DIR is not set";
    DocumentWorld w;
    w.Activate();
    auto a = w.AddGraph("Main_Model");
    w.AddGraph("Diagram 2");
    auto population = w.Stock(*a, "Population", 120, 80);
    auto births = w.Auxiliary(*a, "Birth rate", 60, 220);
    auto resources = w.Stock(*a, "Resources", 340, 80);
    auto deaths = w.Auxiliary(*a, "Deaths", 300, 240);
    population->SetExpression("1000");
    resources->SetExpression("500");
    births->SetExpression("0.03 * Population");
    deaths->SetExpression("0.01 * Population");
    // The lines were made while the labels were not yet bound to their
    // variables: a new tree shows the variables' blocks.
    w.Page(0).SetGraph(nullptr);
    w.Page(0).SetGraph(a);
    w.table->SelectDiagramTab(0);
    QTabWidget* tabs = w.table->TabControl();
    tabs->resize(760, 520);
    tabs->show();
    w.Page(0).DesignSubPage().ToolBar().Button(DesignToolBar::Tool::Stock)->click();
    for (int i = 0; i < 5; ++i) TestSupport::RecordingProjectForm::Flush();
    ASSERT_TRUE(tabs->grab().save(out + "/diagram-tab.png"));
    w.Page(0).InnerTable().TabControl()->setCurrentIndex(1);
    auto& equations = w.Page(0).EquationSubPage();
    equations.Control().SetSelectedNode(
        equations.Control().Navigator().GetNodeByTarget(a->Subnames()->Find(Names::Name::FromText("Population")).get()));
    for (int i = 0; i < 5; ++i) TestSupport::RecordingProjectForm::Flush();
    ASSERT_TRUE(tabs->grab().save(out + "/equations-tab.png"));
}

}  // namespace
}  // namespace Corvanta::Documents::Testing
