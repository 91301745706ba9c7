/*
 * Exercises the sub-model editor alone, in its tool window, and through the menu that offers it,
 * with small projects built by SubdomainWorld. Edits go into the editor's copy of the project's
 * lines: the name and ticks of the selected line are stored there when another line is selected,
 * and OK or Apply carries the copy into the project. Cancel takes the project's state again. Tests
 * therefore compare two sides, Lines for the copy and State for the project, and look at the undo
 * log to see what was recorded.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <memory>
#include <string>
#include <vector>

#include "controls/editors/SubdomainEditor.h"
#include "controls/editors/SubdomainForm.h"
#include "controls/editors/SubdomainMenuItem.h"
#include "controls/editors/SubdomainTestSupport.h"
#include "controls/shell/FormIsolation.h"
#include "support/StringTableCheck.h"

namespace {

using namespace Corvanta::Editors;
using namespace Corvanta::Editors::Testing;
using Corvanta::Names::Name;
using Strings = std::vector<std::string>;

// Expected messages come from the editor's own table, so the checks don't depend on their wording.
std::string Text(const char* key) { return SubdomainEditor::Texts().Text(key); }

// An editor bound to a project with the sub-models A (Tank), B and C.
struct EditorTest : ::testing::Test {
    // The world is declared before the editor and so outlives it; the editor is bound to the
    // world's form until it is destroyed.
    SubdomainWorld world{{"A", "B", "C"}};
    SubdomainEditor editor;
    int okCommands = 0, cancelCommands = 0;

    void SetUp() override {
        QObject::connect(&editor, &SubdomainEditor::OKCommand, [this] { ++okCommands; });
        QObject::connect(&editor, &SubdomainEditor::CancelCommand, [this] { ++cancelCommands; });
        editor.SetProjectForm(&world.form);
        editor.SetActive(true);
        editor.show();
    }

    QListWidget* List() const { return editor.ListEditor().ListBox()->List(); }
    // A click on a line of the list (or on none, -1), as the user selects.
    void Select(int row) {
        // ClearAndSelect makes the row the only selected one, not merely the current one.
        if (row < 0)
            List()->clearSelection();
        else
            List()->setCurrentRow(row, QItemSelectionModel::ClearAndSelect);
    }
    int Selected() const { return editor.ListEditor().ListBox()->SelectedIndex(); }
    // The name must have an item in the partition tree, since the result is used without a check.
    // Setting the state emits the tree's change signal, so the editor sees it as it would a user's
    // tick.
    void Tick(Corvanta::Names::INamed* name, Qt::CheckState state) {
        editor.PartitionEditor().Navigator().GetItem(name)->setCheckState(0, state);
    }
    // Reads the editor's copy; world.State() gives the project's side.
    Strings Lines() {
        Strings out;
        for (const auto& line : editor.Subdomains()) out.push_back(line->GetName().Text());
        return out;
    }
    std::string Message() const { return editor.MessageLine()->text().toStdString(); }
};

TEST(SubdomainTexts, AreCompleteInBothLanguages) {
    EXPECT_TRUE(TestSupport::IsComplete(
        SubdomainEditor::Texts(),
        {"subdomainText", "partitionText", "nameText", "titleText", "okText", "cancelText",
         "applyText", "messageText", "basisText", "emptyNameText", "usedNameText", "outOfDateText"}));
    EXPECT_TRUE(TestSupport::IsComplete(SubdomainForm::Texts(), {"subdomainFormText"}));
    EXPECT_TRUE(TestSupport::IsComplete(SubdomainMenuItem::Texts(),
                                        {"entireModelText", "editSubdomainText"}));
}

TEST_F(EditorTest, BindingMirrorsTheProjectAndShowsNothingSelected) {
    EXPECT_EQ(Lines(), (Strings{"A", "B", "C"}));
    EXPECT_EQ(Selected(), -1);
    EXPECT_FALSE(editor.NameBox()->isEnabled());
    EXPECT_FALSE(editor.PartitionEditor().PartitionTree()->isEnabled());
    EXPECT_FALSE(editor.Modified());
    EXPECT_FALSE(editor.ApplyButton()->isEnabled());

    Select(0);
    EXPECT_EQ(editor.NameBox()->text(), "A");
    EXPECT_TRUE(editor.NameBox()->isEnabled());
    EXPECT_TRUE(editor.PartitionEditor().PartitionTree()->isEnabled());
    // The world gives Tank to the first sub-model, so A starts with that box ticked and Pipe's
    // clear.
    EXPECT_EQ(editor.PartitionEditor().BoxOf(world.tank.get()), Qt::Checked);
    EXPECT_EQ(editor.PartitionEditor().BoxOf(world.pipe.get()), Qt::Unchecked);
    EXPECT_FALSE(editor.Modified());  // the editor's own updates are no edits

    // Deactivating drops the copy and the working partition, so nothing is left to edit.
    editor.SetActive(false);
    EXPECT_EQ(editor.Subdomains().Count(), 0u);
    EXPECT_EQ(editor.WorkingPartition(), nullptr);
    EXPECT_FALSE(editor.PartitionEditor().PartitionTree()->isEnabled());
}

TEST_F(EditorTest, TheNameCheckTellsAndOnlyAnEmptyNameBlocksOkAndApply) {
    struct Case {
        std::string typed, message;
        bool okEnabled;
    };
    // The cases run one after another on line A without leaving it. A name used by B only warns,
    // while an empty one blocks both buttons. Typing "A" back clears the message, as a line does
    // not clash with itself, but Apply stays enabled: returning to the old text does not take the
    // edit back.
    const std::vector<Case> cases = {
        {"", Text("emptyNameText"), false},
        {"B", Text("usedNameText"), true},
        {"A", "", true},
        {"Fresh", "", true},
    };
    Select(0);
    for (const Case& c : cases) {
        Type(editor.NameBox(), c.typed);
        EXPECT_EQ(Message(), c.message) << "typed \"" << c.typed << "\"";
        EXPECT_EQ(editor.OkButton()->isEnabled(), c.okEnabled) << c.typed;
        EXPECT_EQ(editor.ApplyButton()->isEnabled(), c.okEnabled) << c.typed;
    }
    EXPECT_TRUE(editor.Modified());
}

TEST_F(EditorTest, AnEmptyNameIsNeverStoredAndTheLineKeepsItsName) {
    Select(1);
    Type(editor.NameBox(), "");
    // Leaving the line is the moment its name would be stored. The empty text is dropped there,
    // and since the check now concerns C's name, OK is enabled again.
    Select(2);
    EXPECT_EQ(Lines(), (Strings{"A", "B", "C"}));
    EXPECT_EQ(Message(), "");  // the box shows C's own name now
    EXPECT_TRUE(editor.OkButton()->isEnabled());
}

TEST_F(EditorTest, AddProposesTheNextFreeNumberAfterTheSelectionOrAtTheEnd) {
    struct Case {
        Strings taken;  // extra lines added to the project first
        int selected;
        int index;
        std::string name;
    };
    // The number tried first equals the index of the new line, and it counts up while the name is
    // taken. In the last case the line goes to 0 + 1 = 1, but 1 and 2 are in use, so 3 is
    // proposed; in the second, four lines exist and both index and number are 4.
    const std::vector<Case> cases = {
        {{}, -1, 3, "Sub-Model 3"},
        {{"Sub-Model 3"}, -1, 4, "Sub-Model 4"},
        {{}, 0, 1, "Sub-Model 1"},
        {{"Sub-Model 1", "Sub-Model 2"}, 0, 1, "Sub-Model 3"},
    };
    for (const Case& c : cases) {
        // Each case needs its own world, because the extra sub-models must be in the project
        // before an editor binds to it. The editor is declared later and so goes first.
        SubdomainWorld w{{"A", "B", "C"}};
        for (const std::string& t : c.taken) {
            auto s = w.project->Subdomains().Builder()->CreateSubdomain();
            s->SetName(Name::FromText(t));
            w.project->Subdomains().Add(s);
        }
        SubdomainEditor e;
        e.SetProjectForm(&w.form);
        e.SetActive(true);
        e.ListEditor().ListBox()->Select(c.selected);
        e.ListEditor().AddButton()->click();
        ASSERT_EQ(e.ListEditor().ListBox()->SelectedIndex(), c.index) << c.name;
        EXPECT_EQ(e.Subdomains().Line(c.index)->GetName().Text(), c.name);
        EXPECT_EQ(e.NameBox()->text().toStdString(), c.name);
        // A new line has no sub-model of the project behind it until it is applied, which is why
        // the project's count below stays the same.
        EXPECT_EQ(e.Subdomains().Line(c.index)->GetSubdomain(), nullptr);
        EXPECT_TRUE(e.Modified());
        EXPECT_EQ(w.project->Subdomains().Count(), 3u + c.taken.size());
    }
}

TEST_F(EditorTest, SelectingAnotherLineStoresNameAndDefinitionIntoTheCopyOnly) {
    Select(0);
    Type(editor.NameBox(), "Alpha");
    Tick(world.pipe.get(), Qt::Checked);
    EXPECT_TRUE(editor.Modified());
    ASSERT_TRUE(editor.WorkingPartition()->Modified());
    // Changing the selection is what stores the name and the ticks; until then they live in the
    // name box and the working partition.
    Select(1);
    EXPECT_EQ(Lines(), (Strings{"Alpha", "B", "C"}));
    auto line = editor.Subdomains().Line(0);
    ASSERT_NE(line->GetNamePartition(), nullptr);
    // The stored definition is complete, not a list of changes: Tank comes from the project's
    // definition and Pipe from the tick.
    EXPECT_TRUE(line->GetNamePartition()->Contains(world.pipe.get()).Selected);
    EXPECT_TRUE(line->GetNamePartition()->Contains(world.tank.get()).Selected);
    // The tree shows B now; the project is as it was and nothing is logged.
    EXPECT_EQ(editor.PartitionEditor().BoxOf(world.pipe.get()), Qt::Unchecked);
    EXPECT_EQ(world.State(), (Strings{"A: Tank", "B:", "C:"}));
    EXPECT_TRUE(world.form.Logger().Actions().empty());

    Select(0);  // back: the stored definition is shown again
    EXPECT_EQ(editor.NameBox()->text(), "Alpha");
    EXPECT_EQ(editor.PartitionEditor().BoxOf(world.pipe.get()), Qt::Checked);
}

TEST_F(EditorTest, OkWithoutChangesLogsNothingAndCloses) {
    // Selecting a line loads the widgets, which must not count as an edit, or OK would write a
    // record here.
    Select(1);
    editor.OkButton()->click();
    EXPECT_EQ(okCommands, 1);
    EXPECT_TRUE(world.form.Logger().Actions().empty());
    EXPECT_EQ(world.State(), (Strings{"A: Tank", "B:", "C:"}));
}

TEST_F(EditorTest, ApplyAppliesAndDisablesApplyAgain) {
    Select(2);
    Type(editor.NameBox(), "Gamma");
    Tick(world.valve.get(), Qt::Checked);
    ASSERT_TRUE(editor.ApplyButton()->isEnabled());
    // Apply has to store the selected line's pending name and ticks itself, as no change of
    // selection has done it. Unlike OK it raises no OKCommand.
    editor.ApplyButton()->click();
    EXPECT_EQ(world.State(), (Strings{"A: Tank", "B:", "Gamma: Valve"}));
    EXPECT_FALSE(editor.Modified());
    EXPECT_FALSE(editor.ApplyButton()->isEnabled());
    EXPECT_EQ(okCommands, 0);
    // Still on the line, now showing the project's own definition.
    EXPECT_EQ(Selected(), 2);
    // This compares addresses: the working partition must be tied to the project's own partition
    // object, not to an equal copy.
    EXPECT_EQ(editor.WorkingPartition()->SyncNamePartition(),
              &world.project->Subdomains().SubdomainAt(2)->Partition());
    EXPECT_EQ(editor.PartitionEditor().BoxOf(world.valve.get()), Qt::Checked);
}

TEST_F(EditorTest, CancelDiscardsEverythingAndAnUnstoredDefinitionToo) {
    Select(0);
    Type(editor.NameBox(), "Alpha");
    Select(1);
    editor.ListEditor().AddButton()->click();
    Tick(world.pipe.get(), Qt::Checked);  // on the new line, not stored
    // This selection stores the new line's Pipe into the copy, while the Valve ticked next on A
    // stays in the working partition. Cancel thus has both places to clear, besides the stored
    // name "Alpha".
    Select(0);
    Tick(world.valve.get(), Qt::Checked);  // on A, not stored
    editor.CancelButton()->click();
    EXPECT_EQ(cancelCommands, 1);
    EXPECT_EQ(Lines(), (Strings{"A", "B", "C"}));
    EXPECT_FALSE(editor.Modified());
    EXPECT_FALSE(editor.WorkingPartition()->Modified());
    EXPECT_EQ(world.State(), (Strings{"A: Tank", "B:", "C:"}));
    EXPECT_TRUE(world.form.Logger().Actions().empty());
}

TEST_F(EditorTest, OneOkOfManyEditsIsUndoneAndRedoneByOneStep) {
    const Strings before = world.State();
    Select(0);
    Type(editor.NameBox(), "C");  // refused: C holds it
    Type(editor.NameBox(), "Alpha");
    Tick(world.pipe.get(), Qt::Checked);
    Select(1);
    editor.ListEditor().RemoveButton()->click();  // B goes; C is selected
    ASSERT_EQ(Selected(), 1);
    editor.ListEditor().UpButton()->click();  // C first
    editor.ListEditor().AddButton()->click();  // "Sub-Model 1" after C
    Tick(world.valve.get(), Qt::Checked);
    Type(editor.NameBox(), "New");
    editor.OkButton()->click();

    // Trace: removing B leaves Alpha, C with C selected at 1. Up gives C, Alpha with C at 0, so
    // the added line goes to index 1, between them, and is then named New.
    const Strings after = {"C:", "New: Valve", "Alpha: Tank Pipe"};
    EXPECT_EQ(world.State(), after);
    EXPECT_EQ(okCommands, 1);
    EXPECT_FALSE(editor.Modified());
    // The world clears the log once it is built, so OK's record is the only one. A single Undo
    // must restore the whole state and leave nothing more to undo; a second record would show up
    // in CanUndo.
    world.form.Logger().Undo();
    EXPECT_EQ(world.State(), before);
    EXPECT_FALSE(world.form.Logger().CanUndo());
    world.form.Logger().Redo();
    EXPECT_EQ(world.State(), after);
}

TEST_F(EditorTest, AfterApplyAnUndoElsewhereIsFollowedWithoutEdits) {
    Select(2);
    editor.ListEditor().AddButton()->click();  // "Sub-Model 3" after C, selected
    Tick(world.pipe.get(), Qt::Checked);
    editor.ApplyButton()->click();
    ASSERT_EQ(world.State(), (Strings{"A: Tank", "B:", "C:", "Sub-Model 3: Pipe"}));
    ASSERT_EQ(Selected(), 3);

    world.form.Logger().Undo();  // from the project window, the editor still open
    // With no pending edits the copy simply follows the project. With edits it would be reported
    // as out of date instead, as the tests further down show.
    EXPECT_EQ(Lines(), (Strings{"A", "B", "C"}));
    EXPECT_FALSE(editor.Modified());
    // The list box moves the selection to the neighbour, which is shown.
    EXPECT_EQ(Selected(), 2);
    EXPECT_EQ(editor.NameBox()->text(), "C");
    EXPECT_EQ(editor.PartitionEditor().BoxOf(world.pipe.get()), Qt::Unchecked);
    world.form.Logger().Redo();
    EXPECT_EQ(Lines(), (Strings{"A", "B", "C", "Sub-Model 3"}));
    EXPECT_FALSE(editor.Modified());
    Select(3);
    EXPECT_EQ(editor.PartitionEditor().BoxOf(world.pipe.get()), Qt::Checked);
}

TEST_F(EditorTest, EnterStoresTheNameAndGoesNoFurther) {
    SubdomainForm window;  // OK is its default button
    window.Editor().SetProjectForm(&world.form);
    int oks = 0;
    QObject::connect(&window.Editor(), &SubdomainEditor::OKCommand, [&] { ++oks; });
    window.show();
    window.Editor().ListEditor().ListBox()->Select(1);
    Type(window.Editor().NameBox(), "Beta");
    // Enter stores the name without a change of selection. If the key went on to the dialog, its
    // default button OK would be clicked, and the project would change and the window close.
    PressEnter(window.Editor().NameBox());
    EXPECT_EQ(oks, 0);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.Editor().Subdomains().Line(1)->GetName().Text(), "Beta");
    // Position 4 is the end of "Beta", so storing the name leaves the cursor where typing stopped.
    EXPECT_EQ(window.Editor().NameBox()->cursorPosition(), 4);
    EXPECT_EQ(world.State(), (Strings{"A: Tank", "B:", "C:"}));
    window.Editor().CancelButton()->click();
}

TEST_F(EditorTest, AnOutOfDateCopyIsToldThenApplyAppliesAndCancelReloads) {
    // Both ways out of the conflict start from the same edits, each in a fresh world, so neither
    // run sees the other's result.
    for (bool cancel : {false, true}) {
        SubdomainWorld w{{"A", "B"}};
        SubdomainEditor e;
        e.SetProjectForm(&w.form);
        e.SetActive(true);
        e.ListEditor().ListBox()->Select(1);
        Type(e.NameBox(), "Beta");
        // Storing "Beta" makes the copy differ from the project, so the rename below can't just be
        // followed.
        e.ListEditor().ListBox()->Select(0);  // stored into the copy
        // The model changes under the edits: a sub-model is renamed.
        w.project->Subdomains().SubdomainAt(0)->SetName(Name::FromText("A2"));
        EXPECT_EQ(e.MessageLine()->text().toStdString(), Text("outOfDateText"));
        if (cancel) {
            e.CancelButton()->click();
            EXPECT_EQ(w.State(), (Strings{"A2: Tank", "B:"}));
        } else {
            e.ApplyButton()->click();
            // Apply lets the copy win as a whole: it still holds "A", so the rename to "A2" is
            // overwritten along with B. Cancel lets the project win, and "Beta" is lost.
            EXPECT_EQ(w.State(), (Strings{"A: Tank", "Beta:"}));
        }
        EXPECT_EQ(e.MessageLine()->text(), "");
        EXPECT_FALSE(e.Subdomains().IsOutOfDate());
        // Either way the copy and the project agree again, which is what clears the message.
        EXPECT_EQ(e.Subdomains().Line(0)->GetName(), w.project->Subdomains().SubdomainAt(0)->GetName());
    }
}

TEST_F(EditorTest, AnOutOfDateDefinitionIsToldAndCancelShowsTheProjectsOne) {
    Select(0);
    Tick(world.pipe.get(), Qt::Checked);
    // Here the conflict lies in one definition and not in the lines: Pipe is ticked but not stored
    // when the project's A gains Valve. Cancel drops Pipe, so A ends as Tank and Valve.
    world.project->Subdomains().SubdomainAt(0)->Partition().Select(world.valve.get());
    EXPECT_EQ(Message(), Text("outOfDateText"));
    editor.CancelButton()->click();
    EXPECT_EQ(Message(), "");
    EXPECT_EQ(world.State(), (Strings{"A: Tank Valve", "B:", "C:"}));
}

TEST_F(EditorTest, TheProjectedSubModelIsSelectedWhenTheEditorBinds) {
    SubdomainEditor e;
    // The projected sub-model is set before the binding, since it is read when the editor binds.
    // The fixture's editor is already bound, so a second one is used.
    world.solution->projected = world.project->Subdomains().SubdomainAt(2).get();
    e.SetProjectForm(&world.form);
    e.SetActive(true);
    EXPECT_EQ(e.ListEditor().ListBox()->SelectedIndex(), 2);
    EXPECT_EQ(e.NameBox()->text(), "C");
    EXPECT_EQ(e.NameBox()->cursorPosition(), 1);
}

// ---- The window ----------------------------------------------------------------------------

struct WindowTest : ::testing::Test {
    SubdomainWorld world{{"A", "B"}};
    SubdomainFormHost host{world.form};

    // The owner gets its size and is shown before the host is activated, because the window is
    // centred on the owner's geometry.
    void SetUp() override {
        world.form.TopLevel()->resize(800, 700);
        world.form.TopLevel()->show();
        host.Activate();
    }
    // Both helpers dereference the host's form unchecked, so call them only once SetUp has
    // activated the host.
    SubdomainForm& Window() { return *host.Form(); }
    SubdomainEditor& Editor() { return host.Form()->Editor(); }
};

TEST_F(WindowTest, IsANonModalToolWindowCentredOnItsOwner) {
    EXPECT_EQ(Window().windowTitle(), "Sub-Model Editor");
    EXPECT_EQ(Window().windowType(), Qt::Tool);
    EXPECT_FALSE(Window().isModal());
    EXPECT_TRUE(Window().isVisible());
    EXPECT_TRUE(Editor().Active());
    EXPECT_EQ(Editor().ProjectForm(), &world.form);
    EXPECT_TRUE(world.form.Isolation().Contains(&Window()));
    const QPoint owner = world.form.TopLevel()->geometry().center();
    const QPoint centre = Window().geometry().center();
    // The Manhattan length adds the horizontal and vertical offsets, so 20 pixels each way just
    // passes.
    EXPECT_LE((owner - centre).manhattanLength(), 40);
}

TEST_F(WindowTest, PendingEditsIsolateTheProjectWindowAndRefuseTheClose) {
    QWidget* tabs = world.form.Documents().TabControl();
    Editor().ListEditor().ListBox()->Select(0);
    Type(Editor().NameBox(), "Alpha");
    // The first edit makes the window the isolator: the project's tabs are disabled so that the
    // model can't be changed there under pending edits, while the editor's window stays usable.
    EXPECT_EQ(world.form.Isolation().Isolator(), &Window());
    EXPECT_FALSE(tabs->isEnabled());
    EXPECT_TRUE(Window().isEnabled());

    // QWidget::close returns false when the close event is ignored, so this checks the refusal
    // itself and the next line its effect.
    EXPECT_FALSE(Window().close());  // the title bar's close
    EXPECT_TRUE(Window().isVisible());
    // Escape in a dialog ends in reject(), so the refusal has to hold on this path as well.
    Window().reject();  // Escape
    EXPECT_TRUE(Window().isVisible());

    // OK ends the edits and must undo the whole arrangement: the isolator is released, the tabs
    // are enabled, and the window leaves the isolation and lets go of the project form.
    Editor().OkButton()->click();
    EXPECT_FALSE(Window().isVisible());
    EXPECT_EQ(world.form.Isolation().Isolator(), nullptr);
    EXPECT_TRUE(tabs->isEnabled());
    EXPECT_FALSE(world.form.Isolation().Contains(&Window()));
    EXPECT_EQ(Editor().ProjectForm(), nullptr);
    EXPECT_EQ(world.State(), (Strings{"Alpha: Tank", "B:"}));

    host.Activate();  // the same window again, bound and showing the project
    EXPECT_TRUE(Window().isVisible());
    EXPECT_EQ(Editor().Subdomains().Line(0)->GetName().Text(), "Alpha");
}

TEST_F(WindowTest, AnUnmodifiedWindowClosesFromItsTitleBar) {
    EXPECT_TRUE(Window().close());
    EXPECT_FALSE(Window().isVisible());
    // Closing also deactivates the editor and unbinds it, so a hidden window no longer follows the
    // project.
    EXPECT_FALSE(Editor().Active());
    EXPECT_EQ(Editor().ProjectForm(), nullptr);
}

TEST_F(WindowTest, AnotherIsolatorIsLeftAloneWhenEditsBegin) {
    QWidget other;
    world.form.Isolation().SetIsolator(&other);
    Editor().ListEditor().ListBox()->Select(0);
    // The window is disabled now; an edit can only come from elsewhere.
    EXPECT_FALSE(Window().isEnabled());
    // Only the edit itself is captured. It would normally make the window the isolator; as another
    // one holds that place, the editor reports this on stderr and keeps the edit.
    testing::internal::CaptureStderr();
    Editor().Subdomains().Line(0)->SetName(Name::FromText("Alpha"));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("another window isolates it"), std::string::npos) << err;
    EXPECT_EQ(world.form.Isolation().Isolator(), &other);
    EXPECT_TRUE(Editor().Modified());
    Editor().CancelButton()->click();
    // Cancel ends the edits, but it must not release an isolator that the window never became.
    EXPECT_EQ(world.form.Isolation().Isolator(), &other);
    // The other widget is a local and is destroyed before the fixture's world, so the isolation
    // must forget it first.
    world.form.Isolation().ClearIsolator();
}

// ---- The menu ------------------------------------------------------------------------------

struct MenuTest : ::testing::Test {
    // The first name has a hyphen and a space so that the test shows how the menu writes it:
    // Sub_Model_1, while the sub-model keeps its own text.
    SubdomainWorld world{{"Sub-Model 1", "B"}};
    SubdomainMenuItem item;

    void SetUp() override { item.SetProjectForm(&world.form); }
    // The entries as the user sees them on opening: "[x] text", "-" for a
    // separator.
    Strings Open() {
        // The signal is emitted by hand to bring the entries up to date as on opening, without a
        // popup on the screen.
        Q_EMIT item.Menu()->aboutToShow();
        Strings out;
        for (QAction* a : item.Menu()->actions()) {
            // Only checkable entries get a box, so the command that opens the editor appears as
            // bare text.
            if (a->isSeparator())
                out.push_back("-");
            else
                out.push_back((a->isCheckable() ? (a->isChecked() ? "[x] " : "[ ] ") : "") +
                              a->text().toStdString());
        }
        return out;
    }
    // Separators count in the index: with two sub-models 0 is the entire model, 2 and 3 are the
    // sub-models and 5 is the editor's entry.
    QAction* Entry(int index) { return item.Menu()->actions().at(index); }
};

TEST_F(MenuTest, ShowsTheEntireModelTheSubModelsAndTheEditor) {
    EXPECT_EQ(Open(), (Strings{"[x] Entire Model", "-", "[ ] Sub_Model_1", "[ ] B", "-",
                               "Edit Sub-Models..."}));
    Entry(3)->trigger();
    EXPECT_EQ(world.solution->projected, world.project->Subdomains().SubdomainAt(1).get());
    EXPECT_EQ(Open(), (Strings{"[ ] Entire Model", "-", "[ ] Sub_Model_1", "[x] B", "-",
                               "Edit Sub-Models..."}));
    Entry(0)->trigger();
    // A null projection stands for the entire model, so its entry is checked whenever no sub-model
    // is projected.
    EXPECT_EQ(world.solution->projected, nullptr);
    Open();
    Entry(5)->trigger();
    EXPECT_EQ(world.form.SubdomainEditorActivations, 1);
}

TEST_F(MenuTest, WithoutSubModelsThereIsOneSeparatorAndWithoutAProjectNothing) {
    // Going from the back keeps the lower index valid after each removal. Each sub-model is
    // deactivated before it leaves the project.
    for (int i = 1; i >= 0; --i) {
        world.project->Subdomains().SubdomainAt(i)->Deactivate();
        world.project->Subdomains().RemoveAt(i);
    }
    EXPECT_EQ(Open(), (Strings{"[x] Entire Model", "-", "Edit Sub-Models..."}));
    item.SetProjectForm(nullptr);
    // Unbinding empties the menu at once, without another opening.
    EXPECT_TRUE(item.Menu()->actions().isEmpty());
}

}  // namespace
