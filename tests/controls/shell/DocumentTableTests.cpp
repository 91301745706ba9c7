/*
 * Checks how a document table presents its selected page: it mirrors that page's state, scale and
 * selected element, raises a notification when a presented value changes, and routes its commands
 * to the page. FakePage supplies the answers and raises the page's events, while TableLog records
 * what the table announces, in order. Further tests nest one table in a page of another, and
 * destroy pages, tables and tab controls in different orders to check that nothing stale is found.
 */
#include <QLabel>
#include <QTabWidget>

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "controls/shell/DocumentTable.h"
#include "controls/shell/PopupControls.h"
#include "support/RecordingProjectForm.h"

namespace Corvanta::Shell {
namespace {

using State = DocumentTable::State;

// A page whose answers the test sets; each change raises its notification.
class FakePage : public DocumentPageBase {
public:
    explicit FakePage(std::string name = "page") : name_(std::move(name)) {}

    // The flag is stored before the event is raised, because a listener reads the new value back
    // through the Can... and Blocks... methods. The event is raised even if the value is the same,
    // so filtering out repeats is left to the table.
    void Set(State s, bool v) {
        flags_[static_cast<std::size_t>(s)] = v;
        (this->*Events()[static_cast<std::size_t>(s)]).Raise();
    }
    void SetScale(double s) {
        scale_ = s;
        ScaleChanged.Raise();
    }
    // Raises even when the same element is selected again, which the identity test relies on.
    void Select(int* element) {
        selected_ = DocumentElement::Of(element);
        SelectedElementChanged.Raise();
    }

    bool CanScale() const override { return Flag(State::CanScale); }
    bool CanScaleUp() const override { return Flag(State::CanScaleUp); }
    bool CanScaleDown() const override { return Flag(State::CanScaleDown); }
    bool CanExport() const override { return Flag(State::CanExport); }
    bool CanPrint() const override { return Flag(State::CanPrint); }
    bool CanPrintPreview() const override { return Flag(State::CanPrintPreview); }
    bool CanSetupPage() const override { return Flag(State::CanSetupPage); }
    bool CanCut() const override { return Flag(State::CanCut); }
    bool CanCopy() const override { return Flag(State::CanCopy); }
    bool CanPaste() const override { return Flag(State::CanPaste); }
    bool CanDelete() const override { return Flag(State::CanDelete); }
    bool CanSelectAll() const override { return Flag(State::CanSelectAll); }
    bool BlocksRedo() const override { return Flag(State::BlocksRedo); }
    bool BlocksUndo() const override { return Flag(State::BlocksUndo); }
    std::string ExportName() const override { return "Export " + name_; }
    std::string PrintName() const override { return "Print " + name_; }
    double Scale() const override { return scale_; }
    DocumentElement SelectedElement() const override { return selected_; }
    DocumentElement HoverElement() const override { return {}; }
    QWidget* DisplayControl() const override { return nullptr; }
    void Verify() override { ++verified; }
    void Cut() override { ++cuts; }

    int verified = 0;
    int cuts = 0;

private:
    bool Flag(State s) const { return flags_[static_cast<std::size_t>(s)]; }
    // Maps a State to the page event that announces it. The entries are found by the enum's
    // numeric value, so they must stand in the order of State. A missing entry would leave a null
    // member pointer at the end, and Set() would then go through it.
    static const std::array<Base::Event<> DocumentPage::*, DocumentTable::StateCount>& Events() {
        static const std::array<Base::Event<> DocumentPage::*, DocumentTable::StateCount> events = {
            &DocumentPage::CanScaleChanged,     &DocumentPage::CanScaleUpChanged,
            &DocumentPage::CanScaleDownChanged, &DocumentPage::CanExportChanged,
            &DocumentPage::CanPrintChanged,     &DocumentPage::CanPrintPreviewChanged,
            &DocumentPage::CanSetupPageChanged, &DocumentPage::CanCutChanged,
            &DocumentPage::CanCopyChanged,      &DocumentPage::CanPasteChanged,
            &DocumentPage::CanDeleteChanged,    &DocumentPage::CanSelectAllChanged,
            &DocumentPage::BlocksRedoChanged,   &DocumentPage::BlocksUndoChanged,
        };
        return events;
    }
    std::string name_;
    // The braces start the page with each flag false, so a test switches on just what it needs.
    std::array<bool, DocumentTable::StateCount> flags_{};
    double scale_ = 1.0;
    DocumentElement selected_;
};

// Indexed by the value of State like the event table above, so the order must match and there must
// be StateCount names; with fewer, TableLog would read past the end.
const char* const kStateNames[] = {"CanScale", "CanScaleUp", "CanScaleDown", "CanExport", "CanPrint",
                                   "CanPrintPreview", "CanSetupPage", "CanCut", "CanCopy", "CanPaste",
                                   "CanDelete", "CanSelectAll", "BlocksRedo", "BlocksUndo"};

// The table's notifications, by name, in the order raised.
struct TableLog {
    // The callbacks capture this, so a log must stay where it was built and not be copied or
    // moved. It hears only what is raised after its construction, which is why tests create it
    // once their setup is done.
    explicit TableLog(DocumentTable& t) {
        for (std::size_t i = 0; i < DocumentTable::StateCount; ++i)
            subs.push_back(t.Changed(static_cast<State>(i)).Subscribe([this, i] { names.push_back(kStateNames[i]); }));
        subs.push_back(t.ScaleChanged.Subscribe([this] { names.push_back("Scale"); }));
        subs.push_back(t.SelectedIndexChanged.Subscribe([this] { names.push_back("SelectedIndex"); }));
        subs.push_back(t.SelectedElementChanged.Subscribe([this] { names.push_back("SelectedElement"); }));
    }
    // Empties the log as it returns it, so each check sees only what was raised since the previous
    // one.
    std::vector<std::string> Take() { return std::exchange(names, {}); }
    std::vector<std::string> names;
    // Declared after the names so that it is destroyed first: the subscriptions end before the
    // vector they write to is gone.
    std::vector<Base::Subscription> subs;
};

// Qt makes the first tab added to an empty tab widget the current one, so the first page added in
// a test is the selected one and later pages start unselected.
void AddPage(DocumentTable& table, DocumentPage& page, const char* title = "tab") {
    table.TabControl()->addTab(page.TabItem(), title);
    table.Register(&page);
}

// The pointers refer to commands reached through the table, so the list is for use while the table
// lives.
std::vector<Base::ICommand*> Commands(DocumentTable& t) {
    return {&t.ScaleUpCommand(), &t.ScaleDownCommand(), &t.CutCommand(),      &t.CopyCommand(),
            &t.PasteCommand(),   &t.DeleteCommand(),    &t.SelectAllCommand()};
}

TEST(DocumentTable, WithoutATabEverythingIsOff) {
    EditableTable table;
    for (auto* c : Commands(table)) EXPECT_FALSE(c->CanExecute());
    EXPECT_EQ(table.ExportName(), "");
    EXPECT_EQ(table.PrintName(), "");
    EXPECT_EQ(table.Scale(), 1.0);
    EXPECT_EQ(table.SelectedDocument(), nullptr);
    // An empty but active table blocks neither undo nor redo; it is the deactivation that blocks
    // both, with no page involved.
    EXPECT_FALSE(table.BlocksUndo());
    EXPECT_FALSE(table.BlocksRedo());
    table.Deactivate();
    EXPECT_TRUE(table.BlocksUndo());
    EXPECT_TRUE(table.BlocksRedo());
    table.CutCommand().Execute();  // nothing selected: nothing happens
}

TEST(DocumentTable, PresentsTheSelectedPage) {
    EditableTable table;
    FakePage a("a"), b("b");
    a.Set(State::CanCut, true);
    AddPage(table, a);
    AddPage(table, b);
    EXPECT_EQ(table.SelectedDocument(), &a);
    EXPECT_EQ(table.ExportName(), "Export a");
    EXPECT_TRUE(table.CutCommand().CanExecute());
    // The table has the page verify itself when presenting it. How often is left open here, hence
    // at least once.
    EXPECT_GE(a.verified, 1);

    table.CutCommand().Execute();
    EXPECT_EQ(a.cuts, 1);

    TableLog log(table);
    int cutChanged = 0;
    auto sub = table.CutCommand().CanExecuteChanged().Subscribe([&] { ++cutChanged; });
    b.Set(State::CanCut, true);  // not selected: not read
    EXPECT_TRUE(log.Take().empty());
    table.TabControl()->setCurrentIndex(1);
    EXPECT_EQ(table.PrintName(), "Print b");
    // Both pages can cut by now, so the presented value goes from true to true and the switch
    // announces the index alone. Had b been left at false, "CanCut" would be in the log too.
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"SelectedIndex"}));
    EXPECT_TRUE(b.Displayed());
    EXPECT_FALSE(a.Displayed());
    b.Set(State::CanCut, false);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"CanCut"}));
    // The command's own event follows the same rule: none for the switch, one for the change from
    // true to false.
    EXPECT_EQ(cutChanged, 1);
    EXPECT_FALSE(table.CutCommand().CanExecute());
}

TEST(DocumentTable, WhileDeactivatedChangesAreFollowedButAnnouncedOnlyOnActivate) {
    EditableTable table;
    FakePage page;
    page.Set(State::CanCut, true);
    page.Set(State::CanCopy, true);
    page.Set(State::BlocksUndo, true);
    AddPage(table, page);
    table.Deactivate();
    // The page still answers true; the deactivated table answers false in its place.
    EXPECT_FALSE(table.CanCut());
    TableLog log(table);

    page.Set(State::CanCut, false);
    page.Set(State::CanCut, true);
    EXPECT_TRUE(log.Take().empty());

    table.Activate();
    // Only values that differ from those presented while off are announced, in the order of State.
    // CanCut and CanCopy go from false to true and BlocksRedo from true to false. BlocksUndo was
    // true because of the deactivation and stays true because of the page, so it is not in the
    // list.
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"CanCut", "CanCopy", "BlocksRedo"}));
    EXPECT_TRUE(table.CanCut());
    EXPECT_TRUE(table.BlocksUndo());
    EXPECT_FALSE(table.BlocksRedo());
    table.Activate();  // already active
    EXPECT_TRUE(log.Take().empty());
}

TEST(DocumentTable, EditableCounterBalances) {
    DocumentTable table;
    FakePage page;
    page.Set(State::CanPaste, true);
    AddPage(table, page);
    // Two calls to UnsetEditable need two calls to SetEditable. The first one back changes nothing
    // that can be seen; the second makes the table editable and announces the three values that
    // change.
    table.UnsetEditable();
    table.UnsetEditable();
    TableLog log(table);
    table.SetEditable();
    EXPECT_TRUE(log.Take().empty());
    EXPECT_FALSE(table.PasteCommand().CanExecute());
    table.SetEditable();
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"CanPaste", "BlocksRedo", "BlocksUndo"}));
    EXPECT_TRUE(table.PasteCommand().CanExecute());
}

TEST(DocumentTable, APageThatCannotScaleKeepsTheLastScale) {
    DocumentTable table;
    FakePage zoomable, plain;
    zoomable.Set(State::CanScale, true);
    zoomable.SetScale(2.0);
    AddPage(table, zoomable);
    AddPage(table, plain);
    // The second page was added but not selected, so the scale is still that of the first.
    EXPECT_EQ(table.Scale(), 2.0);
    TableLog log(table);
    zoomable.SetScale(1.5);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"Scale"}));
    table.TabControl()->setCurrentIndex(1);
    // The plain page's own scale is 1.0, but as it cannot scale, the table does not take that over
    // and stays at 1.5.
    EXPECT_EQ(table.Scale(), 1.5);
    EXPECT_FALSE(table.CanScale());
}

TEST(DocumentTable, SelectedElementIsComparedByIdentity) {
    DocumentTable table;
    FakePage page;
    AddPage(table, page);
    // Both are 0, so a comparison by value would miss the step from x to y.
    int x = 0, y = 0;
    TableLog log(table);
    page.Select(&x);
    page.Select(&x);
    page.Select(&y);
    // Three selections give two notifications: none to x, then x again, which is silent, then x to
    // y.
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"SelectedElement", "SelectedElement"}));
    EXPECT_EQ(table.SelectedElement().As<int>(), &y);
    // Asking for a type other than the one stored gives null, not a reinterpreted pointer.
    EXPECT_EQ(table.SelectedElement().As<double>(), nullptr);
}

TEST(DocumentTable, APopupCallOfAnUnselectedPageReachesTheTable) {
    ::TestSupport::RecordingProjectForm form;
    FakePage a, b;
    AddPage(form.Documents(), a);
    AddPage(form.Documents(), b);
    ASSERT_EQ(form.Documents().SelectedDocument(), &a);
    // State changes of an unselected page are not announced, but its request for a popup is passed
    // on to the form all the same.
    b.PopupCalled.Raise(DocumentCallEventArgs{[](ProjectPopup& p) { p.SetChild(new MessageControl("b")); }});
    ASSERT_NE(form.Current<MessageControl>(), nullptr);
    EXPECT_EQ(form.Current<MessageControl>()->TextBlock()->text(), "b");
}

TEST(DocumentTable, AnInnerPageSetDisplayedSelectsItsTabThenTheOuterTab) {
    // Built as a diagram page is: its sub-pages first, then its own tab.
    DocumentTablePage first, second;
    FakePage design("design"), equations("equations");
    AddPage(second.InnerTable(), design);
    AddPage(second.InnerTable(), equations);
    DocumentTable outer;
    AddPage(outer, first);
    AddPage(outer, second);
    outer.SynchronizeDisplayControl();
    ASSERT_EQ(outer.SelectedDocument(), &first);
    // A table inside a page counts as displayed only when that page is, even though it has a
    // selected page of its own.
    EXPECT_FALSE(second.InnerTable().Displayed());
    EXPECT_TRUE(first.Displayed());
    EXPECT_FALSE(second.Displayed());

    // One call on the innermost page works its way outwards: the inner table moves from design to
    // equations, its page becomes displayed, and the outer table moves from first to second. The
    // pages left behind on both levels are no longer displayed.
    equations.SetDisplayed(true);
    EXPECT_EQ(second.InnerTable().SelectedDocument(), &equations);
    EXPECT_TRUE(second.InnerTable().Displayed());
    EXPECT_TRUE(second.Displayed());
    EXPECT_EQ(outer.SelectedDocument(), &second);
    EXPECT_FALSE(first.Displayed());
    EXPECT_FALSE(design.Displayed());
    EXPECT_EQ(outer.ExportName(), "Export equations");  // the inner state, through the page
    // Asks the window for its focus widget, which Qt remembers even when the window is not active.
    EXPECT_EQ(second.TabItem()->window()->focusWidget(), equations.TabItem());
}

TEST(DocumentTable, AnInnerTablesStateIsItsPagesState) {
    DocumentTable outer;
    DocumentTablePage page;
    FakePage inner;
    AddPage(page.InnerTable(), inner);
    AddPage(outer, page);
    TableLog log(outer);
    inner.Set(State::CanDelete, true);
    EXPECT_EQ(log.Take(), (std::vector<std::string>{"CanDelete"}));
    EXPECT_TRUE(outer.DeleteCommand().CanExecute());
    page.InnerTable().UnsetEditable();  // the inner table blocks: so does its page
    EXPECT_TRUE(outer.BlocksUndo());
    // The inner page's flag is still true; the outer table sees the answer of the inner table,
    // which is off.
    EXPECT_FALSE(outer.CanDelete());
    inner.Set(State::CanCut, true);
    outer.CutCommand().Execute();
    // The inner page can cut, yet the command does not reach it while the table between them is
    // not editable. After SetEditable() the same command gets through, for a count of 1.
    EXPECT_EQ(inner.cuts, 0);
    page.InnerTable().SetEditable();
    outer.CutCommand().Execute();
    EXPECT_EQ(inner.cuts, 1);
}

TEST(DocumentTable, APageThatGoesUnregistersItself) {
    DocumentTable table;
    auto page = std::make_unique<FakePage>();
    AddPage(table, *page);
    // Kept only as an address to look up; the test does not read through it once the page is gone.
    FakePage* raw = page.get();
    EXPECT_TRUE(table.IsRegistered(raw));
    page.reset();
    EXPECT_FALSE(table.IsRegistered(raw));
    EXPECT_EQ(table.TabControl()->count(), 0);
    EXPECT_EQ(table.SelectedDocument(), nullptr);
}

TEST(DocumentTable, FollowsTheTabControlsOwnVisibility) {
    DocumentTable table;
    FakePage page;
    AddPage(table, page);
    table.TabControl()->show();
    // Taken after the first show(), so verifications during setup do not matter: hiding and
    // showing again must add one each.
    const int before = page.verified;
    table.TabControl()->hide();
    EXPECT_EQ(page.verified, before + 1);
    table.TabControl()->show();
    EXPECT_EQ(page.verified, before + 2);
}

// The table of a tab control is found only while both live, whichever Qt
// deletes first: a later control at the same address finds nothing.
TEST(DocumentTable, ATabControlIsFoundOnlyWhileItAndItsTableLive) {
    for (const bool controlFirst : {true, false}) {
        SCOPED_TRACE(controlFirst ? "the control goes first" : "the table goes first");
        auto table = std::make_unique<DocumentTable>();
        // Also kept as a bare address, since the control is destroyed before the last lookup.
        const QWidget* control = table->TabControl();
        EXPECT_EQ(DocumentTable::FromTabControl(control), table.get());
        auto* host = new QWidget;
        // Gives the control a Qt parent, so that deleting the host deletes it without the table
        // taking part.
        table->TabControl()->setParent(host);
        if (controlFirst) {
            delete host;  // as a window's teardown deletes its children
            EXPECT_EQ(DocumentTable::FromTabControl(control), nullptr);
            // The table outlives its control here and must give null, not the old address.
            EXPECT_EQ(table->TabControl(), nullptr);
            table.reset();
        } else {
            // The host can still be deleted afterwards whether or not the control went with the
            // table, since a destroyed Qt child removes itself from its parent.
            table.reset();
            delete host;
        }
        EXPECT_EQ(DocumentTable::FromTabControl(control), nullptr);
    }
}

}  // namespace
}  // namespace Corvanta::Shell
