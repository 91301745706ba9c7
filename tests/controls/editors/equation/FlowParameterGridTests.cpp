/*
 * Exercises the flow grid and its Up and Down buttons without the editor around them, on the list
 * of a test stock's channel. The view shows the list itself and not a copy: a button moves a flow
 * in the list, and additions, removals, renames and flag changes in the list come back as rows and
 * selection. Tests click rows as a user would and then compare the row names, the selected index
 * and the pair of button states.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>
#include <string>
#include <vector>

#include "controls/editors/equation/FlowParameterGrid.h"
#include "support/StringTableCheck.h"
#include "tests/controls/sfm/FlowFixtures.h"

namespace Corvanta::Editors {
namespace {

using SFM::FlowParameterType;
using SFM::Testing::TestChannel;
using SFM::Testing::TestFlow;
using SFM::Testing::TestStock;

// Inflows of an interactive stock: each added flow comes after the others.
struct GridTest : ::testing::Test {
    // Destruction runs from the bottom up: the panel goes first, while the flows, the channel and
    // the stock it shows still exist.
    TestStock stock;
    TestChannel channel{stock};
    std::vector<std::unique_ptr<TestFlow>> flows;
    FlowParameterGridPanel panel;
    FlowParameterGridView& view = *panel.GridView();
    int maximumChanges = 0;

    GridTest() {
        QObject::connect(&view, &FlowParameterGridView::MaximumIndexChanged, [this] { ++maximumChanges; });
        for (const char* name : {"a", "b", "c"}) Add(name);
        // The list is handed over already filled with three flows, so the view starts with a
        // maximum index of 2.
        view.SetParameters(&channel.Inflows());
        // A row has to be laid out before Click can ask for its rectangle, hence the size, the
        // show and the event round.
        panel.resize(600, 300);
        panel.show();
        QCoreApplication::processEvents();
    }
    // The flow is held by a unique_ptr, so the returned reference stays valid when the vector
    // grows. An inflow is listed through its target end, which is the parameter the channel gets.
    TestFlow& Add(const std::string& name) {
        flows.push_back(std::make_unique<TestFlow>(name));
        channel.Add(FlowParameterType::Inflow, flows.back()->TargetParameter());
        return *flows.back();
    }
    // The user clicks the row.
    void Click(int row) {
        // visualRect answers in viewport coordinates, so the click has to go to the viewport and
        // not to the table around it.
        QTableView* grid = view.Grid();
        const QRect cell = grid->visualRect(grid->model()->index(row, 0));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }
    std::vector<std::string> Rows() const {
        std::vector<std::string> rows;
        for (const auto& row : view.Model()->Rows()) rows.push_back(row.ParameterName());
        return rows;
    }
    // Up first, then Down; {false, true} means the top row is selected.
    std::pair<bool, bool> Buttons() const { return {panel.UpButton()->isEnabled(), panel.DownButton()->isEnabled()}; }
};

TEST_F(GridTest, TheButtonsFollowTheSelectedRow) {
    EXPECT_EQ(Rows(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(view.MaximumIndex(), 2);
    EXPECT_EQ(view.Model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString().toStdString(), "Variable");
    EXPECT_EQ(view.Model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString().toStdString(), "Bidirectional");
    struct Case {
        int row;
        std::pair<bool, bool> buttons;
    };
    // With rows 0 to 2, the middle one can move both ways, row 0 cannot go up and row 2 cannot go
    // down. Starting in the middle makes each later click switch one button off.
    for (const Case& c : {Case{1, {true, true}}, Case{0, {false, true}}, Case{2, {true, false}}}) {
        Click(c.row);
        EXPECT_EQ(view.SelectedIndex(), c.row);
        EXPECT_EQ(Buttons(), c.buttons) << "row " << c.row;
    }
}

TEST_F(GridTest, UpSwapsTheSecondWithTheFirstAndKeepsItSelected) {
    Click(1);
    QTest::mouseClick(panel.UpButton(), Qt::LeftButton);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"b", "a", "c"}));
    // The selection goes with the moved flow: "a" was at 0 and is now at 1, while "b" stays
    // selected at 0. That lets Down undo the move at once.
    EXPECT_EQ(view.SelectedIndex(), 0);
    EXPECT_EQ(Buttons(), std::make_pair(false, true));
    QTest::mouseClick(panel.DownButton(), Qt::LeftButton);
    EXPECT_EQ(Rows(), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(view.SelectedIndex(), 1);
}

TEST_F(GridTest, RemovingTheSelectedLastRowSelectsTheNewLastAndAnEmptyListReportsNone) {
    Click(2);
    channel.Remove(FlowParameterType::Inflow, flows[2]->TargetParameter().get());
    // Index 2 no longer exists, so the selection falls back to the new last row, and Down goes off
    // because there is nothing below it.
    EXPECT_EQ(view.SelectedIndex(), 1);
    EXPECT_EQ(view.MaximumIndex(), 1);
    EXPECT_EQ(Buttons(), std::make_pair(true, false));
    channel.Remove(FlowParameterType::Inflow, flows[1]->TargetParameter().get());
    channel.Remove(FlowParameterType::Inflow, flows[0]->TargetParameter().get());
    // An empty list has no row to select: both indices are -1 and both buttons are off.
    EXPECT_EQ(view.SelectedIndex(), -1);
    EXPECT_EQ(view.MaximumIndex(), -1);
    EXPECT_EQ(Buttons(), std::make_pair(false, false));

    // Another, empty list: -1 again, reported once.
    TestStock other;
    TestChannel empty{other};
    FlowParameterGridPanel fresh;
    int changes = 0;
    QObject::connect(fresh.GridView(), &FlowParameterGridView::MaximumIndexChanged, [&] { ++changes; });
    fresh.GridView()->SetParameters(&empty.Inflows());
    EXPECT_EQ(fresh.GridView()->MaximumIndex(), -1);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(fresh.UpButton()->isEnabled());
    EXPECT_FALSE(fresh.DownButton()->isEnabled());
}

TEST_F(GridTest, ARenamedFlowThatMovesStaysSelectedAndAFlagChangeSelectsItsRow) {
    // Without priorities (a stock that is not interactive) the list orders
    // its flows by name.
    TestStock plain;
    plain.Interactive = false;
    TestChannel byName{plain};
    // The same flows now enter through their source ends, so each is an inflow of one channel and
    // an outflow of the other.
    for (const auto& flow : flows) byName.Add(FlowParameterType::Outflow, flow->SourceParameter());
    view.SetParameters(&byName.Outflows());
    Click(0);
    // Renaming "a" to "z" moves it from index 0 to 2 in a list ordered by name. The selection
    // follows the flow and not the old index, which now belongs to "b".
    flows[0]->Rename("z");
    EXPECT_EQ(Rows(), (std::vector<std::string>{"b", "c", "z"}));
    EXPECT_EQ(view.SelectedIndex(), 2);

    // Row 1 is "c" after the rename, and column 1 is the flag. flows[2] below is that same flow.
    const QModelIndex check = view.Model()->index(1, 1);
    EXPECT_EQ(view.Model()->data(check, Qt::CheckStateRole).toInt(), Qt::Unchecked);
    flows[2]->SourceParameter()->SetParameterBidirectional(true);
    EXPECT_EQ(view.Model()->data(check, Qt::CheckStateRole).toInt(), Qt::Checked);
    // "z" at row 2 was selected until now. Changing the flag of "c" brings the selection to row 1.
    EXPECT_EQ(view.SelectedIndex(), 1);
    // The list belongs to a channel local to this test, while the panel belongs to the fixture and
    // lives longer, so the view has to let go of it here.
    view.SetParameters(nullptr);
    // The check box only shows the flag.
    EXPECT_FALSE(view.Model()->flags(check).testFlag(Qt::ItemIsUserCheckable));
}

TEST_F(GridTest, TheOutflowPanesButtonsStayOff) {
    // Row 1 is chosen because both buttons would be on there if moving were allowed.
    panel.SetMovable(false);
    Click(1);
    EXPECT_EQ(Buttons(), std::make_pair(false, false));
}

TEST(GridTexts, EveryTextHasBothLanguages) {
    EXPECT_TRUE(TestSupport::IsComplete(FlowParameterGridView::Texts(), {"nameText", "bidirectionalText"}));
    EXPECT_TRUE(TestSupport::IsComplete(FlowParameterGridPanel::Texts(), {"upText", "downText"}));
}

}  // namespace
}  // namespace Corvanta::Editors
