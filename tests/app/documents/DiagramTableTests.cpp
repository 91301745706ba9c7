/*
 * Checks that the diagram table keeps one tab per graph of the project's collection, in the same
 * order and with titles made from the graph names. Edits run through the collection, the menu, the
 * popups or the undo log, and the tests then read the result back from the Qt tabs. Selection is
 * covered too: the current diagram, its sub-tab and the selected node must follow moves, undo and
 * navigation. Delete and rename wait for an answer in a popup, which the test gives by clicking
 * its buttons.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>

#include "DocumentTestSupport.h"
#include "basis/base/Guarded.h"
#include "controls/shell/PopupControls.h"

namespace Corvanta::Documents::Testing {
namespace {

TEST(DiagramTableTest, TabsFollowTheCollection) {
    DocumentWorld w;
    w.AddGraph("A");
    auto b = w.AddGraph("B");
    w.AddGraph("C");
    EXPECT_EQ(w.Titles(), (std::vector<std::string>{"A", "B", "C"}));
    w.project->Graphs().Move(1, 0);
    EXPECT_EQ(w.Titles(), (std::vector<std::string>{"B", "A", "C"}));
    b->SetName(Names::Name::FromText("Bee"));
    EXPECT_EQ(w.Titles(), (std::vector<std::string>{"Bee", "A", "C"}));
    w.project->Graphs().Remove(b.get());
    EXPECT_EQ(w.Titles(), (std::vector<std::string>{"A", "C"}));
    // The local pointer keeps the removed graph alive, so its address can still be looked up, and
    // the answer for it is null.
    EXPECT_EQ(w.table->GetDiagramTab(b.get()), nullptr);
    // Every tab shows its own graph, in collection order; only the selected
    // one is displayed and takes updates.
    for (int i = 0; i < w.table->Count(); ++i) {
        EXPECT_EQ(w.Page(i).Graph(), w.project->Graphs().GraphAt(i));
        const bool selected = i == w.table->TabControl()->currentIndex();
        EXPECT_EQ(w.Page(i).Displayed(), selected);
        EXPECT_EQ(w.Page(i).TabItem()->updatesEnabled(), selected);
    }
}

// The window may go before its table: the pages' widgets went with it.
TEST(DiagramTableTest, OutlivesItsParentWidget) {
    DocumentWorld w;
    w.AddGraph("A");
    auto parent = std::make_unique<QWidget>();
    // A second table over the same project, next to the world's own, so that it can lose its
    // parent while the project goes on.
    auto table = std::make_unique<DiagramTable>(parent.get(), w.form, w.project.get());
    EXPECT_EQ(table->Count(), 1);
    parent.reset();
    EXPECT_EQ(table->TabControl(), nullptr);
    // The table has no widgets left but is still alive while the collection grows, so it must cope
    // with the new graph. Its destructor then runs without them too.
    w.AddGraph("B");
    table.reset();
}

TEST(DiagramTableTest, NewDiagramTakesTheNextFreeNumber) {
    DocumentWorld w;
    w.AddGraph("Diagram 1");
    w.AddGraph("Diagram 3");
    w.table->CreateDiagram();
    // The gap at 2 is not filled: with 1 and 3 taken the new diagram gets 4.
    EXPECT_EQ(w.Titles(), (std::vector<std::string>{"Diagram 1", "Diagram 3", "Diagram 4"}));
    EXPECT_EQ(w.table->TabControl()->currentIndex(), 2);
    // The naming is not a step of its own: one undo removes the diagram.
    w.form.Logger().Undo();
    EXPECT_EQ(w.table->Count(), 2);
}

TEST(DiagramTableTest, TitleShowsSpacesAndHidden) {
    DocumentWorld w;
    auto g = w.AddGraph("Main_Model");
    EXPECT_EQ(w.Titles(), std::vector<std::string>{"Main Model"});
    g->SetIsPresentable(false);
    EXPECT_EQ(w.Titles(), std::vector<std::string>{"Main Model [Hidden]"});
    g->SetIsPresentable(true);
    EXPECT_EQ(w.Titles(), std::vector<std::string>{"Main Model"});
}

TEST(DiagramTableTest, EquationsSubtabFollowsAcrossDiagrams) {
    DocumentWorld w;
    w.AddGraph("A");
    w.AddGraph("B");
    w.table->SelectDiagramTab(0);
    // The sub-tab choice holds for the table as a whole: selecting another diagram shows the same
    // kind of page there, whether Equations or Diagram was chosen last.
    w.Page(0).InnerTable().TabControl()->setCurrentIndex(1);
    EXPECT_TRUE(w.table->IsEquationSubtabSelected());
    w.table->SelectDiagramTab(1);
    EXPECT_EQ(w.Page(1).InnerTable().TabControl()->currentIndex(), 1);
    EXPECT_TRUE(w.table->IsEquationSubtabSelected());
    w.Page(1).InnerTable().TabControl()->setCurrentIndex(0);
    w.table->SelectDiagramTab(0);
    EXPECT_EQ(w.Page(0).InnerTable().TabControl()->currentIndex(), 0);
    EXPECT_FALSE(w.table->IsEquationSubtabSelected());
}

TEST(DiagramTableTest, MenuMoveItemsFollowTheSelection) {
    DocumentWorld w;
    DiagramTableMenu menu;
    menu.SetDiagramTable(w.table.get());
    // With this policy Qt builds the context menu from the widget's own actions, which is why
    // detaching the menu at the end must leave that list empty.
    EXPECT_EQ(w.table->TabControl()->contextMenuPolicy(), Qt::ActionsContextMenu);
    ASSERT_EQ(menu.Menu().actions().size(), 7);
    EXPECT_EQ(menu.NewDiagramItem()->text(), "Add New Diagram");
    EXPECT_TRUE(menu.Menu().actions()[1]->isSeparator());
    EXPECT_TRUE(menu.Menu().actions()[4]->isSeparator());
    w.AddGraph("A");
    // A single tab is both the first and the last, so neither move is possible.
    EXPECT_FALSE(menu.MoveToLeftItem()->isEnabled());
    EXPECT_FALSE(menu.MoveToRightItem()->isEnabled());
    w.AddGraph("B");
    w.AddGraph("C");
    w.table->SelectDiagramTab(0);
    EXPECT_FALSE(menu.MoveToLeftItem()->isEnabled());
    EXPECT_TRUE(menu.MoveToRightItem()->isEnabled());
    menu.MoveToRightItem()->trigger();
    EXPECT_EQ(w.Titles(), (std::vector<std::string>{"B", "A", "C"}));
    // The selection goes with the moved diagram, from index 0 to 1, so the move to the left then
    // acts on A again.
    EXPECT_EQ(w.table->TabControl()->currentIndex(), 1);
    EXPECT_TRUE(menu.MoveToLeftItem()->isEnabled());
    menu.MoveToLeftItem()->trigger();
    EXPECT_EQ(w.Titles(), (std::vector<std::string>{"A", "B", "C"}));
    menu.NewDiagramItem()->trigger();
    EXPECT_EQ(w.table->Count(), 4);
    menu.SetDiagramTable(nullptr);
    EXPECT_TRUE(w.table->TabControl()->actions().isEmpty());
}

TEST(DiagramTableTest, DeleteThenUndoBringsTheTabBackWithItsSubtab) {
    DocumentWorld w;
    w.AddGraph("A");
    auto b = w.AddGraph("B");
    w.table->SelectDiagramTab(1);
    w.Page(1).InnerTable().TabControl()->setCurrentIndex(1);
    w.table->DeleteSelectedTab();
    auto* question = w.form.Current<Shell::YesNoControl>();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->TextBlock()->text().toStdString(), "Are you sure you want to delete the current diagram?");
    question->YesButton()->click();
    EXPECT_EQ(w.Titles(), std::vector<std::string>{"A"});
    EXPECT_EQ(w.form.Current<Shell::YesNoControl>(), nullptr);

    // Puts the remaining page on its diagram sub-tab. The sub-tab choice carries over between
    // diagrams, so without this B could come back on Equations simply because A was showing them,
    // and not through the undo.
    w.Page(0).InnerTable().TabControl()->setCurrentIndex(0);
    w.form.Logger().Undo();
    ASSERT_EQ(w.Titles(), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(w.table->TabControl()->currentIndex(), 1);
    EXPECT_EQ(w.Page(1).InnerTable().TabControl()->currentIndex(), 1);
    w.table->SelectDiagramTab(0);
    // The redo starts with A selected and must still remove B, not the current tab.
    w.form.Logger().Redo();
    EXPECT_EQ(w.Titles(), std::vector<std::string>{"A"});
}

TEST(DiagramTableTest, DeleteAnsweredNoKeepsTheDiagram) {
    DocumentWorld w;
    w.AddGraph("A");
    const auto logged = w.form.Logger().Actions().size();
    w.table->DeleteSelectedTab();
    w.form.Current<Shell::YesNoControl>()->NoButton()->click();
    EXPECT_EQ(w.Titles(), std::vector<std::string>{"A"});
    // Nothing is logged before the question is answered, so No leaves the log at its earlier
    // length.
    EXPECT_EQ(w.form.Logger().Actions().size(), logged);
}

TEST(DiagramTableTest, RenameThroughThePrompt) {
    DocumentWorld w;
    w.AddGraph("A");
    w.AddGraph("B");
    w.table->SelectDiagramTab(0);
    w.table->RenameSelectedTab();
    auto* prompt = w.form.Current<Shell::TextPromptControl>();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->TextBlock()->text().toStdString(), "Name");
    EXPECT_EQ(prompt->PromptBox()->text().toStdString(), "A");
    prompt->PromptBox()->setText("Main_Model");
    prompt->OkButton()->click();
    // The prompt takes the name with its underscore, and the tab title shows a space in its place.
    EXPECT_EQ(w.Titles(), (std::vector<std::string>{"Main Model", "B"}));
    // A name another graph has is refused; the old one stays.
    w.table->RenameSelectedTab();
    prompt = w.form.Current<Shell::TextPromptControl>();
    prompt->PromptBox()->setText("B");
    prompt->OkButton()->click();
    EXPECT_EQ(w.Titles(), (std::vector<std::string>{"Main Model", "B"}));
}

// A tab that does not show the graph the collection names is reported, not
// thrown through the collection or Qt.
TEST(DiagramTableTest, BrokenInvariantIsReportedThroughTheGuard) {
    DocumentWorld w;
    w.AddGraph("A");
    auto b = w.AddGraph("B");
    std::vector<std::string> reports;
    Base::ErrorReporterScope scope([&](const Base::ErrorReport& r) { reports.push_back(r.TypeName); });
    // Moves the tab in Qt behind the collection's back: the tab at B's index, 1, now shows A.
    // Renaming B then meets the mismatch.
    w.table->TabControl()->tabBar()->moveTab(0, 1);
    EXPECT_NO_THROW(b->SetName(Names::Name::FromText("Bee")));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("InvalidOperationException"), std::string::npos);
}

TEST(DiagramTableTest, NavigationSelectsSubtabs) {
    DocumentWorld w;
    w.Activate();
    w.AddGraph("A");
    auto b = w.AddGraph("B", {"x", "y"});
    w.table->SelectDiagramTab(0);
    // The found name and the graph node are one object; the cast gets the node side of it, which
    // the navigation calls take.
    auto* y = dynamic_cast<Diagrams::Graphs::Node*>(b->Subnames()->Find(Names::Name::FromText("y")).get());
    ASSERT_NE(y, nullptr);
    App::IDiagramTable& port = *w.table;
    port.SelectEquationSubtab(*y);
    EXPECT_EQ(w.table->TabControl()->currentIndex(), 1);
    EXPECT_TRUE(port.IsEquationSubtabSelected());
    auto* line = dynamic_cast<Names::INameProvider*>(w.Page(1).EquationSubPage().SelectedNode());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetName().Text(), "y");

    port.SelectDesignSubtab(*y);
    EXPECT_FALSE(port.IsEquationSubtabSelected());
    EXPECT_TRUE(b->SelectedNodes().Contains(*y));
    EXPECT_EQ(b->SelectedNodes().Count(), 1u);
}

}  // namespace
}  // namespace Corvanta::Documents::Testing
