// clang-format off
#include "ChartTestSupport.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/Charts/ChartRenderers.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/Charts/XYChartRenderer.h"
#include "simulation/Simulation.Zelmora.Experiments.Presentation/ChartProviders.h"
#include "simulation/Simulation.Zelmora/EventiveModule.h"
#include "simulation/Simulation.Zelmora/Ref.h"
// clang-format on

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using namespace ChartTestSupport;
using P::XYChartRenderer;

// The lambda holds its own copy of the name, so the transform still works after this function has
// returned. The lookup happens each time the transform is applied to a result set.
R::ResultTransform Named(std::string name) {
    return [name](const R::ResultSetPtr& set) { return R::ResultSetModule::FindByName(name, set); };
}

// x = t and y = (r + 1) t in run r.
E::ExperimentModel Diagonal() {
    // Index i picks the series in the order of the names below: 0 yields time itself as x, 1
    // yields y. The slope depends on the run, so at t = 1 the runs r = 0, 1, 2 reach y = 1, 2, 3
    // and their charts can be told apart.
    return SeriesModel(2, [](int r, int i, double t) { return i == 0 ? t : (r + 1) * t; },
                       {"x", "y"});
}

// Gives each test its own recording panel and an XY provider that posts to it, with one abscissa
// and one ordinate already selected. A test adjusts the provider, executes an experiment and then
// reads back what was posted.
class XYChartTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Has to come before an experiment is executed, because providers get their renderers from
        // registered factories. It runs again for each test of the fixture.
        P::RegisterChartRenderers();
        provider->SetSeriesX(Named("x"));
        provider->SetSeriesY(Named("y"));
    }
    P::PanelContent Only() const { return panel->Only(); }

    // Must stay declared before the provider: members are initialized in declaration order, and
    // the provider's initializer uses the panel.
    std::shared_ptr<RecordingPanel> panel = std::make_shared<RecordingPanel>();
    std::shared_ptr<P::XYChartProvider> provider = std::make_shared<P::XYChartProvider>(panel);
};

TEST_F(XYChartTest, WithoutExactlyOneAbscissaTheRunFails) {
    // Both selections miss the required count of one: the first gives no X series, the second
    // passes the whole set through and so gives two, x and y.
    for (auto seriesX : {R::ResultTransform(R::ResultTransformModule::Empty()),
                         R::ResultTransform([](const R::ResultSetPtr& s) { return s; })}) {
        // Each case gets a new provider, but they all share the fixture's panel, so the check at
        // the end covers every failed run.
        auto fresh = std::make_shared<P::XYChartProvider>(panel);
        fresh->SetSeriesX(seriesX);
        EXPECT_EQ(ErrorOf([&] { Execute(EulerExperiment(2), Diagonal(), fresh); }),
                  "Expected a single X series for the XY Chart.");
    }
    // A fresh provider selects no abscissa at all.
    EXPECT_EQ(ErrorOf([&] {
                  Execute(EulerExperiment(1), Diagonal(),
                          std::make_shared<P::XYChartProvider>(panel));
              }),
              "Expected a single X series for the XY Chart.");
    // A failing run leaves no partial output behind, not even the title.
    EXPECT_TRUE(panel->Posts().empty());
}

TEST_F(XYChartTest, ThreeRunsHaveAHeadingAndAChartEach) {
    Execute(EulerExperiment(3), Diagonal(), provider, 3);
    const auto content = Only();
    // The title and the description come first, then a heading and an image for each of the 3
    // runs, 8 items in all. Headings are therefore at 2, 4 and 6, and images at 3, 5 and 7.
    ASSERT_EQ(content.size(), 2u + 2u * 3u);
    EXPECT_EQ(
        std::get<P::TextBlock>(content[0]),
        (P::TextBlock{"XY Chart", P::FontWeight::Bold, P::HAlignment::Center, {0, 20, 0, 10}}));
    EXPECT_EQ(std::get<P::TextBlock>(content[1]).Text, "It shows the XY chart(s).");
    EXPECT_EQ(std::get<P::TextBlock>(content[2]), (P::TextBlock{"XY Chart / Run 1 of 3",
                                                                P::FontWeight::Medium,
                                                                P::HAlignment::Center,
                                                                {0, 10, 0, 10}}));
    EXPECT_EQ(std::get<P::TextBlock>(content[6]).Text, "XY Chart / Run 3 of 3");
    std::vector<std::vector<std::uint8_t>> images;
    for (std::size_t i : {3u, 5u, 7u}) {
        const auto& view = std::get<P::ImageView>(content[i]);
        EXPECT_EQ(view.Width, 640);
        EXPECT_EQ(view.Height, 400);
        EXPECT_EQ(view.HorizontalAlignment, P::HAlignment::Left);
        // The decoded PNG has the same size as the view that shows it, so the picture is drawn at
        // its display size.
        EXPECT_EQ(Decode(view).size(), QSize(640, 400));
        images.push_back(*view.Png);
    }
    // Each run draws its own data: the slopes differ, and the axes with them.
    EXPECT_NE(images[0], images[1]);
    EXPECT_NE(images[1], images[2]);
}

TEST_F(XYChartTest, OneRunShowsNoHeading) {
    // An empty description posts no text block, which leaves the title at index 0 and the image at
    // index 1.
    provider->SetDescription("");
    Execute(EulerExperiment(1), Diagonal(), provider);
    const auto content = Only();
    ASSERT_EQ(content.size(), 2u);
    EXPECT_EQ(std::get<P::TextBlock>(content[0]).Text, "XY Chart");
    EXPECT_TRUE(std::holds_alternative<P::ImageView>(content[1]));
}

TEST_F(XYChartTest, AFilterThatIsFalseLeavesAGapInTheLine) {
    provider->SetDescription("");
    // With integration times 0.1 apart, the filter rejects 0.4, 0.5 and 0.6. The line should stop
    // at 0.3 and resume at 0.7.
    provider->SetFilter(Zelmora::Eventive<bool>(
        [](const Zelmora::Point& p) { return p.Time < 0.35 || p.Time > 0.65; }));
    Execute(EulerExperiment(1), Diagonal(), provider);
    const QImage image = Decode(std::get<P::ImageView>(Only().at(1)));
    const Frame f = FrameOf(image);
    // Without a valid frame the column arithmetic below means nothing, so the test stops here
    // instead of reading arbitrary pixels.
    ASSERT_GE(f.Left, 0);
    // x runs from 0 to 1, shown with 2% of room on either side.
    auto column = [&](double x) {
        // The axis spans -0.02 to 1.02, a length of 1.04. For example, x = 0.5 gives 0.52 / 1.04,
        // exactly the middle of the frame.
        return static_cast<int>(f.Left + (x + 0.02) / 1.04 * (f.Right - f.Left));
    };
    auto redIn = [&](int col) {
        // Looks only strictly between the top and bottom edges of the frame, and one red pixel is
        // enough. Red is the first of the default series colours, so it marks the only line of
        // this chart.
        for (int y = f.Top + 1; y < f.Bottom; ++y)
            if (IsRed(image.pixel(col, y))) return true;
        return false;
    };
    for (double x : {0.1, 0.2, 0.8, 0.9}) EXPECT_TRUE(redIn(column(x))) << x;
    // The outer two positions lie between a kept and a rejected time, so they also show that no
    // segment is drawn towards a rejected point.
    for (double x : {0.35, 0.5, 0.65}) EXPECT_FALSE(redIn(column(x))) << x;
}

TEST_F(XYChartTest, AValueWithASignalIsAlsoSampledWhenItChanges) {
    // y is a reference set from 0 to 1 by an event at 0.55, between two
    // integration times: the line climbs to 1 at x = 0.55 and stays there,
    // rather than rising straight from (0.5, 0) to (0.6, 1).
    E::ExperimentModel model([](const Zelmora::Run& run) {
        // Created inside the model's function, so the reference belongs to the run being simulated
        // and starts at 0 there.
        const auto y = Zelmora::Ref<double>::Create(0.0)(run);
        Zelmora::EventiveModule::RunInStartTime(
            Zelmora::EventiveModule::Enqueue(0.55, y.Write(1.0)))(run);
        // x is a plain function of time, while y is built from the reference itself, which can
        // report its changes. That is what lets the event at 0.55 add a point between 0.5 and 0.6.
        return R::ResultSetModule::Create(
            {DoubleSource(
                 "x", Zelmora::Eventive<double>([](const Zelmora::Point& p) { return p.Time; })),
             R::ResultSource::NewResultItemSource(std::make_shared<const R::DoubleResultItem>(
                 R::ResultValueExtensions::ToResultValue(
                     y, "y", R::ResultId::NewCustomResultId(std::nullopt))))});
    });
    provider->SetDescription("");
    Execute(EulerExperiment(1), model, provider);
    const QImage image = Decode(std::get<P::ImageView>(Only().at(1)));
    const Frame f = FrameOf(image);
    ASSERT_GE(f.Left, 0);
    auto column = [&](double x) {
        return static_cast<int>(f.Left + (x + 0.02) / 1.04 * (f.Right - f.Left));
    };
    auto row = [&](double y) {
        // Pixel rows grow downwards, so y is measured up from the bottom edge. y = 0 lies 0.02 /
        // 1.04, about 2% of the height, above the bottom, and y = 1 equally far below the top.
        return static_cast<int>(f.Bottom - (y + 0.02) / 1.04 * (f.Bottom - f.Top));
    };
    auto redNear = [&](int col, int r) {
        // Allows three pixels either way for the line's thickness and the truncation to whole
        // pixels. The validity test keeps the reads inside the image.
        for (int y = r - 3; y <= r + 3; ++y)
            if (image.valid(col, y) && IsRed(image.pixel(col, y))) return true;
        return false;
    };
    // A straight line from (0.5, 0) to (0.6, 1) would pass through 0.8 at x = 0.58. Finding red at
    // 1 and none at 0.8 tells the two shapes apart.
    EXPECT_TRUE(redNear(column(0.58), row(1)));
    EXPECT_FALSE(redNear(column(0.58), row(0.8)));
    EXPECT_TRUE(redNear(column(0.3), row(0)));
}

TEST(XYChart, TheAbscissaNamesTheAxisAndNaNPointsStayInTheLines) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<P::RecordedXYSeries> series{{"y", {{0, 1}, {1, nan}, {2, 3}}}};
    // The chart model is built directly from recorded points, so neither a provider nor a
    // simulation is needed.
    const auto model = XYChartRenderer::ChartOf("x", series, P::ColorModule::Predefined());
    ASSERT_EQ(model.Axes.size(), 2u);
    EXPECT_EQ(model.Axes[0].Position, P::Plot::AxisPosition::Bottom);
    EXPECT_EQ(model.Axes[0].Title, "x");
    EXPECT_EQ(model.Axes[1].Title, "");
    EXPECT_EQ(model.Background, P::Plot::Colors::White);
    ASSERT_EQ(model.Series.size(), 1u);
    const auto& line = std::get<P::Plot::LineSeries>(model.Series[0]);
    EXPECT_EQ(line.Title, "y");
    ASSERT_EQ(line.Points.size(), 3u);
    // NaN never equals itself, so comparing whole points would fail here. The point has to stay in
    // place, as dropping it would leave only two points.
    EXPECT_TRUE(std::isnan(line.Points[1].Y));
    EXPECT_EQ(line.Points[2], (P::Plot::DataPoint{2, 3}));

    // Either side of the limit: with 10 series the last one keeps its title, with 11 its title is
    // empty.
    for (std::size_t count : {10u, 11u}) {
        std::vector<P::RecordedXYSeries> many(count, P::RecordedXYSeries{"y", {}});
        const auto m = XYChartRenderer::ChartOf("x", many, P::ColorModule::Predefined());
        EXPECT_EQ(std::get<P::Plot::LineSeries>(m.Series.back()).Title, count <= 10 ? "y" : "");
    }
}

}  // namespace
