// How a chart's drawing lays out what is posted to it: a stack of controls
// from the top, each in its margin and alignment, in the look of the style.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QObject>
#include <QStyle>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "controls/chartview/ChartDrawing.h"
#include "diagrams/canvas/QtPicture.h"
#include "simulation/Simulation.Zelmora.Experiments.Iterations/ExperimentIterationModule.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/Charts/ChartRenderers.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/Panel/QtPanel.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/Plot/PlotExporter.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/TimeSeriesProvider.h"
#include "support/ExperimentTestSupport.h"

namespace Corvanta::ChartView {
namespace {

namespace P = Simulation::Zelmora::Experiments::Presentation;
using Geometric::Rect;

P::TextBlock Text(const char* text, P::FontWeight weight = P::FontWeight::Normal,
                  P::HAlignment alignment = P::HAlignment::Stretch, P::Thickness margin = {}) {
    return P::TextBlock{text, weight, alignment, margin};
}

std::shared_ptr<const std::vector<std::uint8_t>> RedPng(int width, int height) {
    P::Plot::PlotModel model;
    model.Background = P::Plot::Color::FromArgb(255, 255, 0, 0);
    return std::make_shared<const std::vector<std::uint8_t>>(
        P::Plot::PlotExporter::ExportToPng(model, width, height));
}

Rect BoxOf(const Controls::BoxShape& shape) {
    return {shape.Left(), shape.Top(), shape.Width(), shape.Height()};
}

// A drawing of 500 by 600 units and what it drew of a post, straight in
// its area: the texts by their text, the images and the text boxes' frames
// in order.
struct Drawn : ::testing::Test {
    ChartDrawing drawing;
    std::map<std::string, const Controls::TextShape*> texts;
    std::vector<const Controls::ImageShape*> images;
    std::vector<const Controls::RectangleShape*> frames;

    Drawn() { drawing.Resize({500, 600}); }

    void Show(P::PanelContent content) {
        drawing.Show(std::move(content));
        texts.clear();
        images.clear();
        frames.clear();
        drawing.Area().Content().ForEachInPaintOrder([&](const Controls::Element& e) {
            if (e.Kind() == Controls::ElementKind::Text) {
                const auto& text = static_cast<const Controls::TextShape&>(e);
                texts[text.Text()] = &text;
            } else if (e.Kind() == Controls::ElementKind::Image) {
                images.push_back(&static_cast<const Controls::ImageShape&>(e));
            } else if (e.Kind() == Controls::ElementKind::Rectangle) {
                frames.push_back(&static_cast<const Controls::RectangleShape&>(e));
            }
        });
    }
    const ContentLook& Look() const { return drawing.Look(); }
    double Left() const { return Look().Margins.Left; }
    double Top() const { return Look().Margins.Top; }
    // The width of the stack's column.
    double Column() const {
        return drawing.Area().Viewport().Width - Look().Margins.Left - Look().Margins.Right;
    }
};

// Each control below the one before, after the spacing, in its margin
// and its alignment: a bold centred title, a text of medium weight with
// its Unicode and markup characters kept as they are, an image at its size
// with its decoded pixels, a text box at its size with the text as posted.
TEST_F(Drawn, TheControlsStandFromTheTopOneBelowTheOtherInTheirMarginsAndAlignments) {
    const auto png = RedPng(64, 40);
    Show({Text("Time Series", P::FontWeight::Bold, P::HAlignment::Center, {0, 20, 0, 10}),
          Text("<b>Запуск</b> & x", P::FontWeight::Medium),
          P::ImageView{png, 64, 40, P::HAlignment::Left, {}},
          P::ReadOnlyTextBox{"time,x\n0,1\n", 300, 120, P::HAlignment::Left, {}},
          Text("right", P::FontWeight::Normal, P::HAlignment::Right)});
    EXPECT_EQ(drawing.Texts(), (std::vector<std::string>{"Time Series", "<b>Запуск</b> & x",
                                                         "time,x\n0,1\n", "right"}));
    const double spacing = Look().Spacing;

    const Controls::TextShape& title = *texts.at("Time Series");
    EXPECT_EQ(title.Font().Weight, 700);
    EXPECT_EQ(title.Font().Family, Look().Font.Family);
    EXPECT_EQ(title.Top(), Top() + 20);
    // As far from the left of the column as from its right.
    EXPECT_LE(
        std::abs((title.Left() - Left()) - (Left() + Column() - title.Left() - title.Width())), 1);

    const Controls::TextShape& run = *texts.at("<b>Запуск</b> & x");
    EXPECT_EQ(run.Font().Weight, 500);
    EXPECT_EQ(run.Top(), title.Top() + title.Height() + 10 + spacing);
    EXPECT_EQ(run.Left(), Left());
    EXPECT_EQ(run.Width(), Column());  // it stretches

    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(BoxOf(*images[0]), (Rect{Left(), run.Top() + run.Height() + spacing, 64, 40}));
    const auto& picture = dynamic_cast<const Controls::QtPicture&>(*images[0]->Picture());
    EXPECT_EQ(picture.Image().size(), QSize(64, 40));
    EXPECT_EQ(picture.Image().pixel(10, 10), qRgb(255, 0, 0));

    ASSERT_EQ(frames.size(), 1u);
    const Rect box{Left(), images[0]->Top() + 40 + spacing, 300, 120};
    EXPECT_EQ(BoxOf(*frames[0]), box);
    ASSERT_EQ(drawing.TextBoxCount(), 1u);
    const double f = Look().Frame;
    EXPECT_EQ(drawing.TextBox(0).BoxSize(), (Geometric::Size{300 - 2 * f, 120 - 2 * f}));
    EXPECT_EQ(drawing.TextBoxAt({box.X + 10, box.Y + 10}), &drawing.TextBox(0));

    const Controls::TextShape& right = *texts.at("right");
    EXPECT_EQ(right.Top(), box.Y + box.Height + spacing);
    EXPECT_DOUBLE_EQ(right.Left() + right.Width(), Left() + Column());
}

// An image whose bytes are no PNG, or that has none, still takes its size
// and margin; what follows stands below it.
TEST_F(Drawn, AnImageWithoutAPngKeepsItsPlace) {
    auto junk = std::make_shared<const std::vector<std::uint8_t>>(std::vector<std::uint8_t>{1, 2});
    Show({P::ImageView{junk, 30, 20, P::HAlignment::Left, {1, 2, 3, 4}},
          P::ImageView{nullptr, 10, 10, P::HAlignment::Left, {}}, Text("after")});
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(BoxOf(*images[0]), (Rect{Left() + 1, Top() + 2, 30, 20}));
    EXPECT_TRUE(dynamic_cast<const Controls::QtPicture&>(*images[0]->Picture()).Image().isNull());
    const double spacing = Look().Spacing;
    EXPECT_EQ(texts.at("after")->Top(), Top() + 26 + spacing + 10 + spacing);
}

TEST_F(Drawn, ShowingAgainReplacesWhatWasShown) {
    Show({Text("a"), Text("b"), P::ReadOnlyTextBox{"t", 100, 50, P::HAlignment::Left, {}}});
    Show({Text("c")});
    EXPECT_EQ(drawing.Texts(), std::vector<std::string>{"c"});
    EXPECT_EQ(drawing.TextBoxCount(), 0u);
    EXPECT_EQ(texts.at("c")->Top(), Top());
    Show({});
    EXPECT_TRUE(drawing.Texts().empty());
    EXPECT_EQ(drawing.Area().Content().Count(), 0u);
}

// A grid inside its margin, in equal columns of its own width and equally
// high rows; each cell in the alignment of its text, a cell beyond the grid
// in its last row and column, a span cut at its last column.
TEST_F(Drawn, AGridKeepsEveryCellInsideItsRowsAndColumns) {
    const P::Grid grid{
        .RowCount = 2,
        .ColumnCount = 3,
        .Width = 390,
        .HorizontalAlignment = P::HAlignment::Left,
        .VerticalAlignment = P::VAlignment::Top,
        .Margin = {5, 6, 7, 8},
        .Cells = {{0, 0, 3, Text("heading", P::FontWeight::Bold)},
                  {1, 0, 1, Text("name")},
                  {1, 1, 1, Text("value", P::FontWeight::Normal, P::HAlignment::Right)},
                  {9, 9, 4, Text("corner")}}};
    Show({grid, Text("after")});
    ASSERT_EQ(texts.size(), 5u);
    const auto &heading = *texts.at("heading"), &name = *texts.at("name"),
               &value = *texts.at("value"), &corner = *texts.at("corner");
    const double row = heading.Height();
    EXPECT_EQ(BoxOf(heading), (Rect{Left() + 5, Top() + 6, 390, row}));
    EXPECT_EQ(heading.Font().Weight, 700);
    EXPECT_EQ(BoxOf(name), (Rect{Left() + 5, Top() + 6 + row, 130, row}));
    EXPECT_EQ(BoxOf(value), (Rect{Left() + 5 + 130, Top() + 6 + row, 130, row}));
    EXPECT_EQ(value.Alignment(), Controls::TextAlignment::Right);
    EXPECT_EQ(name.Alignment(), Controls::TextAlignment::Left);
    EXPECT_EQ(BoxOf(corner), (Rect{Left() + 5 + 260, Top() + 6 + row, 130, row}));
    EXPECT_EQ(texts.at("after")->Top(), Top() + 6 + 2 * row + 8 + Look().Spacing);
}

// A grid without a width of its own fills the column when it stretches,
// and keeps to its widest cells when it is aligned.
TEST_F(Drawn, AGridWithoutAWidthStretchesOrKeepsToItsCells) {
    P::Grid grid{.RowCount = 1,
                 .ColumnCount = 2,
                 .Margin = {10, 0, 0, 0},
                 .Cells = {{0, 0, 1, Text("wide cell text")}, {0, 1, 1, Text("x")}}};
    Show({grid});
    EXPECT_DOUBLE_EQ(texts.at("x")->Left() - texts.at("wide cell text")->Left(),
                     (Column() - 10) / 2);

    grid.HorizontalAlignment = P::HAlignment::Left;
    Show({grid});
    const Controls::TextShape& wide = *texts.at("wide cell text");
    EXPECT_LT(wide.Width(), (Column() - 10) / 2);
    EXPECT_DOUBLE_EQ(texts.at("x")->Left(), wide.Left() + wide.Width());
}

// A text box with a margin stands inside it, and one without a width of
// its own fills the column.
TEST_F(Drawn, ATextBoxStandsInsideItsMargin) {
    Show({P::ReadOnlyTextBox{"csv", 0, 0, P::HAlignment::Stretch, {1, 1, 1, 1}}});
    ASSERT_EQ(frames.size(), 1u);
    EXPECT_EQ(BoxOf(*frames[0]), (Rect{Left() + 1, Top() + 1, Column() - 2, 192}));
    EXPECT_EQ(drawing.Texts(), std::vector<std::string>{"csv"});
}

// The look is the style's, read when the drawing is made.
TEST(ContentLookTest, IsTheApplicationsFontAndTheStylesMetrics) {
    const ContentLook look = ContentLook::FromStyle();
    EXPECT_EQ(look.Font.Family, QApplication::font().family().toStdString());
    EXPECT_EQ(look.Font.Weight, 400);
    QStyle& style = *QApplication::style();
    EXPECT_EQ(look.Margins.Left, style.pixelMetric(QStyle::PM_LayoutLeftMargin));
    EXPECT_EQ(look.Bar, style.pixelMetric(QStyle::PM_ScrollBarExtent));
    EXPECT_GT(look.Line, 0);
    ChartDrawing drawing;
    EXPECT_EQ(drawing.Look().Font, look.Font);
    EXPECT_EQ(drawing.TextLine(), look.Line);
}

// A run of a time series posts through the application's panel into the
// drawing: its title first, its chart at the provider's size.
TEST(ChartDrawingTest, ARunShowsItsTitleAndItsChartAtTheProvidersSize) {
    P::RegisterChartRenderers();
    ChartDrawing drawing;
    drawing.Resize({700, 600});
    QObject receiver;
    auto provider = std::make_shared<P::TimeSeriesProvider>(std::make_shared<P::QtResultPanel>(
        &receiver, [&](const P::PanelContent& content) { drawing.Show(content); }));
    Simulation::Zelmora::Experiments::ExperimentIterationModule::IterateRenderingAsync(
        ExperimentTestSupport::ExperimentUnder("", 1), ExperimentTestSupport::GrowthModel(2),
        {provider})
        .Start()
        .get();
    QCoreApplication::processEvents();
    const std::vector<std::string> texts = drawing.Texts();
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts[0], "Time Series");
    const auto pictures = drawing.Pictures();
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(dynamic_cast<const Controls::QtPicture&>(*pictures[0]).Image().size(),
              QSize(640, 400));
}

}  // namespace
}  // namespace Corvanta::ChartView
