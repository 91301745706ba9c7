/*
 * Checks that the tool bar's buttons and the node factory of its toolbox stay in step from both
 * sides: a click must set the factory, and a factory set directly must check the matching button.
 * A fixture supplies one diagram editor and one bar, which starts out detached. Attaching a panel
 * gives the bar a toolbox, in which a null factory stands for the pointer. The bar is detached
 * again before an attached editor is destroyed.
 */
#include <gtest/gtest.h>

#include "DocumentTestSupport.h"
#include "app/documents/DesignToolBar.h"
#include "controls/charts/GraphNode.h"
#include "controls/cld/CldNodes.h"
#include "support/StringTableCheck.h"

namespace Corvanta::Documents::Testing {
namespace {

using Tool = DesignToolBar::Tool;
constexpr Tool AllTools[] = {Tool::Pointer, Tool::Auxiliary, Tool::Stock, Tool::Flow, Tool::Link,
                             Tool::Reference, Tool::Graph,   Tool::Text,  Tool::Arrow};

// Collects in the order of AllTools, so comparing with a one-element vector proves both that the
// tool is checked and that the other eight are not.
std::vector<Tool> Checked(const DesignToolBar& bar) {
    std::vector<Tool> out;
    for (Tool t : AllTools)
        if (bar.Button(t)->isChecked()) out.push_back(t);
    return out;
}

struct ToolBarTest : ::testing::Test {
    ToolBarTest() { SFM::RegisterStockAndFlowKinds(); }
    // The body runs before the members are destroyed, so the bar lets go of its panel while the
    // editor still exists.
    ~ToolBarTest() override { bar.SetDiagramPanel(nullptr); }
    std::unique_ptr<Diagrams::Controls::DiagramEditor> editor{Diagrams::Controls::DiagramEditor::Create()};
    DesignToolBar bar;
};

TEST_F(ToolBarTest, DisabledAndUncheckedWithoutAPanel) {
    EXPECT_FALSE(bar.isEnabled());
    EXPECT_TRUE(Checked(bar).empty());
    bar.SetPattern(DesignToolBar::FactoryOf(Tool::Stock));  // nothing to set it on
    bar.SetDiagramPanel(editor.get());
    EXPECT_TRUE(bar.isEnabled());
    // The Stock pattern set earlier was not kept for later: the new panel starts with the pointer.
    EXPECT_EQ(Checked(bar), std::vector<Tool>{Tool::Pointer});
    bar.SetDiagramPanel(nullptr);
    EXPECT_FALSE(bar.isEnabled());
    EXPECT_TRUE(Checked(bar).empty());
}

TEST_F(ToolBarTest, StockThenPointerLeavesOnlyThePointer) {
    bar.SetDiagramPanel(editor.get());
    bar.Button(Tool::Stock)->click();
    EXPECT_EQ(Checked(bar), std::vector<Tool>{Tool::Stock});
    EXPECT_EQ(bar.Toolbox()->Factory(), &SFM::StockNodeEntity::Kind());
    bar.Button(Tool::Pointer)->click();
    EXPECT_EQ(Checked(bar), std::vector<Tool>{Tool::Pointer});
    EXPECT_EQ(bar.Toolbox()->Factory(), nullptr);
    // The pointer clicked again stays checked.
    bar.Button(Tool::Pointer)->click();
    EXPECT_EQ(Checked(bar), std::vector<Tool>{Tool::Pointer});
}

TEST_F(ToolBarTest, ClickingTheChosenToolUnchecksItWhileTheToolboxKeepsIt) {
    bar.SetDiagramPanel(editor.get());
    bar.Button(Tool::Flow)->click();
    bar.Button(Tool::Flow)->click();
    EXPECT_TRUE(Checked(bar).empty());
    // The second click clears the button's check mark but not the factory, so here an empty
    // Checked does not mean the pointer.
    EXPECT_EQ(bar.Toolbox()->Factory(), &SFM::FlowNodeEntity::Kind());
}

TEST_F(ToolBarTest, ButtonsFollowTheToolbox) {
    bar.SetDiagramPanel(editor.get());
    struct Case {
        Tool tool;
        const Diagrams::Graphs::NodeFactory* factory;
    };
    const Case cases[] = {
        {Tool::Auxiliary, &SFM::AuxiliaryNodeEntity::Kind()}, {Tool::Stock, &SFM::StockNodeEntity::Kind()},
        {Tool::Flow, &SFM::FlowNodeEntity::Kind()},           {Tool::Link, &SFM::LinkNodeEntity::Kind()},
        {Tool::Reference, &SFM::ReflectionNodeEntity::Kind()}, {Tool::Graph, &Charts::GraphNodeEntity::Kind()},
        {Tool::Text, &CLD::TextNodeEntity::Kind()},           {Tool::Arrow, &CLD::ArrowNodeEntity::Kind()},
    };
    for (const Case& c : cases) {
        // Factories are compared by address, so Kind() has to return the same object on each call.
        EXPECT_EQ(DesignToolBar::FactoryOf(c.tool), c.factory);
        bar.Toolbox()->SetFactory(c.factory);  // set by other code
        EXPECT_EQ(Checked(bar), std::vector<Tool>{c.tool});
    }
    // A factory of no button's class checks none.
    bar.Toolbox()->SetFactory(&SFM::BoundaryNodeEntity::Kind());
    EXPECT_TRUE(Checked(bar).empty());
    bar.Toolbox()->SetFactory(nullptr);
    EXPECT_EQ(Checked(bar), std::vector<Tool>{Tool::Pointer});
}

TEST_F(ToolBarTest, ANewPanelGetsANewToolbox) {
    bar.SetDiagramPanel(editor.get());
    bar.Button(Tool::Stock)->click();
    std::unique_ptr<Diagrams::Controls::DiagramEditor> other{Diagrams::Controls::DiagramEditor::Create()};
    bar.SetDiagramPanel(other.get());
    EXPECT_EQ(bar.Toolbox()->Factory(), nullptr);
    EXPECT_EQ(Checked(bar), std::vector<Tool>{Tool::Pointer});
    // The local editor dies before the fixture's destructor runs, so the bar must be detached from
    // it here.
    bar.SetDiagramPanel(nullptr);
}

TEST_F(ToolBarTest, ButtonsHaveIconsAndTips) {
    for (Tool t : AllTools) {
        QIcon icon = bar.Button(t)->icon();
        EXPECT_FALSE(icon.isNull());
        EXPECT_FALSE(icon.pixmap(QSize(24, 24), QIcon::Disabled).isNull());
        EXPECT_FALSE(bar.Button(t)->toolTip().isEmpty());
    }
    EXPECT_EQ(bar.Button(Tool::Reference)->toolTip(), "Create an SFM Reference");
    EXPECT_EQ(bar.Button(Tool::Graph)->toolTip(), "Create a Result Chart");
}

}  // namespace
}  // namespace Corvanta::Documents::Testing
