#include <gtest/gtest.h>

#include <QBoxLayout>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFont>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QWidget>
#include <memory>
#include <thread>

#include "simulation/Simulation.Zelmora.Experiments.Presentation/Panel/QtPanel.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/Plot/PlotExporter.h"

namespace Simulation::Zelmora::Experiments::Presentation {
namespace {

TextBlock Text(const char* text, int weight = FontWeights::Normal,
               HorizontalAlignment alignment = HorizontalAlignment::Stretch) {
    return TextBlock{text, weight, alignment, {}};
}

std::vector<unsigned char> RedPng(int width, int height) {
    Plot::PlotModel model;
    model.Background = Plot::Color::FromArgb(255, 255, 0, 0);
    return Plot::PlotExporter::ExportToPng(model, width, height);
}

// The widgets of the panel's layout in order, the trailing stretch left out.
std::vector<QWidget*> Children(QWidget& panel) {
    std::vector<QWidget*> result;
    QLayout* layout = panel.layout();
    for (int i = 0; layout && i < layout->count(); ++i)
        if (QWidget* w = layout->itemAt(i)->widget()) result.push_back(w);
    return result;
}

Qt::Alignment AlignmentInLayout(QWidget& panel, QWidget* child) {
    QLayout* layout = panel.layout();
    return layout->itemAt(layout->indexOf(child))->alignment();
}

TEST(QtPanelTest, BuildsOneWidgetPerElementInOrder) {
    QWidget panel;
    PanelArrangement arrangement;
    arrangement.Children.push_back(
        TextBlock{"Time Series", FontWeights::Bold, HorizontalAlignment::Center, {0, 20, 0, 10}});
    arrangement.Children.push_back(Image{RedPng(64, 40), 64, 40, HorizontalAlignment::Left, {}});
    arrangement.Children.push_back(
        TextBox{"time,x\n0,1\n", 300, 120, HorizontalAlignment::Left, {}});
    QtPanel::Arrange(panel, arrangement);

    std::vector<QWidget*> children = Children(panel);
    ASSERT_EQ(children.size(), 3u);

    auto* title = qobject_cast<QLabel*>(children[0]);
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text(), "Time Series");
    EXPECT_EQ(title->font().weight(), QFont::Bold);
    EXPECT_EQ(title->contentsMargins(), QMargins(0, 20, 0, 10));
    EXPECT_EQ(AlignmentInLayout(panel, title), Qt::AlignHCenter);

    auto* image = qobject_cast<QLabel*>(children[1]);
    ASSERT_NE(image, nullptr);
    const QPixmap pixmap = image->pixmap();
    ASSERT_FALSE(pixmap.isNull());
    EXPECT_EQ(pixmap.size(), QSize(64, 40));
    EXPECT_EQ(pixmap.toImage().pixel(10, 10), qRgb(255, 0, 0));
    EXPECT_EQ(image->size(), QSize(64, 40));
    EXPECT_EQ(AlignmentInLayout(panel, image), Qt::AlignLeft);

    auto* box = qobject_cast<QPlainTextEdit*>(children[2]);
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isReadOnly());
    EXPECT_EQ(box->toPlainText(), "time,x\n0,1\n");
    EXPECT_EQ(box->maximumSize(), QSize(300, 120));
}

TEST(QtPanelTest, TextsKeepTheirUnicodeAndMarkupCharacters) {
    QWidget panel;
    QtPanel::Arrange(panel, {{Text("<b>Запуск</b> & x", FontWeights::Medium)}});
    auto* label = qobject_cast<QLabel*>(Children(panel).at(0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QString::fromUtf8("<b>Запуск</b> & x"));
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->font().weight(), QFont::Medium);
}

TEST(QtPanelTest, ArrangingAgainReplacesTheChildren) {
    QWidget panel;
    QtPanel::Arrange(panel, {{Text("a"), Text("b")}});
    QPointer<QWidget> old = Children(panel).at(0);
    QtPanel::Arrange(panel, {{Text("c")}});
    EXPECT_TRUE(old.isNull());
    std::vector<QWidget*> children = Children(panel);
    ASSERT_EQ(children.size(), 1u);
    EXPECT_EQ(qobject_cast<QLabel*>(children[0])->text(), "c");

    QtPanel::Arrange(panel, {});
    EXPECT_TRUE(Children(panel).empty());
}

TEST(QtPanelTest, APanelWithAnotherLayoutGetsAStack) {
    QWidget panel;
    new QGridLayout(&panel);
    QtPanel::Arrange(panel, {{Text("a")}});
    EXPECT_NE(qobject_cast<QVBoxLayout*>(panel.layout()), nullptr);
    EXPECT_EQ(Children(panel).size(), 1u);
}

TEST(QtPanelTest, GridsPlaceTheirChildrenInCells) {
    Grid grid;
    grid.RowDefinitions = {GridLength::AutoLength(), GridLength::Pixels(30)};
    grid.ColumnDefinitions = {GridLength::Stars(1), GridLength::Stars(2)};
    grid.Margin = {5, 6, 7, 8};
    grid.Children.push_back({0, 0, Text("name"), VerticalAlignment::Stretch});
    grid.Children.push_back({0, 1, Text("value", FontWeights::Normal, HorizontalAlignment::Right),
                             VerticalAlignment::Top});
    grid.Children.push_back(
        {1, 0, TextBox{"csv", 0, 0, HorizontalAlignment::Stretch, {1, 1, 1, 1}}});
    // Beyond the definitions: the last row and column.
    grid.Children.push_back({9, 9, Text("corner")});

    QWidget panel;
    QtPanel::Arrange(panel, {{grid}});
    QWidget* widget = Children(panel).at(0);
    auto* layout = qobject_cast<QGridLayout*>(widget->layout());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->contentsMargins(), QMargins(5, 6, 7, 8));
    EXPECT_EQ(layout->rowCount(), 2);
    EXPECT_EQ(layout->columnCount(), 2);
    EXPECT_EQ(layout->rowMinimumHeight(1), 30);
    EXPECT_EQ(layout->rowStretch(0), 0);
    EXPECT_EQ(layout->columnStretch(0), 100);
    EXPECT_EQ(layout->columnStretch(1), 200);

    auto labelAt = [&](int r, int c) {
        QLayoutItem* item = layout->itemAtPosition(r, c);
        return item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
    };
    ASSERT_NE(labelAt(0, 0), nullptr);
    EXPECT_EQ(labelAt(0, 0)->text(), "name");
    ASSERT_NE(labelAt(0, 1), nullptr);
    EXPECT_EQ(layout->itemAtPosition(0, 1)->alignment(), Qt::AlignRight | Qt::AlignTop);
    ASSERT_NE(labelAt(1, 1), nullptr);
    EXPECT_EQ(labelAt(1, 1)->text(), "corner");

    // A text box with a margin sits inside a holder that keeps the margin.
    QWidget* holder = layout->itemAtPosition(1, 0)->widget();
    ASSERT_NE(holder->layout(), nullptr);
    EXPECT_EQ(holder->layout()->contentsMargins(), QMargins(1, 1, 1, 1));
    auto* box = qobject_cast<QPlainTextEdit*>(holder->layout()->itemAt(0)->widget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->toPlainText(), "csv");
}

TEST(QtPanelTest, PostingFromAnotherThreadArrangesLaterOnThisOne) {
    QWidget panel;
    QtPanelPoster poster(&panel);
    std::thread worker([&] { poster.Post({{Text("posted")}}); });
    worker.join();
    // Nothing happens before the event loop runs the posted call.
    EXPECT_TRUE(Children(panel).empty());
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    ASSERT_EQ(Children(panel).size(), 1u);
    EXPECT_EQ(qobject_cast<QLabel*>(Children(panel)[0])->text(), "posted");
}

TEST(QtPanelTest, APostForAPanelThatIsGoneDoesNothing) {
    auto panel = std::make_unique<QWidget>();
    QtPanelPoster poster(panel.get());
    poster.Post({{Text("late")}});
    panel.reset();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    SUCCEED();
}

}  // namespace
}  // namespace Simulation::Zelmora::Experiments::Presentation
