#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QObject>
#include <QThread>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "basis/base/Errors.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/Panel/QtPanel.h"

namespace Simulation::Zelmora::Experiments::Presentation {
namespace {

TextBlock Text(const char* text, FontWeight weight = FontWeight::Normal,
               HAlignment alignment = HAlignment::Stretch) {
    return TextBlock{text, weight, alignment, {}};
}

// A post made on another thread arrives later, on this one, whole: every
// kind of control with its texts (Unicode and markup characters kept as
// they are), sizes, alignments and margins, and the very PNG bytes.
TEST(QtPanelTest, APostFromAnotherThreadArrivesLaterOnThisOneWhole) {
    auto png = std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{1, 2});
    Grid grid;
    grid.RowCount = 2;
    grid.ColumnCount = 3;
    grid.Width = 400;
    grid.HorizontalAlignment = HAlignment::Left;
    grid.VerticalAlignment = VAlignment::Top;
    grid.Margin = {5, 6, 7, 8};
    grid.Cells.push_back({0, 0, 3, Text("heading", FontWeight::Bold)});
    grid.Cells.push_back({1, 1, 1, Text("value", FontWeight::Normal, HAlignment::Right)});
    const PanelContent content{
        TextBlock{"Time Series", FontWeight::Bold, HAlignment::Center, {0, 20, 0, 10}},
        Text("<b>Запуск</b> & x", FontWeight::Medium),
        ImageView{png, 64, 40, HAlignment::Left, {1, 2, 3, 4}},
        ReadOnlyTextBox{"time,x\n0,1\n", 300, 120, HAlignment::Left, {10, 0, 0, 0}}, grid};

    QObject receiver;
    std::vector<PanelContent> shown;
    QtResultPanel poster(&receiver, [&](const PanelContent& posted) {
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
        shown.push_back(posted);
    });
    std::thread worker([&] { poster.Post(content); });
    worker.join();
    // Nothing happens before the event loop runs the posted call.
    EXPECT_TRUE(shown.empty());
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], content);
    EXPECT_EQ(std::get<ImageView>(shown[0][2]).Png, png);
}

// The posts come in order, and none once the receiver is gone.
TEST(QtPanelTest, APanelOverAReceiverHandsItThePostsWhileTheReceiverLives) {
    auto receiver = std::make_unique<QObject>();
    std::vector<std::string> shown;
    QtResultPanel poster(receiver.get(), [&](const PanelContent& content) {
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

    QObject alive;
    EXPECT_THROW(QtResultPanel(nullptr, [](const PanelContent&) {}),
                 Corvanta::Base::ArgumentNullException);
    EXPECT_THROW(QtResultPanel(&alive, nullptr), Corvanta::Base::ArgumentNullException);
}

}  // namespace
}  // namespace Simulation::Zelmora::Experiments::Presentation
