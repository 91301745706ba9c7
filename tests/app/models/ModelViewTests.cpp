// The view of a model tree on the offscreen platform: presses and double
// presses reach the node under the pointer, a press in a block selects and
// shades it, only the lines in sight are painted, and the view scrolls both
// ways once the tree outgrows it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>

#include <memory>
#include <string>
#include <vector>

#include "app/models/ModelView.h"
#include "controls/modeltree/ModelControl.h"
#include "controls/modeltree/ModelLines.h"
#include "tests/controls/modeltree/ModelTreeTestSupport.h"

namespace Corvanta::Models::Testing {
namespace {

using namespace ModelTree;
using ModelTree::Testing::FakeVariableNode;
using ModelTree::Testing::MakeBlock;

void Press(QWidget* target, QPoint at, QEvent::Type type = QEvent::MouseButtonPress) {
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

class ModelViewTest : public ::testing::Test {
protected:
    void Fill(int count, const std::string& expression = "1") {
        section = Make<SectionModelNode>(nullptr, "module");
        for (int i = 0; i < count; ++i) {
            variables.push_back(std::make_unique<FakeVariableNode>("v" + std::to_string(i), expression));
            blocks.push_back(MakeBlock(*variables.back()));
            section->ContentNodes().Add(blocks.back());
        }
        control->RootNode().Children().Add(section);
        view.resize(300, 200);
        view.show();
    }
    // The viewport point in the middle of a node's first line.
    QPoint PointOf(const ModelNode& node) {
        for (const auto& line : view.Layout().Lines())
            if (line.Node == &node) {
                const QPoint offset(view.horizontalScrollBar()->value(), view.verticalScrollBar()->value());
                return QPoint(line.X + line.Width / 2, line.Y + line.Height / 2) - offset;
            }
        ADD_FAILURE() << "no line";
        return {};
    }
    TextModelNode& EquationOf(int i) { return static_cast<TextModelNode&>(blocks[i]->BodyNode()); }
    void Paint() {
        QImage image(view.viewport()->size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        view.viewport()->render(&image);
        last = image;
    }

    std::unique_ptr<ModelControl> control = MakeControl();
    ModelView view{*control};
    std::shared_ptr<SectionModelNode> section;
    std::vector<std::unique_ptr<FakeVariableNode>> variables;
    std::vector<std::shared_ptr<VariableModelNode>> blocks;
    QImage last;
};

TEST_F(ModelViewTest, APressInABlockSelectsAndShadesIt) {
    Fill(3);
    std::vector<ModelNode*> pressed;
    QObject::connect(&view, &ModelView::NodePressed, [&](ModelNode* node) { pressed.push_back(node); });
    Press(view.viewport(), PointOf(EquationOf(1)));
    ASSERT_EQ(pressed.size(), 1u);
    EXPECT_EQ(pressed[0], &EquationOf(1));
    EXPECT_EQ(control->SelectedNode(), blocks[1].get());
    EXPECT_EQ(blocks[1]->Background(), ModelNodeBrushes::SelectionBrush);

    // The shading is painted behind the block's line, nowhere else.
    Paint();
    const QRgb shade = QColor::fromRgba(ModelNodeBrushes::SelectionBrush).rgba();
    EXPECT_EQ(last.pixel(last.width() - 2, PointOf(EquationOf(1)).y()), shade);
    EXPECT_NE(last.pixel(last.width() - 2, PointOf(EquationOf(0)).y()), shade);

    // A press on the section's head is outside every block: no selection
    // changes and the shading stays where it was.
    Press(view.viewport(), PointOf(static_cast<TextModelNode&>(*section->Head())));
    EXPECT_EQ(pressed.size(), 2u);
    EXPECT_EQ(control->SelectedNode(), blocks[1].get());
    Press(view.viewport(), PointOf(EquationOf(2)));
    EXPECT_EQ(blocks[1]->Background(), std::nullopt);
    EXPECT_EQ(blocks[2]->Background(), ModelNodeBrushes::SelectionBrush);
}

TEST_F(ModelViewTest, ADoublePressReportsItsNode) {
    Fill(2);
    std::vector<ModelNode*> doubled;
    QObject::connect(&view, &ModelView::NodeDoubleClicked, [&](ModelNode* node) { doubled.push_back(node); });
    Press(view.viewport(), PointOf(EquationOf(0)), QEvent::MouseButtonDblClick);
    ASSERT_EQ(doubled.size(), 1u);
    EXPECT_EQ(doubled[0], &EquationOf(0));
    Press(view.viewport(), QPoint(5, 190), QEvent::MouseButtonDblClick);  // below the tree
    EXPECT_EQ(doubled.size(), 1u);
}

TEST_F(ModelViewTest, OnlyTheLinesInSightArePaintedAndTheViewScrollsBothWays) {
    Fill(500, std::string(200, 'x'));
    Paint();
    const std::size_t screenful = view.PaintedLineCount();
    EXPECT_GT(screenful, 3u);
    EXPECT_LT(screenful, 20u);
    EXPECT_GT(view.verticalScrollBar()->maximum(), 0);
    EXPECT_GT(view.horizontalScrollBar()->maximum(), 0);

    // Far down, the same number of lines, and a press still finds its node.
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum() / 2);
    view.horizontalScrollBar()->setValue(30);
    Paint();
    EXPECT_NEAR(static_cast<double>(view.PaintedLineCount()), static_cast<double>(screenful), 2.0);
    const QPoint middle(100, 100);
    ModelNode* hit = view.NodeAt(middle);
    ASSERT_NE(hit, nullptr);
    int index = -1;
    for (int i = 0; i < static_cast<int>(blocks.size()); ++i)
        for (ModelNode* n = hit; n; n = n->Parent())
            if (n == blocks[i].get()) index = i;
    EXPECT_GT(index, 100);
    EXPECT_LT(index, 400);

    // A change of a text is laid out before the next paint.
    view.EnsureVisible(EquationOf(3));
    EXPECT_LE(view.verticalScrollBar()->value(), view.Layout().Lines()[0].Height * 20);
    variables[3]->Rename("renamed");
    EXPECT_EQ(view.NodeAt(PointOf(EquationOf(3))), &EquationOf(3));
    EXPECT_EQ(EquationOf(3).Text().rfind("renamed = ", 0), 0u);
}

}  // namespace
}  // namespace Corvanta::Models::Testing
