// clang-format off
#include "ChartTestSupport.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/Charts/BandChartRenderer.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/Charts/ChartRenderers.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/ChartProviders.h"
#include "simulation/Simulation.Zelmora/SamplingStats.h"
// clang-format on

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace ChartTestSupport;
using P::BandChartRenderer;
using P::BandKind;
using Stats = Zelmora::DoubleSamplingStats;
using Plot = P::Plot::PlotModel;

// Checks the drawing of a mean line inside a band, first as a plot model and then as pixels. The
// plain tests hand ready statistics to ChartOf and compare the series it returns exactly or within
// a small tolerance. The fixture tests execute a small Euler experiment through a provider, take
// the post from a recording panel, decode its PNG and count red and pink pixels inside the plot
// frame. Both kinds rely on the first palette colour being red, with the band in the same red at
// alpha 100. The renderers have to be registered before a provider is used, which the fixture does
// in its set-up.
constexpr P::Plot::Color Red = P::Plot::Color::FromArgb(255, 255, 0, 0);

class BandChartTest : public ::testing::Test {
protected:
    void SetUp() override { P::RegisterChartRenderers(); }
    // Held as a member that a test may replace: tests that execute more than once put a new panel
    // here, so that Only() reads the posts of the latest execution.
    std::shared_ptr<RecordingPanel> panel = std::make_shared<RecordingPanel>();

    P::PanelContent Only() const { return panel->Only(); }
};

// ChartOf emits two entries for each series, the band first and its line after it, so series i has
// its band at 2 * i and its line at 2 * i + 1. For i = 1 these are entries 2 and 3. A wrong index
// or a wrong kind of series throws and fails the test.
const P::Plot::AreaSeries& Band(const Plot& model, std::size_t i) {
    return std::get<P::Plot::AreaSeries>(model.Series.at(2 * i));
}
const P::Plot::LineSeries& Line(const Plot& model, std::size_t i) {
    return std::get<P::Plot::LineSeries>(model.Series.at(2 * i + 1));
}

TEST(BandChart, OneObservationGivesADeviationBandOfZeroWidthAroundTheValues) {
    // The outer vector has one entry per name and the inner one has one statistic per time, so
    // this is a single series with three times.
    const std::vector<BandChartRenderer::SeriesStats> grid{
        {Stats::Empty().Add(1), Stats::Empty().Add(2.5), Stats::Empty().Add(-3)}};
    const Plot model = BandChartRenderer::ChartOf(BandKind::Deviation, {"x"}, grid, {0, 0.5, 1},
                                                  P::ColorModule::Predefined());
    // Fatal on a mismatch, because the lines below index both entries.
    ASSERT_EQ(model.Series.size(), 2u);
    const std::vector<P::Plot::DataPoint> values{{0, 1}, {0.5, 2.5}, {1, -3}};
    EXPECT_EQ(Line(model, 0).Points, values);
    EXPECT_EQ(Line(model, 0).Title, "x");
    EXPECT_EQ(Line(model, 0).Color, Red);
    // With a single observation the deviation is zero, so mean - 3 sigma and mean + 3 sigma are
    // both the value itself and the two edges can be compared exactly.
    EXPECT_EQ(Band(model, 0).Lower, values);
    EXPECT_EQ(Band(model, 0).Upper, values);
    // The band has no title of its own; otherwise the legend would list the series twice.
    EXPECT_EQ(Band(model, 0).Title, "");
    EXPECT_EQ(Band(model, 0).Color, Red.WithAlpha(100));
    EXPECT_EQ(Band(model, 0).Fill, Red.WithAlpha(100));
    EXPECT_EQ(model.Axes[0].Title, "t");
    EXPECT_EQ(model.Axes[0].Position, P::Plot::AxisPosition::Bottom);
    EXPECT_EQ(model.Axes[1].Title, "");
    EXPECT_EQ(model.Background, P::Plot::Colors::White);
    EXPECT_TRUE(model.Legend.has_value());
}

TEST(BandChart, TheDeviationBandIsThreeSigmaAndTheExtremumBandSpansTheObservations) {
    // Runs gave statistics of 0 and 10, 1 and 11, 2 and 12: their merge.
    Stats merged = Stats::Empty();
    // Each pass merges a statistic of two observations into the total, so after three passes it
    // holds 0, 10, 1, 11, 2 and 12. Their mean is 36 / 6 = 6, the minimum is 0 and the maximum is
    // 12.
    for (int r = 0; r < 3; ++r) merged = merged.AppendChoice(Stats::Empty().Add(r).Add(r + 10.0));
    const std::vector<BandChartRenderer::SeriesStats> grid{{merged}};
    const Plot extremum = BandChartRenderer::ChartOf(BandKind::Extremum, {"w"}, grid, {0},
                                                     P::ColorModule::Predefined());
    EXPECT_EQ(Band(extremum, 0).Lower, (std::vector<P::Plot::DataPoint>{{0, 0}}));
    EXPECT_EQ(Band(extremum, 0).Upper, (std::vector<P::Plot::DataPoint>{{0, 12}}));
    // The line shows the mean in both kinds of chart. It is compared with a tolerance because
    // merging computes it in floating point.
    EXPECT_NEAR(Line(extremum, 0).Points.at(0).Y, 6, 1e-12);

    const Plot deviation = BandChartRenderer::ChartOf(BandKind::Deviation, {"w"}, grid, {0},
                                                      P::ColorModule::Predefined());
    // Taken from the merged statistic itself, so the test fixes the factor of three and leaves the
    // definition of the variance to the statistics.
    const double sigma = std::sqrt(merged.Variance());
    EXPECT_NEAR(Band(deviation, 0).Lower.at(0).Y, 6 - 3 * sigma, 1e-12);
    EXPECT_NEAR(Band(deviation, 0).Upper.at(0).Y, 6 + 3 * sigma, 1e-12);
}

TEST(BandChart, IterationsWithoutObservationsAreLeftOutAndElevenSeriesAreUntitled) {
    // Ten is the last count at which the lines keep their names, and eleven the first at which
    // they lose them.
    for (std::size_t count : {10u, 11u}) {
        std::vector<std::string> names;
        std::vector<BandChartRenderer::SeriesStats> grid;
        for (std::size_t i = 0; i < count; ++i) {
            names.push_back("s" + std::to_string(i));
            // Nothing is observed at time 0 and the value 1 is observed at time 1, so the sole
            // point left in each line and band is (1, 1).
            grid.push_back({Stats::Empty(), Stats::Empty().Add(1)});
        }
        const Plot model = BandChartRenderer::ChartOf(BandKind::Extremum, names, grid, {0, 1},
                                                      P::ColorModule::Predefined());
        ASSERT_EQ(model.Series.size(), 2 * count);
        for (std::size_t i = 0; i < count; ++i) {
            EXPECT_EQ(Line(model, i).Title, count <= 10 ? names[i] : "");
            EXPECT_EQ(Line(model, i).Points, (std::vector<P::Plot::DataPoint>{{1, 1}}));
            EXPECT_EQ(Band(model, i).Lower.size(), 1u);
        }
        // The palette of six repeats.
        EXPECT_EQ(Line(model, 6).Color, Red);
    }
}

TEST_F(BandChartTest, TheBandOfOneRunHasNoWidthAndOfSeveralRunsSpreadsAroundTheMean) {
    // Run r gives (r + 1) t: one run draws the line alone, three runs a mean
    // of 2 t inside a band from -t to 5 t.
    auto pinkAwayFromRed = [&](int runs) {
        panel = std::make_shared<RecordingPanel>();
        auto provider = std::make_shared<P::DeviationChartProvider>(panel);
        // At time t three runs give t, 2t and 3t. Their mean is 2t and their deviation is t, which
        // makes the band 2t - 3t = -t to 2t + 3t = 5t.
        Execute(EulerExperiment(runs),
                SeriesModel(1, [](int r, int, double t) { return (r + 1) * t; }), provider, 3);
        const auto content = Only();
        EXPECT_EQ(content.size(), 3u);
        EXPECT_EQ(
            std::get<P::TextBlock>(content.at(0)),
            (P::TextBlock{
                "Deviation Chart", P::FontWeight::Bold, P::HAlignment::Center, {0, 20, 0, 10}}));
        EXPECT_EQ(std::get<P::TextBlock>(content.at(1)).Text,
                  "It shows the Deviation chart by rule 3-sigma.");
        const auto& view = std::get<P::ImageView>(content.at(2));
        EXPECT_EQ(view.HorizontalAlignment, P::HAlignment::Left);
        const QImage image = Decode(view);
        EXPECT_EQ(image.size(), QSize(640, 400));
        const Frame f = FrameOf(image);
        // Shows that the line was drawn at all; without it, a count of zero band pixels could come
        // from an empty chart.
        EXPECT_GT(CountInside(image, f, IsRed), 300);
        // Band pixels more than 3 pixels away from every red pixel.
        int pink = 0;
        for (int y = f.Top + 1; y < f.Bottom; ++y)
            for (int x = f.Left + 1; x < f.Right; ++x) {
                // Blended shades at the edge of the red line could also pass as pink, so a pink
                // pixel counts only when the 7 by 7 square around it holds no red.
                if (!IsPink(image.pixel(x, y))) continue;
                bool nearRed = false;
                // The flag in both loop conditions ends the search at the first red pixel. The
                // bounds test comes before the pixel is read, since the square may reach past the
                // image.
                for (int dy = -3; dy <= 3 && !nearRed; ++dy)
                    for (int dx = -3; dx <= 3 && !nearRed; ++dx)
                        nearRed = image.valid(x + dx, y + dy) && IsRed(image.pixel(x + dx, y + dy));
                pink += !nearRed;
            }
        return pink;
    };
    EXPECT_EQ(pinkAwayFromRed(1), 0);
    EXPECT_GT(pinkAwayFromRed(3), 5000);
}

TEST_F(BandChartTest, ParallelRunsDrawTheChartOfASerialExecution) {
    // The phase depends on the run and the amplitude goes from 1 to 5 with r % 5, so the runs
    // differ and leaving one out can change the extremes or the mean.
    const auto model = SeriesModel(
        2, [](int r, int i, double t) { return std::sin(r * 0.9 + i + 3 * t) * (1 + r % 5); });
    auto chart = [&](int processors) {
        panel = std::make_shared<RecordingPanel>();
        Execute(EulerExperiment(24), model, std::make_shared<P::ExtremumChartProvider>(panel),
                processors);
        // The bytes are copied out here, while the content returned by Only() is still alive, so
        // two charts can be compared later.
        return *std::get<P::ImageView>(Only().at(2)).Png;
    };
    const auto serial = chart(1);
    // The PNG bytes must be identical, so neither the number of processors nor the order in which
    // runs finish may show in the image.
    EXPECT_EQ(chart(8), serial);
    // The runs do reach the chart: one run alone draws another one.
    panel = std::make_shared<RecordingPanel>();
    Execute(EulerExperiment(1), model, std::make_shared<P::ExtremumChartProvider>(panel));
    EXPECT_NE(*std::get<P::ImageView>(Only().at(2)).Png, serial);
}

TEST_F(BandChartTest, StatisticsInEveryRunAreMergedIntoTheExtremumChart) {
    E::ExperimentModel stats([](const Zelmora::Run& run) {
        // Run indices start at 0, so the three runs supply 0 and 10, 1 and 11, 2 and 12. The merge
        // must reach from 0 to 12.
        const int r = Zelmora::ParameterModule::RunIndex()(run);
        auto value = R::ResultValue<Stats>::FromData(
            "w", Zelmora::Eventive<Stats>::From(Stats::Empty().Add(r).Add(r + 10.0)),
            R::ResultSignal::NewUnknownResultSignal(),
            R::ResultId::NewCustomResultId(std::nullopt));
        return R::ResultSetModule::Create({R::ResultSource::NewResultItemSource(
            std::make_shared<const R::DoubleStatsResultItem>(std::move(value)))});
    });
    auto provider = std::make_shared<P::ExtremumChartProvider>(panel);
    // An empty description leaves its text block out, which moves the image from position 2 to
    // position 1.
    provider->SetDescription("");
    Execute(EulerExperiment(3), stats, provider, 3);
    const auto content = Only();
    ASSERT_EQ(content.size(), 2u);
    EXPECT_EQ(std::get<P::TextBlock>(content[0]).Text, "Extremum Chart");
    const QImage image = Decode(std::get<P::ImageView>(content[1]));
    // A constant band from 0 to 12 fills most of the plot area.
    const Frame f = FrameOf(image);
    // Half of the frame's area is a loose bound that leaves room for the axis margins, the mean
    // line and grid lines.
    EXPECT_GT(CountInside(image, f, IsPink), (f.Right - f.Left) * (f.Bottom - f.Top) / 2);
}

TEST_F(BandChartTest, WithoutRunsTheChartHasNoSeries) {
    auto provider = std::make_shared<P::DeviationChartProvider>(panel);
    Execute(EulerExperiment(0), SeriesModel(1, [](int, int, double t) { return t; }), provider);
    const auto content = Only();
    ASSERT_EQ(content.size(), 3u);
    const QImage image = Decode(std::get<P::ImageView>(content[2]));
    // The title, the description and an image are still posted without runs, but nothing may be
    // drawn in the first series colour.
    EXPECT_EQ(CountAll(image, IsRed), 0);
    // FrameOf leaves Left at -1 when it finds no frame, so this shows that the axes were drawn.
    EXPECT_GE(FrameOf(image).Left, 0);
}

TEST_F(BandChartTest, ARunSelectingAnotherNumberOfValuesFails) {
    // Run 0 selects two values and run 1 selects one, so the mismatch appears when the second run
    // is compared with the first.
    const auto model =
        IndexModel([](int r) { return r == 0 ? 2 : 1; }, [](int, int, double t) { return t; });
    EXPECT_EQ(ErrorOf([&] {
                  Execute(EulerExperiment(2), model,
                          std::make_shared<P::DeviationChartProvider>(panel));
              }),
              "Series of different lengths are returned for different runs when plotting the "
              "deviation chart.");
    EXPECT_EQ(ErrorOf([&] {
                  Execute(EulerExperiment(2), model,
                          std::make_shared<P::ExtremumChartProvider>(panel));
              }),
              "Series of different lengths are returned for different runs when plotting the "
              "extremum chart.");
    // Both executions share this panel, so one check covers them: a failed experiment posts no
    // partial chart.
    EXPECT_TRUE(panel->Posts().empty());
}

}  // namespace
