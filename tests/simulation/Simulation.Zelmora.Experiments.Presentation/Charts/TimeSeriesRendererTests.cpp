// The experiment and presentation headers come before Qt's, whose `signals`
// macro would rewrite their parameter names.
// clang-format off
#include "simulation/Simulation.Zelmora.Experiments.Presentation/Charts/ChartRenderers.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/Charts/TimeSeriesRenderer.h"
#include "simulation/Simulation.Zelmora.Experiments/Experiment.h"
#include "simulation/Simulation.Zelmora.Experiments.Iterations/ExperimentIterationModule.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/TimeSeriesProvider.h"
#include "simulation/Simulation.Zelmora.Results/ResultItems.h"
#include "simulation/Simulation.Zelmora.Results/ResultSet.h"
#include "simulation/Simulation.Zelmora.Results/ResultValue.h"
#include "simulation/Simulation.Zelmora/SD.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/Panel/QtPanel.h"
#include "ChartTestSupport.h"
// clang-format on

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QImage>
#include <QObject>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Simulation::Zelmora::Experiments::Presentation {
namespace {

namespace R = ::Simulation::Zelmora::Results;
using ChartTestSupport::CountAll;
using ChartTestSupport::Decode;
using ChartTestSupport::EulerExperiment;
using ChartTestSupport::Frame;
using ChartTestSupport::FrameOf;
using ChartTestSupport::IsRed;
using ChartTestSupport::RecordingPanel;
using Zelmora::Dynamics;
using Zelmora::Point;

// Checks the time series charts, one per run, from the recorded points to the image shown. The
// fixture executes an experiment with a provider and returns the posts of its recording panel; the
// tests then read titles and headings, or decode the image and look for red pixels where the axis
// mapping puts the model's values. Plain tests call ChartOf directly for titles, colours and axes,
// and the last test sends a chart through the Qt panel. The main model is a growing stock whose
// Euler values are known exactly, so expected pixel positions can be calculated.
R::ResultSource DoubleSource(std::string name, Dynamics<double> value) {
    return ChartTestSupport::DoubleSource(std::move(name),
                                          Zelmora::Eventive<double>::From(std::move(value)));
}

// x = integral of x from 1, plus `extra` series that are constant 0, 1, 2 ...
ExperimentModel GrowthModel(int extra = 0) {
    // The stock is built inside the function, so each run integrates its own.
    return ExperimentModel([extra](const Zelmora::Run&) {
        // The stock reads itself through a handle that does not own it.
        auto stock = std::make_shared<Dynamics<double>>();
        // If the stock's own closure held the shared pointer, the stock would own itself and never
        // be freed.
        const Dynamics<double>* raw = stock.get();
        // The pointer is followed when a value is read and not when the lambda is made, so it
        // finds the integral assigned on the next line.
        const Dynamics<double> self([raw](const Point& p) { return (*raw)(p); });
        *stock = Zelmora::SD::Integ([self] { return self; }, Dynamics<double>::From(1.0));
        // This closure owns the stock and thereby keeps the raw pointer inside it valid for as
        // long as the source can be read. The stock comes first in the list, which gives it the
        // first palette colour, red.
        std::vector<R::ResultSource> sources{
            DoubleSource("x", Dynamics<double>([stock](const Point& p) { return (*stock)(p); }))};
        for (int i = 0; i < extra; ++i)
            sources.push_back(DoubleSource("c" + std::to_string(i), Dynamics<double>::From(i)));
        return R::ResultSetModule::Create(std::move(sources));
    });
}

class TimeSeriesRendererTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterChartRenderers(); }

    // Executes the experiment with the provider and returns what was posted.
    std::vector<PanelContent> Execute(const ExperimentPtr& experiment,
                                      std::shared_ptr<TimeSeriesProvider> provider,
                                      ExperimentModel model = GrowthModel()) {
        // On all of the machine's processors, so that runs go side by side.
        ChartTestSupport::Execute(experiment, std::move(model), std::move(provider), 0);
        // Returns everything the current panel has recorded, so a test that executes twice needs a
        // new panel to see the second result alone.
        return panel->Posts();
    }

    // Binds the panel that is the member at the time of the call. A test that replaces the panel
    // must do so before it asks for a provider.
    std::shared_ptr<TimeSeriesProvider> NewProvider() {
        return std::make_shared<TimeSeriesProvider>(panel);
    }

    std::shared_ptr<RecordingPanel> panel = std::make_shared<RecordingPanel>();
};

const TextBlock& TextAt(const PanelContent& content, std::size_t i) {
    return std::get<TextBlock>(content.at(i));
}

// Searches a square of 2 * radius + 1 pixels a side, which absorbs rounding and the width of the
// line. Positions outside the image are skipped.
bool RedNear(const QImage& image, double px, double py, int radius) {
    for (int y = static_cast<int>(py) - radius; y <= static_cast<int>(py) + radius; ++y)
        for (int x = static_cast<int>(px) - radius; x <= static_cast<int>(px) + radius; ++x)
            if (image.valid(x, y) && IsRed(image.pixel(x, y))) return true;
    return false;
}

// Looks strictly between the top and bottom of the frame, so the legend below cannot count. The
// column is not checked against the image, so x has to lie inside it.
bool RedInColumn(const QImage& image, int x, const Frame& f) {
    for (int y = f.Top + 1; y < f.Bottom; ++y)
        if (IsRed(image.pixel(x, y))) return true;
    return false;
}

TEST_F(TimeSeriesRendererTest, OneRunShowsTheTitleTheDescriptionAndTheChart) {
    const auto posts = Execute(EulerExperiment(1), NewProvider());
    // Fatal, like the size check below, because the content is indexed afterwards.
    ASSERT_EQ(posts.size(), 1u);
    const PanelContent& content = posts[0];
    ASSERT_EQ(content.size(), 3u);
    EXPECT_EQ(TextAt(content, 0),
              (TextBlock{"Time Series", FontWeight::Bold, HAlignment::Center, {0, 20, 0, 10}}));
    EXPECT_EQ(TextAt(content, 1), (TextBlock{"It shows the Time Series chart(s).",
                                             FontWeight::Normal,
                                             HAlignment::Stretch,
                                             {0, 10, 0, 10}}));
    const ImageView& view = std::get<ImageView>(content.at(2));
    EXPECT_EQ(view.Width, 640);
    EXPECT_EQ(view.Height, 400);
    EXPECT_EQ(view.HorizontalAlignment, HAlignment::Left);
    // The image bytes are held by a pointer that is followed below, so a missing image has to stop
    // the test here.
    ASSERT_TRUE(view.Png);

    // The chart as a file, read back: a black frame round the plot area and a
    // red line rising through the model's values, x(t) = 1.1^(10 t).
    const std::string path = ::testing::TempDir() + "time-series-growth.png";
    ASSERT_TRUE(Decode(view).save(QString::fromStdString(path), "PNG"));
    const QImage image(QString::fromStdString(path));
    ASSERT_EQ(image.size(), QSize(640, 400));
    // A pixel near the corner lies outside the frame and shows the white background.
    EXPECT_EQ(image.pixel(2, 2), qRgb(255, 255, 255));

    const Frame f = FrameOf(image);
    // FrameOf reports -1 for an edge it could not find, and the positions calculated below would
    // then mean nothing.
    ASSERT_GE(f.Left, 0);
    ASSERT_GE(f.Top, 0);
    EXPECT_LT(f.Left, 100);  // room for the value labels only
    EXPECT_GT(f.Right, 600);
    EXPECT_GT(f.Bottom, 250);  // the time labels, "t" and the legend below
    EXPECT_LT(f.Bottom, 380);
    EXPECT_LT(f.Top, 30);

    // The axes span the data with 2% of room on either side.
    const double xMin = -0.02, xMax = 1.02;
    // The stock starts at 1 and ends at 1.1 to the power of 10, which is 2.5937424601. The padding
    // is 2% of the difference of about 1.594, so roughly 0.032 at each end.
    const double yLow = 1, yHigh = 2.5937424601, pad = 0.02 * (yHigh - yLow);
    // Maps a time linearly to a column. Time 0 lies 0.02 / 1.04, or about 1.9%, of the frame's
    // width to the right of its left edge.
    auto px = [&](double t) { return f.Left + (t - xMin) / (xMax - xMin) * (f.Right - f.Left); };
    // Rows are counted downwards in an image, so larger values are subtracted from the bottom
    // edge.
    auto py = [&](double x) {
        return f.Bottom - (x - (yLow - pad)) / (yHigh - yLow + 2 * pad) * (f.Bottom - f.Top);
    };
    double x = 1;
    // One Euler step of 0.1 adds a tenth of the stock to itself, so x is multiplied by 1.1 each
    // time. The eleven points k = 0 to 10 are each allowed 3 pixels of error.
    for (int k = 0; k <= 10; ++k, x *= 1.1)
        EXPECT_TRUE(RedNear(image, px(k / 10.0), py(x), 3)) << "t = " << k / 10.0;
    // Nothing red left of the start, right of the end or above the last value.
    for (int col = f.Left + 1; col < static_cast<int>(px(0)) - 3; ++col)
        EXPECT_FALSE(RedInColumn(image, col, f)) << col;
    // The cast rounds down, so one more pixel of distance is left here than on the left side.
    for (int col = static_cast<int>(px(1)) + 4; col < f.Right; ++col)
        EXPECT_FALSE(RedInColumn(image, col, f)) << col;
    // The legend below the plot shows the line's colour beside its name.
    int legendRed = 0;
    // Below the frame the line itself cannot appear, so red pixels there belong to the legend.
    for (int row = f.Bottom + 1; row < image.height(); ++row)
        for (int col = 0; col < image.width(); ++col) legendRed += IsRed(image.pixel(col, row));
    EXPECT_GT(legendRed, 10);
}

TEST_F(TimeSeriesRendererTest, SeveralRunsHaveAHeadingAndAChartEach) {
    auto provider = NewProvider();
    provider->SetDescription("");
    provider->SetWidth(800);
    const auto posts = Execute(EulerExperiment(2), provider);
    ASSERT_EQ(posts.size(), 1u);
    const PanelContent& content = posts[0];
    // One title and then a heading and an image for each of two runs make 1 + 2 * 2 = 5 controls.
    // The headings stand at 1 and 3, the images at 2 and 4.
    ASSERT_EQ(content.size(), 5u);
    EXPECT_EQ(TextAt(content, 0).Text, "Time Series");
    const TextBlock heading{
        "Time Series / Run 1 of 2", FontWeight::Medium, HAlignment::Center, {0, 10, 0, 10}};
    EXPECT_EQ(TextAt(content, 1), heading);
    EXPECT_EQ(TextAt(content, 3).Text, "Time Series / Run 2 of 2");
    for (std::size_t i : {2u, 4u}) {
        const ImageView& view = std::get<ImageView>(content.at(i));
        EXPECT_EQ(view.Width, 800);
        // The height follows from the width alone: 800 * 5 / 8 = 500.
        EXPECT_EQ(view.Height, 500);
        EXPECT_EQ(Decode(view).size(), QSize(800, 500));
    }
    // Both runs of the same model draw the same chart.
    EXPECT_EQ(*std::get<ImageView>(content[2]).Png, *std::get<ImageView>(content[4]).Png);
}

TEST_F(TimeSeriesRendererTest, ChartsAreFiveEighthsAsHighAsWide) {
    // The last pair covers a width not divisible by eight: 100 * 5 / 8 is 62.5, and the height is
    // the whole number 62.
    for (auto [width, height] : {std::pair{640, 400}, {800, 500}, {100, 62}}) {
        // Replaced before NewProvider() is called, so each width has its own list with exactly one
        // post.
        panel = std::make_shared<RecordingPanel>();
        auto provider = NewProvider();
        provider->SetDescription("");
        provider->SetWidth(width);
        const auto posts = Execute(EulerExperiment(1), provider);
        ASSERT_EQ(posts.size(), 1u);
        const ImageView& view = std::get<ImageView>(posts[0].at(1));
        EXPECT_EQ(view.Width, width);
        EXPECT_EQ(view.Height, height);
        EXPECT_EQ(Decode(view).size(), QSize(width, height));
    }
}

TEST_F(TimeSeriesRendererTest, RunHeadingsFollowTheRunTitle) {
    auto provider = NewProvider();
    provider->SetTitle("Growth");
    // The title placeholder appears twice to show that every occurrence is replaced, not just the
    // first.
    provider->SetRunTitle("$RUN_INDEX/$RUN_COUNT: $TITLE ($TITLE)");
    const auto posts = Execute(EulerExperiment(3), provider);
    ASSERT_EQ(posts.size(), 1u);
    // The default description is kept here, so the title and the description take positions 0 and
    // 1 and the headings follow at 2, 4 and 6. Run numbers in headings start at 1.
    EXPECT_EQ(TextAt(posts[0], 2).Text, "1/3: Growth (Growth)");
    EXPECT_EQ(TextAt(posts[0], 6).Text, "3/3: Growth (Growth)");
}

TEST_F(TimeSeriesRendererTest, WithoutRunsOnlyTheTitleAndTheDescriptionShow) {
    struct Case {
        const char* Description;
        std::size_t Controls;
    };
    // The second number is the expected count of controls: a description adds one to the title,
    // and an empty one adds none.
    for (Case c : {Case{"Some words.", 2}, Case{"", 1}}) {
        panel = std::make_shared<RecordingPanel>();
        auto provider = NewProvider();
        provider->SetDescription(c.Description);
        const auto posts = Execute(EulerExperiment(0), provider);
        // The panel gets its post even when there was no run to record.
        ASSERT_EQ(posts.size(), 1u);
        ASSERT_EQ(posts[0].size(), c.Controls) << c.Description;
        EXPECT_EQ(TextAt(posts[0], 0).Text, "Time Series");
        if (c.Controls == 2) {
            EXPECT_EQ(TextAt(posts[0], 1).Text, c.Description);
        }
    }
}

TEST_F(TimeSeriesRendererTest, AFilterThatIsFalseLeavesAGapInTheLine) {
    auto provider = NewProvider();
    provider->SetDescription("");
    // The recorded times are multiples of 0.1, so the filter drops 0.4, 0.5 and 0.6. The line
    // stops at 0.3 and starts again at 0.7.
    provider->SetFilter(
        Zelmora::Eventive<bool>([](const Point& p) { return p.Time < 0.35 || p.Time > 0.65; }));
    const auto posts = Execute(EulerExperiment(1), provider);
    ASSERT_EQ(posts.size(), 1u);
    const QImage image = Decode(std::get<ImageView>(posts[0].at(1)));
    const Frame f = FrameOf(image);
    // The same mapping as the axis uses: times from -0.02 to 1.02 spread over the frame, a span of
    // 1.04.
    auto px = [&](double t) {
        return static_cast<int>(f.Left + (t + 0.02) / 1.04 * (f.Right - f.Left));
    };
    for (double t : {0.1, 0.2, 0.8, 0.9}) EXPECT_TRUE(RedInColumn(image, px(t), f)) << t;
    // The columns at 0.35 and 0.65 would be red if the points at 0.3 and 0.7 were joined, or if
    // the line ran on beyond them.
    for (double t : {0.35, 0.5, 0.65}) EXPECT_FALSE(RedInColumn(image, px(t), f)) << t;
}

TEST_F(TimeSeriesRendererTest, AValueThatIsNotANumberFailsTheRunAndShowsNothing) {
    ExperimentModel model([](const Zelmora::Run&) {
        // The one selected value is a text, which cannot be drawn as a number.
        return R::ResultSetModule::Create({R::ResultSource::NewResultItemSource(
            std::make_shared<const R::StringResultItem>(R::ResultValue<std::string>::FromData(
                "s", Zelmora::Eventive<std::string>::From(std::string("text")),
                R::ResultSignal::NewEmptyResultSignal(),
                R::ResultId::NewCustomResultId(std::nullopt))))});
    });
    // Any error is accepted, so the test does not depend on its type or message. The check after
    // it shows that the failure left no post behind.
    EXPECT_ANY_THROW(Execute(EulerExperiment(2), NewProvider(), model));
    EXPECT_TRUE(panel->Posts().empty());
}

TEST_F(TimeSeriesRendererTest, AWidthThatIsNotPositiveFailsTheRun) {
    auto provider = NewProvider();
    provider->SetWidth(1);  // height 0
    EXPECT_ANY_THROW(Execute(EulerExperiment(1), provider));
    EXPECT_TRUE(panel->Posts().empty());
}

TEST_F(TimeSeriesRendererTest, AnEmptySelectionDrawsAxesWithoutLines) {
    auto provider = NewProvider();
    provider->SetDescription("");
    // This transform selects no values, so the recorder has no series at all, which differs from
    // having series without points.
    provider->SetSeries(R::ResultTransformModule::Empty());
    const auto posts = Execute(EulerExperiment(1), provider);
    ASSERT_EQ(posts.size(), 1u);
    const QImage image = Decode(std::get<ImageView>(posts[0].at(1)));
    const Frame f = FrameOf(image);
    // Both edges are -1 when no frame is found, so these checks prove that the axes are drawn
    // without any data.
    EXPECT_GE(f.Left, 0);
    EXPECT_GE(f.Bottom, 0);
    EXPECT_EQ(CountAll(image, IsRed), 0);
}

TEST(TimeSeriesChartTest, TenSeriesAreTitledElevenAreNot) {
    // One series is the plain case, while ten and eleven lie on either side of the limit for
    // titles.
    for (std::size_t count : {1u, 10u, 11u}) {
        std::vector<RecordedSeries> series;
        for (std::size_t j = 0; j < count; ++j)
            series.push_back({"v" + std::to_string(j), {0, 1}, {1, 2}});
        // ChartOf turns recorded series into a plot model by itself, so no experiment, panel or
        // registration is needed.
        const Plot::PlotModel model =
            TimeSeriesRenderer::ChartOf(series, ColorModule::Predefined());
        ASSERT_EQ(model.Series.size(), count);
        for (std::size_t j = 0; j < count; ++j) {
            const auto& line = std::get<Plot::LineSeries>(model.Series[j]);
            EXPECT_EQ(line.Title, count <= 10 ? "v" + std::to_string(j) : "") << count;
            // The times and values are recorded in two separate vectors and joined by index: times
            // 0 and 1 with values 1 and 2 give the points (0, 1) and (1, 2).
            EXPECT_EQ(line.Points, (std::vector<Plot::DataPoint>{{0, 1}, {1, 2}}));
        }
    }
}

TEST(TimeSeriesChartTest, ColoursRepeatAfterThePaletteAndAxesAreSet) {
    // Eight series without names or points are enough, because colours are given by position.
    // Series 6 and 7 take colours 6 mod 6 = 0 and 7 mod 6 = 1, the same as series 0 and 1.
    std::vector<RecordedSeries> series(8);
    const Plot::PlotModel model = TimeSeriesRenderer::ChartOf(series, ColorModule::Predefined());
    constexpr Plot::Color Red = Plot::Color::FromArgb(255, 255, 0, 0);
    constexpr Plot::Color Blue = Plot::Color::FromArgb(255, 0, 0, 255);
    EXPECT_EQ(std::get<Plot::LineSeries>(model.Series[0]).Color, Red);
    EXPECT_EQ(std::get<Plot::LineSeries>(model.Series[1]).Color, Blue);
    EXPECT_EQ(std::get<Plot::LineSeries>(model.Series[6]).Color, Red);
    EXPECT_EQ(std::get<Plot::LineSeries>(model.Series[7]).Color, Blue);
    EXPECT_EQ(model.Background, Plot::Colors::White);
    ASSERT_EQ(model.Axes.size(), 2u);
    EXPECT_EQ(model.Axes[0].Position, Plot::AxisPosition::Bottom);
    EXPECT_EQ(model.Axes[0].Title, "t");
    EXPECT_EQ(model.Axes[1].Position, Plot::AxisPosition::Left);
    EXPECT_EQ(model.Axes[1].Title, "");
    EXPECT_TRUE(model.Legend.has_value());
}

TEST_F(TimeSeriesRendererTest, ElevenValuesDrawElevenUntitledLines) {
    // Through a whole run: with eleven values no legend entry appears, so
    // nothing red is left below the plot area.
    auto legendRed = [&](int extra) {
        panel = std::make_shared<RecordingPanel>();
        auto provider = NewProvider();
        provider->SetDescription("");
        // The model adds the constants to its stock, so an argument of 9 gives ten series and one
        // of 10 gives eleven.
        const auto posts = Execute(EulerExperiment(1), provider, GrowthModel(extra));
        const QImage image = Decode(std::get<ImageView>(posts.at(0).at(1)));
        const Frame f = FrameOf(image);
        int red = 0;
        for (int y = f.Bottom + 1; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) red += IsRed(image.pixel(x, y));
        return red;
    };
    // With ten series the legend lists the red stock, which shows that the count can find a legend
    // entry. The zero on the next line would prove little without it.
    EXPECT_GT(legendRed(9), 10);
    EXPECT_EQ(legendRed(10), 0);
}

// Through the application's panel: the chart crosses to this thread as
// posted, its title first and its image of the provider's size.
TEST_F(TimeSeriesRendererTest, TheQtPanelHandsThePostedChartToItsReceiver) {
    // Created on the test's own thread, which is therefore the thread that has to process the
    // events meant for it.
    QObject receiver;
    std::vector<PanelContent> shown;
    auto provider = std::make_shared<TimeSeriesProvider>(std::make_shared<QtResultPanel>(
        &receiver, [&](const PanelContent& content) { shown.push_back(content); }));
    // Started directly and not through the fixture, whose result would come from the recording
    // panel that this provider does not use.
    ExperimentIterationModule::IterateRenderingAsync(EulerExperiment(1), GrowthModel(), {provider})
        .Run();
    // Calls queued for the receiver run when its thread processes events, and a test has no
    // running event loop to do that. This has to come after the execution and before the content
    // is examined.
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    ASSERT_EQ(shown.size(), 1u);
    const PanelContent& content = shown[0];
    ASSERT_GE(content.size(), 3u);
    EXPECT_EQ(std::get<TextBlock>(content[0]).Text, "Time Series");
    // Asking for a pointer gives null for another kind of control, so the test can report that as
    // an ordinary failure instead of an exception.
    const auto* image = std::get_if<ImageView>(&content[2]);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(Decode(*image).size(), QSize(640, 400));
}

}  // namespace
}  // namespace Simulation::Zelmora::Experiments::Presentation
