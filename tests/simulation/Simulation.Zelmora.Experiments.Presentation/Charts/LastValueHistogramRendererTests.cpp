// clang-format off
#include "ChartTestSupport.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/Charts/ChartRenderers.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/Charts/LastValueHistogramRenderer.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/ChartProviders.h"
// clang-format on

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using namespace ChartTestSupport;
using P::LastValueHistogramRenderer;

// Checks the histogram of final values from the filtering of numbers to the drawn bars. The plain
// tests give bins to ChartOf and compare the edges, heights, titles and colours of the bars. The
// fixture tests execute an experiment with a histogram provider and examine what reached the
// recording panel, down to the red pixels of the decoded image. Values that are not finite are
// dropped before binning, and runs that select different numbers of values end in an error with
// nothing posted.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

class HistogramTest : public ::testing::Test {
protected:
    void SetUp() override { P::RegisterChartRenderers(); }
    std::shared_ptr<RecordingPanel> panel = std::make_shared<RecordingPanel>();
    // Declared after the panel because its initialiser uses it, and members are initialised in the
    // order of their declaration.
    std::shared_ptr<P::LastValueHistogramProvider> provider =
        std::make_shared<P::LastValueHistogramProvider>(panel);
};

// Unlike the band chart, each series has one entry here, so k is both the number of the series and
// its position in the model.
const P::Plot::RectangleBarSeries& Bars(const P::Plot::PlotModel& model, std::size_t k) {
    return std::get<P::Plot::RectangleBarSeries>(model.Series.at(k));
}

TEST(HistogramChart, OneValueGivesOneBarOfWidthPointEightOnTheValueItself) {
    const std::vector<std::vector<double>> series{{3.7}};
    const auto histogram = P::DefaultHistogramBuilder()(series);
    const auto model =
        LastValueHistogramRenderer::ChartOf({"x"}, histogram, P::ColorModule::Predefined());
    ASSERT_EQ(model.Series.size(), 1u);
    const auto& bars = Bars(model, 0);
    EXPECT_EQ(bars.Title, "x");
    EXPECT_EQ(bars.FillColor, P::Plot::Color::FromArgb(255, 255, 0, 0));
    ASSERT_EQ(bars.Items.size(), 1u);
    // With a single bin there is no distance to a neighbour, and the group is 0.8 wide. One series
    // fills the whole group, so its bar runs from 3.3 to 4.1.
    EXPECT_DOUBLE_EQ(bars.Items[0].X0, 3.7 - 0.4);
    EXPECT_DOUBLE_EQ(bars.Items[0].X1, 3.7 + 0.4);
    EXPECT_EQ(bars.Items[0].Y0, 0);
    EXPECT_EQ(bars.Items[0].Y1, 1);
    EXPECT_EQ(model.Background, P::Plot::Colors::White);
    ASSERT_EQ(model.Axes.size(), 2u);
    EXPECT_EQ(model.Axes[0].Position, P::Plot::AxisPosition::Bottom);
    EXPECT_EQ(model.Axes[0].Title, "");
    EXPECT_EQ(model.Axes[1].Title, "");
    EXPECT_TRUE(model.Legend.has_value());
}

TEST(HistogramChart, BarsOfSeveralSeriesStandSideBySideWithinTheGroup) {
    // Bins (1, [2, 0]) and (5, [0, 1]): step 4, group width 3.2, two series.
    const E::Histogram histogram{{1, {2, 0}}, {5, {0, 1}}};
    // A group is centred on its bin and shared equally by the series. Around 1 it runs from 1 -
    // 1.6 = -0.6 to 2.6, so each of the two bars is 1.6 wide and they meet at 1.0. Around 5 it
    // runs from 3.4 to 6.6.
    const auto model =
        LastValueHistogramRenderer::ChartOf({"a", "b"}, histogram, P::ColorModule::Predefined());
    ASSERT_EQ(model.Series.size(), 2u);
    using Item = P::Plot::RectangleBarItem;
    // The edges come from floating-point arithmetic and get a tolerance, while the heights are
    // counts and must match exactly.
    auto near = [](const Item& got, const Item& want) {
        EXPECT_NEAR(got.X0, want.X0, 1e-12);
        EXPECT_NEAR(got.X1, want.X1, 1e-12);
        EXPECT_EQ(got.Y0, want.Y0);
        EXPECT_EQ(got.Y1, want.Y1);
    };
    ASSERT_EQ(Bars(model, 0).Items.size(), 2u);
    near(Bars(model, 0).Items[0], {-0.6, 1.0, 0, 2});
    // A count of zero still gives a bar of no height, so each series has one item per bin.
    near(Bars(model, 0).Items[1], {3.4, 5.0, 0, 0});
    ASSERT_EQ(Bars(model, 1).Items.size(), 2u);
    near(Bars(model, 1).Items[0], {1.0, 2.6, 0, 0});
    near(Bars(model, 1).Items[1], {5.0, 6.6, 0, 1});
    EXPECT_EQ(Bars(model, 1).FillColor, P::Plot::Color::FromArgb(255, 0, 0, 255));
}

TEST(HistogramChart, TenSeriesAreTitledElevenAreNot) {
    for (std::size_t count : {10u, 11u}) {
        std::vector<std::string> names;
        for (std::size_t k = 0; k < count; ++k) names.push_back("s" + std::to_string(k));
        // A single bin at 0 with one observation per series is enough, since the titles depend on
        // the number of series.
        const auto model = LastValueHistogramRenderer::ChartOf(
            names, {{0, std::vector<std::int32_t>(count, 1)}}, P::ColorModule::Predefined());
        ASSERT_EQ(model.Series.size(), count);
        for (std::size_t k = 0; k < count; ++k)
            EXPECT_EQ(Bars(model, k).Title, count <= 10 ? names[k] : "") << count;
    }
}

TEST(HistogramChart, OnlyFiniteValuesAreBinned) {
    // A series left without finite values stays in the result as an empty one. Dropping it would
    // shift the later series away from their names.
    const auto finite = LastValueHistogramRenderer::FiniteValues(
        {{1, NaN, 2, std::numeric_limits<double>::infinity()},
         {NaN, -std::numeric_limits<double>::infinity()},
         {}});
    EXPECT_EQ(finite, (std::vector<std::vector<double>>{{1, 2}, {}, {}}));
}

TEST_F(HistogramTest, FinalValuesOfAllRunsAreBinnedAndDrawn) {
    // Four runs give 1, 2, 2 and 9 to a custom builder of three bins.
    std::vector<std::vector<double>> seen;
    provider->SetBuilder([&seen](std::span<const std::vector<double>> series) {
        // The span only views the caller's vectors, so the values are copied for the checks after
        // the execution.
        seen.assign(series.begin(), series.end());
        return E::HistogramModule::CreateByBinCount(3, series);
    });
    const double values[] = {1, 2, 2, 9};
    Execute(EulerExperiment(4), SeriesModel(1, [&](int r, int, double) { return values[r]; }),
            provider, 4);
    ASSERT_EQ(seen.size(), 1u);
    // The four runs may finish in any order on four processors, so the values are sorted before
    // they are compared.
    std::sort(seen[0].begin(), seen[0].end());
    EXPECT_EQ(seen[0], (std::vector<double>{1, 2, 2, 9}));

    const auto posts = panel->Posts();
    // All runs share one histogram, so there is a single post, and it holds the title, the
    // description and one image.
    ASSERT_EQ(posts.size(), 1u);
    const P::PanelContent& content = posts[0];
    ASSERT_EQ(content.size(), 3u);
    EXPECT_EQ(std::get<P::TextBlock>(content[0]), (P::TextBlock{"Histogram by Last Values",
                                                                P::FontWeight::Bold,
                                                                P::HAlignment::Center,
                                                                {0, 20, 0, 10}}));
    EXPECT_EQ(std::get<P::TextBlock>(content[1]).Text,
              "It shows the histogram by values collected in the final time points.");
    const auto& view = std::get<P::ImageView>(content[2]);
    EXPECT_EQ(view.Width, 640);
    EXPECT_EQ(view.Height, 400);
    EXPECT_EQ(view.HorizontalAlignment, P::HAlignment::Left);
    const QImage image = Decode(view);
    ASSERT_EQ(image.size(), QSize(640, 400));
    EXPECT_GT(CountInside(image, FrameOf(image), IsRed), 1000);
}

TEST_F(HistogramTest, AllValuesNotANumberGiveAChartWithoutBars) {
    provider->SetDescription("");
    Execute(EulerExperiment(3), SeriesModel(1, [](int, int, double) { return NaN; }), provider);
    const auto posts = panel->Posts();
    ASSERT_EQ(posts.size(), 1u);
    // With the description empty, the title and the image remain; the chart is posted even though
    // no value could be binned.
    ASSERT_EQ(posts[0].size(), 2u);
    const QImage image = Decode(std::get<P::ImageView>(posts[0][1]));
    EXPECT_EQ(CountInside(image, FrameOf(image), IsRed), 0);
}

TEST_F(HistogramTest, ARunSelectingAnotherNumberOfValuesFails) {
    // Run 0 selects one value and run 1 selects two, so this covers a later run with more values
    // than the first.
    const auto model =
        IndexModel([](int r) { return r == 0 ? 1 : 2; }, [](int, int, double) { return 1.0; });
    EXPECT_EQ(ErrorOf([&] { Execute(EulerExperiment(2), model, provider); }),
              "Series of different lengths are returned for different runs when plotting the "
              "histogram.");
    EXPECT_TRUE(panel->Posts().empty());
}

}  // namespace
