/*
 * Drives ProjectNavigation through its tree and context menu, and checks what reaches the project,
 * the tabs and the diagram table. The fixture activates the solution, adds three graphs and only
 * then attaches the form, so the first tree is built from a filled project. A typical test picks
 * an item with MenuFor, triggers an entry found by its text, and compares the recorded calls, tab
 * titles or tree texts. Because MenuFor clears the record between picking the item and building
 * the menu, the order of these steps decides what a test sees.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <string>
#include <vector>

#include "app/navigation/NavigationTestSupport.h"
#include "app/navigation/ProjectNavigation.h"
#include "basis/base/CultureInfo.h"
#include "controls/project/Subdomain.h"
#include "controls/shell/PopupControls.h"
#include "support/StringTableCheck.h"

namespace {

using namespace Corvanta;
using App::ProjectNavigation;
using App::Testing::NavigationWorld;

// Reads direct children only, in the order shown, so a changed order fails a comparison just as a
// missing item does.
std::vector<std::string> Children(const QTreeWidgetItem* item) {
    std::vector<std::string> texts;
    for (int i = 0; i < item->childCount(); ++i) texts.push_back(item->child(i)->text(0).toStdString());
    return texts;
}

// The menu's entries as texts, a submenu as "Title>" and its entries, a
// disabled entry in brackets.
std::vector<std::string> Entries(const QMenu* menu) {
    // Each submenu level adds one leading space through the recursion: a submenu Add holding New
    // Diagram gives "Add>" and then " New Diagram". The separator is tested first, and brackets
    // are put only around plain entries, so a disabled submenu would look like an enabled one.
    std::vector<std::string> out;
    for (QAction* action : menu->actions()) {
        if (action->isSeparator()) {
            out.push_back("-");
        } else if (action->menu()) {
            out.push_back(action->text().toStdString() + ">");
            for (const std::string& e : Entries(action->menu())) out.push_back(" " + e);
        } else {
            const std::string text = action->text().toStdString();
            out.push_back(action->isEnabled() ? text : "[" + text + "]");
        }
    }
    return out;
}

// Searches depth first and returns the first exact match, comparing a submenu's own title before
// its entries. The result is null when nothing matches, and the tests use it unchecked, so an
// entry has to exist in the menu just built.
QAction* Entry(const QMenu* menu, const char* text) {
    for (QAction* action : menu->actions()) {
        if (action->text() == text) return action;
        if (action->menu())
            if (QAction* inner = Entry(action->menu(), text)) return inner;
    }
    return nullptr;
}

struct NavigationTest : ::testing::Test {
    // Members are initialised in declaration order, which is why the activation below sits in a
    // member's initializer: it has to run after the world exists and before the graphs are added.
    // A call in the constructor body would come too late.
    NavigationWorld world;
    // The graphs enter an active solution, so their spaces are complete.
    bool active = (world.Activate(), true);
    std::shared_ptr<Diagrams::Graphs::Graph> main = world.AddGraph("Main", {"Stock", "Flow"});
    std::shared_ptr<Diagrams::Graphs::Graph> other = world.AddGraph("Other", {"Rate"});
    std::shared_ptr<Diagrams::Graphs::Graph> third = world.AddGraph("Third", {});
    // Declared last, so it is destroyed before the world whose diagram table it was given.
    ProjectNavigation navigation{world.diagrams};

    // The project gets its name before the form is attached, so the tree's root reads "Model" from
    // its first build.
    NavigationTest() {
        world.project->SetName(Names::Name::FromText("Model"));
        navigation.SetProjectForm(&world.form);
    }
    // Detaches the navigation while the form, the project and the graphs are still there.
    ~NavigationTest() override { navigation.SetProjectForm(nullptr); }

    QTreeWidgetItem* Item(Names::INamed* named) { return navigation.ItemOf(named); }
    // Picks the item as a user would, then drops the calls that the pick caused. Calls found
    // afterwards come from building the menu or from an entry triggered later. A null argument
    // leaves no current item and no selection.
    QMenu* MenuFor(Names::INamed* named) {
        navigation.Tree()->setCurrentItem(named ? Item(named) : nullptr);
        if (!named) navigation.Tree()->clearSelection();
        world.diagrams.calls.clear();
        return navigation.BuildContextMenu();
    }
    // Renames through the prompt as the user does.
    void RenameTo(const std::string& text) {
        auto* prompt = world.form.Current<Shell::TextPromptControl>();
        // A failed ASSERT leaves only this helper; the calling test goes on to its own checks.
        ASSERT_NE(prompt, nullptr);
        prompt->PromptBox()->setText(QString::fromStdString(text));
        prompt->OkButton()->click();
        TestSupport::RecordingProjectForm::Flush();
    }
    // Looks the variable up by its node and not by name, so the same pointer serves before and
    // after a rename. The text carries the graph's name in front, as in "Water.Stock".
    std::string VariableName(Names::INamed* node) {
        auto variable = world.Port().GetSolution().VariableSystem().Variables().Item(node);
        return variable ? variable->ToString() : "(none)";
    }
};

TEST_F(NavigationTest, TheTreeShowsTheProjectItsGraphsAndTheirNodesExpanded) {
    QTreeWidget* tree = navigation.Tree();
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    EXPECT_EQ(root->text(0), "Model");
    EXPECT_EQ(Children(root), (std::vector<std::string>{"Main", "Other", "Third"}));
    // A graph's names are kept in name order.
    EXPECT_EQ(Children(Item(main.get())), (std::vector<std::string>{"Flow", "Stock"}));
    EXPECT_TRUE(root->isExpanded());
    EXPECT_TRUE(Item(main.get())->isExpanded());

    // Another window (none) empties the tree; the same project comes back.
    navigation.SetProjectForm(nullptr);
    // Detaching has to remove the root as well; the count of one after the form returns shows that
    // the tree is filled anew and not appended to.
    EXPECT_EQ(tree->topLevelItemCount(), 0);
    navigation.SetProjectForm(&world.form);
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(Children(tree->topLevelItem(0)).size(), 3u);
}

TEST_F(NavigationTest, PickingAnItemShowsItsGraphOrSelectsItsNodeOnTheSubTabInFront) {
    navigation.Tree()->setCurrentItem(Item(other.get()));
    EXPECT_EQ(world.diagrams.Selected(), "Other");
    // Drops what picking the graph may have recorded, so the list compared below holds the two
    // node picks alone.
    world.diagrams.calls.clear();
    navigation.Tree()->setCurrentItem(Item(world.NodeOf(*main, "Flow")));
    world.diagrams.equationSubtab = true;
    navigation.Tree()->setCurrentItem(Item(world.NodeOf(*main, "Stock")));
    // Flow was picked while the design sub-tab was in front and Stock after the flag changed, so
    // the sub-tab is looked up at each pick. The comparison is exact: although Other was the tab
    // in front, no separate "show Main" is recorded.
    EXPECT_EQ(world.diagrams.calls, (std::vector<std::string>{"design Flow", "equations Stock"}));
    // The project itself selects nothing.
    world.diagrams.calls.clear();
    navigation.Tree()->setCurrentItem(navigation.Tree()->topLevelItem(0));
    EXPECT_TRUE(world.diagrams.calls.empty());
}

TEST_F(NavigationTest, TheContextMenuFollowsTheSelectedItem) {
    struct Case {
        const char* what;
        Names::INamed* named;
        std::vector<std::string> entries;
    };
    // The three graphs cover the limits of moving: index 0 turns Move Up off, index 1 leaves both
    // on, and index 2, the last, turns Move Down off. A node offers neither moving nor deleting,
    // and an empty selection gives the project's menu.
    const std::vector<Case> cases = {
        {"node", world.NodeOf(*main, "Stock"), {"Select", "Rename..."}},
        {"first graph", main.get(), {"Select", "Rename...", "-", "[Move Up]", "Move Down", "Delete..."}},
        {"middle graph", other.get(), {"Select", "Rename...", "-", "Move Up", "Move Down", "Delete..."}},
        {"last graph", third.get(), {"Select", "Rename...", "-", "Move Up", "[Move Down]", "Delete..."}},
        {"project", world.project.get(), {"Add>", " New Diagram", "Rename..."}},
        {"nothing", nullptr, {"Add>", " New Diagram", "Rename..."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Entries(MenuFor(c.named)), c.entries);
    }
    {
        // The culture holds for this block only. The menu is built inside it, which shows that the
        // texts are chosen when the menu is built and not when the navigation is created.
        Base::CurrentUICultureScope ru(Base::CultureInfo::GetCultureInfo("ru-RU"));
        EXPECT_EQ(Entries(MenuFor(world.NodeOf(*main, "Stock"))),
                  (std::vector<std::string>{"Выбрать", "Переименовать..."}));
    }
    EXPECT_TRUE(TestSupport::IsComplete(ProjectNavigation::Texts(),
                                        {"selectText", "renameText", "deleteText", "addText", "newDiagramText",
                                         "moveUpText", "moveDownText"}));
    // Opening the menu also selects the item's node.
    MenuFor(world.NodeOf(*other, "Rate"));
    // MenuFor cleared the record after picking Rate, so this entry can only come from
    // BuildContextMenu.
    EXPECT_EQ(world.diagrams.calls, (std::vector<std::string>{"design Rate"}));
}

TEST_F(NavigationTest, WhileTheTabsAreHiddenNodesAndGraphsHaveNoEntries) {
    // The world's constructor shows the tab control, so this hides tabs that were visible. The
    // navigation stays attached and its tree items remain; only the menu changes.
    world.form.Documents().TabControl()->hide();
    EXPECT_TRUE(Entries(MenuFor(world.NodeOf(*main, "Stock"))).empty());
    EXPECT_TRUE(Entries(MenuFor(other.get())).empty());
    world.form.Documents().TabControl()->show();
    // The six are Select, Rename..., the separator, Move Up, Move Down and Delete..., since
    // Entries counts a separator too.
    EXPECT_EQ(Entries(MenuFor(other.get())).size(), 6u);
}

TEST_F(NavigationTest, MovingTheSecondDiagramUpMakesItTheFirstTabSelected) {
    QMenu* menu = MenuFor(other.get());
    Entry(menu, "Move Up")->trigger();
    EXPECT_EQ(world.project->Graphs().IndexOf(other.get()), 0);
    EXPECT_EQ(world.diagrams.Titles(), (std::vector<std::string>{"Other", "Main", "Third"}));
    // Other went from index 1 to index 0, so a selection kept by index would now show Main.
    EXPECT_EQ(world.diagrams.Selected(), "Other");
    EXPECT_EQ(Children(navigation.Tree()->topLevelItem(0)), (std::vector<std::string>{"Other", "Main", "Third"}));
    // Now it is first: Move Up is off; Move Down takes it back.
    menu = MenuFor(other.get());
    // The menu was built again after the move, since the enabled states are those of the graph's
    // position at building time.
    EXPECT_FALSE(Entry(menu, "Move Up")->isEnabled());
    Entry(menu, "Move Down")->trigger();
    EXPECT_EQ(world.diagrams.Titles(), (std::vector<std::string>{"Main", "Other", "Third"}));
    EXPECT_EQ(world.diagrams.Selected(), "Other");
    // One undoable step each.
    world.form.Logger().Undo();
    // Other went from 1 to 0 and back to 1, and one undo returns it to 0. Had both moves been
    // logged as a single step, the undo would have given 1.
    EXPECT_EQ(world.project->Graphs().IndexOf(other.get()), 0);
}

TEST_F(NavigationTest, NewDiagramAndDeleteGoToTheDiagramTable) {
    Entry(MenuFor(world.project.get()), "New Diagram")->trigger();
    EXPECT_EQ(world.diagrams.calls, (std::vector<std::string>{"create"}));
    QMenu* menu = MenuFor(third.get());
    // Clears once more because building the menu may record calls of its own; what remains is the
    // work of Delete... alone.
    world.diagrams.calls.clear();
    Entry(menu, "Delete...")->trigger();
    // The order matters: the table deletes whichever tab is selected, so Third must be shown
    // first. The recording table removes nothing, so the graph stays in the project.
    EXPECT_EQ(world.diagrams.calls, (std::vector<std::string>{"show Third", "delete Third"}));
}

TEST_F(NavigationTest, ARenameChangesTheTreeItemTheTabAndTheModelAtOnce) {
    // The pointer is fetched once by the old name and kept, because after the rename to Tank a
    // search for "Stock" would no longer fit this node.
    Names::INamed* stock = world.NodeOf(*main, "Stock");
    Entry(MenuFor(main.get()), "Rename...")->trigger();
    auto* prompt = world.form.Current<Shell::TextPromptControl>();
    ASSERT_NE(prompt, nullptr);
    // The prompt takes the menu entry's text as its caption and starts with the current name in
    // the box.
    EXPECT_EQ(prompt->TextBlock()->text(), "Rename...");
    EXPECT_EQ(prompt->PromptBox()->text(), "Main");
    RenameTo("Water");
    EXPECT_FALSE(world.form.PopupArea().IsOpen());
    EXPECT_EQ(Item(main.get())->text(0), "Water");
    EXPECT_EQ(world.diagrams.Titles().front(), "Water");
    // Only the graph was renamed, yet the variable of its node has to follow, since the graph's
    // name is part of the variable's.
    EXPECT_EQ(VariableName(stock), "Water.Stock");

    Entry(MenuFor(stock), "Rename...")->trigger();
    // Two equal entries are expected: building the menu selects the node once, and triggering
    // Rename... selects it again before the prompt is answered.
    EXPECT_EQ(world.diagrams.calls, (std::vector<std::string>{"design Stock", "design Stock"}));
    RenameTo("Tank");
    EXPECT_EQ(Item(stock)->text(0), "Tank");
    EXPECT_EQ(VariableName(stock), "Water.Tank");

    Entry(MenuFor(world.project.get()), "Rename...")->trigger();
    RenameTo("Reservoir");
    EXPECT_EQ(navigation.Tree()->topLevelItem(0)->text(0), "Reservoir");

    // Cancel leaves the name.
    Entry(MenuFor(other.get()), "Rename...")->trigger();
    // The box still holds the old name here, so this checks that Cancel closes the popup and
    // leaves the graph's name alone.
    world.form.Current<Shell::TextPromptControl>()->CancelButton()->click();
    EXPECT_FALSE(world.form.PopupArea().IsOpen());
    EXPECT_EQ(other->GetName().Text(), "Other");
}

TEST_F(NavigationTest, AnExcludedDiagramAndItsVariablesTurnGrayAndBlackAgainWhenIncluded) {
    auto part = world.project->Subdomains().Builder()->CreateSubdomain();
    part->SetName(Names::Name::FromText("Part"));
    world.project->Subdomains().Add(part);
    // Only Main is put into the sub-model. Its nodes are not selected one by one; the checks below
    // expect them to follow their graph.
    part->Partition().Select(main.get());
    Names::INamed* flow = world.NodeOf(*main, "Flow");
    // A variable node completes its variable once its equation is read; the
    // plain nodes here do it by hand.
    for (Names::INamed* node : {flow, world.NodeOf(*main, "Stock"), world.NodeOf(*other, "Rate")}) {
        // A variable can be incomplete more than once over, so SetComplete is repeated until the
        // count is zero. The loop relies on each call lowering the count.
        auto variable = world.Port().GetSolution().VariableSystem().Variables().Item(node);
        while (variable->IncompleteCount() > 0) variable->SetComplete();
    }
    // Finds the item again at each call, so the colour read is the present one even if the tree
    // was rebuilt in between.
    auto color = [&](Names::INamed* named) { return Item(named)->foreground(0).color().rgba(); };
    Names::INamed* rate = world.NodeOf(*other, "Rate");
    Names::INamed* stock = world.NodeOf(*main, "Stock");

    world.project->Solution()->SystemProjector()->SetProjectedSubdomain(part.get());
    // Other lies outside the projected sub-model, so it turns gray together with its node Rate,
    // while Main and both its nodes keep the included colour.
    EXPECT_EQ(color(other.get()), ProjectNavigation::ExcludedColor);
    EXPECT_EQ(color(rate), ProjectNavigation::ExcludedColor);
    EXPECT_EQ(color(main.get()), ProjectNavigation::IncludedColor);
    EXPECT_EQ(color(stock), ProjectNavigation::IncludedColor);
    EXPECT_EQ(color(flow), ProjectNavigation::IncludedColor);

    // A tree built while the sub-model is projected shows the same at once.
    ProjectNavigation later(world.diagrams);
    // This navigation is attached after the projection was set, so it sees no change of projection
    // and has to take the colours from the state it finds.
    later.SetProjectForm(&world.form);
    EXPECT_EQ(later.ItemOf(other.get())->foreground(0).color().rgba(), ProjectNavigation::ExcludedColor);
    EXPECT_EQ(later.ItemOf(rate)->foreground(0).color().rgba(), ProjectNavigation::ExcludedColor);
    EXPECT_EQ(later.ItemOf(stock)->foreground(0).color().rgba(), ProjectNavigation::IncludedColor);
    // Detached by hand, as the fixture's destructor only detaches its own navigation.
    later.SetProjectForm(nullptr);

    // A null sub-model ends the projection, so the items that were gray return to the included
    // colour.
    world.project->Solution()->SystemProjector()->SetProjectedSubdomain(nullptr);
    EXPECT_EQ(color(other.get()), ProjectNavigation::IncludedColor);
    EXPECT_EQ(color(rate), ProjectNavigation::IncludedColor);
}

}  // namespace
