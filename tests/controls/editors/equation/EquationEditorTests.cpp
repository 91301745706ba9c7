#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "basis/actions/ActionOperator.h"
#include "controls/editors/equation/DiscriminantPanel.h"
#include "controls/editors/equation/EquationEditor.h"
#include "controls/editors/equation/FlowParameterGrid.h"
#include "controls/shell/FormIsolation.h"
#include "tests/controls/editors/equation/EquationTestSupport.h"

namespace Corvanta::Editors {
namespace {

using namespace Testing;
using TestSupport::RecordingProjectForm;

struct EquationEditorTest : ::testing::Test, ModelFixture {
    RecordingProjectForm recording;
    ProjectLogForm form{recording, Log()};
    NodePage page;
    EquationForm window{form.TopLevel()};
    EquationEditor& editor = *window.Editor();

    EquationEditorTest() {
        form.Documents().TabControl()->addTab(page.TabItem(), "page");
        form.Documents().Register(&page);
        form.TopLevel()->show();
        // As the project window opens it.
        form.Isolation().Add(&window);
        editor.SetIsMonitoring(true);
        window.show();
        editor.SetProjectForm(&form);
        RecordingProjectForm::Flush();
    }
    ~EquationEditorTest() override {
        window.hide();
        editor.SetProjectForm(nullptr);
    }

    void Select(Graphs::Node* node) {
        page.Select(node);
        RecordingProjectForm::Flush();
    }
    std::vector<QString> TabTitles() const {
        std::vector<QString> titles;
        for (int i = 0; i < editor.Tabs()->count(); ++i) titles.push_back(editor.Tabs()->tabText(i));
        return titles;
    }
    int StartsNamed(const std::string& name) {
        int n = 0;
        for (const auto& action : Log().Actions())
            if (auto* start = dynamic_cast<const Actions::ActionOperator::StartAction*>(action.get()))
                n += start->Name() == name;
        return n;
    }
};

TEST_F(EquationEditorTest, AStockShowsItsPanesWithTheirCaptionsAndAnAuxiliaryRemovesTheFlowTabs) {
    EXPECT_EQ(window.windowTitle().toStdString(), "Equation Editor");
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(window.parentWidget(), form.TopLevel());
    EXPECT_EQ(TabTitles(), (std::vector<QString>{"Equation", "Description"}));
    EXPECT_EQ(editor.ShownEquationPane(), editor.EquationStub());

    auto s = Stock("S", "100");
    auto a = Auxiliary("A");
    Select(s.get());
    EXPECT_EQ(window.windowTitle().toStdString(), "Equation Editor: Main.S");
    EXPECT_EQ(TabTitles(), (std::vector<QString>{"Equation", "Inflow", "Outflow", "Description"}));
    EXPECT_EQ(editor.ShownEquationPane(), editor.Equation());
    EXPECT_EQ(editor.Equation()->Caption()->text(), "init (S) = init (...)");
    EXPECT_EQ(editor.Inflow()->Caption()->text(), "Inflows - S: ");
    EXPECT_EQ(editor.Outflow()->Caption()->text(), "Outflows - S: ");
    EXPECT_EQ(editor.Description()->Caption()->text(), "Integral S:");
    EXPECT_EQ(editor.Equation()->EquationBox()->toPlainText(), "100");
    EXPECT_EQ(editor.Equation()->EquationBox()->height(), 100);
    EXPECT_FALSE(editor.ApplyButton()->isEnabled());

    Select(a.get());
    EXPECT_EQ(TabTitles(), (std::vector<QString>{"Equation", "Description"}));
    EXPECT_EQ(editor.Equation()->Caption()->text(), "A = ...");
    EXPECT_FALSE(editor.Inflow()->Active());
    EXPECT_FALSE(editor.Outflow()->Active());
    EXPECT_EQ(editor.Inflow()->Flows().SyncParameters(), nullptr);
    EXPECT_EQ(editor.Outflow()->Flows().SyncParameters(), nullptr);
    EXPECT_FALSE(editor.Inflow()->Grid()->GridView()->isEnabled());
    EXPECT_EQ(editor.Inflow()->Caption()->text(), "");
}

}  // namespace
}  // namespace Corvanta::Editors
