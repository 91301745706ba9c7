#include <gtest/gtest.h>

#include <QBoxLayout>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFont>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPlainTextEdit>
#include <QThread>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/Panel/QtPanel.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/Plot/PlotExporter.h"

namespace Simulation::Zelmora::Experiments::Presentation {
namespace {

TextBlock Text(const char* text, FontWeight weight = FontWeight::Normal,
               HAlignment alignment = HAlignment::Stretch) {
    return TextBlock{text, weight, alignment, {}};
}

std::shared_ptr<const std::vector<std::uint8_t>> RedPng(int width, int height) {
    Plot::PlotModel model;
    model.Background = Plot::Color::FromArgb(255, 255, 0, 0);
    return std::make_shared<const std::vector<std::uint8_t>>(
        Plot::PlotExporter::ExportToPng(model, width, height));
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

TEST(QtPanelTest, BuildsOneWidgetPerControlInOrder) {
    QWidget panel;
    PanelContent content;
    content.push_back(
        TextBlock{"Time Series", FontWeight::Bold, HAlignment::Center, {0, 20, 0, 10}});
    content.push_back(ImageView{RedPng(64, 40), 64, 40, HAlignment::Left, {}});
    content.push_back(ReadOnlyTextBox{"time,x\n0,1\n", 300, 120, HAlignment::Left, {}});
    QtPanel::Arrange(panel, content);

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
    QtPanel::Arrange(panel, {Text("<b>Запуск</b> & x", FontWeight::Medium)});
    auto* label = qobject_cast<QLabel*>(Children(panel).at(0));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QString::fromUtf8("<b>Запуск</b> & x"));
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->font().weight(), QFont::Medium);
}

TEST(QtPanelTest, AnImageWithoutAPngKeepsItsPlace) {
    QWidget panel;
    auto junk = std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{1, 2});
    QtPanel::Arrange(panel, {ImageView{junk, 30, 20, HAlignment::Left, {1, 2, 3, 4}},
                             ImageView{nullptr, 10, 10, HAlignment::Left, {}}});
    std::vector<QWidget*> children = Children(panel);
    ASSERT_EQ(children.size(), 2u);
    EXPECT_EQ(children[0]->size(), QSize(34, 26));
    EXPECT_EQ(children[1]->size(), QSize(10, 10));
}

TEST(QtPanelTest, ArrangingAgainReplacesTheChildren) {
    QWidget panel;
    QtPanel::Arrange(panel, {Text("a"), Text("b")});
    QPointer<QWidget> old = Children(panel).at(0);
    QtPanel::Arrange(panel, {Text("c")});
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
    QtPanel::Arrange(panel, {Text("a")});
    EXPECT_NE(qobject_cast<QVBoxLayout*>(panel.layout()), nullptr);
    EXPECT_EQ(Children(panel).size(), 1u);
}

TEST(QtPanelTest, GridsPlaceTheirTextsInCells) {
    Grid grid;
    grid.RowCount = 2;
    grid.ColumnCount = 3;
    grid.Width = 400;
    grid.HorizontalAlignment = HAlignment::Left;
    grid.VerticalAlignment = VAlignment::Top;
    grid.Margin = {5, 6, 7, 8};
    grid.Cells.push_back({0, 0, 3, Text("heading", FontWeight::Bold)});
    grid.Cells.push_back({1, 0, 1, Text("name")});
    grid.Cells.push_back({1, 1, 1, Text("value", FontWeight::Normal, HAlignment::Right)});
    // Beyond the grid: the last row and column, the span cut at the edge.
    grid.Cells.push_back({9, 9, 4, Text("corner")});

    QWidget panel;
    QtPanel::Arrange(panel, {grid});
    QWidget* widget = Children(panel).at(0);
    EXPECT_EQ(AlignmentInLayout(panel, widget), Qt::AlignLeft | Qt::AlignTop);
    EXPECT_EQ(widget->maximumWidth(), 400);
    auto* layout = qobject_cast<QGridLayout*>(widget->layout());
    ASSERT_NE(layout, nullptr);
    EXPECT_EQ(layout->contentsMargins(), QMargins(5, 6, 7, 8));
    EXPECT_EQ(layout->rowCount(), 2);
    EXPECT_EQ(layout->columnCount(), 3);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(layout->columnStretch(c), 1);

    auto labelAt = [&](int r, int c) {
        QLayoutItem* item = layout->itemAtPosition(r, c);
        return item ? qobject_cast<QLabel*>(item->widget()) : nullptr;
    };
    ASSERT_NE(labelAt(0, 2), nullptr);
    EXPECT_EQ(labelAt(0, 2)->text(), "heading");  // spans all three columns
    EXPECT_EQ(labelAt(0, 2)->font().weight(), QFont::Bold);
    ASSERT_NE(labelAt(1, 0), nullptr);
    EXPECT_EQ(labelAt(1, 0)->text(), "name");
    ASSERT_NE(labelAt(1, 1), nullptr);
    EXPECT_EQ(layout->itemAtPosition(1, 1)->alignment(), Qt::AlignRight);
    ASSERT_NE(labelAt(1, 2), nullptr);
    EXPECT_EQ(labelAt(1, 2)->text(), "corner");
}

TEST(QtPanelTest, TextBoxesWithAMarginSitInAHolder) {
    QWidget panel;
    QtPanel::Arrange(panel, {ReadOnlyTextBox{"csv", 0, 0, HAlignment::Stretch, {1, 1, 1, 1}}});
    QWidget* holder = Children(panel).at(0);
    ASSERT_NE(holder->layout(), nullptr);
    EXPECT_EQ(holder->layout()->contentsMargins(), QMargins(1, 1, 1, 1));
    auto* box = qobject_cast<QPlainTextEdit*>(holder->layout()->itemAt(0)->widget());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->toPlainText(), "csv");
    EXPECT_TRUE(box->isReadOnly());
}

TEST(QtPanelTest, PostingFromAnotherThreadArrangesLaterOnThisOne) {
    QWidget panel;
    QtResultPanel poster(&panel);
    std::thread worker([&] { poster.Post({Text("posted")}); });
    worker.join();
    // Nothing happens before the event loop runs the posted call.
    EXPECT_TRUE(Children(panel).empty());
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    ASSERT_EQ(Children(panel).size(), 1u);
    EXPECT_EQ(qobject_cast<QLabel*>(Children(panel)[0])->text(), "posted");
}

TEST(QtPanelTest, APostForAPanelThatIsGoneDoesNothing) {
    auto panel = std::make_unique<QWidget>();
    QtResultPanel poster(panel.get());
    poster.Post({Text("late")});
    panel.reset();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    SUCCEED();
}

// A drawing that is no widget takes the posts through its own receiver,
// in order, on this thread, and none once the receiver is gone.
TEST(QtPanelTest, APanelOverAReceiverHandsItThePostsWhileTheReceiverLives) {
    auto receiver = std::make_unique<QObject>();
    std::vector<std::string> shown;
    QtResultPanel poster(receiver.get(), [&](const PanelContent& content) {
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
        shown.push_back(std::get<TextBlock>(content.at(0)).Text);
    });
    std::thread worker([&] {
        poster.Post({Text("first")});
        poster.Post({Text("second")});
    });
    worker.join();
    EXPECT_TRUE(shown.empty());
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    EXPECT_EQ(shown, (std::vector<std::string>{"first", "second"}));
    poster.Post({Text("late")});
    receiver.reset();
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_THROW(QtResultPanel(nullptr, [](const PanelContent&) {}), Corvanta::Base::ArgumentNullException);
}

}  // namespace
}  // namespace Simulation::Zelmora::Experiments::Presentation
