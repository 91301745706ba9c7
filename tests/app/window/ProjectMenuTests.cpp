// The menu bar over the recording window, a real simulation controller (with
// no model, so nothing can run) and help with a fake launcher.
#include <gtest/gtest.h>

#include <QLabel>
#include <QShortcut>

#include "app/simulation/ProjectSimulation.h"
#include "app/window/DesktopLauncher.h"
#include "app/window/ProjectHelp.h"
#include "app/window/ProjectMenu.h"
#include "basis/actions/Action.h"
#include "basis/base/CultureInfo.h"
#include "controls/shell/PopupControls.h"
#include "controls/shell/PopupErrorReporter.h"
#include "controls/project/ProjectFile.h"
#include "support/RecordingProjectForm.h"
#include "support/StringTableCheck.h"
#include "tests/app/window/WindowTestSupport.h"

namespace Corvanta::App::Testing {
namespace {

using Editor = IEditorWindows::Editor;

// When broken it throws before recording, so the list holds just the URLs that were accepted.
struct NoLauncher final : IDesktopLauncher {
    bool broken = false;
    std::vector<QUrl> opened;
    bool OpenUrl(const QUrl& url) override {
        if (broken) throw std::runtime_error("No mail program.");
        opened.push_back(url);
        return true;
    }
};

// A page that offers export and zoom, and fails at both.
class BrokenPage final : public Shell::DocumentPageBase {
public:
    // Answers true from the start, so the export and zoom items become available without a state
    // change, and their commands can then be made to fail.
    bool CanExport() const override { return true; }
    bool CanScaleUp() const override { return true; }
    std::string ExportName() const override { return ""; }
    std::string PrintName() const override { return ""; }
    Shell::DocumentElement SelectedElement() const override { return {}; }
    Shell::DocumentElement HoverElement() const override { return {}; }
    QWidget* DisplayControl() const override { return nullptr; }
    void Export(Shell::IProjectForm&) override { throw std::runtime_error("The export broke."); }
    void ScaleUp() override { throw std::runtime_error("The zoom broke."); }
};

// IsOpen stays false even after a failed Activate, so the window item is not disabled as already
// open and can be triggered again.
struct BrokenEditors final : IEditorWindows {
    bool IsOpen(Editor) const override { return false; }
    void Activate(Editor) override { throw std::runtime_error("The editor broke."); }
    void Close(Editor) override {}
};

// Wires one menu bar to a complete set of parts. The order of the members matters: the menu is
// declared last and so destroyed first, while the window it points to is declared first and
// outlives the others.
class ProjectMenuTest : public ::testing::Test {
protected:
    ProjectMenuTest() {
        simulation.SetProjectForm(&form);
        // The window registers its menu bar with its input isolation.
        form.Isolation().Add(&menu);
        // Comes after the simulation has its window and the bar is in the isolation, so the menu
        // binds to parts that are ready.
        menu.SetProjectForm(Parts());
    }
    // Undoes the bindings in reverse while the members still exist: the menu lets go of its parts
    // first, then the simulation of its window.
    ~ProjectMenuTest() override {
        menu.SetProjectForm({});
        simulation.SetProjectForm(nullptr);
        TestSupport::RecordingProjectForm::Flush();
    }
    // The pointers refer to fixture members and the callback captures this, so the result must not
    // be used beyond the fixture. Tests take a copy, replace single parts and bind the menu again.
    ProjectParts Parts() {
        ProjectParts p;
        p.form = &form;
        p.file = &file;
        p.help = &help;
        p.simulation = &simulation;
        p.editors = &editors;
        p.createDiagram = [this] { ++diagrams; };
        return p;
    }
    // Emits the signal Qt sends just before a menu appears, so the refresh done on opening runs
    // without putting a menu on the screen.
    static void Opening(QMenu* m) { Q_EMIT m->aboutToShow(); }

    TestSupport::RecordingProjectForm form;
    Projects::ProjectFile file;
    NoLauncher launcher;
    ProjectHelp help{launcher, "/nowhere", "feedback@example.org"};
    ProjectSimulation simulation;
    FakeEditors editors;
    int diagrams = 0;
    ProjectMenu menu;
};

// Qt reads a single ampersand as the mark of an access key and a doubled one as a literal
// character. In "Save _As &more" the underscore therefore becomes "&" and the existing ampersand
// becomes "&&".
TEST(AccessText, UnderscoreBecomesTheAccessKeyAndAmpersandIsDoubled) {
    const struct {
        const char* table;
        const char* qt;
    } cases[] = {
        {"_File", "&File"}, {"Cu_t", "Cu&t"}, {"R&D", "R&&D"}, {"Export...", "Export..."},
        {"Save _As &more", "Save &As &&more"}, {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(AccessText(c.table).toStdString(), c.qt) << c.table;
}

TEST(ProjectMenuTexts, EveryTextHasBothLanguages) {
    EXPECT_TRUE(TestSupport::IsComplete(ProjectMenu::Texts(), {"fileText", "exportText", "generateText",
                                                               "describeText", "subdomainEditorText"}));
}

TEST_F(ProjectMenuTest, TheSixMenusInOrderWithTheirAccessKeysAndNoToolTips) {
    std::vector<std::string> titles;
    for (QAction* a : menu.actions()) titles.push_back(a->text().toStdString());
    EXPECT_EQ(titles, (std::vector<std::string>{"&File", "&Edit", "&View", "&Simulation", "&Window", "&Help"}));
    for (QMenu* m : menu.findChildren<QMenu*>()) EXPECT_FALSE(m->toolTipsVisible()) << m->title().toStdString();
    // Names the menus directly as well, because the loop over findChildren would pass without
    // checking anything if it found no menus.
    for (QMenu* m : {menu.FileMenu(), menu.EditMenu(), menu.ViewMenu(), menu.SimulationMenu(), menu.WindowMenu(),
                     menu.HelpMenu(), menu.NewMenu()})
        EXPECT_FALSE(m->toolTipsVisible());
    EXPECT_EQ(menu.exportApplication->text().toStdString(), "Export As .NET &Application...");

    Base::CurrentUICultureScope russian(Base::CultureInfo::GetCultureInfo("ru-RU"));
    // Built inside the Russian scope; the fixture's menu was constructed before it and is no use
    // for this check.
    ProjectMenu ru;
    EXPECT_EQ(ru.FileMenu()->title().toStdString(), "&Файл");
    EXPECT_EQ(ru.start->text().toStdString(), "&Запустить");
    EXPECT_EQ(ru.subdomainEditor->text().toStdString(), "Редактор под&моделей");
}

TEST_F(ProjectMenuTest, TheKeysLiveOnTheActionsOnly) {
    const std::pair<QAction*, QKeySequence> keys[] = {
        {menu.undo, QKeySequence(Qt::CTRL | Qt::Key_Z)},      {menu.redo, QKeySequence(Qt::CTRL | Qt::Key_Y)},
        {menu.cut, QKeySequence(Qt::CTRL | Qt::Key_X)},       {menu.copy, QKeySequence(Qt::CTRL | Qt::Key_C)},
        {menu.paste, QKeySequence(Qt::CTRL | Qt::Key_V)},     {menu.deleteItem, QKeySequence(Qt::Key_Delete)},
        {menu.selectAll, QKeySequence(Qt::CTRL | Qt::Key_A)}, {menu.save, QKeySequence(Qt::CTRL | Qt::Key_S)},
        {menu.open, QKeySequence(Qt::CTRL | Qt::Key_O)},
    };
    for (const auto& [action, key] : keys) EXPECT_EQ(action->shortcut(), key) << action->text().toStdString();
    // A separate QShortcut on one of these keys would compete with the action's own shortcut.
    EXPECT_TRUE(menu.findChildren<QShortcut*>().empty());
    // No two actions share a key (Qt would call it ambiguous and fire neither).
    std::set<QString> seen;
    // Actions without a key are skipped, otherwise their empty strings would collide with each
    // other.
    for (const QAction* a : PlacedActions(menu))
        if (!a->shortcut().isEmpty()) {
            // Inserting into the set reports false when the key is already there, which marks the
            // second holder of a shortcut.
            EXPECT_TRUE(seen.insert(a->shortcut().toString()).second);
        }
}

TEST_F(ProjectMenuTest, APopupDisablesOpenStartNewAndTheWholeBar) {
    // Save does not wait for changes; Start is on though the model cannot run.
    EXPECT_TRUE(menu.save->isEnabled());
    EXPECT_TRUE(menu.open->isEnabled());
    EXPECT_TRUE(menu.start->isEnabled());
    // Nothing has been started, so there is nothing to stop.
    EXPECT_FALSE(menu.stop->isEnabled());
    EXPECT_TRUE(menu.isEnabled());

    // Opening a popup isolates the window's input. The bar is affected because the fixture
    // registered it with the isolation.
    form.Popup([](Shell::ProjectPopup& p) { p.SetChild(new QLabel("asking")); });
    EXPECT_FALSE(menu.isEnabled());
    EXPECT_FALSE(menu.open->isEnabled());
    EXPECT_FALSE(menu.start->isEnabled());
    EXPECT_FALSE(menu.NewMenu()->isEnabled());
    EXPECT_FALSE(menu.newModel->isEnabled());
    EXPECT_FALSE(menu.newDiagram->isEnabled());
    // A shortcut that reaches the item anyway runs nothing.
    menu.newDiagram->setEnabled(true);
    // QAction ignores trigger while disabled, so the item was switched on by force to get as far
    // as its handler. The handler itself must then refuse, and the diagram count stays 0.
    menu.newDiagram->trigger();
    EXPECT_EQ(diagrams, 0);

    // Closing the popup ends the isolation, and the items must recover without the menu being
    // bound again.
    form.PopupArea().SetIsOpen(false);
    EXPECT_TRUE(menu.isEnabled());
    EXPECT_TRUE(menu.open->isEnabled());
    EXPECT_TRUE(menu.start->isEnabled());
    EXPECT_TRUE(menu.newDiagram->isEnabled());
    menu.newDiagram->trigger();
    // The count goes from 0 to 1, which shows that the refused attempt was dropped and not merely
    // postponed until the popup closed.
    EXPECT_EQ(diagrams, 1);
}

TEST_F(ProjectMenuTest, StartingAModelThatCannotRunShowsTheNotResolvedMessage) {
    // Start is enabled even without a model that can run; the reason is given as a message when it
    // is used.
    menu.start->trigger();
    auto* shown = form.Current<Shell::MessageControl>();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->TextBlock()->text(),
              Shell::DisplayText(ProjectSimulation::Texts().Text("simulationUnresolvedText")));
}

TEST_F(ProjectMenuTest, AnOpenedEditorsWindowItemIsDisabledOnTheNextOpening) {
    Opening(menu.WindowMenu());
    // Has to hold before the trigger, which would silently do nothing on a disabled action.
    ASSERT_TRUE(menu.equationEditor->isEnabled());
    menu.equationEditor->trigger();
    EXPECT_TRUE(editors.IsOpen(Editor::Equation));
    // Triggering the item opened the editor; its enabled state is read after the menu opens again,
    // because that is when the window items are brought up to date.
    Opening(menu.WindowMenu());
    EXPECT_FALSE(menu.equationEditor->isEnabled());
    EXPECT_TRUE(menu.plotEditor->isEnabled());

    // Closed elsewhere, it is offered again the next time the menu opens.
    editors.Close(Editor::Equation);
    // The editor was closed directly, behind the menu's back, so the item still shows the old
    // state until the next opening.
    EXPECT_FALSE(menu.equationEditor->isEnabled());
    Opening(menu.WindowMenu());
    EXPECT_TRUE(menu.equationEditor->isEnabled());

    // The sub-model editor's item is built and checked while it is open.
    editors.Activate(Editor::Subdomain);
    Opening(menu.WindowMenu());
    EXPECT_TRUE(menu.subdomainEditor->isChecked());
    // This item works as a switch: with its editor open, triggering it closes the editor instead
    // of being disabled like the others.
    menu.subdomainEditor->trigger();
    EXPECT_FALSE(editors.IsOpen(Editor::Subdomain));
}

TEST_F(ProjectMenuTest, ExportShowsTheSelectedPagesExportNameAndFollowsItsPage) {
    // No page is registered yet, so the item falls back to its general text and stays disabled.
    Opening(menu.FileMenu());
    EXPECT_EQ(menu.exportItem->text().toStdString(), "Export...");
    EXPECT_FALSE(menu.exportItem->isEnabled());

    SwitchPage chart("Export Chart & Table...");
    AddPage(form.Documents(), chart);
    // The enabled state follows the page at once, while the text is checked after the File menu
    // opens again.
    chart.Set(State::CanExport, true);
    EXPECT_TRUE(menu.exportItem->isEnabled());
    Opening(menu.FileMenu());
    // The page's name contains a plain ampersand, which must be doubled or Qt would take it for an
    // access key.
    EXPECT_EQ(menu.exportItem->text().toStdString(), "Export Chart && Table...");
    menu.exportItem->trigger();
    EXPECT_EQ(chart.exports, 1);

    // Another application's window takes the focus: nothing to export from here.
    form.Documents().Deactivate();
    EXPECT_FALSE(menu.exportItem->isEnabled());
    EXPECT_FALSE(menu.zoomIn->isEnabled());
    form.Documents().Activate();
    EXPECT_TRUE(menu.exportItem->isEnabled());
    // Just the zoom-in ability is turned on, so zoom-out staying disabled shows that the two are
    // followed separately.
    chart.Set(State::CanScaleUp, true);
    EXPECT_TRUE(menu.zoomIn->isEnabled());
    EXPECT_FALSE(menu.zoomOut->isEnabled());
    // The page is a local variable and dies before the window does, so it must be taken out of the
    // documents first.
    form.Documents().Unregister(&chart);
}

TEST_F(ProjectMenuTest, TheSimulationsExportFollowsCanExportApplication) {
    // The controller has no model here, so the expected answer is no, and the two items must agree
    // with it.
    EXPECT_FALSE(simulation.CanExportApplication());
    EXPECT_FALSE(menu.exportApplication->isEnabled());
    EXPECT_FALSE(menu.generate->isEnabled());
    // Compared with the controller's own answer instead of a fixed value, so the test holds
    // whichever way that answer goes.
    EXPECT_EQ(menu.describe->isEnabled(), simulation.CanDescribe());
}

TEST_F(ProjectMenuTest, TheThreeHiddenItemsAreBuiltButNotPlaced) {
    const auto placed = PlacedActions(menu);
    for (QAction* hidden : {menu.generate, menu.describe, menu.subdomainEditor}) {
        // A null action would also be absent from the set, so the pointer is checked before the
        // count means anything.
        ASSERT_NE(hidden, nullptr);
        EXPECT_EQ(placed.count(hidden), 0u) << hidden->text().toStdString();
    }
    // The counterpart to the loop above: ordinary items must be found, which rules out a search
    // that reports nothing as placed.
    for (QAction* shown : {menu.newModel, menu.exportItem, menu.selectAll, menu.zoomIn, menu.exportApplication,
                           menu.plotEditor, menu.about, menu.partialSimulation})
        EXPECT_EQ(placed.count(shown), 1u) << shown->text().toStdString();
}

TEST_F(ProjectMenuTest, TheEditItemsFollowTheirCommandsAndRefuseWhileIsolated) {
    EXPECT_FALSE(menu.undo->isEnabled());
    // One empty action in the log is enough to make Undo available.
    form.Logger().Log(std::make_shared<Actions::Action>());
    EXPECT_TRUE(menu.undo->isEnabled());
    form.Popup([](Shell::ProjectPopup& p) { p.SetChild(new QLabel("asking")); });
    // The log still holds its entry, so it is the open popup that turns Undo off; closing it must
    // bring Undo back.
    EXPECT_FALSE(menu.undo->isEnabled());
    form.PopupArea().SetIsOpen(false);
    ASSERT_TRUE(menu.undo->isEnabled());
    menu.undo->trigger();
    // The single logged action has been undone, so Undo has nothing left and Redo takes over.
    EXPECT_FALSE(form.Logger().CanUndo());
    EXPECT_TRUE(menu.redo->isEnabled());

    SwitchPage page;
    AddPage(form.Documents(), page);
    EXPECT_FALSE(menu.cut->isEnabled());
    // Cut follows the selected page's ability, not the log, and is off until the page says it can
    // cut.
    page.Set(State::CanCut, true);
    EXPECT_TRUE(menu.cut->isEnabled());
    menu.cut->trigger();
    EXPECT_EQ(page.cuts, 1);
    form.Documents().Unregister(&page);
}

// The Help menu: PDF Documentation, a separator, Send Feedback..., a
// separator, About, also where no mail can be written; the popup says why.
TEST_F(ProjectMenuTest, SendFeedbackStaysBetweenItsSeparatorsAndSaysWhyNoMailCanBeWritten) {
    ProjectHelp silent(launcher, "/nowhere", "");
    silent.SetProjectForm(&form);
    ProjectParts parts = Parts();
    parts.help = &silent;
    // Binding again replaces the fixture's help, which has an address, with the one that has none.
    menu.SetProjectForm(parts);
    QMenu* help = nullptr;
    for (QAction* top : menu.actions())
        if (top->menu() && top->menu()->actions().contains(menu.about)) help = top->menu();
    ASSERT_NE(help, nullptr);
    std::vector<std::string> items;
    // Separators become "-" and invisible items "(hidden)", so an item that was merely hidden
    // would still show up as a difference in the list.
    for (QAction* a : help->actions())
        items.push_back(a->isSeparator() ? "-" : a->isVisible() ? a->text().toStdString() : "(hidden)");
    EXPECT_EQ(items, (std::vector<std::string>{"PDF Documentation", "-", "Send Feedback...", "-", "About Corvanta"}));
    // The item stays enabled although no mail can be written, since triggering it is how the user
    // learns why.
    EXPECT_TRUE(menu.feedback->isEnabled());
    menu.feedback->trigger();
    EXPECT_TRUE(launcher.opened.empty());
    auto* message = form.Current<Shell::MessageControl>();
    ASSERT_NE(message, nullptr);
    const std::string text = message->TextBlock()->text().toStdString();
    EXPECT_NE(text.find("no feedback address"), std::string::npos) << text;
    // The help object and its parts are local, while the menu lives on until the fixture is
    // destroyed, so the menu must release them here.
    menu.SetProjectForm({});
}

// What an item's command throws is shown in the window's popup and goes no
// further: the window works on, and the same item fails the same way again.
TEST_F(ProjectMenuTest, AFailingCommandIsShownInThePopupAndTheWindowGoesOn) {
    // Lives through the whole test, so each failing command below runs while the reporter is
    // present.
    Shell::PopupErrorReporter reporter(form);
    BrokenEditors brokenEditors;
    ProjectParts parts = Parts();
    parts.createDiagram = [] { throw std::runtime_error("No diagram today."); };
    parts.editors = &brokenEditors;
    menu.SetProjectForm(parts);
    launcher.broken = true;
    BrokenPage page;
    AddPage(form.Documents(), page);
    struct Case {
        QAction* item;
        const char* message;
    };
    // The failures come from different places: the callback, the selected page for export and
    // zoom, the editor windows and the launcher.
    for (const Case& c : {Case{menu.newDiagram, "No diagram today."}, Case{menu.exportItem, "The export broke."},
                          Case{menu.zoomIn, "The zoom broke."}, Case{menu.equationEditor, "The editor broke."},
                          Case{menu.feedback, "No mail program."}}) {
        SCOPED_TRACE(c.message);
        // The second round proves that a failure leaves the item usable and is reported again.
        for (int round = 0; round < 2; ++round) {
            // A disabled item would ignore the trigger, and the test would then be looking at a
            // popup that never came.
            ASSERT_TRUE(c.item->isEnabled());
            EXPECT_NO_THROW(c.item->trigger());
            TestSupport::RecordingProjectForm::Flush();
            auto* shown = form.Current<Shell::MessageControl>();
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->TextBlock()->text(), Shell::DisplayText(c.message));
            // An open popup isolates the bar, so without closing it the next round would find its
            // item disabled.
            form.PopupArea().SetIsOpen(false);
        }
    }
    form.Documents().Unregister(&page);
    // The broken editors are local too. Binding the fixture's parts again removes the menu's
    // pointer to them before they go out of scope.
    menu.SetProjectForm(Parts());
}

TEST_F(ProjectMenuTest, UnboundEverythingIsOff) {
    // Empty parts stand for a menu without a project window, the same state the fixture's
    // destructor leaves it in.
    menu.SetProjectForm({});
    for (QAction* a : {menu.open, menu.save, menu.start, menu.stop, menu.undo, menu.cut, menu.exportItem,
                       menu.equationEditor, menu.zoomIn, menu.about, menu.parameters})
        EXPECT_FALSE(a->isEnabled()) << a->text().toStdString();
    // Triggering Start while unbound must have no effect; with the window bound, the same call
    // puts up the message about a model that cannot run.
    menu.start->trigger();
    EXPECT_TRUE(form.Shown.empty());
}

}  // namespace
}  // namespace Corvanta::App::Testing
